<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>BiaoDingWorkThread</name>
    <message>
        <source>连接失败，请重新组网</source>
        <translation>Connection failed, please network the data box again</translation>
    </message>
    <message>
        <source>未检测到传感器</source>
        <translation>No sensor detected</translation>
    </message>
</context>
<context>
    <name>QueryThread</name>
    <message>
        <source>恭喜，试验已成功结束!请等待仪器发送GPRS上传结束包后再关闭主机！</source>
        <translation>The test has ended successfully! Please wait until the end-of-test upload packet has been sent before switching the instrument off!</translation>
    </message>
    <message>
        <source>恭喜，试验已成功结束!</source>
        <translation>The test has ended successfully!</translation>
    </message>
    <message>
        <source>当前控载值为%1KPa,请手动卸载到该值!</source>
        <translation>The control load is now %1 kPa; please unload by hand to this value!</translation>
    </message>
    <message>
        <source>当前控载值为%1kN,请手动卸载到该值!</source>
        <translation>The control load is now %1 kN; please unload by hand to this value!</translation>
    </message>
    <message>
        <source>荷载超值!</source>
        <translation>Load over the limit!</translation>
    </message>
    <message>
        <source>请将压力卸至0!</source>
        <translation>Please release the pressure to 0!</translation>
    </message>
    <message>
        <source>为保护千斤顶，请根据现场情况将千斤顶收回!</source>
        <translation>To protect the jack, please retract it as the site allows!</translation>
    </message>
    <message>
        <source>保护开启,试验已暂停</source>
        <translation>Protection on, the test is paused</translation>
    </message>
    <message>
        <source>沉降不均报警.</source>
        <translation>Uneven settlement alarm.</translation>
    </message>
    <message>
        <source>沉降超值报警.</source>
        <translation>Settlement over limit alarm.</translation>
    </message>
    <message>
        <source>本级已结束，现在是否进入下一级?</source>
        <translation>This load stage has ended. Go on to the next stage now?</translation>
    </message>
    <message>
        <source>为保护千斤顶，仪器不会继续自动往下卸载，请手动将千斤顶收回!</source>
        <translation>To protect the jack, the instrument will not unload any further by itself; please retract the jack by hand!</translation>
    </message>
    <message>
        <source>荷载超值!当前控载值为%1KPa,请手动卸载到该值!</source>
        <translation>Load over the limit! The control load is now %1 kPa; please unload by hand to this value!</translation>
    </message>
    <message>
        <source>荷载超值!当前控载值为%1kN,请手动卸载到该值!</source>
        <translation>Load over the limit! The control load is now %1 kN; please unload by hand to this value!</translation>
    </message>
</context>
<context>
    <name>SenseThread</name>
    <message>
        <source>未检测到传感器</source>
        <translation>No sensor detected</translation>
    </message>
</context>
</TS>
