<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgSetSystemStandIn</name>
    <message>
        <source>系统设置</source>
        <translation>System settings</translation>
    </message>
    <message>
        <source>系统设置页面尚未完成：时钟、背光、语言和上传方式将在此设置。</source>
        <translation>The system settings page is not built yet: clock, backlight, language and upload method will be set here.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CDlgZEV</name>
    <message>
        <source>ZEV引导界面</source>
        <translation>ZEV start screen</translation>
    </message>
    <message>
        <source>试验采集</source>
        <translation>Acquisition</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>文件传输查看</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>仪器标定</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>Brevanto VKT-DWV(I)    </source>
        <translation>Brevanto VKT-DWV(I)    </translation>
    </message>
    <message>
        <source>硬件版本： V 2.0
软件版本： V 2.1.03111</source>
        <translation>Hardware version: V 2.0
Software version: V 2.1.03111</translation>
    </message>
    <message>
        <source>技术支持：请联系您的仪器供应商</source>
        <translation>Technical support: please contact your instrument supplier</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Brevanto VKT-DW5(D)    硬件版本：V%1    软件版本：V%2</source>
        <translation>Brevanto VKT-DW5(D)    Hardware version: V%1    Software version: V%2</translation>
    </message>
    <message>
        <source>Brevanto VKT-DW5(C)    硬件版本：V%1    软件版本：V%2</source>
        <translation>Brevanto VKT-DW5(C)    Hardware version: V%1    Software version: V%2</translation>
    </message>
    <message>
        <source>Brevanto VKT-DW5(A)    硬件版本：V%1    软件版本：V%2</source>
        <translation>Brevanto VKT-DW5(A)    Hardware version: V%1    Software version: V%2</translation>
    </message>
    <message>
        <source>检测到本机系统时间不对，请先在“系统设置”界面里设置好系统时间!</source>
        <translation>The system clock of the instrument is wrong. Please set it in "System settings" first!</translation>
    </message>
    <message>
        <source>在系统设置界面</source>
        <translation>In the system settings page: </translation>
    </message>
</context>
<context>
    <name>CDlgMain</name>
    <message>
        <source>VKT静载采集软件</source>
        <translation>VKT Static Load Acquisition</translation>
    </message>
    <message>
        <source>沉降超值</source>
        <translation>Settle. limit</translation>
    </message>
    <message>
        <source>沉降不均</source>
        <translation>Uneven settle.</translation>
    </message>
    <message>
        <source>压力不足</source>
        <translation>Low pressure</translation>
    </message>
    <message>
        <source>通讯出错</source>
        <translation>Comm. error</translation>
    </message>
    <message>
        <source>静载采集软件 3.1.01108</source>
        <translation>Acquisition software 3.1.01108</translation>
    </message>
    <message>
        <source>Brevanto</source>
        <translation>Brevanto</translation>
    </message>
    <message>
        <source>锁
定</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>工程名称:</source>
        <translation>Project:</translation>
    </message>
    <message>
        <source>桩号:</source>
        <translation>Pile no.:</translation>
    </message>
    <message>
        <source>测试日期:</source>
        <translation>Test date:</translation>
    </message>
    <message>
        <source>数据详表</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>数据总表</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>日志记录</source>
        <translation>Log</translation>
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
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Q-s曲线</source>
        <translation>Q-s curve</translation>
    </message>
    <message>
        <source>s-lgQ曲线</source>
        <translation>s-lgQ curve</translation>
    </message>
    <message>
        <source>s-lgt曲线</source>
        <translation>s-lgt curve</translation>
    </message>
    <message>
        <source>合Q-s</source>
        <translation>Comb. Q-s</translation>
    </message>
    <message>
        <source>合s-lgt</source>
        <translation>Comb. s-lgt</translation>
    </message>
    <message>
        <source>观察</source>
        <translation>Observe</translation>
    </message>
    <message>
        <source>控制荷载
</source>
        <translation>Control load
