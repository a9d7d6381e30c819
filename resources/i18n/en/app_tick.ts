<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgMain</name>
    <message>
        <source>密码输入不正确！</source>
        <translation>Wrong password!</translation>
    </message>
    <message>
        <source>已关闭</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>已打开</source>
        <translation>Opened</translation>
    </message>
    <message>
        <source>已处于卸载中，请检查油泵的控向阀在卸载档，然后点击确定按钮开始试验！</source>
        <translation>Already unloading. Check that the pump&#x27;s control valve is in the unloading position, then press OK to start the test!</translation>
    </message>
    <message>
        <source>已进入调表状态,请人工进行调表,调表结束后请点击&quot;调表结束&quot;按钮!</source>
        <translation>Gauge resetting started. Reset the gauges by hand, then press the &quot;End of resetting&quot; button!</translation>
    </message>
    <message>
        <source>已选择了自动卸载，请在卸载时把转换阀门打到回油管上！</source>
        <translation>Automatic unloading chosen. Turn the change-over valve to the oil return pipe when unloading!</translation>
    </message>
    <message>
        <source>已选择了自动卸载，请把转换阀门打到回油管上，然后点击确定按钮开始试验！</source>
        <translation>Automatic unloading chosen. Turn the change-over valve to the oil return pipe, then press OK to start the test!</translation>
    </message>
    <message>
        <source>强制下一级.</source>
        <translation>Forced next stage.</translation>
    </message>
    <message>
        <source>强制卸载.</source>
        <translation>Forced unloading.</translation>
    </message>
    <message>
        <source>强制计数.</source>
        <translation>Forced record.</translation>
    </message>
    <message>
        <source>手动卸载!</source>
        <translation>Manual unloading!</translation>
    </message>
    <message>
        <source>自动卸载!</source>
        <translation>Automatic unloading!</translation>
    </message>
    <message>
        <source>手动暂停试验!</source>
        <translation>Test paused by hand!</translation>
    </message>
    <message>
        <source>手动结束试验!</source>
        <translation>Test ended by hand!</translation>
    </message>
    <message>
        <source>手动调表</source>
        <translation>Gauge resetting by hand</translation>
    </message>
    <message>
        <source>手动调表结束</source>
        <translation>Gauge resetting by hand ended</translation>
    </message>
    <message>
        <source>操作太频繁，请%1分钟后再试!</source>
        <translation>Too frequent. Try again in %1 minutes!</translation>
    </message>
    <message>
        <source>操作正在进行中，请稍候!</source>
        <translation>An operation is in progress, please wait!</translation>
    </message>
    <message>
        <source>本级未达到维稳要求，此操作为违规操作，下级荷载为%1kN，确定要进入下一级?</source>
        <translation>This stage has not met the stability requirement; going on is a violation. The next load is %1 kN. Go to the next stage?</translation>
    </message>
    <message>
        <source>本级未达到维稳要求，此操作为违规操作，下级荷载为%1kPa，确定要进入下一级?</source>
        <translation>This stage has not met the stability requirement; going on is a violation. The next load is %1 kPa. Go to the next stage?</translation>
    </message>
    <message>
        <source>权限密码</source>
        <translation>permission password</translation>
    </message>
    <message>
        <source>正在进行减压控制中，暂时无法执行此操作，请稍候再试!</source>
        <translation>The pressure is being lowered; this is not possible now. Please try again later!</translation>
    </message>
    <message>
        <source>正在进行加压或者减压控制中，暂时无法执行此操作，请稍候再试!</source>
        <translation>The pressure is being raised or lowered; this is not possible now. Please try again later!</translation>
    </message>
    <message>
        <source>正在进行加压控制中，暂时无法执行此操作，请稍候再试!</source>
        <translation>The pressure is being raised; this is not possible now. Please try again later!</translation>
    </message>
    <message>
        <source>确定进入调表状态?</source>
        <translation>Enter gauge resetting?</translation>
    </message>
    <message>
        <source>记数时间未到，是否需要进行强制记数？</source>
        <translation>The record time has not come. Force a record?</translation>
    </message>
    <message>
        <source>试验进行中，请确定是否结束试验？</source>
        <translation>The test is running. End the test?</translation>
    </message>
    <message>
        <source>调表成功,继续试验!</source>
        <translation>Gauges reset, the test goes on!</translation>
    </message>
    <message>
        <source>这是加载的最后一级, 确定要进入下级荷载？</source>
        <translation>This is the last loading stage. Go on to the next load?</translation>
    </message>
    <message>
        <source>这是卸载最后一级，确定要结束实验吗？</source>
        <translation>This is the last unloading stage. End the test?</translation>
    </message>
    <message>
        <source>连接中断,调表未完成,是否重新读取?</source>
        <translation>Connection interrupted, gauge resetting not finished. Read the gauges again?</translation>
    </message>
    <message>
        <source>连接错误,无法完成调表！</source>
        <translation>Connection error, gauge resetting not possible!</translation>
    </message>
    <message>
        <source>桩%1:试验文件无法写入，请检查存储器！</source>
        <translation>Pile %1: the test file could not be written. Check the storage!</translation>
    </message>
</context>
<context>
    <name>CDlgEnterXieZai</name>
    <message>
        <source>卸载确认</source>
        <translation>Unloading confirmation</translation>
    </message>
    <message>
        <source>加载已结束，是否进入卸载？是=进入 否=不进入
 如果进入请选择卸载(选择好后不可以进行更改)</source>
        <translation>Loading has ended. Go on to unloading? Yes = unload, No = do not unload
 If unloading, choose how (it cannot be changed afterwards)</translation>
    </message>
    <message>
        <source>手工卸载</source>
        <translation>Manual unloading</translation>
    </message>
    <message>
        <source>自动卸载</source>
        <translation>Automatic unloading</translation>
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
        <source>确定要不进入卸载吗？</source>
        <translation>Really not go on to unloading?</translation>
    </message>
</context>
<context>
    <name>CDlgPumpStates</name>
    <message>
        <source>Dialog</source>
        <translation>Pump position</translation>
    </message>
    <message>
        <source>提示：</source>
        <translation>Hint:</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>请确认油泵处于加载档位(出油)!</source>
        <translation>Confirm that the pump is in the loading position (oil out)!</translation>
    </message>
    <message>
        <source>请确认油泵处于卸载档位(回油)!</source>
        <translation>Confirm that the pump is in the unloading position (oil return)!</translation>
    </message>
</context>
</TS>
