<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgMain</name>
    <message>
        <source>控载(kPa)</source>
        <translation>Control load (kPa)</translation>
    </message>
    <message>
        <source>控载(kN)</source>
        <translation>Load
(kN)</translation>
    </message>
    <message>
        <source>加载(↑)/
卸载(↓)</source>
        <translation>Loading (↑)/
unloading (↓)</translation>
    </message>
    <message>
        <source>观测时间</source>
        <translation>Time read</translation>
    </message>
    <message>
        <source>间隔时间</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>荷载(kPa)</source>
        <translation>Load (kPa)</translation>
    </message>
    <message>
        <source>荷载(kN)</source>
        <translation>Load (kN)</translation>
    </message>
    <message>
        <source>油压(MPa)</source>
        <translation>Oil
(MPa)</translation>
    </message>
    <message>
        <source>上表位移(mm)</source>
        <translation>Upper gauges (mm)</translation>
    </message>
    <message>
        <source>向上位移(mm)</source>
        <translation>Upward displacement (mm)</translation>
    </message>
    <message>
        <source>总位移(mm)</source>
        <translation>Total displacement (mm)</translation>
    </message>
    <message>
        <source>向下位移(mm)</source>
        <translation>Downward displacement (mm)</translation>
    </message>
    <message>
        <source>下表位移(mm)</source>
        <translation>Lower gauges (mm)</translation>
    </message>
    <message>
        <source>桩顶位移(mm)</source>
        <translation>Pile-top displacement (mm)</translation>
    </message>
    <message>
        <source> 上表位移(mm)</source>
        <translation> Upper gauges (mm)</translation>
    </message>
    <message>
        <source>上拔(mm)</source>
        <translation>Uplift (mm)</translation>
    </message>
    <message>
        <source>沉降(mm)</source>
        <translation>s (mm)</translation>
    </message>
    <message>
        <source>表%1</source>
        <translation>Gauge %1</translation>
    </message>
    <message>
        <source>本次</source>
        <translation>This reading</translation>
    </message>
    <message>
        <source>累计</source>
        <translation>Cumulative</translation>
    </message>
    <message>
        <source>本级</source>
        <translation>This level</translation>
    </message>
    <message>
        <source>水平位移(下表位移)(mm)</source>
        <translation>Horizontal displacement (lower gauges) (mm)</translation>
    </message>
    <message>
        <source>平均向上位移(mm)</source>
        <translation>Mean upward displacement (mm)</translation>
    </message>
    <message>
        <source>平均向下位移(mm)</source>
        <translation>Mean downward displacement (mm)</translation>
    </message>
    <message>
        <source>平均上拔(mm)</source>
        <translation>Mean uplift (mm)</translation>
    </message>
    <message>
        <source>平均沉降(mm)</source>
        <translation>Mean settlement (mm)</translation>
    </message>
    <message>
        <source>平均桩顶位移(mm)</source>
        <translation>Mean pile-top displacement (mm)</translation>
    </message>
    <message>
        <source>上表</source>
        <translation>Upper</translation>
    </message>
    <message>
        <source>下表</source>
        <translation>Lower</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>历时(min)</source>
        <translation>Duration (min)</translation>
    </message>
    <message>
        <source>循环数</source>
        <translation>Cycles</translation>
    </message>
    <message>
        <source>加载位移(mm)</source>
        <translation>Loaded displacement (mm)</translation>
    </message>
    <message>
        <source>卸载位移(mm)</source>
        <translation>Unloaded displacement (mm)</translation>
    </message>
    <message>
        <source>水平位移(mm)</source>
        <translation>Horizontal displacement (mm)</translation>
    </message>
    <message>
        <source>加载</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>卸载</source>
        <translation>Unloading</translation>
    </message>
    <message>
        <source>加载上
下表读
数差(mm)</source>
        <translation>Upper-lower
gauge difference
loaded (mm)</translation>
    </message>
    <message>
        <source>转角(°)</source>
        <translation>Rotation (°)</translation>
    </message>
    <message>
        <source>加载上下表读数差(mm)</source>
        <translation>Upper-lower gauge difference, loaded (mm)</translation>
    </message>
    <message>
        <source>修改类别</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>修改内容</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>修改时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>原始值</source>
        <translation>Old value</translation>
    </message>
    <message>
        <source>新值</source>
        <translation>New value</translation>
    </message>
    <message>
        <source>QLabel{background-color: rgb(%1, %2, %3);color: rgb(%4, %5, %6);border-width:0.5px;border-style:solid;}</source>
        <translation>QLabel{background-color: rgb(%1, %2, %3);color: rgb(%4, %5, %6);border-width:0.5px;border-style:solid;}</translation>
    </message>
    <message>
        <source>表%1(*)</source>
        <translation>Gauge %1 (*)</translation>
    </message>
    <message>
        <source>控制</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>荷载</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>:第%1行</source>
        <translation>: row %1</translation>
    </message>
    <message>
        <source>H-t-Y0%1曲线</source>
        <translation>H-t-Y0%1 curve</translation>
    </message>
    <message>
        <source>H-ΔY0/ΔH%1曲线</source>
        <translation>H-ΔY0/ΔH%1 curve</translation>
    </message>
    <message>
        <source>H-lgt%1曲线</source>
        <translation>H-lgt%1 curve</translation>
    </message>
    <message>
        <source>U-δ%1曲线</source>
        <translation>U-δ%1 curve</translation>
    </message>
    <message>
        <source>δ-lgU%1曲线</source>
        <translation>δ-lgU%1 curve</translation>
    </message>
    <message>
        <source>δ-lgt%1曲线</source>
        <translation>δ-lgt%1 curve</translation>
    </message>
    <message>
        <source>p-s%1曲线</source>
        <translation>p-s%1 curve</translation>
    </message>
    <message>
        <source>s-lgp%1曲线</source>
        <translation>s-lgp%1 curve</translation>
    </message>
    <message>
        <source>s-lgt%1曲线</source>
        <translation>s-lgt%1 curve</translation>
    </message>
    <message>
        <source>Q-s%1曲线</source>
        <translation>Q-s%1 curve</translation>
    </message>
    <message>
        <source>s-lgQ%1曲线</source>
        <translation>s-lgQ%1 curve</translation>
    </message>
    <message>
        <source>数据表
&lt;&lt;</source>
        <translation>Table
&lt;&lt;</translation>
    </message>
</context>
</TS>
