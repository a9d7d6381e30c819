<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgBiaoDingStandIn</name>
    <message>
        <source>仪器标定</source>
        <translation>Instrument calibration</translation>
    </message>
    <message>
        <source>标定菜单尚未完成：位移、油压和力传感器的标定将在此进行。</source>
        <translation>The calibration menu is not built yet: displacement, oil-pressure and force sensors will be calibrated here.</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
</context>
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
    <name>CMainWindowStandIn</name>
    <message>
        <source>文件查看</source>
        <translation>File viewing</translation>
    </message>
    <message>
        <source>试验采集</source>
        <translation>Test acquisition</translation>
    </message>
    <message>
        <source>主窗口尚未完成：此处将显示试验的表格、曲线和状态。</source>
        <translation>The main window is not built yet: the tables, curves and states of the tests will be shown here.</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
</context>
</TS>
