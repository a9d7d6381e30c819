<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgConversion</name>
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
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>ADH</source>
        <translation>ADH</translation>
    </message>
    <message>
        <source>ADH:</source>
        <translation>ADH:</translation>
    </message>
    <message>
        <source>ADL</source>
        <translation>ADL</translation>
    </message>
    <message>
        <source>ADL:</source>
        <translation>ADL:</translation>
    </message>
    <message>
        <source>MPa</source>
        <translation>MPa</translation>
    </message>
    <message>
        <source>ADH、ADL不能小于0！</source>
        <translation>ADH and ADL cannot be below 0!</translation>
    </message>
    <message>
        <source>ADH应该比ADL大！</source>
        <translation>ADH must be greater than ADL!</translation>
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
        <source>传感器工作压强的值无效！</source>
        <translation>The sensor rated pressure is not valid!</translation>
    </message>
    <message>
        <source>传感器额定工作压强</source>
        <translation>Sensor rated pressure</translation>
    </message>
    <message>
        <source>传感器额定工作压强(MPa):</source>
        <translation>Sensor rated pressure (MPa):</translation>
    </message>
    <message>
        <source>保存信息</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>保存失败，千斤顶文件未能写入！</source>
        <translation>Saving failed: the jack file could not be written!</translation>
    </message>
    <message>
        <source>保存成功!</source>
        <translation>Saved!</translation>
    </message>
    <message>
        <source>千斤顶内径</source>
        <translation>Jack bore</translation>
    </message>
    <message>
        <source>千斤顶内径(mm):</source>
        <translation>Jack bore (mm):</translation>
    </message>
    <message>
        <source>千斤顶内径换算</source>
        <translation>From jack bore</translation>
    </message>
    <message>
        <source>千斤顶型号</source>
        <translation>Jack</translation>
    </message>
    <message>
        <source>千斤顶工作压强的值无效！</source>
        <translation>The jack rated pressure is not valid!</translation>
    </message>
    <message>
        <source>千斤顶数目</source>
        <translation>Number of jacks</translation>
    </message>
    <message>
        <source>千斤顶数目:</source>
        <translation>Number of jacks:</translation>
    </message>
    <message>
        <source>千斤顶文件已损坏或不完整，未调用！</source>
        <translation>The jack file is damaged or incomplete and was not loaded!</translation>
    </message>
    <message>
        <source>千斤顶的输入可能有误，额定工作压强超过100MPa，请检查确认！</source>
        <translation>The jack data may be wrong: the rated pressure is above 100 MPa. Please check and confirm!</translation>
    </message>
    <message>
        <source>千斤顶编号</source>
        <translation>Jack number</translation>
    </message>
    <message>
        <source>千斤顶编号无效，不能作为文件名！</source>
        <translation>This jack number cannot be used as a file name!</translation>
    </message>
    <message>
        <source>千斤顶调用：</source>
        <translation>Load jack:</translation>
    </message>
    <message>
        <source>千斤顶额定出力的值无效！</source>
        <translation>The jack rated force is not valid!</translation>
    </message>
    <message>
        <source>千斤顶额定工作出力</source>
        <translation>Jack rated force</translation>
    </message>
    <message>
        <source>千斤顶额定工作出力(kN):</source>
        <translation>Jack rated force (kN):</translation>
    </message>
    <message>
        <source>千斤顶额定工作压强</source>
        <translation>Jack rated pressure</translation>
    </message>
    <message>
        <source>千斤顶额定工作压强(MPa):</source>
        <translation>Jack rated pressure (MPa):</translation>
    </message>
    <message>
        <source>压力</source>
        <translation>Force</translation>
    </message>
    <message>
        <source>压力(kN)</source>
        <translation>Force (kN)</translation>
    </message>
    <message>
        <source>压力(kN)+</source>
        <translation>Load (kN) +</translation>
    </message>
    <message>
        <source>压强</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>压强(MPa)</source>
        <translation>Pressure (MPa)</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>实测(kN)</source>
        <translation>Measured (kN)</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>换算方式</source>
        <translation>Conversion method</translation>
    </message>
    <message>
        <source>是否对%1个千斤顶进行联合编录?</source>
        <translation>Record the %1 jacks together as one set?</translation>
    </message>
    <message>
        <source>显示(kN)</source>
        <translation>Shown (kN)</translation>
    </message>
    <message>
        <source>标准方程换算</source>
        <translation>From standard equations</translation>
    </message>
    <message>
        <source>标定表换算</source>
        <translation>From calibration table</translation>
    </message>
    <message>
        <source>此千斤顶文件已存在,是否需要进行覆盖吗?确定=覆盖，取消=不覆盖</source>
        <translation>This jack file already exists. Overwrite it? OK = overwrite, Cancel = keep</translation>
    </message>
    <message>
        <source>比例</source>
        <translation>Ratio</translation>
    </message>
    <message>
        <source>油压(MPa)=</source>
        <translation>Oil pressure (MPa) =</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>简易换算</source>
        <translation>Simple</translation>
    </message>
    <message>
        <source>系数a</source>
        <translation>Coefficient a</translation>
    </message>
    <message>
        <source>系数b</source>
        <translation>Coefficient b</translation>
    </message>
    <message>
        <source>系数换算</source>
        <translation>Coefficient conversion</translation>
    </message>
    <message>
        <source>系数换算方式：</source>
        <translation>Conversion method:</translation>
    </message>
    <message>
        <source>请成对输入压强和压力的值！</source>
        <translation>Please enter pressure and force in pairs!</translation>
    </message>
    <message>
        <source>请至少输入一组压强压力的值！</source>
        <translation>Please enter at least one pair of pressure and force!</translation>
    </message>
    <message>
        <source>请至少输入一组系数值！</source>
        <translation>Please enter at least one set of coefficients!</translation>
    </message>
    <message>
        <source>额定出力</source>
        <translation>Rated force</translation>
    </message>
