<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgAllow</name>
    <message>
        <source>权限</source>
        <translation>Permission</translation>
    </message>
    <message>
        <source>权限状态：</source>
        <translation>Permission status:</translation>
    </message>
    <message>
        <source>权限密码：</source>
        <translation>Permission password:</translation>
    </message>
    <message>
        <source>自动关闭权限时间(分钟)：</source>
        <translation>Close the permission automatically after (minutes):</translation>
    </message>
    <message>
        <source>关闭权限</source>
        <translation>Close permission</translation>
    </message>
    <message>
        <source>打开权限</source>
        <translation>Open permission</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>已打开</source>
        <translation>On</translation>
    </message>
    <message>
        <source>已关闭</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>权限密码</source>
        <translation>permission password</translation>
    </message>
    <message>
        <source>自动关闭权限时间</source>
        <translation>automatic closing time</translation>
    </message>
    <message>
        <source>密码输入为空，请输入一个密码!</source>
        <translation>The password is empty. Please enter a password!</translation>
    </message>
    <message>
        <source>权限已打开!</source>
        <translation>Permission opened!</translation>
    </message>
    <message>
        <source>消息</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>密码输入错误,是否重新输入密码?</source>
        <translation>Wrong password. Enter it again?</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>权限已关闭!</source>
        <translation>Permission closed!</translation>
    </message>
</context>
<context>
    <name>CDlgAutoCheck</name>
    <message>
        <source>自检</source>
        <translation>Self-check</translation>
    </message>
    <message>
        <source>&gt; 正在检测油压传感器的连接，请稍候……</source>
        <translation>&gt; Checking the oil-pressure sensor connection, please wait…</translation>
    </message>
    <message>
        <source>&gt; 正在检测压力传感器的连接，请稍候……</source>
        <translation>&gt; Checking the pressure sensor connection, please wait…</translation>
    </message>
    <message>
        <source>&gt; 正在检测位移传感器的连接，请稍候……</source>
        <translation>&gt; Checking the displacement sensor connection, please wait…</translation>
    </message>
    <message>
        <source>获取失败</source>
        <translation>Reading failed</translation>
    </message>
    <message>
        <source>1#、2#油压传感器连接正常</source>
        <translation>Oil-pressure sensors 1# and 2# connected</translation>
    </message>
    <message>
        <source>1#油压传感器连接正常</source>
        <translation>Oil-pressure sensor 1# connected</translation>
    </message>
    <message>
        <source>2#油压传感器连接正常</source>
        <translation>Oil-pressure sensor 2# connected</translation>
    </message>
    <message>
        <source>油压传感器未连接或连接异常</source>
        <translation>Oil-pressure sensor not connected or faulty</translation>
    </message>
    <message>
        <source>1#、2#压力传感器连接正常</source>
        <translation>Pressure sensors 1# and 2# connected</translation>
    </message>
    <message>
        <source>1#压力传感器连接正常</source>
        <translation>Pressure sensor 1# connected</translation>
    </message>
    <message>
        <source>2#压力传感器连接正常</source>
        <translation>Pressure sensor 2# connected</translation>
    </message>
    <message>
        <source>压力传感器未连接或连接异常</source>
        <translation>Pressure sensor not connected or faulty</translation>
    </message>
    <message>
        <source>%1位移传感器连接正常</source>
        <translation>Displacement sensors %1connected</translation>
    </message>
    <message>
        <source>位移传感器未连接或连接异常</source>
        <translation>Displacement sensors not connected or faulty</translation>
    </message>
