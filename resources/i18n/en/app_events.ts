<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgMain</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>压力超值</source>
        <translation>Pressure over limit</translation>
    </message>
    <message>
        <source> 调 表 </source>
        <translation> Gauge reset </translation>
    </message>
    <message>
        <source>GPRS出错</source>
        <translation>Upload error</translation>
    </message>
    <message>
        <source>GPS出错</source>
        <translation>GPS error</translation>
    </message>
    <message>
        <source>恭喜，试验已成功结束！
若试验完成，请点击&quot;确定&quot;发送结束包;
若试验未完成，后续需要恢复试验，请点击&quot;取消&quot;上传结束包!</source>
        <translation>The test has ended successfully.
If the test is complete, press &quot;OK&quot; to send the end packet;
if it is not complete and will be recovered later, press &quot;Cancel&quot;.</translation>
    </message>
    <message>
        <source>恭喜，试验已成功结束!</source>
        <translation>The test has ended successfully.</translation>
    </message>
    <message>
        <source>暂停试验</source>
        <translation>Test paused</translation>
    </message>
    <message>
        <source>压力超值，是否继续试验?</source>
        <translation>Pressure over limit. Continue the test?</translation>
    </message>
    <message>
        <source>继续试验</source>
        <translation>Test continued</translation>
    </message>
    <message>
        <source>所有传感器均不可用，试验暂停!</source>
        <translation>No sensor is available; the test is paused.</translation>
    </message>
    <message>
        <source>所有传感器不可用.</source>
        <translation>All sensors unavailable.</translation>
    </message>
    <message>
        <source>桩%1所有传感器均不可用，试验暂停!</source>
        <translation>Pile %1: no sensor is available; the test is paused.</translation>
    </message>
    <message>
        <source>提示: 桩%1的%2号传感器在 %3 连接丢失!</source>
        <translation>Note: sensor %2 of pile %1 lost its connection at %3.</translation>
    </message>
    <message>
        <source>传感器丢失表%1.</source>
        <translation>Sensor lost, gauge %1.</translation>
    </message>
    <message>
        <source>提示: 桩%1的%2号传感器位移值在 %3 出现异常!</source>
        <translation>Note: the displacement of sensor %2 of pile %1 became abnormal at %3.</translation>
    </message>
    <message>
        <source>传感器%1出现异常.</source>
        <translation>Sensor %1 abnormal.</translation>
    </message>
    <message>
        <source>侦测中……</source>
        <translation>Detecting...</translation>
    </message>
    <message>
        <source>侦测成功</source>
        <translation>Detection succeeded</translation>
    </message>
    <message>
        <source>桩%1:%2传感器已达量程,请进行调表!点击确定后进入调表状态!</source>
        <translation>Pile %1: sensor %2 reached the end of its range. Reset the gauges; press OK to enter gauge resetting.</translation>
    </message>
    <message>
        <source>已进入调表状态,调表完成后请点击&quot;确定&quot;按钮!</source>
        <translation>Gauge resetting entered. Press &quot;OK&quot; when the gauges are reset.</translation>
    </message>
    <message>
        <source>调表已完成,是否继续试验?</source>
        <translation>Gauges reset. Continue the test?</translation>
    </message>
    <message>
        <source>提示: 桩%1数据盒电量不足，为不影响试验，请及时充电！</source>
        <translation>Note: the data box of pile %1 is low on battery. Charge it in time so the test is not disturbed.</translation>
    </message>
    <message>
        <source>电量严重不足暂停</source>
        <translation>Battery critically low, paused</translation>
    </message>
    <message>
        <source>提示: 桩%1数据盒电量严重不足，已断开与主机间的通信！</source>
        <translation>Note: the data box of pile %1 is critically low on battery; its communication with the host has been cut.</translation>
    </message>
    <message>
        <source>新建试验失败，已达试验最大个数！</source>
        <translation>Cannot create a new test: the maximum number of tests is reached.</translation>
    </message>
    <message>
        <source>已连接有线，不能新建试验！</source>
        <translation>A wired link is connected; no new test can be created.</translation>
    </message>
    <message>
        <source>操作失败！有试验正在加/卸载中，暂时无法新建，请稍候再试！</source>
        <translation>Not possible: a test is loading or unloading. Try again later.</translation>
    </message>
    <message>
        <source>确定要新建试验吗？</source>
        <translation>Create a new test?</translation>
    </message>
    <message>
        <source>打开文件失败, 此文件已损坏!</source>
        <translation>Cannot open the file: it is damaged.</translation>
    </message>
    <message>
        <source>打开文件失败!此文件可能已损坏或者是暂不支持的文件格式，请尝试用分析软件打开！</source>
        <translation>Cannot open the file: it may be damaged or of an unsupported format. Try the analysis software.</translation>
    </message>
    <message>
        <source>打开文件失败！</source>
        <translation>Cannot open the file.</translation>
    </message>
    <message>
        <source>恢复试验数据</source>
        <translation>Test data recovered</translation>
    </message>
    <message>
        <source>手动恢复试验!</source>
        <translation>Manual test recovery</translation>
    </message>
    <message>
        <source>正在打开文件中，请稍候……</source>
        <translation>Opening the file, please wait...</translation>
    </message>
    <message>
        <source>工程名称:%1</source>
        <translation>Project: %1</translation>
    </message>
    <message>
        <source>桩号:%1</source>
        <translation>Pile: %1</translation>
    </message>
    <message>
        <source>测试日期:%1</source>
        <translation>Test date: %1</translation>
    </message>
    <message>
        <source>试验类型.</source>
        <translation>Test type.</translation>
    </message>
    <message>
        <source>压力传感器系数.</source>
        <translation>Pressure sensor coefficient.</translation>
    </message>
    <message>
        <source>首级荷载.</source>
        <translation>First-stage load.</translation>
    </message>
    <message>
        <source>最大荷载值.</source>
        <translation>Maximum load.</translation>
    </message>
    <message>
        <source>加载修订.</source>
        <translation>Loading correction.</translation>
    </message>
    <message>
        <source>最大允许沉降.</source>
        <translation>Maximum allowed settlement.</translation>
    </message>
    <message>
        <source>不均匀沉降允许(倍数).</source>
        <translation>Allowed uneven settlement (ratio).</translation>
    </message>
    <message>
        <source>级间沉降倍数.</source>
        <translation>Settlement ratio between stages.</translation>
    </message>
    <message>
        <source>最长加载时间.</source>
        <translation>Longest loading time.</translation>
    </message>
    <message>
        <source>允许掉载值.</source>
        <translation>Allowed load drop.</translation>
    </message>
    <message>
        <source>加载方式.</source>
        <translation>Loading mode.</translation>
    </message>
    <message>
        <source>保护开关.</source>
        <translation>Protection switch.</translation>
    </message>
    <message>
        <source>自定义加载开放.</source>
        <translation>Custom loading on.</translation>
    </message>
    <message>
        <source>自定义加载%1.</source>
        <translation>Custom loading %1.</translation>
    </message>
    <message>
        <source>自定义卸载开放.</source>
        <translation>Custom unloading on.</translation>
    </message>
    <message>
        <source>自定义卸载%1.</source>
        <translation>Custom unloading %1.</translation>
    </message>
    <message>
        <source>加载分级.</source>
        <translation>Loading stages.</translation>
    </message>
    <message>
        <source>卸载分级.</source>
        <translation>Unloading stages.</translation>
    </message>
    <message>
        <source>每级卸载时间.</source>
        <translation>Time per unloading stage.</translation>
    </message>
    <message>
        <source>卸载末级时间.</source>
        <translation>Last unloading stage time.</translation>
    </message>
    <message>
        <source>加载定时%1.</source>
        <translation>Loading record time %1.</translation>
    </message>
    <message>
        <source>卸载定时%1.</source>
        <translation>Unloading record time %1.</translation>
    </message>
    <message>
        <source>单位kPa.</source>
        <translation>Unit kPa.</translation>
    </message>
    <message>
        <source>压力屏蔽开放.</source>
        <translation>Pressure masking on.</translation>
    </message>
    <message>
        <source>压力屏蔽值.</source>
        <translation>Pressure masking value.</translation>
    </message>
    <message>
        <source>判稳次数.</source>
        <translation>Stability count.</translation>
    </message>
    <message>
        <source>判稳标准.</source>
        <translation>Stability criterion.</translation>
    </message>
    <message>
        <source>判稳时间.</source>
        <translation>Stability time.</translation>
    </message>
    <message>
        <source>快速加载开放.</source>
        <translation>Quick loading on.</translation>
    </message>
    <message>
        <source>维荷时间.</source>
        <translation>Holding time.</translation>
    </message>
    <message>
        <source>位移值修订%1.</source>
        <translation>Displacement correction %1.</translation>
    </message>
    <message>
        <source>传感器%1方向.</source>
        <translation>Sensor %1 direction.</translation>
    </message>
    <message>
        <source>传感器%1状态.</source>
        <translation>Sensor %1 in use.</translation>
    </message>
    <message>
        <source>传感器%1判稳状态.</source>
        <translation>Sensor %1 in stability judging.</translation>
    </message>
    <message>
        <source>试验规范.</source>
        <translation>Testing standard.</translation>
    </message>
    <message>
        <source>通讯出错，本次油压传感器和压力传感器间的切换失败！请检测无线后再重新切换！</source>
        <translation>Communication error: switching between the oil-pressure and the force sensor failed. Check the radio link and switch again.</translation>
    </message>
    <message>
        <source>侦测中，请稍候……</source>
        <translation>Detecting, please wait...</translation>
    </message>
    <message>
        <source>侦测失败</source>
        <translation>Detection failed</translation>
    </message>
    <message>
        <source>侦测失败，节点连接异常！</source>
        <translation>Detection failed: node connection abnormal.</translation>
    </message>
    <message>
        <source>开始新试验</source>
        <translation>Start a new test</translation>
    </message>
    <message>
        <source>试验向导</source>
        <translation>Test wizard</translation>
    </message>
    <message>
        <source>试验正在采集中，本次设置未能写入，请稍后再试！</source>
        <translation>The test is taking a reading; the settings were not applied. Please try again shortly!</translation>
    </message>
    <message>
        <source>试验文件不完整，已改用备份文件：
%1</source>
        <translation>The test file is incomplete; its backup copy was used:
%1</translation>
    </message>
    <message>
        <source>由备份文件恢复</source>
        <translation>Recovered from backup</translation>
    </message>
    <message>
        <source>读数未保存</source>
        <translation>Readings not saved</translation>
    </message>
    <message>
        <source>桩%1:还有%2条读数未保存到文件，确定退出吗？</source>
        <translation>Pile %1: %2 readings are not saved to the file. Leave anyway?</translation>
    </message>
    <message>
        <source>试验文件未能写入！
若试验完成，请点击&quot;确定&quot;发送结束包;
若试验未完成，后续需要恢复试验，请点击&quot;取消&quot;上传结束包!</source>
        <translation>The test file could not be written!
If the test is complete, press &quot;OK&quot; to send the end packet;
if it is not complete and will be recovered later, press &quot;Cancel&quot;.</translation>
    </message>
    <message>
        <source>请等待仪器发送GPRS上传结束包后再关闭主机！</source>
        <translation>Wait until the instrument has sent the GPRS end packet before switching it off!</translation>
    </message>
</context>
</TS>