</context>
<context>
    <name>CDlgConversionYaLi</name>
    <message>
        <source>ADH:</source>
        <translation>ADH:</translation>
    </message>
    <message>
        <source>ADL:</source>
        <translation>ADL:</translation>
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
        <source>传感器型号</source>
        <translation>Sensor model</translation>
    </message>
    <message>
        <source>传感器型号无效，不能作为文件名！</source>
        <translation>This sensor model cannot be used as a file name!</translation>
    </message>
    <message>
        <source>保存信息</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>保存失败，力传感器文件未能写入！</source>
        <translation>Saving failed: the force-sensor file could not be written!</translation>
    </message>
    <message>
        <source>保存成功!</source>
        <translation>Saved!</translation>
    </message>
    <message>
        <source>修正系数</source>
        <translation>Correction coefficient</translation>
    </message>
    <message>
        <source>力传感器修正系数:</source>
        <translation>Force-sensor correction coefficient:</translation>
    </message>
    <message>
        <source>力传感器修正系数换算</source>
        <translation>Compute the force-sensor correction coefficient</translation>
    </message>
    <message>
        <source>力传感器型号</source>
        <translation>Force-sensor model</translation>
    </message>
    <message>
        <source>力传感器文件已损坏或不完整，未调用！</source>
        <translation>The force-sensor file is damaged or incomplete and was not loaded!</translation>
    </message>
    <message>
        <source>力传感器调用：</source>
        <translation>Load force sensor:</translation>
    </message>
    <message>
        <source>力传感器量程</source>
        <translation>Force-sensor range</translation>
    </message>
    <message>
        <source>力传感器量程(kN):</source>
        <translation>Force-sensor range (kN):</translation>
    </message>
    <message>
        <source>千斤顶个数</source>
        <translation>Number of jacks</translation>
    </message>
    <message>
        <source>千斤顶个数:</source>
        <translation>Number of jacks:</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>实际压力</source>
        <translation>Actual force</translation>
    </message>
    <message>
        <source>实际压力(kN)</source>
        <translation>Actual force (kN)</translation>
    </message>
    <message>
        <source>此力传感器文件已存在,是否需要进行覆盖吗?确定=覆盖，取消=不覆盖</source>
        <translation>This force-sensor file already exists. Overwrite it? OK = overwrite, Cancel = keep</translation>
    </message>
    <message>
        <source>理论压力</source>
        <translation>Theoretical force</translation>
    </message>
    <message>
        <source>理论压力(kN)</source>
        <translation>Theoretical force (kN)</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>系数换算</source>
        <translation>Coefficient conversion</translation>
    </message>
    <message>
        <source>请成对输入压力值！第%1组数据不全，请重新输入;</source>
        <translation>Please enter the forces in pairs! Pair %1 is incomplete, please enter it again;</translation>
    </message>
    <message>
        <source>请至少输入一组值！</source>
        <translation>Please enter at least one pair!</translation>
    </message>
