<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgDataUp</name>
    <message>
        <source>数据上传</source>
        <translation>Data upload</translation>
    </message>
    <message>
        <source>GPS定位</source>
        <translation>GPS fix</translation>
    </message>
    <message>
        <source>GPRS上传</source>
        <translation>Start upload</translation>
    </message>
    <message>
        <source>恢复GPRS</source>
        <translation>Resume upload</translation>
    </message>
    <message>
        <source>结束GPRS</source>
        <translation>End upload</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>结束GPS</source>
        <translation>End GPS</translation>
    </message>
    <message>
        <source>仪器编号为空！请先在配置界面中配置本机的仪器编号！</source>
        <translation>The instrument number is empty! Set it in the configuration first!</translation>
    </message>
</context>
<context>
    <name>CDlgSetGPRS</name>
    <message>
        <source>GPRS设置</source>
        <translation>Upload settings</translation>
    </message>
    <message>
        <source>传输设置</source>
        <translation>Transmission settings</translation>
    </message>
    <message>
        <source>串口号:</source>
        <translation>Serial port:</translation>
    </message>
    <message>
        <source>传输规范:</source>
        <translation>Platform:</translation>
    </message>
    <message>
        <source>设备编号:</source>
        <translation>Device no.:</translation>
    </message>
    <message>
        <source>流水号:</source>
        <translation>Serial no.:</translation>
    </message>
    <message>
        <source>GPS信息</source>
        <translation>GPS position</translation>
    </message>
    <message>
        <source>经度坐标:</source>
        <translation>Longitude:</translation>
    </message>
    <message>
        <source>纬度坐标:</source>
        <translation>Latitude:</translation>
    </message>
    <message>
        <source>传输方式</source>
        <translation>Transmission</translation>
    </message>
    <message>
        <source>蓝牙</source>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <source>RQ</source>
        <translation>RQ</translation>
    </message>
    <message>
        <source>重新传送(从第一条开始传)</source>
        <translation>Send again (from the first record)</translation>
    </message>
    <message>
        <source>恢复传送(从恢复条数开始传)</source>
        <translation>Resume (from the resume count)</translation>
    </message>
    <message>
        <source>传输</source>
        <translation>Transmit</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>设备编号</source>
        <translation>Device no.</translation>
    </message>
    <message>
        <source>流水号</source>
        <translation>Serial no.</translation>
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
        <source>传输规范</source>
        <translation>Platform</translation>
    </message>
    <message>
        <source>流水号无效，请输入流水号！</source>
        <translation>Invalid serial number, please enter it!</translation>
    </message>
    <message>
        <source>仪器编号无效，请输入仪器编号！</source>
        <translation>Invalid instrument number, please enter it!</translation>
    </message>
    <message>
        <source>工程名称为空，请输入工程名称！</source>
        <translation>The project name is empty, please enter it!</translation>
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
        <source>请确保以下参数无误:</source>
        <translation>Please make sure these values are right:</translation>
    </message>
    <message>
        <source>     试验编号：</source>
        <translation>     Test no.: </translation>
    </message>
    <message>
        <source>     传输规范：</source>
        <translation>     Platform: </translation>
    </message>
    <message>
        <source>     设备编号：</source>
        <translation>     Device no.: </translation>
    </message>
    <message>
        <source>       流水号 ：</source>
        <translation>       Serial no. : </translation>
    </message>
    <message>
        <source>现在确定要开始上传吗？(确定＝开始上传，取消＝重新输入)      </source>
        <translation>Start uploading now? (OK = start, Cancel = enter again)      </translation>
    </message>
    <message>
        <source>桩号为空，请输入桩号！</source>
        <translation>The pile number is empty, please enter it!</translation>
    </message>
</context>
<context>
    <name>CTerminalUpload</name>
    <message>
        <source>您已选择徐州数据传输协议，请将桩号更新为长度小于或等于4的全数字字符！</source>
        <translation>The Xuzhou protocol is chosen: update the pile number to at most 4 digits!</translation>
    </message>
    <message>
        <source>您已选择徐州数据传输协议，请将桩号更改为长度小于或等于4的全数字字符！</source>
        <translation>The Xuzhou protocol is chosen: change the pile number to at most 4 digits!</translation>
    </message>
    <message>
        <source>正在准备GPRS传输，请稍候……</source>
        <translation>Preparing the upload, please wait...</translation>
    </message>
    <message>
        <source>串口打开失败！</source>
        <translation>The serial port failed to open!</translation>
    </message>
    <message>
        <source>其他试验正在上传数据，不能进行GPS定位！</source>
        <translation>Another test is uploading: no GPS fix now!</translation>
    </message>
</context>
<context>
    <name>TSAdressDlg</name>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>服务器地址:</source>
        <translation>Server address:</translation>
    </message>
    <message>
        <source>.</source>
        <translation>.</translation>
    </message>
    <message>
        <source>  发送端口  :</source>
        <translation>  Send port  :</translation>
    </message>
    <message>
        <source>自定义名称:</source>
        <translation>Custom name:</translation>
    </message>
    <message>
        <source>  协议选择  :</source>
        <translation>  Protocol  :</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>自定义名称</source>
        <translation>Custom name</translation>
    </message>
    <message>
        <source>传输规范</source>
        <translation>Platform</translation>
    </message>
    <message>
        <source>IP地址中不能全为0！</source>
        <translation>The IP address must not be all zeros!</translation>
    </message>
    <message>
        <source>端口号不能为0！</source>
        <translation>The port must not be 0!</translation>
    </message>
    <message>
        <source>自定义名称不能为空？</source>
        <translation>The custom name must not be empty!</translation>
    </message>
    <message>
        <source>此名称已经存在,是否覆盖?</source>
        <translation>This name exists already. Overwrite it?</translation>
    </message>
    <message>
        <source>端口号不能大于65535！</source>
        <translation>The port must not be above 65535!</translation>
    </message>
</context>
<context>
    <name>TSAdressSelDlg</name>
    <message>
        <source>服务器</source>
        <translation>Servers</translation>
    </message>
    <message>
        <source>请输入名称：</source>
        <translation>Enter a name:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>信息</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>上
一
页</source>
        <translation>P
r
e
v</translation>
    </message>
    <message>
        <source>下
一
页</source>
        <translation>N
e
x
t</translation>
    </message>
    <message>
        <source>不能删除此项内容！</source>
        <translation>This entry cannot be deleted!</translation>
    </message>
    <message>
        <source>是否删除此选择项?</source>
        <translation>Delete the selected entry?</translation>
    </message>
    <message>
        <source>输入为空!</source>
        <translation>The input is empty!</translation>
    </message>
</context>
</TS>