</translation>
    </message>
    <message>
        <source>实际荷载
</source>
        <translation>Measured load
</translation>
    </message>
    <message>
        <source>下次预记录时间：</source>
        <translation>Next reading at: </translation>
    </message>
    <message>
        <source>当前级数：第0级</source>
        <translation>Current level: 0</translation>
    </message>
    <message>
        <source>当前记录条数：0</source>
        <translation>Records: 0</translation>
    </message>
    <message>
        <source>当前级数：</source>
        <translation>Current level: </translation>
    </message>
    <message>
        <source>上次记录时间：00:00:00</source>
        <translation>Last reading: 00:00:00</translation>
    </message>
    <message>
        <source>记录间隔：0</source>
        <translation>Interval: 0</translation>
    </message>
    <message>
        <source>当前记录条数：</source>
        <translation>Records: </translation>
    </message>
    <message>
        <source>1小时内平均变化量：0.00mm</source>
        <translation>Mean change in 1 h: 0.00mm</translation>
    </message>
    <message>
        <source>上次记录时间：</source>
        <translation>Last reading: </translation>
    </message>
    <message>
        <source>下次预记录时间：00:00:00</source>
        <translation>Next reading at: 00:00:00</translation>
    </message>
    <message>
        <source>1小时内平均变化量：</source>
        <translation>Mean change in 1 h: </translation>
    </message>
    <message>
        <source>记录间隔：</source>
        <translation>Interval: </translation>
    </message>
    <message>
        <source>表1
18.56</source>
        <translation>Gauge 1
18.56</translation>
    </message>
    <message>
        <source>表2
18.56</source>
        <translation>Gauge 2
18.56</translation>
    </message>
    <message>
        <source>表3
18.56</source>
        <translation>Gauge 3
18.56</translation>
    </message>
    <message>
        <source>表4
18.56</source>
        <translation>Gauge 4
18.56</translation>
    </message>
    <message>
        <source>表5
18.56</source>
        <translation>Gauge 5
18.56</translation>
    </message>
    <message>
        <source>表6
18.56</source>
        <translation>Gauge 6
18.56</translation>
    </message>
    <message>
        <source>表7
18.56</source>
        <translation>Gauge 7
18.56</translation>
    </message>
    <message>
        <source>表8
18.56</source>
        <translation>Gauge 8
18.56</translation>
    </message>
    <message>
        <source>&lt;font color = red&gt;&lt;b&gt;&lt;br&gt;电&lt;br&gt;量&lt;br&gt;不&lt;br&gt;足&lt;br&gt;，&lt;br&gt;请&lt;br&gt;充&lt;br&gt;电&lt;br&gt;!&lt;br&gt;&lt;/b&gt;&lt;/font&gt;</source>
        <translation>&lt;font color = red&gt;&lt;b&gt;&lt;br&gt;B&lt;br&gt;A&lt;br&gt;T&lt;br&gt;T&lt;br&gt;E&lt;br&gt;R&lt;br&gt;Y&lt;br&gt;L&lt;br&gt;O&lt;br&gt;W&lt;br&gt;!&lt;br&gt;&lt;/b&gt;&lt;/font&gt;</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>2012/09/05
12:22:22</source>
        <translation>2012/09/05
12:22:22</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>无线
组网</source>
        <translation>Radio
network</translation>
    </message>
    <message>
        <source>恢复
试验</source>
        <translation>Resume
test</translation>
    </message>
    <message>
        <source>开始
试验</source>
        <translation>Start
test</translation>
    </message>
    <message>
        <source>暂停
试验</source>
        <translation>Pause
test</translation>
    </message>
    <message>
        <source>结束
试验</source>
        <translation>Finish
test</translation>
    </message>
    <message>
        <source>下一级</source>
        <translation>Next
level</translation>
    </message>
    <message>
        <source>强制
记数</source>
        <translation>Force