</context>
<context>
    <name>CDlgBD</name>
    <message>
        <source>标定界面</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>组网</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>侦测</source>
        <translation>Detect</translation>
    </message>
    <message>
        <source>回程 </source>
        <translation>Return </translation>
    </message>
    <message>
        <source>记录</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>回退</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>预设值</source>
        <translation>Preset value</translation>
    </message>
    <message>
        <source>测度值</source>
        <translation>Measured value</translation>
    </message>
    <message>
        <source>传感器实时位移值(mm):</source>
        <translation>Live displacement (mm):</translation>
    </message>
    <message>
        <source>理论位移值</source>
        <translation>Theor. dis.</translation>
    </message>
    <message>
        <source>频率测度值</source>
        <translation>Measured freq.</translation>
    </message>
    <message>
        <source>位移测度值</source>
        <translation>Measured dis.</translation>
    </message>
    <message>
        <source>实时频率(Hz):</source>
        <translation>Live frequency (Hz):</translation>
    </message>
    <message>
        <source>实时位移(mm):</source>
        <translation>Live displacement (mm):</translation>
    </message>
    <message>
        <source>预设油压</source>
        <translation>Preset Oil P.</translation>
    </message>
    <message>
        <source>实际油压</source>
        <translation>Oil P.</translation>
    </message>
    <message>
        <source>压力</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>油压传感器实时值(MPa):</source>
        <translation>Live oil pressure (MPa):</translation>
    </message>
    <message>
        <source>电流值(mA):</source>
        <translation>Current (mA):</translation>
    </message>
    <message>
        <source>压力实时值(kN):</source>
        <translation>Live load (kN):</translation>
    </message>
    <message>
        <source>电压值(mV):</source>
        <translation>Voltage (mV):</translation>
    </message>
    <message>
        <source>关闭文件</source>
        <translation>Close file</translation>
    </message>
    <message>
        <source>重新组网</source>
        <translation>Network again</translation>
    </message>
    <message>
        <source>回程</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>确定要关闭吗？</source>
        <translation>Close the file?</translation>
    </message>
    <message>
        <source>有线已连接，确定要重新连接吗？</source>
        <translation>Wired link is connected. Connect again?</translation>
    </message>
    <message>
        <source>无线已连接，确定要重新连接吗？</source>
        <translation>Wireless link is connected. Connect again?</translation>
    </message>
    <message>
        <source>打开串口失败，当前串口不存在或者已被占用！</source>
        <translation>Failed to open the serial port: it does not exist or is in use!</translation>
    </message>
    <message>
        <source>正在有线组网中，请稍候……</source>
        <translation>Networking over the wire, please wait...</translation>
    </message>
    <message>
        <source>正在无线组网中，请稍候……</source>
        <translation>Networking wirelessly, please wait...</translation>
    </message>
    <message>
        <source>组网成功!</source>
        <translation>Network successful!</translation>
    </message>
    <message>
        <source>组网失败!</source>
        <translation>Network failed!</translation>
    </message>
    <message>
        <source>侦测中，请稍候……</source>
        <translation>Detecting, please wait...</translation>
    </message>
    <message>
        <source>侦测失败，节点连接异常！</source>
        <translation>Detection failed: the node link is faulty!</translation>
    </message>
    <message>
        <source>通讯出错，本次油压传感器和压力传感器间的切换失败！请检测无线后再重新切换！</source>
        <translation>Communication error: switching between oil-pressure and force sensor failed! Check the wireless link and switch again!</translation>
    </message>
    <message>
        <source>进程</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>检测到设置的位移步径与导入的步径不一致，如若继续导入参数将无法修改，确定要继续？</source>
        <translation>The displacement step set differs from the step imported; if you continue, the imported table cannot be corrected. Continue?</translation>
    </message>
    <message>
        <source>标定预设值已达到0！</source>
        <translation>The calibration preset has reached 0!</translation>
    </message>
    <message>
        <source>标定预设值已达到最大量程！</source>
        <translation>The calibration preset has reached the full range!</translation>
    </message>
    <message>
        <source>无数据可进行回退！</source>
        <translation>No data to take back!</translation>
    </message>
    <message>
        <source>确定要进行回退么？</source>
        <translation>Take back the last point?</translation>
    </message>
    <message>
        <source>数据还没有保存，确定要退出吗？</source>
        <translation>The data are not saved. Sure to quit?</translation>
    </message>
    <message>
        <source>确定要退出吗？</source>
        <translation>Sure to quit?</translation>
    </message>
    <message>
        <source>理论位移%1mm对应频率</source>
        <translation>Frequency at theoretical displacement %1 mm</translation>
    </message>
    <message>
        <source>保存数据成功!</source>
        <translation>Data saved!</translation>
    </message>
    <message>
        <source>保存失败，文件未能写入！</source>
        <translation>Save failed: the file could not be written!</translation>
    </message>
    <message>
        <source>数据太少，保存失败！请确保至少有三条数据！</source>
        <translation>Too few points, not saved! At least three points are needed!</translation>
    </message>
    <message>
        <source>要替换当前传感器参数吗?</source>
        <translation>Replace the current sensor parameters?</translation>
    </message>
    <message>
        <source>保存文件名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>文件名无效，请重新输入保存文件名！</source>
        <translation>Invalid file name, please enter another!</translation>
    </message>
    <message>
        <source>保存失败，文件已存在！请重新输入保存文件名!</source>
        <translation>Save failed: the file exists! Please enter another file name!</translation>
    </message>
    <message>
        <source>文件列表(本机上所有传感器文件)</source>
        <translation>File list (all sensor files on this instrument)</translation>
    </message>
    <message>
        <source>此文件保存格式不对或者已被损坏！可以尝试升级软件!</source>
        <translation>This file has a wrong format or is damaged! Try updating the software!</translation>
    </message>
    <message>
        <source>请先在设置选择一个通道作为标定通道！</source>
        <translation>First choose a channel to calibrate in the settings!</translation>
    </message>
    <message>
        <source>导入失败，该传感器文件步径不为2.5mm的倍数！</source>
        <translation>Import failed: the step of this sensor file is not a multiple of 2.5 mm!</translation>
    </message>
    <message>
        <source>导入参数到当前通道成功！</source>
        <translation>Parameters imported into the channel!</translation>
    </message>
