<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgAutoCheckStandIn</name>
    <message>
        <source>传感器自检</source>
        <translation>Sensor self-check</translation>
    </message>
    <message>
        <source>传感器自检尚未完成：此处将逐一检查数据盒的传感器。</source>
        <translation>The sensor self-check is not built yet: the data box sensors will be checked one by one here.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CDlgMain</name>
    <message>
        <source>表%1/mm
%2</source>
        <translation>G%1/mm
%2</translation>
    </message>
    <message>
        <source>-/-
</source>
        <translation>-/-
</translation>
    </message>
    <message>
        <source>上次记录时间：%1</source>
        <translation>Last record: %1</translation>
    </message>
    <message>
        <source>记录间隔：%1min</source>
        <translation>Interval: %1min</translation>
    </message>
    <message>
        <source>控制荷载
%1kPa</source>
        <translation>Target load
%1kPa</translation>
    </message>
    <message>
        <source>实际荷载
%1kPa</source>
        <translation>Actual load
%1kPa</translation>
    </message>
    <message>
        <source>控制荷载
%1kN</source>
        <translation>Target load
%1kN</translation>
    </message>
    <message>
        <source>实际荷载
%1kN</source>
        <translation>Actual load
%1kN</translation>
    </message>
    <message>
        <source>当前级数：第%1级</source>
        <translation>Current level: %1</translation>
    </message>
    <message>
        <source>当前记录条数：%1</source>
        <translation>Records: %1</translation>
    </message>
    <message>
        <source>1小时内平均变化量：%1mm</source>
        <translation>Mean change in 1 hour: %1mm</translation>
    </message>
    <message>
        <source> 桩号：</source>
        <translation> Pile: </translation>
    </message>
    <message>
        <source>
 节点：%1</source>
        <translation>
 Node: %1</translation>
    </message>
    <message>
        <source>重新
组网</source>
        <translation>Network
again</translation>
    </message>
    <message>
        <source>关闭
文件</source>
        <translation>Close
file</translation>
    </message>
    <message>
        <source>继续
试验</source>
        <translation>Continue
test</translation>
    </message>
    <message>
        <source>调表
结束</source>
        <translation>End gauge
