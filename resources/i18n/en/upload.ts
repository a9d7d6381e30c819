<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CGprsSchedule</name>
    <message>
        <source>流水号为空，请输入流水号！</source>
        <translation>The serial number is empty. Please enter the serial number.</translation>
    </message>
    <message>
        <source>仪器编号为空，请输入仪器编号！</source>
        <translation>The instrument number is empty. Please enter the instrument number.</translation>
    </message>
    <message>
        <source>工程名称为空，请输入工程名称！</source>
        <translation>The project name is empty. Please enter the project name.</translation>
    </message>
    <message>
        <source>桩号为空，请输入桩号！</source>
        <translation>The pile number is empty. Please enter the pile number.</translation>
    </message>
</context>
<context>
    <name>CGprsPack</name>
    <message>
        <source>开始试验</source>
        <translation>Start test</translation>
    </message>
    <message>
        <source>恢复试验</source>
        <translation>Resume test</translation>
    </message>
    <message>
        <source>恢复开始试验</source>
        <translation>Resume and start test</translation>
    </message>
    <message>
        <source>继续试验</source>
        <translation>Continue test</translation>
    </message>
    <message>
        <source>暂停试验</source>
        <translation>Pause test</translation>
    </message>
    <message>
        <source>抗拔,</source>
        <translation>Uplift,</translation>
    </message>
    <message>
        <source>抗压,</source>
        <translation>Compression,</translation>
    </message>
    <message>
        <source>慢速,</source>
        <translation>Slow,</translation>
    </message>
    <message>
        <source>快速,</source>
        <translation>Fast,</translation>
    </message>
    <message>
        <source>油压,</source>
        <translation>Oil pressure,</translation>
    </message>
</context>
<context>
    <name>CGprsPlatforms</name>
    <message>
        <source>VKT</source>
        <translation>VKT</translation>
    </message>
    <message>
        <source>广西</source>
        <translation>Guangxi</translation>
    </message>
    <message>
        <source>南京</source>
        <translation>Nanjing</translation>
    </message>
    <message>
        <source>安徽</source>
        <translation>Anhui</translation>
    </message>
    <message>
        <source>河北</source>
        <translation>Hebei</translation>
    </message>
    <message>
        <source>山西</source>
        <translation>Shanxi</translation>
    </message>
    <message>
        <source>武汉</source>
        <translation>Wuhan</translation>
    </message>
    <message>
        <source>上海</source>
        <translation>Shanghai</translation>
    </message>
    <message>
        <source>徐州</source>
        <translation>Xuzhou</translation>
    </message>
    <message>
        <source>淄博</source>
        <translation>Zibo</translation>
    </message>
    <message>
        <source>广东</source>
        <translation>Guangdong</translation>
    </message>
</context>
<context>
    <name>GPRSWorkThread</name>
    <message>
        <source>正发送工程信息,等待服务器端确认……</source>
        <translation>Sending the project information, waiting for the server…</translation>
    </message>
    <message>
        <source>工程信息发送成功!</source>
        <translation>Project information sent.</translation>
    </message>
    <message>
        <source>正在发送结束包,等待服务器端确认……</source>
        <translation>Sending the end packet, waiting for the server…</translation>
    </message>
    <message>
        <source>结束包发送成功!</source>
        <translation>End packet sent.</translation>
    </message>
    <message>
        <source>已成功结束数据传输!</source>
        <translation>The data upload has ended.</translation>
    </message>
    <message>
        <source>正在发送日志包</source>
        <translation>Sending a log packet</translation>
    </message>
    <message>
        <source>日志包发送成功!</source>
        <translation>Log packet sent.</translation>
    </message>
    <message>
        <source>服务器无响应,稍候重新发送!</source>
        <translation>The server does not answer; sending again later.</translation>
    </message>
    <message>
        <source>服务器无响应,传输中止!</source>
        <translation>The server does not answer; upload stopped.</translation>
    </message>
    <message>
        <source>服务器端返回包出错,稍候重发送!</source>
        <translation>The server answered with an error; sending again later.</translation>
    </message>
    <message>
        <source>正发送第%1级第%2条记录……</source>
        <translation>Sending level %1, record %2…</translation>
    </message>
    <message>
        <source>第%1级第%2条记录发送成功!</source>
        <translation>Level %1, record %2 sent.</translation>
    </message>
    <message>
        <source>正发送第%1级第%2条记录,等待手持端确认……</source>
        <translation>Sending level %1, record %2, waiting for the hand-held station…</translation>
    </message>
    <message>
        <source>手持端没有响应,稍候重新发送!</source>
        <translation>The hand-held station does not answer; sending again later.</translation>
    </message>
    <message>
        <source>手持端接收数据错误,稍候重新发送!</source>
        <translation>The hand-held station reports a data error; sending again later.</translation>
    </message>
    <message>
        <source>GPRS已成功结束!</source>
        <translation>The upload has ended.</translation>
    </message>
    <message>
        <source>网络中断，稍候重试!</source>
        <translation>Network interrupted; trying again later.</translation>
    </message>
    <message>
        <source>压力屏蔽</source>
        <translation>pressure masked</translation>
    </message>
</context>
<context>
    <name>CGprsResume</name>
    <message>
        <source>获取GPS成功!</source>
        <translation>GPS position obtained!</translation>
    </message>
    <message>
        <source>获取GPS成功! 经度:%1 纬度:%2</source>
        <translation>GPS position obtained! Longitude: %1 Latitude: %2</translation>
    </message>
    <message>
        <source>正在准备恢复GPRS传输，请稍候……</source>
        <translation>Preparing to resume the upload, please wait…</translation>
    </message>
    <message>
        <source>恢复GPRS失败！串口无法打开！</source>
        <translation>Resuming the upload failed: the serial port cannot be opened!</translation>
    </message>
    <message>
        <source>通信出错，请检测GPRS模块和服务器！</source>
        <translation>Communication error. Please check the modem and the server!</translation>
    </message>
    <message>
        <source>服务器接收数据异常，稍候重新发送！</source>
        <translation>The server received bad data; sending again later!</translation>
    </message>
    <message>
        <source>指定的流水号和桩号在服务器中不存在！</source>
        <translation>The serial number and pile number do not exist on the server!</translation>
    </message>
    <message>
        <source>恢复GPRS成功！</source>
        <translation>Upload resumed!</translation>
    </message>
</context>
</TS>
