<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgBeep</name>
    <message>
        <source> 报警设置</source>
        <translation>Warning Setting</translation>
    </message>
    <message>
        <source>报警参数</source>
        <translation>Warning Parameters</translation>
    </message>
    <message>
        <source>级间沉降倍数(倍):</source>
        <translation>Settlement Multiples Between Levels:</translation>
    </message>
    <message>
        <source>不均匀沉降允许(mm):</source>
        <translation>Allowable Uneven Settlement(mm):</translation>
    </message>
    <message>
        <source>最长加载时间(秒):</source>
        <translation>Maximum Loading Time(s):</translation>
    </message>
    <message>
        <source>最大允许沉降(mm):</source>
        <translation>Allowable Maximum Settlement(mm)</translation>
    </message>
    <message>
        <source>压力超值(kN):</source>
        <translation>Pressure Over Limit(kN):</translation>
    </message>
    <message>
        <source>位移表伸缩量(mm):</source>
        <translation>Stretching Value of Displacement Meter(mm):</translation>
    </message>
    <message>
        <source>报警声音</source>
        <translation>Warning Sound</translation>
    </message>
    <message>
        <source>声音开启</source>
        <translation>Sound On</translation>
    </message>
    <message>
        <source>声音关闭</source>
        <translation>Sound Off</translation>
    </message>
    <message>
        <source>普通报警</source>
        <translation>Common Warning</translation>
    </message>
    <message>
        <source>频率:</source>
        <translation>Tone:</translation>
    </message>
    <message>
        <source>延时:</source>
        <translation>Duration:</translation>
    </message>
    <message>
        <source>试听</source>
        <translation>Audition</translation>
    </message>
    <message>
        <source>沉降超值</source>
        <translation>Settlement exceed Standard</translation>
    </message>
    <message>
        <source>沉降不均</source>
        <translation>Uneven Settlement</translation>
    </message>
    <message>
        <source>压力不足</source>
        <translation>Pressure Shortage</translation>
    </message>
    <message>
        <source>通讯出错</source>
        <translation>Connect Error</translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Default</translation>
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
        <source>级间沉降倍数</source>
        <translation>Settlement Multiples Between Levels</translation>
    </message>
    <message>
        <source>不均匀沉降允许</source>
        <translation>Allowable Uneven Settlement</translation>
    </message>
    <message>
        <source>最长加载时间</source>
        <translation>Maximum Loading Time</translation>
    </message>
    <message>
        <source>最大允许沉降</source>
        <translation>Allowable Maximum Settlement</translation>
    </message>
    <message>
        <source>压力超值</source>
        <translation>Pressure Over Limit</translation>
    </message>
    <message>
        <source>位移表伸缩量</source>
        <translation>Stretching Value of Displacement Meter</translation>
    </message>
    <message>
        <source>压力超值(kPa):</source>
        <translation>Pressure Over Limit(kPa):</translation>
    </message>
    <message>
        <source>声音打开</source>
        <translation>Sound On</translation>
    </message>
</context>
<context>
    <name>CDlgSetDisplay</name>
    <message>
        <source>显示设置</source>
        <translation>Display Setting</translation>
    </message>
    <message>
        <source>数据详表</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>观测时间</source>
        <translation>Observation time</translation>
    </message>
    <message>
        <source>控载</source>
        <translation>Control load</translation>
    </message>
    <message>
        <source>荷载</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>油压</source>
        <translation>Oil pressure</translation>
    </message>
    <message>
        <source>间隔时间</source>
        <translation>Interval</translation>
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
        <translation>This stage</translation>
    </message>
    <message>
        <source>其它显示</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>电量显示</source>
        <translation>Battery</translation>
    </message>
    <message>
        <source>日志表</source>
        <translation>Log table</translation>
    </message>
    <message>
        <source>字体颜色设置</source>
        <translation>Font Color Setting</translation>
    </message>
    <message>
        <source>表头</source>
        <translation>Table Heading</translation>
    </message>
    <message>
        <source>背景颜色:</source>
        <translation>Background colour:</translation>
    </message>
    <message>
        <source>文本颜色:</source>
        <translation>Text colour:</translation>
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
        <translation>Curve colour:</translation>
    </message>
    <message>
        <source>加载</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>背景颜色1:</source>
        <translation>Background colour 1:</translation>
    </message>
    <message>
        <source>背景颜色2:</source>
        <translation>Background colour 2:</translation>
    </message>
    <message>
        <source>卸载</source>
        <translation>UnLoad</translation>
    </message>
    <message>
        <source>位移小数位数</source>
        <translation>Displacement decimals</translation>
    </message>
    <message>
        <source>2位小数</source>
        <translation>2 decimals</translation>
    </message>
    <message>
        <source>3位小数</source>
        <translation>3 decimals</translation>
    </message>
    <message>
        <source>背光设置</source>
        <translation>Background Light Setting</translation>
    </message>
    <message>
        <source>启动省电模式</source>
        <translation>Start Power Saving Mode</translation>
    </message>
    <message>
        <source>用户无操作时间(秒)：</source>
        <translation>Time of No User Operating(s):</translation>
    </message>
    <message>
        <source>界面风格</source>
        <translation>Display Type</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>Cde</source>
        <translation>Cde</translation>
    </message>
    <message>
        <source>Plastique</source>
        <translation>Plastique</translation>
    </message>
    <message>
        <source>Motif</source>
        <translation>Motif</translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Default</translation>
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
        <source>表头字体大小</source>
        <translation>the font size of Table Heading</translation>
    </message>
    <message>
        <source>加载字体大小</source>
        <translation>the font size of Load</translation>
    </message>
    <message>
        <source>卸载字体大小</source>
        <translation>the font size of UnLoad</translation>
    </message>
    <message>
        <source>用户无操作时间</source>
        <translation>Time of No User Operating</translation>
    </message>
</context>
</TS>