reset</translation>
    </message>
    <message>
        <source>调表中……</source>
        <translation>Resetting gauges...</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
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
        <source>压力屏蔽开放</source>
        <translation>Pressure masking on</translation>
    </message>
    <message>
        <source>压力屏蔽值</source>
        <translation>Pressure masking value</translation>
    </message>
    <message>
        <source>自定义加载开放</source>
        <translation>Custom loading on</translation>
    </message>
    <message>
        <source>自定义卸载开放</source>
        <translation>Custom unloading on</translation>
    </message>
    <message>
        <source>自定义加载%1</source>
        <translation>Custom loading %1</translation>
    </message>
    <message>
        <source>自定义卸载%1</source>
        <translation>Custom unloading %1</translation>
    </message>
    <message>
        <source>最大荷载值</source>
        <translation>Maximum load</translation>
    </message>
    <message>
        <source>首级荷载</source>
        <translation>First-level load</translation>
    </message>
    <message>
        <source>加载修订</source>
        <translation>Loading correction</translation>
    </message>
    <message>
        <source>加载分级</source>
        <translation>Loading levels</translation>
    </message>
    <message>
        <source>卸载分级</source>
        <translation>Unloading levels</translation>
    </message>
    <message>
        <source>允许掉载值</source>
        <translation>Allowed load drop</translation>
    </message>
    <message>
        <source>每级卸载时间</source>
        <translation>Time per unloading level</translation>
    </message>
    <message>
        <source>卸载末级时间</source>
        <translation>Time of last unloading level</translation>
    </message>
    <message>
        <source>判稳次数</source>
        <translation>Stability count</translation>
    </message>
    <message>
        <source>判稳标准</source>
        <translation>Stability criterion</translation>
    </message>
    <message>
        <source>判稳时间</source>
        <translation>Stability time</translation>
    </message>
    <message>
        <source>快速加载开放</source>
        <translation>Quick loading on</translation>
    </message>
    <message>
        <source>维荷时间</source>
        <translation>Load-maintaining time</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>承压板面积</source>
        <translation>Bearing-plate area</translation>
    </message>
    <message>
        <source>实验类型</source>
        <translation>Test type</translation>
    </message>
    <message>
        <source>试验规范</source>
        <translation>Testing standard</translation>
    </message>
    <message>
        <source>模拟试验</source>
        <translation>Simulation test</translation>
    </message>
    <message>
        <source>压力传感器类型.</source>
        <translation>Pressure sensor type.</translation>
    </message>
    <message>
        <source>加载方式</source>
        <translation>Loading mode</translation>
    </message>
    <message>
        <source>保护开关</source>
        <translation>Protection switch</translation>
    </message>
    <message>
        <source>加载定时%1</source>
        <translation>Loading interval %1</translation>
    </message>
    <message>
        <source>卸载定时%1</source>
        <translation>Unloading interval %1</translation>
    </message>
    <message>
        <source>位移值修订%1</source>
        <translation>Displacement correction %1</translation>
    </message>
    <message>
        <source>传感器%1方向</source>
        <translation>Sensor %1 direction</translation>
    </message>
    <message>
        <source>传感器%1状态</source>
        <translation>Sensor %1 in use</translation>
    </message>
    <message>
        <source>传感器%1判稳状态</source>
        <translation>Sensor %1 stability judging</translation>
    </message>
    <message>
        <source>继续试验!</source>
        <translation>Test continued!</translation>
    </message>
    <message>
        <source>桩号为空!请点击“设置”按钮设置试验相关参数后再开始试验！</source>
        <translation>No pile number! Press "Settings" to set the test parameters before starting the test!</translation>
    </message>
    <message>
        <source>未设置%1#传感器的参数,请先设置!</source>
        <translation>The parameters of sensor %1 are not set. Please set them first!</translation>
    </message>
    <message>
        <source>检测到本机上的系统时间不对,确定要开始试验吗？</source>
        <translation>The system clock of the instrument is wrong. Start the test anyway?</translation>
    </message>
    <message>
        <source>未连接位移传感器，是否继续进行试验？</source>
        <translation>No displacement sensor is connected. Continue the test?</translation>
    </message>
    <message>
        <source>未连接传感器，试验无法开始，请至少连接一个传感器！</source>
        <translation>No sensor connected: the test cannot start. Please connect at least one sensor!</translation>
    </message>
    <message>
        <source>是否需要进行预压？</source>
        <translation>Pre-load the pile first?</translation>
    </message>
    <message>
        <source>预压</source>
        <translation>Pre-loading</translation>
    </message>
    <message>
        <source>预压已完成，请手动将荷载卸掉！</source>
        <translation>Pre-loading is done. Please remove the load by hand!</translation>
    </message>
    <message>
        <source>是否开始正式试验(建议预压卸载后,等待回弹完成后开始试验)？</source>
        <translation>Start the real test now? (Best after unloading the pre-load and waiting for the rebound.)</translation>
    </message>
    <message>
        <source>恢复开始试验!</source>
        <translation>Test started after recovery!</translation>
    </message>
    <message>
        <source>开始试验!</source>
        <translation>Test started!</translation>
    </message>
    <message>
        <source>确定要关闭文件吗？</source>
        <translation>Close the file?</translation>
    </message>
    <message>
        <source>组网</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>有线已连接，确定要重新连接吗？</source>
        <translation>The wired link is connected. Connect again?</translation>
    </message>
    <message>
        <source>无线已连接，确定要重新连接吗？</source>
        <translation>The radio link is connected. Connect again?</translation>
    </message>
    <message>
        <source>无线组网中……</source>
        <translation>Networking by radio...</translation>
    </message>
    <message>
        <source>有线组网中……</source>
        <translation>Networking by wire...</translation>
    </message>
    <message>
        <source>配置中……</source>
        <translation>Configuring...</translation>
    </message>
    <message>
        <source>您已更改数据盒ID,请重新启动数据盒!</source>
        <translation>You have changed the data box ID. Please restart the data box!</translation>
    </message>
    <message>
        <source>数据盒线路正被其他试验以另一种组网方式使用，请选择相同的组网方式！</source>
        <translation>Another test uses the data-box line with the other link. Please choose the same link!</translation>
    </message>
    <message>
        <source>打开串口失败，当前串口不存在或者已被占用！</source>
        <translation>The serial port could not be opened: it does not exist or is in use!</translation>
    </message>
    <message>
        <source>正在有线组网中，请稍候……</source>
        <translation>Networking by wire, please wait...</translation>
    </message>
    <message>
        <source>正在无线组网中，请稍候……</source>
        <translation>Networking by radio, please wait...</translation>
    </message>
    <message>
        <source>恢复试验成功，是否确定要进入下一试验的恢复?</source>
        <translation>Test recovered. Go on with the next test?</translation>
    </message>
    <message>
        <source>恢复试验失败，是否确定要进入下一试验的恢复?</source>
        <translation>Recovery failed. Go on with the next test?</translation>
    </message>
    <message>
        <source>恢复下一试验</source>
        <translation>Recover next test</translation>
    </message>
    <message>
        <source>组网成功! 注意：此试验已接调频传感器，为保证数据的有效性，必需先预热５分钟！
如已预热可直接点击"确定"按钮，否则请耐心等待！</source>
        <translation>Networked! Note: this test uses frequency sensors, which must warm up for 5 minutes to give valid data!
