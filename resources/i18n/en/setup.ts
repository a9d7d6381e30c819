<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgPegSet</name>
    <message>
        <source>试桩参数:</source>
        <translation>Test pile parameters:</translation>
    </message>
    <message>
        <source>上段桩桩长(m):</source>
        <translation>Upper segment length (m):</translation>
    </message>
    <message>
        <source>中段桩桩长(m):</source>
        <translation>Middle segment length (m):</translation>
    </message>
    <message>
        <source>桩身弹模(kN/mm²):</source>
        <translation>Pile modulus (kN/mm²):</translation>
    </message>
    <message>
        <source>混凝土密度(kg/m³):</source>
        <translation>Concrete density (kg/m³):</translation>
    </message>
    <message>
        <source>桩身抗拔-抗压阻力比:</source>
        <translation>Uplift/compression resistance ratio:</translation>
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
        <source>试桩参数</source>
        <translation>Pile Parameters</translation>
    </message>
    <message>
        <source>上段桩桩长</source>
        <translation>upper segment length</translation>
    </message>
    <message>
        <source>中段桩桩长</source>
        <translation>middle segment length</translation>
    </message>
    <message>
        <source>桩身弹模</source>
        <translation>pile modulus</translation>
    </message>
    <message>
        <source>混凝土密度</source>
        <translation>concrete density</translation>
    </message>
    <message>
        <source>桩身抗拔-抗压阻力比</source>
        <translation>uplift/compression resistance ratio</translation>
    </message>