record</translation>
    </message>
    <message>
        <source>侦测</source>
        <translation>Detect</translation>
    </message>
    <message>
        <source>调表</source>
        <translation>Reset
gauges</translation>
    </message>
    <message>
        <source>数据
上传</source>
        <translation>Data
upload</translation>
    </message>
    <message>
        <source>日志表</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>Q-s
曲线</source>
        <translation>Q-s
curve</translation>
    </message>
    <message>
        <source>s-lgQ
曲线</source>
        <translation>s-lgQ
curve</translation>
    </message>
    <message>
        <source>s-lgt
曲线</source>
        <translation>s-lgt
curve</translation>
    </message>
    <message>
        <source>合Q-s
曲线</source>
        <translation>Comb.
Q-s</translation>
    </message>
    <message>
        <source>合s-lgt
曲线</source>
        <translation>Comb.
s-lgt</translation>
    </message>
    <message>
        <source>数据表
&gt;&gt;</source>
        <translation>Tables
&gt;&gt;</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>QTabBar::tab{width:90px;height:30px;font-size:15px;}</source>
        <translation>QTabBar::tab{width:90px;height:30px;font-size:12px;}</translation>
    </message>
    <message>
        <source>QPushButton::checked,QPushButton::pressd,QPushButton::flat{border:none;background-color:rgb(62,128,202);}QPushButton::disabled{background-color:none;}</source>
        <translation>QPushButton::checked,QPushButton::pressd,QPushButton::flat{border:none;background-color:rgb(62,128,202);}QPushButton::disabled{background-color:none;}</translation>
    </message>
    <message>
        <source>QTabBar::tab{width:0px;height:0px;font-size:0px;}</source>
        <translation>QTabBar::tab{width:0px;height:0px;font-size:0px;}</translation>
    </message>
    <message>
        <source>QTableView::item{selection-background-color:rgb(62,128,202);}</source>
        <translation>QTableView::item{selection-background-color:rgb(62,128,202);}</translation>
    </message>
    <message>
        <source>QScrollBar:vertical {padding: 0px;border-bottom: 60px solid white; border-top: 60px solid white; width: 23px;} QScrollBar::handle:vertical { width:0px;min-height: 20px;}QScrollBar::add-page,QScrollBar::add-line:vertical{height:60px;subcontrol-position: bottom;subcontrol-origin: margin;}QScrollBar::sub-page,QScrollBar::sub-line:vertical{height:60px;subcontrol-position: top;subcontrol-origin:margin;}</source>
        <translation>QScrollBar:vertical {padding: 0px;border-bottom: 60px solid white; border-top: 60px solid white; width: 23px;} QScrollBar::handle:vertical { width:0px;min-height: 20px;}QScrollBar::add-page,QScrollBar::add-line:vertical{height:60px;subcontrol-position: bottom;subcontrol-origin: margin;}QScrollBar::sub-page,QScrollBar::sub-line:vertical{height:60px;subcontrol-position: top;subcontrol-origin:margin;}</translation>
    </message>
    <message>
        <source>QScrollBar:horizontal {padding: 0px;border-left: 60px solid white; border-right: 60px solid white; height:23px} QScrollBar::handle:horizontal { height:0px;min-width: 20px;}QScrollBar::add-page,QScrollBar::add-line:horizontal{width:60px;subcontrol-position: right;subcontrol-origin: margin;}QScrollBar::sub-page,QScrollBar::sub-line:horizontal{width:60px;subcontrol-position: left;subcontrol-origin:margin;}</source>
        <translation>QScrollBar:horizontal {padding: 0px;border-left: 60px solid white; border-right: 60px solid white; height:23px} QScrollBar::handle:horizontal { height:0px;min-width: 20px;}QScrollBar::add-page,QScrollBar::add-line:horizontal{width:60px;subcontrol-position: right;subcontrol-origin: margin;}QScrollBar::sub-page,QScrollBar::sub-line:horizontal{width:60px;subcontrol-position: left;subcontrol-origin:margin;}</translation>
    </message>
    <message>
        <source>QPushButton{text-align:left;}QPushButton::checked,QPushButton::pressd,QPushButton::flat{border:none;background-color:rgb(62,128,202);}QPushButton::disabled{background-color:none;}</source>
        <translation>QPushButton{text-align:left;}QPushButton::checked,QPushButton::pressd,QPushButton::flat{border:none;background-color:rgb(62,128,202);}QPushButton::disabled{background-color:none;}</translation>
    </message>
    <message>
        <source>2000</source>
        <translation>2000</translation>
    </message>
    <message>
        <source>2013</source>
        <translation>2013</translation>
    </message>
    <message>
        <source>color:red</source>
        <translation>color:red</translation>
    </message>
    <message>
        <source>background:transparent;</source>
        <translation>background:transparent;</translation>
    </message>
    <message>
        <source>加载中…</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>维荷中…</source>
        <translation>Holding…</translation>
    </message>
    <message>
        <source>补载中…</source>
        <translation>Topping up…</translation>
    </message>
    <message>
        <source>加载完成</source>
        <translation>Loading finished</translation>
    </message>
    <message>
        <source>卸载中…</source>
        <translation>Unloading…</translation>
    </message>
    <message>
        <source>试验完成</source>
        <translation>Test finished</translation>
    </message>
    <message>
        <source>试验暂停中…</source>
        <translation>Test paused…</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>File opened</translation>
    </message>
    <message>
        <source>调表中…</source>
        <translation>Resetting gauges…</translation>
    </message>
    <message>
        <source>调表结束</source>
        <translation>Gauge reset ended</translation>
    </message>
    <message>
        <source>组网成功</source>
        <translation>Networked</translation>
    </message>
    <message>
        <source>&lt;b&gt;&lt;font color=red&gt;组网失败&lt;/font&gt;&lt;/b&gt;</source>
        <translation>&lt;b&gt;&lt;font color=red&gt;Networking failed&lt;/font&gt;&lt;/b&gt;</translation>
    </message>
    <message>
        <source>组网中……</source>
        <translation>Networking……</translation>
    </message>
    <message>
        <source>试验已结束</source>
        <translation>Test ended</translation>
    </message>
    <message>
        <source>试验继续中…</source>
        <translation>Test continuing…</translation>
    </message>
    <message>
        <source>试验进行中…</source>
        <translation>Test running…</translation>
    </message>
    <message>
        <source>试验恢复中…</source>
        <translation>Test recovering…</translation>
    </message>
    <message>
        <source>&lt;b&gt;&lt;font color=red&gt;试验恢复失败&lt;/font&gt;&lt;/b&gt;</source>
        <translation>&lt;b&gt;&lt;font color=red&gt;Recovery failed&lt;/font&gt;&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;&lt;font color=red&gt;试验开始失败&lt;/font&gt;&lt;/b&gt;</source>
        <translation>&lt;b&gt;&lt;font color=red&gt;Start failed&lt;/font&gt;&lt;/b&gt;</translation>
    </message>
    <message>
        <source>试验未开始</source>
        <translation>Test not started</translation>
    </message>
    <message>
        <source>GPRS传输未开始</source>
        <translation>Upload not started</translation>
    </message>
    <message>
        <source>检测到上次有未完成的试验，确定要恢复吗?</source>
        <translation>An unfinished test was found. Recover it?</translation>
    </message>
    <message>
        <source>试验自动恢复中……</source>
        <translation>Recovering tests automatically……</translation>
    </message>
    <message>
        <source>有线程未能及时结束（%1），将在其结束后释放。</source>
        <translation>Some threads did not stop in time (%1); they are released once they end.</translation>
    </message>
    <message>
        <source>传输未开始</source>
        <translation>Upload not started</translation>
    </message>
    <message>
        <source>表%1
试验未开始</source>
        <translation>Gauge %1
not started</translation>
    </message>
</context>
</TS>
