<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CBtUpload</name>
    <message>
        <source>请确保以下参数无误:
</source>
        <translation>Make sure these values are right:
</translation>
    </message>
    <message>
        <source>     试验编号：</source>
        <translation>     Test number: </translation>
    </message>
    <message>
        <source>     传输规范：</source>
        <translation>     Platform: </translation>
    </message>
    <message>
        <source>       IP地址 ：</source>
        <translation>       IP address: </translation>
    </message>
    <message>
        <source>       端口号 ：</source>
        <translation>       Port: </translation>
    </message>
    <message>
        <source>     设备编号：</source>
        <translation>     Device number: </translation>
    </message>
    <message>
        <source>       流水号 ：</source>
        <translation>       Serial number: </translation>
    </message>
    <message>
        <source>现在确定要开始上传吗？(确定＝开始上传，取消＝重新输入)      </source>
        <translation>Start the upload now? (OK = start, Cancel = enter again)      </translation>
    </message>
    <message>
        <source>通信出错，请检查VKT-RQ模块！</source>
        <translation>Communication error, check the VKT-RQ module!</translation>
    </message>
    <message>
        <source>接收数据异常！</source>
        <translation>The received data is faulty!</translation>
    </message>
    <message>
        <source>有字段为空，请检测输入！</source>
        <translation>A field is empty, check the input!</translation>
    </message>
    <message>
        <source>该功能已打开,请在RQ上进行查看！</source>
        <translation>The function is open, look at the RQ!</translation>
    </message>
    <message>
        <source>该功能已打开,请在VKT-RQ上进行查看！</source>
        <translation>The function is open, look at the VKT-RQ!</translation>
    </message>
    <message>
        <source>SD卡异常,请检测RQ！</source>
        <translation>SD card fault, check the RQ!</translation>
    </message>
    <message>
        <source>SD卡异常,请检测VKT-RQ！</source>
        <translation>SD card fault, check the VKT-RQ!</translation>
    </message>
    <message>
        <source>打开串口失败，当前串口不存在或者已被占用！</source>
        <translation>Opening the serial port failed: it does not exist or is in use!</translation>
    </message>
    <message>
        <source>通信出错，请检查手持端传输程序是否正常开启！</source>
        <translation>Communication error, check that the hand-held's transfer program is running!</translation>
    </message>
    <message>
        <source>IP设置失败，手持端有文件正在上传！</source>
        <translation>Setting the address failed: the hand-held is uploading a file!</translation>
    </message>
    <message>
        <source>IP设置失败，VKT-RQ上有文件正在上传！</source>
        <translation>Setting the address failed: the VKT-RQ is uploading a file!</translation>
    </message>
    <message>
        <source>手持端传输程序接收数据异常！</source>
        <translation>The hand-held's transfer program received faulty data!</translation>
    </message>
    <message>
        <source>VKT-RQ接收数据异常！</source>
        <translation>The VKT-RQ received faulty data!</translation>
    </message>
    <message>
        <source>桩号为空，请输入桩号！</source>
        <translation>The pile number is empty, enter it!</translation>
    </message>
    <message>
        <source>开始GPRS上传</source>
        <translation>Start upload</translation>
    </message>
    <message>
        <source>正在准备GPRS传输，请稍候……</source>
        <translation>Preparing the upload, please wait...</translation>
    </message>
</context>
</TS>