</context>
<context>
    <name>CDlgSet</name>
    <message>
        <source>常规设置</source>
        <translation>Basic Setting</translation>
    </message>
    <message>
        <source>试验信息</source>
        <translation>Test Information</translation>
    </message>
    <message>
        <source>试验类型:</source>
        <translation>Test type:</translation>
    </message>
    <message>
        <source>压力单位:</source>
        <translation>Load unit:</translation>
    </message>
    <message>
        <source>试验编号:</source>
        <translation>Test number:</translation>
    </message>
    <message>
        <source>工程名称:</source>
        <translation>Project:</translation>
    </message>
    <message>
        <source>检测单位:</source>
        <translation>Testing organisation:</translation>
    </message>
    <message>
        <source>检测日期:</source>
        <translation>Test date:</translation>
    </message>
    <message>
        <source>桩长(m):</source>
        <translation>Pile length (m):</translation>
    </message>
    <message>
        <source>桩径(mm):</source>
        <translation>Pile diameter (mm):</translation>
    </message>
    <message>
        <source>承压板形状:</source>
        <translation>Plate shape:</translation>
    </message>
    <message>
        <source>承压板面积(m²):</source>
        <translation>Plate area (m²):</translation>
    </message>
    <message>
        <source>设计承载力(kN):</source>
        <translation>Design capacity (kN):</translation>
    </message>
    <message>
        <source>千斤顶编号:</source>
        <translation>Jack numbers:</translation>
    </message>
    <message>
        <source>压力传感器编号:</source>
        <translation>Pressure sensor numbers:</translation>
    </message>
    <message>
        <source>位移传感器编号:</source>
        <translation>Displacement sensor numbers:</translation>
    </message>
    <message>
        <source>传感器类型:</source>
        <translation>Sensor type:</translation>
    </message>
    <message>
        <source>油压传感器</source>
        <translation>Oil-pressure sensor</translation>
    </message>
    <message>
        <source>压力传感器</source>
        <translation>Force sensor</translation>
    </message>
    <message>
        <source>试桩参数</source>
        <translation>Pile Parameters</translation>
    </message>
    <message>
        <source>版本信息</source>
        <translation>Version Information</translation>
    </message>
    <message>
        <source>智能静载测试仪</source>
        <translation>Intelligent static load tester</translation>
    </message>
    <message>
        <source>VKT静载采集软件</source>
        <translation>VKT static load acquisition software</translation>
    </message>
    <message>
        <source>技术支持：请联系本仪器的供应商</source>
        <translation>Support: please contact the supplier of this instrument</translation>
    </message>
    <message>
        <source>屏幕亮度</source>
        <translation>Screen Brightness</translation>
    </message>
    <message>
        <source>当前级别：5</source>
        <translation>Current level: 5</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>规范信息</source>
        <translation>Specification information</translation>
    </message>
    <message>
        <source>试验方法:</source>
        <translation>Test method:</translation>
    </message>
    <message>
        <source>每级循环次数:</source>
        <translation>Cycles per stage:</translation>
    </message>
    <message>
        <source>参考规范: </source>
        <translation>Standard: </translation>
    </message>
    <message>
        <source>模拟试验</source>
        <translation>Simulated test</translation>
    </message>
    <message>
        <source>快速维持荷载法</source>
        <translation>Quick maintained-load method</translation>
    </message>
    <message>
        <source>维荷时间(min):</source>
        <translation>Hold time (min):</translation>
    </message>
    <message>
        <source>非末级卸载时间(min):</source>
        <translation>Unloading hold, non-final (min):</translation>
    </message>
    <message>
        <source>末级卸载(min):</source>
        <translation>Final unloading (min):</translation>
    </message>
    <message>
        <source>稳定标准</source>
        <translation>Stability standard</translation>
    </message>
    <message>
        <source>判稳次数(次):</source>
        <translation>Judging count:</translation>
    </message>
    <message>
        <source>判稳时间(min):</source>
        <translation>Judging time (min):</translation>
    </message>
    <message>
        <source>稳定沉降(mm):</source>
        <translation>Stable settlement (mm):</translation>
    </message>
    <message>
        <source>加/卸载记录时间间隔</source>
        <translation>Time interval of record</translation>
    </message>
    <message>
        <source>加载记录时间间隔(min):</source>
        <translation>Loading intervals (min):</translation>
    </message>
    <message>
        <source>卸载记录时间间隔(min):</source>
        <translation>Unloading intervals (min):</translation>
    </message>
    <message>
        <source>基本设置</source>
        <translation>Basic Settings</translation>
    </message>
    <message>
        <source>数据设置</source>
        <translation>Load Plan</translation>
    </message>
    <message>
        <source>传感器设置</source>
        <translation>Sensors</translation>
    </message>
    <message>
        <source>报警设置</source>
        <translation>Alarms</translation>
    </message>
    <message>
        <source>显示设置</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>保存退出</source>
        <translation>Save and Exit</translation>
    </message>
    <message>
        <source>取消本次操作</source>
        <translation>Cancel Set-up</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>VKT静载采集软件 %1</source>
        <translation>VKT static load acquisition software %1</translation>
    </message>
    <message>
        <source>方形</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>圆形</source>
        <translation>Round</translation>
    </message>
    <message>
        <source>其它板形</source>
        <translation>Other shape</translation>
    </message>
    <message>
        <source>设计承载力(kPa)</source>
        <translation>Design capacity (kPa)</translation>
    </message>
    <message>
        <source>设计承载力(kN)</source>
        <translation>Design capacity (kN)</translation>
    </message>
    <message>
        <source>循环法</source>
        <translation>Cyclic</translation>
    </message>
    <message>
        <source>维持荷载法</source>
        <translation>Maintained load</translation>
    </message>
    <message>
        <source>实验基本设置1</source>
        <translation>Test Set-up 1</translation>
    </message>
    <message>
        <source>实验基本设置2</source>
        <translation>Test Set-up 2</translation>
    </message>
    <message>
        <source>上一步</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>锚杆长度(m):</source>
        <translation>Anchor length (m):</translation>
    </message>
    <message>
        <source>锚杆直径(mm):</source>
        <translation>Anchor diameter (mm):</translation>
    </message>
    <message>
        <source>每级加/卸载循环定时(min):</source>
        <translation>Load/unload cycle time per stage (min):</translation>
    </message>
    <message>
        <source>确认要使用此规范进行试验吗？选择该规范，仪器将不进行判稳，达到指定时间后直接进入下一级！</source>
        <translation>Test under this standard? With it the instrument does not judge stability and goes on to the next stage once the set time is reached!</translation>
    </message>
    <message>
        <source>承压板面积不能小于零!</source>
        <translation>The plate area must be greater than zero!</translation>
    </message>
    <message>
        <source>试验类型</source>
        <translation>test type</translation>
    </message>
    <message>
        <source>压力单位</source>
        <translation>load unit</translation>
    </message>
    <message>
        <source>承压板形状</source>
        <translation>plate shape</translation>
    </message>
    <message>
        <source>试验方法</source>
        <translation>test method</translation>
    </message>
    <message>
        <source>试验编号不能含有路径符号或控制字符，也不能以点开头，请重新输入！</source>
        <translation>The test number must not contain path separators or control characters, nor start with a dot. Please enter it again!</translation>
    </message>
    <message>
        <source>工程名称不能含有路径符号或控制字符，也不能以点开头，请重新输入！</source>
        <translation>The project name must not contain path separators or control characters, nor start with a dot. Please enter it again!</translation>
    </message>
    <message>
        <source>已存在该试验编号的文件,请重新输入该试验编号!</source>
        <translation>A test with this number already exists. Please enter another test number!</translation>
    </message>
    <message>
        <source>您已选择报检单，试桩编号必须与报检单中统一，若需要更改桩号，请在报检单中重新选择桩！</source>
        <translation>An inspection order is selected: the test number must match the order. To change the pile, choose it again in the inspection order!</translation>
    </message>
    <message>
        <source>最大荷载值不能小于10,请点击&lt;数据设置&gt;按钮进行设置!</source>
        <translation>The maximum load must be at least 10. Please set it with &lt;Load Plan&gt;!</translation>
    </message>
    <message>
        <source>加载级数不能小于2,请点击&lt;数据设置&gt;按钮进行设置!</source>
        <translation>There must be at least 2 loading stages. Please set them with &lt;Load Plan&gt;!</translation>
    </message>
    <message>
        <source>卸载级数不能小于2,请点击&lt;数据设置&gt;按钮进行设置!</source>
        <translation>There must be at least 2 unloading stages. Please set them with &lt;Load Plan&gt;!</translation>
    </message>
    <message>
        <source>试验编号不能为空，请重新输入！</source>
        <translation>The test number must not be empty. Please enter it again!</translation>
    </message>
    <message>
        <source>确定要取消本次操作吗？</source>
        <translation>Cancel this set-up?</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>password</translation>
    </message>
    <message>
        <source>密码输入不正确！</source>
        <translation>Incorrect password!</translation>
    </message>
    <message>
        <source>当前级别：%1</source>
        <translation>Current level: %1</translation>
    </message>
    <message>
        <source>承压板面积</source>
        <translation>plate area</translation>
    </message>
    <message>
        <source>设计承载力</source>
        <translation>design capacity</translation>
    </message>
    <message>
        <source>桩径</source>
        <translation>pile diameter</translation>
    </message>
    <message>
        <source>桩长</source>
        <translation>pile length</translation>
    </message>
    <message>
        <source>判稳次数</source>
        <translation>judging count</translation>
    </message>
    <message>
        <source>稳定沉降</source>
        <translation>stable settlement</translation>
    </message>
    <message>
        <source>判稳时间</source>
        <translation>judging time</translation>
    </message>
    <message>
        <source>末级时间</source>
        <translation>final unloading time</translation>
    </message>
    <message>
        <source>卸载时间</source>
        <translation>unloading time</translation>
    </message>
    <message>
        <source>维荷时间</source>
        <translation>hold time</translation>
    </message>
    <message>
        <source>循环次数</source>
        <translation>cycles</translation>
    </message>
    <message>
        <source>加载定时</source>
        <translation>loading interval</translation>
    </message>
    <message>
        <source>卸载定时</source>
        <translation>unloading interval</translation>
    </message>
    <message>
        <source>锚杆直径</source>
        <translation>anchor diameter</translation>
    </message>
    <message>
        <source>锚杆长度</source>
        <translation>anchor length</translation>
    </message>
    <message>
        <source>工程名称</source>
        <translation>project name</translation>
    </message>
    <message>
        <source>检测单位</source>
        <translation>testing organisation</translation>
    </message>
    <message>
        <source>试桩编号</source>
        <translation>test number</translation>
    </message>
    <message>
        <source>千斤顶编号</source>
        <translation>jack numbers</translation>
    </message>
    <message>
        <source>压力传感器编号</source>
        <translation>pressure sensor numbers</translation>
    </message>
    <message>
        <source>位移传感器编号</source>
        <translation>displacement sensor numbers</translation>
    </message>
