<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgDataUpBT</name>
    <message>
        <source>数据上传</source>
        <translation>Data upload</translation>
    </message>
    <message>
        <source>GPS定位</source>
        <translation>GPS fix</translation>
    </message>
    <message>
        <source>上传设置</source>
        <translation>Upload settings</translation>
    </message>
    <message>
        <source>更新GPS</source>
        <translation>Update GPS</translation>
    </message>
    <message>
        <source>拍照上传</source>
        <translation>Photo upload</translation>
    </message>
    <message>
        <source>开始上传</source>
        <translation>Start upload</translation>
    </message>
    <message>
        <source>恢复上传</source>
        <translation>Resume upload</translation>
    </message>
    <message>
        <source>结束上传</source>
        <translation>End upload</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>仪器编号为空！请先在配置界面中配置本机的仪器编号！</source>
        <translation>The instrument number is empty! Set this instrument's number in the settings first!</translation>
    </message>
    <message>
        <source>确定要结束GPRS吗?</source>
        <translation>End the upload?</translation>
    </message>
</context>
<context>
    <name>CDlgSetGPRSBT</name>
    <message>
        <source>上传设置</source>
        <translation>Upload settings</translation>
    </message>
    <message>
        <source>传输选择 :</source>
        <translation>Transfer choice:</translation>
    </message>
    <message>
        <source>仪器编号:</source>
        <translation>Instrument number:</translation>
    </message>
    <message>
        <source>流水号:</source>
        <translation>Serial number:</translation>
    </message>
    <message>
        <source>上岗证号:</source>
        <translation>Certificate number:</translation>
    </message>
    <message>
        <source>  经    度:</source>
        <translation>  Longitude:</translation>
    </message>
    <message>
        <source>  纬    度:</source>
        <translation>  Latitude:</translation>
    </message>
    <message>
        <source>蓝牙状态：</source>
        <translation>Bluetooth state:</translation>
    </message>
    <message>
        <source>未配对</source>
        <translation>Not paired</translation>
    </message>
    <message>
        <source>网络状态：</source>
        <translation>Network state:</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Wifi
设置</source>
        <translation>Wi-Fi
settings</translation>
    </message>
    <message>
        <source>连接
检测</source>
        <translation>Link
check</translation>
    </message>
    <message>
        <source>传输方式</source>
        <translation>Transfer mode</translation>
    </message>
    <message>
        <source>恢复传送(从恢复条数开始传)</source>
        <translation>Resume (from the resume count)</translation>
    </message>
    <message>
        <source>重新传送(从第一条开始传)</source>
        <translation>Send again (from the first record)</translation>
    </message>
    <message>
        <source>报检单</source>
        <translation>Inspection order</translation>
    </message>
    <message>
        <source> 确定</source>
        <translation> OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Wifi 状态：</source>
        <translation>Wi-Fi state:</translation>
    </message>
    <message>
        <source>仪器编号为空！请先在配置界面中配置本机的仪器编号！</source>
        <translation>The instrument number is empty! Set this instrument's number in the settings first!</translation>
    </message>
    <message>
        <source>正在传送参数，请稍等…</source>
        <translation>Sending the parameters, please wait...</translation>
    </message>
    <message>
        <source>检测中……</source>
        <translation>Checking...</translation>
    </message>
    <message>
        <source>已成功配对</source>
        <translation>Paired</translation>
    </message>
    <message>
        <source>配对中断</source>
        <translation>Pairing interrupted</translation>
    </message>
    <message>
        <source>检测失败</source>
        <translation>Check failed</translation>
    </message>
    <message>
        <source>已成功连接</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>连接中断</source>
        <translation>Connection interrupted</translation>
    </message>
    <message>
        <source>请选择一个传输协议！</source>
        <translation>Choose a transfer protocol!</translation>
    </message>
    <message>
        <source>流水号无效，请输入流水号！</source>
        <translation>The serial number is invalid, enter it!</translation>
    </message>
    <message>
        <source>仪器编号无效，请输入仪器编号！</source>
        <translation>The instrument number is invalid, enter it!</translation>
    </message>
    <message>
        <source>工程名称为空，请输入工程名称！</source>
        <translation>The project name is empty, enter it!</translation>
    </message>
    <message>
        <source>输入有误，仪器编号长度为10且全为数字！</source>
        <translation>Wrong input: the instrument number must be 10 digits!</translation>
    </message>
    <message>
        <source>输入有误，流水号长度为6且全为数字！</source>
        <translation>Wrong input: the serial number must be 6 digits!</translation>
    </message>
    <message>
        <source>上岗证号为空！请输入上岗证号！</source>
        <translation>The certificate number is empty! Enter it!</translation>
    </message>
    <message>
        <source>多个试验同时上传时，请保持IP和端口一致！</source>
        <translation>When several tests upload at once, keep the address and port the same!</translation>
    </message>
    <message>
        <source>蓝牙未配对成功，无法使用此传输方式！</source>
        <translation>Bluetooth is not paired: this transfer method cannot be used!</translation>
    </message>
    <message>
        <source>请确保已插入SD卡且容量充足！</source>
        <translation>Make sure an SD card is inserted and has room!</translation>
    </message>
    <message>
        <source>设备编号</source>
        <translation>Device number</translation>
    </message>
    <message>
        <source>流水号</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>上岗证号</source>
        <translation>Certificate number</translation>
    </message>
    <message>
        <source>经度坐标</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>纬度坐标</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>打开串口失败，当前串口不存在或者已被占用！</source>
        <translation>Opening the serial port failed: it does not exist or is in use!</translation>
    </message>
</context>
</TS>