</context>
<context>
    <name>CDlgInstType</name>
    <message>
        <source>仪器</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>请在下面选择仪器类型：</source>
        <translation>Select the instrument type below:</translation>
    </message>
    <message>
        <source>DW3系列</source>
        <translation>DW3 series</translation>
    </message>
    <message>
        <source>VKT-DW3(A)</source>
        <translation>VKT-DW3(A)</translation>
    </message>
    <message>
        <source>VKT-DW3(B)</source>
        <translation>VKT-DW3(B)</translation>
    </message>
    <message>
        <source>VKT-DW3(D)</source>
        <translation>VKT-DW3(D)</translation>
    </message>
    <message>
        <source>DW5系列</source>
        <translation>DW5 series</translation>
    </message>
    <message>
        <source>VKT-DW5(A)</source>
        <translation>VKT-DW5(A)</translation>
    </message>
    <message>
        <source>VKT-DW5(C)</source>
        <translation>VKT-DW5(C)</translation>
    </message>
    <message>
        <source>VKT-DW5(D)</source>
        <translation>VKT-DW5(D)</translation>
    </message>
    <message>
        <source>辅助功能</source>
        <translation>Auxiliary functions</translation>
    </message>
    <message>
        <source>调试 (权限)</source>
        <translation>Debug (permission)</translation>
    </message>
    <message>
        <source>调试 (打印)</source>
        <translation>Debug (print)</translation>
    </message>
    <message>
        <source>调试 (保存到文件)</source>
        <translation>Debug (save to file)</translation>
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
        <source>请选择当前DW5仪器类型!</source>
        <translation>Select the current DW5 instrument type!</translation>
    </message>
    <message>
        <source>当前选择仪器类型为</source>
        <translation>The instrument type chosen is </translation>
    </message>
    <message>
        <source>，请确认！</source>
        <translation>. Please confirm!</translation>
    </message>
</context>
<context>
    <name>CDlgSetSystem</name>
    <message>
        <source>系统设置</source>
        <translation>System settings</translation>
    </message>
    <message>
        <source>仪器编号设置</source>
        <translation>Instrument number</translation>
    </message>
    <message>
        <source>当前仪器编号：</source>
        <translation>Current number:</translation>
    </message>
    <message>
        <source>新的仪器编号：</source>
        <translation>New number:</translation>
    </message>
    <message>
        <source>更
新</source>
        <translation>Up-