</context>
<context>
    <name>CDlgSetBasic</name>
    <message>
        <source>基本设置</source>
        <translation>Basic Settings</translation>
    </message>
    <message>
        <source>保护开关</source>
        <translation>Protection</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>On</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>控制方式</source>
        <translation>Control mode</translation>
    </message>
    <message>
        <source>数控盒控载 </source>
        <translation>Control box </translation>
    </message>
    <message>
        <source>变频器控载</source>
        <translation>Frequency converter</translation>
    </message>
    <message>
        <source>伺服控载</source>
        <translation>Servo</translation>
    </message>
    <message>
        <source>加载方式</source>
        <translation>Loading mode</translation>
    </message>
    <message>
        <source>全自动</source>
        <translation>Fully automatic</translation>
    </message>
    <message>
        <source>半自动</source>
        <translation>Semi-automatic</translation>
    </message>
    <message>
        <source>人工</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>恢复试验</source>
        <translation>Recover test</translation>
    </message>
    <message>
        <source>开机自动恢复上次未完成的试验</source>
        <translation>Recover the last unfinished test at power-on</translation>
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
        <source>工作方式</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>数据记录</source>
        <translation>Data recording</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>判稳</source>
        <translation>Stability judging</translation>
    </message>
    <message>
        <source>稳定后加下一级荷载</source>
        <translation>Next stage once stable</translation>
    </message>
    <message>
        <source>不自动加, 报警提示稳定情况</source>
        <translation>Not automatic; an alarm signals stability</translation>
    </message>
    <message>
        <source>补压</source>
        <translation>Top-up</translation>
    </message>
    <message>
        <source>不自动补压,报警提示压力不足</source>
        <translation>No top-up; an alarm signals low pressure</translation>
    </message>