</context>
<context>
    <name>CDlgBiaoDing</name>
    <message>
        <source>仪器标定</source>
        <translation>Instrument calibration</translation>
    </message>
    <message>
        <source>容栅式位移传感器</source>
        <translation>Capacitive-grid
gauge</translation>
    </message>
    <message>
        <source>调频防水式位移传感器</source>
        <translation>Frequency-type
waterproof gauge</translation>
    </message>
    <message>
        <source>油压传感器</source>
        <translation>Oil-pressure
sensor</translation>
    </message>
    <message>
        <source>力传感器</source>
        <translation>Force sensor</translation>
    </message>
    <message>
        <source>硬件版本: 2.0</source>
        <translation>Hardware version: 2.0</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>软件版本: %1</source>
        <translation>Software version: %1</translation>
    </message>
</context>
<context>
    <name>CDlgSetBD</name>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>压力传感器系数</source>
        <translation>Pressure-sensor coefficient</translation>
    </message>
    <message>
        <source>系数换算</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>传感器方向</source>
        <translation>Sensor direction</translation>
    </message>
    <message>
        <source>伸长</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>压缩</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>力传感器量程(kN)</source>
        <translation>Force-sensor range (kN)</translation>
    </message>
    <message>
        <source>预设初始值(mm)</source>
        <translation>Preset start (mm)</translation>
    </message>
    <message>
        <source>位移步径(mm)</source>
        <translation>Displacement step (mm)</translation>
    </message>
    <message>
        <source>修正值</source>
        <translation>Correction</translation>
    </message>
    <message>
        <source>修正</source>
        <translation>Correct</translation>
    </message>
    <message>
        <source>标定传感器</source>
        <translation>Sensor to calibrate</translation>
    </message>
    <message>
        <source>1＃</source>
        <translation>#1</translation>
    </message>
    <message>
        <source>2＃</source>
        <translation>#2</translation>
    </message>
    <message>
        <source>3＃</source>
        <translation>#3</translation>
    </message>
    <message>
        <source>4＃</source>
        <translation>#4</translation>
    </message>
    <message>
        <source>5＃</source>
        <translation>#5</translation>
    </message>
    <message>
        <source>6＃</source>
        <translation>#6</translation>
    </message>
    <message>
        <source>7＃</source>
        <translation>#7</translation>
    </message>
    <message>
        <source>8＃</source>
        <translation>#8</translation>
    </message>
    <message>
        <source>9＃</source>
        <translation>#9</translation>
    </message>
    <message>
        <source>10＃</source>
        <translation>#10</translation>
    </message>
    <message>
        <source>11＃</source>
        <translation>#11</translation>
    </message>
    <message>
        <source>12＃</source>
        <translation>#12</translation>
    </message>
    <message>
        <source>13＃</source>
        <translation>#13</translation>
    </message>
    <message>
        <source>14＃</source>
        <translation>#14</translation>
    </message>
    <message>
        <source>15＃</source>
        <translation>#15</translation>
    </message>
    <message>
        <source>16＃</source>
        <translation>#16</translation>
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
        <source>油压预设初始值(MPa)</source>
        <translation>Oil-pressure preset start (MPa)</translation>
    </message>
    <message>
        <source>油压步径值(MPa)</source>
        <translation>Oil-pressure step (MPa)</translation>
    </message>
    <message>
        <source>力传感器修正系数</source>
        <translation>Force-sensor correction coefficient</translation>
    </message>
    <message>
        <source>测试方式</source>
        <translation>Test mode</translation>
    </message>
    <message>
        <source>增大</source>
        <translation>Increase</translation>
    </message>
    <message>
        <source>减小</source>
        <translation>Decrease</translation>
    </message>
    <message>
        <source>初始测量值(kN)</source>
        <translation>Start value (kN)</translation>
    </message>
    <message>
        <source>测量步径(kN)</source>
        <translation>Step (kN)</translation>
    </message>
    <message>
        <source>传感器方向为压缩时，初始位移应不小于10mm!</source>
        <translation>With the sensor on compression the start displacement must be at least 10 mm!</translation>
    </message>
    <message>
        <source>初始测量值不能比力传感器量程大!</source>
        <translation>The start value cannot exceed the force-sensor range!</translation>
    </message>
    <message>
        <source>测量步径不能比力传感器量程大!</source>
        <translation>The step cannot exceed the force-sensor range!</translation>
    </message>
    <message>
        <source>获取中…</source>
        <translation>Reading...</translation>
    </message>
    <message>
        <source>读取压力失败，修正值未改变！</source>
        <translation>Reading the load failed; the correction is unchanged!</translation>
    </message>
    <message>
        <source>油压预设初始值</source>
        <translation>Oil-pressure preset start</translation>
    </message>
    <message>
        <source>初始测量值</source>
        <translation>Start value</translation>
    </message>
    <message>
        <source>位移预设初始值</source>
        <translation>Displacement preset start</translation>
    </message>
    <message>
        <source>油压步径</source>
        <translation>Oil-pressure step</translation>
    </message>
    <message>
        <source>测量步径</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>位移步径</source>
        <translation>Displacement step</translation>
    </message>
    <message>
        <source>力传感器量程</source>
        <translation>Force-sensor range</translation>
    </message>
</context>
<context>
    <name>CDlgYaLi</name>
    <message>
        <source>当前压力(kN)：</source>
        <translation>Current load (kN):</translation>
    </message>
    <message>
        <source>获取</source>
        <translation>Get</translation>
    </message>
    <message>
        <source>修正压力(kN)：</source>
        <translation>Correction (kN):</translation>
    </message>
    <message>
        <source>修正</source>
        <translation>Correct</translation>
    </message>
    <message>
        <source> 确定</source>
        <translation> OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source> 注：请保证压力传感器在未受压的情况下进行初始校零.  </source>
        <translation> Note: zero the force sensors only while they carry no load.  </translation>
    </message>
    <message>
        <source>获取中…</source>
        <translation>Reading...</translation>
    </message>
    <message>
        <source>读取失败</source>
        <translation>Read failed</translation>
    </message>
    <message>
        <source>修正中…</source>
        <translation>Correcting...</translation>
    </message>
</context>
</TS>
