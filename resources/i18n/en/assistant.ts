<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>QAssitantLoadCtrl</name>
    <message>
        <source>无数据需要发送,请等待数据更新!</source>
        <translation>No data to send, waiting for new data!</translation>
    </message>
    <message>
        <source>正发送参数包,等待服务器端确认...</source>
        <translation>Sending the parameter packet, waiting for the phone...</translation>
    </message>
    <message>
        <source>参数包发送失败,重新发送参数包...</source>
        <translation>Parameter packet failed, sending it again...</translation>
    </message>
    <message>
        <source>参数包发送成功!</source>
        <translation>Parameter packet sent!</translation>
    </message>
    <message>
        <source>正在发送第</source>
        <translation>Sending stage </translation>
    </message>
    <message>
        <source>级第</source>
        <translation>, record </translation>
    </message>
    <message>
        <source>条数据!</source>
        <translation>!</translation>
    </message>
    <message>
        <source>发送第</source>
        <translation>Stage </translation>
    </message>
    <message>
        <source>条数据失败,重新发送中...</source>
        <translation> failed, sending again...</translation>
    </message>
    <message>
        <source>条数据成功!</source>
        <translation> sent!</translation>
    </message>
    <message>
        <source>正在发送日志包...</source>
        <translation>Sending log packets...</translation>
    </message>
    <message>
        <source>日志包发送失败,重新发送!</source>
        <translation>Log packet failed, sending again!</translation>
    </message>
    <message>
        <source>日志包发送成功!</source>
        <translation>Log packet sent!</translation>
    </message>
    <message>
        <source>正在发送结束包,等待服务器端确认...</source>
        <translation>Sending the end packet, waiting for the phone...</translation>
    </message>
    <message>
        <source>结束包发送失败,重新发送!</source>
        <translation>End packet failed, sending again!</translation>
    </message>
    <message>
        <source>结束包发送成功!</source>
        <translation>End packet sent!</translation>
    </message>
    <message>
        <source>已成功结束数据传输!</source>
        <translation>Data transfer completed!</translation>
    </message>
    <message>
        <source>网络中断，稍候重试!</source>
        <translation>Network interrupted, retrying shortly!</translation>
    </message>
    <message>
        <source>暂停发送数据...</source>
        <translation>Sending paused...</translation>
    </message>
</context>
<context>
    <name>CAssistantOwner</name>
    <message>
        <source>任务号%1 桩号%2</source>
        <translation>Task %1, pile %2</translation>
    </message>
    <message>
        <source>连接服务器失败</source>
        <translation>Connection to the server failed</translation>
    </message>
    <message>
        <source>连接服务器成功</source>
        <translation>Connected to the server</translation>
    </message>
    <message>
        <source>WIFI连接成功</source>
        <translation>Wi-Fi connected</translation>
    </message>
    <message>
        <source>WIFI连接失败</source>
        <translation>Wi-Fi connection failed</translation>
    </message>
    <message>
        <source>暂停上传</source>
        <translation>Upload paused</translation>
    </message>
    <message>
        <source>恢复上传</source>
        <translation>Upload resumed</translation>
    </message>
    <message>
        <source>结束上传</source>
        <translation>Upload ended</translation>
    </message>
</context>
<context>
    <name>CDlgDataUpBT1</name>
    <message>
        <source>数据上传</source>
        <translation>Data upload</translation>
    </message>
    <message>
        <source>GPS定位</source>
        <translation>GPS position</translation>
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
        <source>连接WIFI</source>
        <translation>Connect Wi-Fi</translation>
    </message>
    <message>
        <source>连接服务器</source>
        <translation>Connect server</translation>
    </message>
    <message>
        <source>暂停上传</source>
        <translation>Pause upload</translation>
    </message>
    <message>
        <source>仪器编号为空！请先在配置界面中配置本机的仪器编号！</source>
        <translation>The instrument number is empty! Set this instrument's number in the configuration page first!</translation>
    </message>
    <message>
        <source>测试仪编号与流水号不能为空!</source>
        <translation>The tester number and the serial number must not be empty!</translation>
    </message>
    <message>
        <source>确定要结束GPRS吗?</source>
        <translation>End the upload?</translation>
    </message>
</context>
<context>
    <name>CDlgSetGPRSBT1</name>
    <message>
        <source>上传设置</source>
        <translation>Upload settings</translation>
    </message>
    <message>
        <source>仪器编号:</source>
        <translation>Instrument No.:</translation>
    </message>
    <message>
        <source>流水号:</source>
        <translation>Serial No.:</translation>
    </message>
    <message>
        <source>上岗证号:</source>
        <translation>Certificate No.:</translation>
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
        <source> 确定</source>
        <translation> OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>仪器编号为空！请先在配置界面中配置本机的仪器编号！</source>
        <translation>The instrument number is empty! Set this instrument's number in the configuration page first!</translation>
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
        <source>经度坐标</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>纬度坐标</source>
        <translation>Latitude</translation>
    </message>
</context>
<context>
    <name>CChooseUpload</name>
    <message>
        <source>WIFI上传</source>
        <translation>Wi-Fi upload</translation>
    </message>
    <message>
        <source>普通上传</source>
        <translation>Normal upload</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