</context>
<context>
    <name>CDlgSetData</name>
    <message>
        <source>数据设置</source>
        <translation>Data Setting:</translation>
    </message>
    <message>
        <source>压力参数设置</source>
        <translation>Pressure parameters</translation>
    </message>
    <message>
        <source>压力传感器系数:</source>
        <translation>Pressure sensor coefficient:</translation>
    </message>
    <message>
        <source>油压传感器</source>
        <translation>Oil pressure sensor</translation>
    </message>
    <message>
        <source>力传感器</source>
        <translation>Force sensor</translation>
    </message>
    <message>
        <source>系数换算</source>
        <translation>Convert coefficient</translation>
    </message>
    <message>
        <source>压力屏蔽(KPa)</source>
        <translation>Pressure shield (kPa)</translation>
    </message>
    <message>
        <source>加载/卸载设置</source>
        <translation>Loading/unloading</translation>
    </message>
    <message>
        <source>最大荷载值(kN):</source>
        <translation>Maximum load (kN):</translation>
    </message>
    <message>
        <source>首级荷载值(kN):</source>
        <translation>First stage load (kN):</translation>
    </message>
    <message>
        <source>允许掉载值(kN):</source>
        <translation>Allowed load drop (kN):</translation>
    </message>
    <message>
        <source>加载修订值(kN):</source>
        <translation>Loading correction (kN):</translation>
    </message>
    <message>
        <source>加载分级(级):</source>
        <translation>Loading stages:</translation>
    </message>
    <message>
        <source>卸载分级(级):</source>
        <translation>Unloading stages:</translation>
    </message>
    <message>
        <source>加载(kN)</source>
        <translation>Loading (kN)</translation>
    </message>
    <message>
        <source> 1~ 5级:</source>
        <translation>Stages 1-5:</translation>
    </message>
    <message>
        <source> 6~10级:</source>
        <translation>Stages 6-10:</translation>
    </message>
    <message>
        <source>11~15级:</source>
        <translation>Stages 11-15:</translation>
    </message>
    <message>
        <source>16~20级:</source>
        <translation>Stages 16-20:</translation>
    </message>
    <message>
        <source>自定义加载方式</source>
        <translation>Custom loading stages</translation>
    </message>
    <message>
        <source>卸载(kN)</source>
        <translation>Unloading (kN)</translation>
    </message>
    <message>
        <source>自定义卸载方式</source>
        <translation>Custom unloading stages</translation>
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
        <source>上一步</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>最大加载</source>
        <translation>maximum load</translation>
    </message>
    <message>
        <source>首级荷载</source>
        <translation>first stage load</translation>
    </message>
    <message>
        <source>允许掉载</source>
        <translation>allowed load drop</translation>
    </message>
    <message>
        <source>加载修订</source>
        <translation>loading correction</translation>
    </message>
    <message>
        <source>加载分级</source>
        <translation>loading stages</translation>
    </message>
    <message>
        <source>卸载分级</source>
        <translation>unloading stages</translation>
    </message>
    <message>
        <source>压力传感器系数</source>
        <translation>pressure sensor coefficient</translation>
    </message>
    <message>
        <source>压力屏蔽</source>
        <translation>pressure shield</translation>
    </message>
    <message>
        <source>加载</source>
        <translation>loading stage</translation>
    </message>
    <message>
        <source>卸载</source>
        <translation>unloading stage</translation>
    </message>
    <message>
        <source>QLineEdit{width:%1px;}QComboBox{width:%1px;}QCheckBox::indicator{width:17px;height:17px;}QCheckBox::checked{color:red;}QCheckBox::unchecked{color:black;}</source>
        <translation>QLineEdit{width:%1px;}QComboBox{width:%1px;}QCheckBox::indicator{width:17px;height:17px;}QCheckBox::checked{color:red;}QCheckBox::unchecked{color:black;}</translation>
    </message>
    <message>
        <source>最大荷载值(kPa):</source>
        <translation>Maximum load (kPa):</translation>
    </message>
    <message>
        <source>首级荷载值(kPa):</source>
        <translation>First stage load (kPa):</translation>
    </message>
    <message>
        <source>允许掉载值(kPa):</source>
        <translation>Allowed load drop (kPa):</translation>
    </message>
    <message>
        <source>加载修订值(kPa):</source>
        <translation>Loading correction (kPa):</translation>
    </message>
    <message>
        <source>压力屏蔽(kPa)</source>
        <translation>Pressure shield (kPa)</translation>
    </message>
    <message>
        <source>压力屏蔽(kN)</source>
        <translation>Pressure shield (kN)</translation>
    </message>
    <message>
        <source>加载(kPa)</source>
        <translation>Loading (kPa)</translation>
    </message>
    <message>
        <source>卸载(kPa)</source>
        <translation>Unloading (kPa)</translation>
    </message>
    <message>
        <source>自定义加载分级至少要保证有两级!</source>
        <translation>Custom loading needs at least two stages!</translation>
    </message>
    <message>
        <source>请输入至少两级自定义加载值!</source>
        <translation>Please enter at least two custom loading stages!</translation>
    </message>
    <message>
        <source>请输入至少两级自定义卸载值!</source>
        <translation>Please enter at least two custom unloading stages!</translation>
    </message>
    <message>
        <source>最大荷载值不能小于1!</source>
        <translation>The maximum load cannot be less than 1!</translation>
    </message>
    <message>
        <source>最大荷载值不能大于千斤顶的额定出力%1kN!</source>
        <translation>The maximum load cannot exceed the jacks' rated force of %1 kN!</translation>
    </message>
    <message>
        <source>最大荷载值不能大于%1kN!</source>
        <translation>The maximum load cannot exceed %1 kN!</translation>
    </message>
    <message>
        <source>自定义加载第2级输入的值应该大于第1级的值!</source>
        <translation>Custom loading stage 2 must be greater than stage 1!</translation>
    </message>
    <message>
        <source>自定义加载第20级输入的值应该大于第19级的值！</source>
        <translation>Custom loading stage 20 must be greater than stage 19!</translation>
    </message>
    <message>
        <source>自定义加载第%1级输入的值应该大于第%2级的值!</source>
        <translation>Custom loading stage %1 must be greater than stage %2!</translation>
    </message>
    <message>
        <source>自定义加载第%2级输入的值应该大于第%1级的值!</source>
        <translation>Custom loading stage %2 must be greater than stage %1!</translation>
    </message>
    <message>
        <source>自定义卸载第2级输入的值应该小于第1级的值！</source>
        <translation>Custom unloading stage 2 must be less than stage 1!</translation>
    </message>
    <message>
        <source>自定义卸载第10级输入的值应该小于第9级的值！</source>
        <translation>Custom unloading stage 10 must be less than stage 9!</translation>
    </message>
    <message>
        <source>自定义卸载第%1级输入的值应该小于第%2级的值!</source>
        <translation>Custom unloading stage %1 must be less than stage %2!</translation>
    </message>
    <message>
        <source>自定义卸载第%2级输入的值应该小于第%1级的值!</source>
        <translation>Custom unloading stage %2 must be less than stage %1!</translation>
    </message>
    <message>
        <source>卸载第一级的值应该小于最后一级加载值!</source>
        <translation>The first unloading stage must be less than the last loading stage!</translation>
    </message>
    <message>
        <source>卸载第一级的值应该小于最大荷载值!</source>
        <translation>The first unloading stage must be less than the maximum load!</translation>
    </message>
    <message>
        <source>最大荷载值不能小于10!</source>
        <translation>The maximum load cannot be less than 10!</translation>
    </message>
    <message>
        <source>加载级数不能小于2!</source>
        <translation>There must be at least 2 loading stages!</translation>
    </message>
    <message>
        <source>卸载级数不能小于2!</source>
        <translation>There must be at least 2 unloading stages!</translation>
    </message>
    <message>
        <source>修改失败，加载分级应该小于100！</source>
        <translation>Not changed: there must be fewer than 100 loading stages!</translation>
    </message>
    <message>
        <source>修改失败，加载分级应该大于0！</source>
        <translation>Not changed: there must be more than 0 loading stages!</translation>
    </message>
    <message>
        <source>修改失败，卸载分级应该小于50！</source>
        <translation>Not changed: there must be fewer than 50 unloading stages!</translation>
    </message>
    <message>
        <source>修改失败，卸载分级应该大于0！</source>
        <translation>Not changed: there must be more than 0 unloading stages!</translation>
    </message>
</context>
<context>
    <name>CDlgSetupPages</name>
    <message>
        <source>报警设置</source>
        <translation>Alarms</translation>
    </message>
    <message>
        <source>显示设置</source>
        <translation>Display</translation>
    </message>
</context>
</TS>