If they are warm, press "OK"; otherwise please wait.</translation>
    </message>
    <message>
        <source>ADH异常</source>
        <translation>ADH abnormal</translation>
    </message>
    <message>
        <source>ADL异常</source>
        <translation>ADL abnormal</translation>
    </message>
    <message>
        <source>数据盒AD值异常，请检测数控盒！</source>
        <translation>The AD values of the data box are abnormal. Please check the control box!</translation>
    </message>
    <message>
        <source>组网成功,但数据盒AD值异常，请检测数控盒！</source>
        <translation>Networked, but the AD values of the data box are abnormal. Please check the control box!</translation>
    </message>
    <message>
        <source>组网成功!</source>
        <translation>Networked!</translation>
    </message>
    <message>
        <source>组网失败!</source>
        <translation>Networking failed!</translation>
    </message>
    <message>
        <source>桩%1:试验文件无法写入，已保留备份文件和恢复文件！</source>
        <translation>Pile %1: the test file could not be written; its backup copy and recover file are kept!</translation>
    </message>
</context>
<context>
    <name>CDlgStartExpType</name>
    <message>
        <source>开始试验</source>
        <translation>Start test</translation>
    </message>
    <message>
        <source>加载方式</source>
        <translation>Loading mode</translation>
    </message>
    <message>
        <source>全自动</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>半自动</source>
        <translation>Semi-automatic</translation>
    </message>
    <message>
        <source>手动</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>是否启用保护功能</source>
        <translation>Use the protection function?</translation>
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
        <source>卸载方式</source>
        <translation>Unloading mode</translation>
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
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CDlgYuYa</name>
    <message>
        <source>预压</source>
        <translation>Pre-loading</translation>
    </message>
    <message>
        <source>预压荷载(kN)：</source>
        <translation>Pre-load (kN):</translation>
    </message>
    <message>
        <source>当前荷载(kN)：</source>
        <translation>Current load (kN):</translation>
    </message>
    <message>
        <source>预压时间(min)：</source>
        <translation>Holding time (min):</translation>
    </message>
    <message>
        <source>剩余时间(min)：</source>
        <translation>Time left (min):</translation>
    </message>
    <message>
        <source>实时位移</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>位移初始值</source>
        <translation>Initial</translation>
    </message>
    <message>
        <source>变化</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>位移1</source>
        <translation>Gauge 1</translation>
    </message>
    <message>
        <source>位移2</source>
        <translation>Gauge 2</translation>
    </message>
    <message>
        <source>位移3</source>
        <translation>Gauge 3</translation>
    </message>
    <message>
        <source>位移4</source>
        <translation>Gauge 4</translation>
    </message>
    <message>
        <source>位移5</source>
        <translation>Gauge 5</translation>
    </message>
    <message>
        <source>位移6</source>
        <translation>Gauge 6</translation>
    </message>
    <message>
        <source>位移7</source>
        <translation>Gauge 7</translation>
    </message>
    <message>
        <source>位移8</source>
        <translation>Gauge 8</translation>
    </message>
    <message>
        <source>开始预压</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>预压荷载(kPa)：</source>
        <translation>Pre-load (kPa):</translation>
    </message>
    <message>
        <source>当前荷载(kPa)：</source>
        <translation>Current load (kPa):</translation>
    </message>
    <message>
        <source>预压未开始</source>
        <translation>Not started</translation>
    </message>
    <message>
        <source>预压荷载</source>
        <translation>pre-load</translation>
    </message>
    <message>
        <source>预压时间</source>
        <translation>holding time</translation>
    </message>
    <message>
        <source>请设置预压荷载值！</source>
        <translation>Please set the pre-load!</translation>
    </message>
    <message>
        <source>请设置预压时间！</source>
        <translation>Please set the holding time!</translation>
    </message>
    <message>
        <source>确定要暂停加压么？</source>
        <translation>Pause the loading?</translation>
    </message>
    <message>
        <source>确定要暂停补压么？</source>
        <translation>Pause the topping up?</translation>
    </message>
    <message>
        <source>确定要退出预压么？</source>
        <translation>Quit pre-loading?</translation>
    </message>
    <message>
        <source>正在加载中，确定要退出么？</source>
        <translation>Loading is under way. Quit?</translation>
    </message>
    <message>
        <source>正在维荷中，确定要退出么？</source>
        <translation>The load is being held. Quit?</translation>
    </message>
    <message>
        <source>已完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>已暂停加压</source>
        <translation>Loading paused</translation>
    </message>
    <message>
        <source>继续加压</source>
        <translation>Continue loading</translation>
    </message>
    <message>
        <source>正在加压中……</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>暂停加压</source>
        <translation>Pause loading</translation>
    </message>
    <message>
        <source>已暂停补压</source>
        <translation>Topping up paused</translation>
    </message>
    <message>
        <source>继续补压</source>
        <translation>Continue topping up</translation>
    </message>
    <message>
        <source>正在补压中……</source>
        <translation>Topping up...</translation>
    </message>
    <message>
        <source>暂停补压</source>
        <translation>Pause topping up</translation>
    </message>
</context>
</TS>
