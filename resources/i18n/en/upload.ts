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
</TS>
