<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgMain</name>
    <message>
        <source>确定要返回到主界面吗？</source>
        <translation>Return to the start screen?</translation>
    </message>
    <message>
        <source>有实验在进行，请先结束实验!</source>
        <translation>A test is in progress. Finish it first!</translation>
    </message>
    <message>
        <source>正在关闭端口，请稍等</source>
        <translation>Closing the ports, please wait</translation>
    </message>
    <message>
        <source>有线程未能结束，暂时不能退出，请稍候再试！</source>
        <translation>A worker has not stopped yet; the window cannot be left now. Please try again shortly!</translation>
    </message>
    <message>
        <source>操作失败，找不到引导主界面文件，不能退出！</source>
        <translation>Operation failed: the start program is missing, the window cannot be left!</translation>
    </message>
    <message>
        <source>操作失败，引导主界面不能启动，不能退出！</source>
        <translation>Operation failed: the start program could not be started, the window cannot be left!</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>color:black</source>
        <translation>color:black</translation>
    </message>
    <message>
        <source>确定要解锁屏幕吗？</source>
        <translation>Unlock the screen?</translation>
    </message>
    <message>
        <source>解锁失败，密码输入不正确！</source>
        <translation>Unlocking failed: the password is wrong!</translation>
    </message>
    <message>
        <source>确定要锁定屏幕吗？</source>
        <translation>Lock the screen?</translation>
    </message>
    <message>
        <source>锁定失败，密码输入不正确！</source>
        <translation>Locking failed: the password is wrong!</translation>
    </message>
    <message>
        <source>解
锁</source>
        <translation>Unlock</translation>
    </message>
</context>
<context>
    <name>CDlgShowStates</name>
    <message>
        <source>桩号:</source>
        <translation>Pile number:</translation>
    </message>
    <message>
        <source>节点:</source>
        <translation>Node:</translation>
    </message>
    <message>
        <source>控载:</source>
        <translation>Control load:</translation>
    </message>
    <message>
        <source>荷载:</source>
        <translation>Load:</translation>
    </message>
    <message>
        <source>油压:</source>
        <translation>Oil pressure:</translation>
    </message>
    <message>
        <source>实验:</source>
        <translation>Test:</translation>
    </message>
    <message>
        <source>报警:</source>
        <translation>Warning:</translation>
    </message>
    <message>
        <source>上传:</source>
        <translation>Upload:</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>切换</source>
        <translation>Switch</translation>
    </message>
    <message>
        <source>隐藏&gt;&gt;</source>
        <translation>Hide&gt;&gt;</translation>
    </message>
    <message>
        <source>新建+</source>
        <translation>New+</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>维荷中</source>
        <translation>Holding</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>101</source>
        <translation>101</translation>
    </message>
    <message>
        <source>102</source>
        <translation>102</translation>
    </message>
    <message>
        <source>103</source>
        <translation>103</translation>
    </message>
    <message>
        <source>104</source>
        <translation>104</translation>
    </message>
    <message>
        <source>105</source>
        <translation>105</translation>
    </message>
    <message>
        <source>新建试验失败，已达试验最大个数！</source>
        <translation>New test failure, has reached the maximum number of tests</translation>
    </message>
    <message>
        <source>已连接有线，不能新建试验！</source>
        <translation>Wired, can not be a new test</translation>
    </message>
    <message>
        <source>操作失败！有试验正在加/卸载中，暂时无法新建，请稍候再试！</source>
        <translation>Operation failed! There is a trial is under / uninstall, temporarily unable to build, please try again later!</translation>
    </message>
    <message>
        <source>确定要新建试验吗？</source>
        <translation>Are you sure you want to create a new test?</translation>
    </message>
</context>
<context>
    <name>CDlgShowStatesSet</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>桩号</source>
        <translation>Pile ID</translation>
    </message>
    <message>
        <source>节点</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>实验</source>
        <translation>Experiment</translation>
    </message>
    <message>
        <source>报警</source>
        <translation>Warn</translation>
    </message>
    <message>
        <source>上传</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>控载</source>
        <translation>Control Load</translation>
    </message>
    <message>
        <source>荷载</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>油压</source>
        <translation>oil pressure</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