date</translation>
    </message>
    <message>
        <source>蓝牙</source>
        <translation>BT</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>亮度</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>＋</source>
        <translation>＋</translation>
    </message>
    <message>
        <source>－</source>
        <translation>－</translation>
    </message>
    <message>
        <source>版本/上传设置</source>
        <translation>Version/upload</translation>
    </message>
    <message>
        <source>上传方式:</source>
        <translation>Upload method:</translation>
    </message>
    <message>
        <source>软件版本:</source>
        <translation>Software version:</translation>
    </message>
    <message>
        <source>工程类型:</source>
        <translation>Project type:</translation>
    </message>
    <message>
        <source>主机与数控盒设置</source>
        <translation>Host and control box</translation>
    </message>
    <message>
        <source>主机网络ID</source>
        <translation>Host network ID</translation>
    </message>
    <message>
        <source>当前:</source>
        <translation>Current:</translation>
    </message>
    <message>
        <source>获取</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>新的:</source>
        <translation>New:</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>数控盒</source>
        <translation>Control box</translation>
    </message>
    <message>
        <source>网络ID</source>
        <translation>Network ID</translation>
    </message>
    <message>
        <source>子节点号</source>
        <translation>Child node</translation>
    </message>
    <message>
        <source>程序更新</source>
        <translation>Program update</translation>
    </message>
    <message>
        <source>时间设置</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>2015-01-21 11:30:20</source>
        <translation>2015-01-21 11:30:20</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>出厂设置</source>
        <translation>Factory settings</translation>
    </message>
    <message>
        <source>显示设置</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>表头</source>
        <translation>Table heading</translation>
    </message>
    <message>
        <source>背景颜色:</source>
        <translation>Background:</translation>
    </message>
    <message>
        <source>文本颜色:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>字体大小:</source>
        <translation>Font size:</translation>
    </message>
    <message>
        <source>曲线</source>
        <translation>Curve</translation>
    </message>
    <message>
        <source>曲线颜色:</source>
        <translation>Curve:</translation>
    </message>
    <message>
        <source>加载</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>背景颜色1:</source>
        <translation>Background 1:</translation>
    </message>
    <message>
        <source>背景颜色2:</source>
        <translation>Background 2:</translation>
    </message>
    <message>
        <source>卸载</source>
        <translation>Unloading</translation>
    </message>
    <message>
        <source>加/卸载字体大小:</source>
        <translation>Loading/unloading font size:</translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>操作正在进行时，请稍候……</source>
        <translation>Operation in progress, please wait…</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>未设置</source>
        <translation>Not set</translation>
    </message>
    <message>
        <source>当前软件版本：%1</source>
        <translation>Current software version: %1</translation>
    </message>
    <message>
        <source>工程信息1(R)</source>
        <translation>Project information 1 (R)</translation>
    </message>
    <message>
        <source>工程信息2(C)</source>
        <translation>Project information 2 (C)</translation>
    </message>
    <message>
        <source>工程信息3(G)</source>
        <translation>Project information 3 (G)</translation>
    </message>
    <message>
        <source>1拖1</source>
        <translation>One test</translation>
    </message>
    <message>
        <source>1拖3</source>
        <translation>Three tests</translation>
    </message>
    <message>
        <source>铁道</source>
        <translation>Railway</translation>
    </message>
    <message>
        <source>助手</source>
        <translation>Assistant</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>password</translation>
    </message>
    <message>
        <source>密码输入不正确！</source>
        <translation>The password is not correct!</translation>
    </message>
    <message>
        <source>亮度级别：%1</source>
        <translation>Brightness level: %1</translation>
    </message>
    <message>
        <source>主机ID</source>
        <translation>host ID</translation>
    </message>
    <message>
        <source>数控盒ID</source>
        <translation>control-box ID</translation>
    </message>
    <message>
        <source>子节点</source>
        <translation>child node</translation>
    </message>
    <message>
        <source>仪器编号</source>
        <translation>instrument number</translation>
    </message>
    <message>
        <source>加/卸载字体大小</source>
        <translation>Loading/unloading font size</translation>
    </message>
    <message>
        <source>表头字体大小</source>
        <translation>Heading font size</translation>
    </message>
    <message>
        <source>上传工程类型</source>
        <translation>Upload project type</translation>
    </message>
    <message>
        <source>上传方式</source>
        <translation>Upload method</translation>
    </message>
    <message>
        <source>软件版本</source>
        <translation>Software version</translation>
    </message>
    <message>
        <source>操作失败，密码输入不正确！</source>
        <translation>Operation failed: the password is not correct!</translation>
    </message>
    <message>
        <source>请输入子节点号!</source>
        <translation>Please enter the child node number!</translation>
    </message>
    <message>
        <source>请输入一个ID值!</source>
        <translation>Please enter an ID value!</translation>
    </message>
    <message>
        <source>输入的值超过范围[1,255]!</source>
        <translation>The value entered is outside the range [1,255]!</translation>
    </message>
    <message>
        <source>输入的ID值超过范围[0,99999]!</source>
        <translation>The ID entered is outside the range [0,99999]!</translation>
    </message>
    <message>
        <source>获取失败</source>
        <translation>Reading failed</translation>
    </message>
    <message>
        <source>获取主机ID成功!</source>
        <translation>Host ID read!</translation>
    </message>
    <message>
        <source>获取主机ID失败!</source>
        <translation>Reading the host ID failed!</translation>
    </message>
    <message>
        <source>获取数控盒ID成功!</source>
        <translation>Control-box ID read!</translation>
    </message>
    <message>
        <source>获取数控盒ID失败,请确保有线已连接!</source>
        <translation>Reading the control-box ID failed. Make sure the cable is connected!</translation>
    </message>
    <message>
        <source>获取数控盒子节点号成功!</source>
        <translation>Control-box child node number read!</translation>
    </message>
    <message>
        <source>获取子节点号失败,请确保有线已连接!</source>
        <translation>Reading the child node number failed. Make sure the cable is connected!</translation>
    </message>
    <message>
        <source>设置主机ID成功!</source>
        <translation>Host ID set!</translation>
    </message>
    <message>
        <source>设置主机ID失败,请重试几次!</source>
        <translation>Setting the host ID failed. Please try a few more times!</translation>
    </message>
    <message>
        <source>设置数控盒ID成功!</source>
        <translation>Control-box ID set!</translation>
    </message>
    <message>
        <source>设置数控盒ID失败,请确保有线已连接!</source>
        <translation>Setting the control-box ID failed. Make sure the cable is connected!</translation>
    </message>
    <message>
        <source>设置子节点号成功!</source>
        <translation>Child node number set!</translation>
    </message>
    <message>
        <source>设置子节点号失败,请确保有线已连接!</source>
        <translation>Setting the child node number failed. Make sure the cable is connected!</translation>
    </message>
    <message>
        <source>确定恢复出厂设置?</source>
        <translation>Restore the factory settings?</translation>
    </message>
    <message>
        <source>已恢复出厂设置!</source>
        <translation>The factory settings are already restored!</translation>
    </message>
    <message>
        <source>恢复出厂设置失败!</source>
        <translation>Restoring the factory settings failed!</translation>
    </message>
    <message>
        <source>恢复出厂设置成功!</source>
        <translation>Factory settings restored!</translation>
    </message>
    <message>
        <source>时间设置失败: %1</source>
        <translation>Setting the time failed: %1</translation>
    </message>
    <message>
        <source>请输入一个仪器编号!</source>
        <translation>Please enter an instrument number!</translation>
    </message>
    <message>
        <source>仪器编号保存失败!</source>
        <translation>The instrument number could not be saved!</translation>
    </message>
    <message>
        <source>更新仪器编号成功!</source>
        <translation>Instrument number updated!</translation>
    </message>
    <message>
        <source>操作正在进行中，无法退出!</source>
        <translation>An operation is in progress; the page cannot be left!</translation>
    </message>
    <message>
        <source>软件设置保存失败!</source>
        <translation>The software settings could not be saved!</translation>
    </message>
    <message>
        <source>确定要更新程序吗? 如果确定，请确保插入了U盘! </source>
        <translation>Update the program? If so, make sure a USB stick is inserted! </translation>
    </message>
    <message>
        <source>更新程序失败, 找不到设备!</source>
        <translation>Update failed: no device found!</translation>
    </message>
    <message>
        <source>更新程序失败, 无法打开U盘!</source>
        <translation>Update failed: the USB stick could not be opened!</translation>
    </message>
    <message>
        <source>设备中找不到更新程序</source>
        <translation>The update program </translation>
    </message>
    <message>
        <source>,请确保设备根目录下存在名为</source>
        <translation> is not on the device. Make sure a file named </translation>
    </message>
    <message>
        <source>的文件!</source>
        <translation> is in the root folder of the device!</translation>
    </message>
    <message>
        <source>仪器中的验证密钥无法读取，程序未更新!</source>
        <translation>The instrument's verification key cannot be read; the program was not updated!</translation>
    </message>
    <message>
        <source>更新程序的签名无效，程序未更新!</source>
        <translation>The update program has no valid signature; the program was not updated!</translation>
    </message>
    <message>
        <source>更新程序不是本仪器的程序，程序未更新!</source>
        <translation>The update program is not a program for this instrument; the program was not updated!</translation>
    </message>
    <message>
        <source>更新程序不是一个普通文件，程序未更新!</source>
        <translation>The update program is not a plain file; the program was not updated!</translation>
    </message>
    <message>
        <source>更新中……</source>
        <translation>Updating…</translation>
    </message>
    <message>
        <source>更新程序复制失败，原程序保持不变!</source>
        <translation>Copying the update failed; the old program is kept!</translation>
    </message>
    <message>
        <source>U盘未能卸载!</source>
        <translation>The USB stick could not be unmounted!</translation>
    </message>
    <message>
        <source>更新程序未能写入磁盘，请重新更新程序!</source>
        <translation>The update could not be flushed to the disk; please run the update again!</translation>
    </message>
    <message>
        <source>更新完成</source>
        <translation>Update completed</translation>
    </message>
    <message>
        <source>更新已完成，建议重新启动仪器！ 现在可以点击电源按钮重新启动仪器了！</source>
        <translation>The update is complete; restarting the instrument is recommended. Press the power button now to restart it!</translation>
    </message>
</context>
</TS>