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
</TS>
