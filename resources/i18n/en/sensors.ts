<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgSense</name>
    <message>
        <source>侦测</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>位移传感器(mm)</source>
        <translation>Displacement transducer(mm):</translation>
    </message>
    <message>
        <source>1#</source>
        <translation>1#</translation>
    </message>
    <message>
        <source>2#</source>
        <translation>2#</translation>
    </message>
    <message>
        <source>3#</source>
        <translation>3#</translation>
    </message>
    <message>
        <source>4#</source>
        <translation>4#</translation>
    </message>
    <message>
        <source>5#</source>
        <translation>5#</translation>
    </message>
    <message>
        <source>6#</source>
        <translation>6#</translation>
    </message>
    <message>
        <source>7#</source>
        <translation>7#</translation>
    </message>
    <message>
        <source>8#</source>
        <translation>8#</translation>
    </message>
    <message>
        <source>9#</source>
        <translation>9#</translation>
    </message>
    <message>
        <source>10#</source>
        <translation>10#</translation>
    </message>
    <message>
        <source>11#</source>
        <translation>11#</translation>
    </message>
    <message>
        <source>12#</source>
        <translation>12#</translation>
    </message>
    <message>
        <source>13#</source>
        <translation>13#</translation>
    </message>
    <message>
        <source>14#</source>
        <translation>14#</translation>
    </message>
    <message>
        <source>15#</source>
        <translation>15#</translation>
    </message>
    <message>
        <source>16#</source>
        <translation>16#</translation>
    </message>
    <message>
        <source>油压传感器(kN)</source>
        <translation>Oil pressure sensor(kN)</translation>
    </message>
    <message>
        <source>压力传感器(kN)</source>
        <translation>Pressure transducer(kN)</translation>
    </message>
    <message>
        <source>重新侦测</source>
        <translation>Re-check</translation>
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
        <source>实时频率(Hz)</source>
        <translation>Real-time frequency (Hz)</translation>
    </message>
    <message>
        <source>%1#:未接</source>
        <translation>%1#:Unlink</translation>
    </message>
</context>
<context>
    <name>CDlgSensorChoose</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>请选择需要保存的表</source>
        <translation>Please select table to save</translation>
    </message>
    <message>
        <source> 1#</source>
        <translation> 1#</translation>
    </message>
    <message>
        <source> 2#</source>
        <translation> 2#</translation>
    </message>
    <message>
        <source> 3#</source>
        <translation> 3#</translation>
    </message>
    <message>
        <source> 4#</source>
        <translation> 4#</translation>
    </message>
    <message>
        <source> 5#</source>
        <translation> 5#</translation>
    </message>
    <message>
        <source> 6#</source>
        <translation> 6#</translation>
    </message>
    <message>
        <source> 7#</source>
        <translation> 7#</translation>
    </message>
    <message>
        <source> 8#</source>
        <translation> 8#</translation>
    </message>
    <message>
        <source> 9#</source>
        <translation> 9#</translation>
    </message>
    <message>
        <source>10#</source>
        <translation>10#</translation>
    </message>
    <message>
        <source>11#</source>
        <translation>11#</translation>
    </message>
    <message>
        <source>12#</source>
        <translation>12#</translation>
    </message>
    <message>
        <source>13#</source>
        <translation>13#</translation>
    </message>
    <message>
        <source>14#</source>
        <translation>14#</translation>
    </message>
    <message>
        <source>15#</source>
        <translation>15#</translation>
    </message>
    <message>
        <source>16#</source>
        <translation>16#</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>保存传感器型号：</source>
        <translation>Save model of sensor:</translation>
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
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>请选择需要导入的表</source>
        <translation>Please select table to import</translation>
    </message>
    <message>
        <source>传感器型号</source>
        <translation>Model of sensor</translation>
    </message>
    <message>
        <source>请选择一个表!</source>
        <translation>Please select a table!</translation>
    </message>
    <message>
        <source>请输入传感器型号!</source>
        <translation>Please input transducer model!</translation>
    </message>
</context>
<context>
    <name>CDlgSensorFiles</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>文件列表</source>
        <translation>File List</translation>
    </message>
    <message>
        <source>文件1</source>
        <translation>File1</translation>
    </message>
    <message>
        <source>文件2</source>
        <translation>File2</translation>
    </message>
    <message>
        <source>文件3</source>
        <translation>File3</translation>
    </message>
    <message>
        <source>文件4</source>
        <translation>File4</translation>
    </message>
    <message>
        <source>文件5</source>
        <translation>File5</translation>
    </message>
    <message>
        <source>文件6</source>
        <translation>File6</translation>
    </message>
    <message>
        <source>文件7</source>
        <translation>File7</translation>
    </message>
    <message>
        <source>文件8</source>
        <translation>File8</translation>
    </message>
    <message>
        <source>文件9</source>
        <translation>File9</translation>
    </message>
    <message>
        <source>文件10</source>
        <translation>File10</translation>
    </message>
    <message>
        <source>文件11</source>
        <translation>File11</translation>
    </message>
    <message>
        <source>文件12</source>
        <translation>File12</translation>
    </message>
    <message>
        <source>文件13</source>
        <translation>File13</translation>
    </message>
    <message>
        <source>文件14</source>
        <translation>File14</translation>
    </message>
    <message>
        <source>文件15</source>
        <translation>File15</translation>
    </message>
    <message>
        <source>上
一
页</source>
        <translation>Last
Page</translation>
    </message>
    <message>
        <source>2/3</source>
        <translation>2/3</translation>
    </message>
    <message>
        <source>下
一
页</source>
        <translation>Next
Page</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>删除所有文件</source>
        <translation>Delete All Files</translation>
    </message>
    <message>
        <source>导出所有文件</source>
        <translation>Transfer All Files</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>导入所有文件</source>
        <translation>Import All Files</translation>
    </message>
    <message>
        <source>%1 传感器文件已存在，确定要重新导出吗？</source>
        <translation>File %1 of transducer already exists, sure to re-export?</translation>
    </message>
    <message>
        <source>读取传感器参数失败！</source>
        <translation>Failed to read parameters of transducer!</translation>
    </message>
    <message>
        <source>导入失败，该传感器文件步径不为2.5mm的倍数！</source>
        <translation>Import failed, the dist.D value of transducer is not the multiple of 2.5 mm!</translation>
    </message>
    <message>
        <source>已成功导入数据到表%1!</source>
        <translation>Import to table%1 successful!</translation>
    </message>
    <message>
        <source>导出数据失败, 找不到设备!</source>
        <translation>Export data failed, can not find the device!</translation>
    </message>
    <message>
        <source>导出数据失败, U盘无法挂载!</source>
        <translation>Export data failed, the U disk could not be mounted!</translation>
    </message>
    <message>
        <source>导出完成!</source>
        <translation>Export complete!</translation>
    </message>
    <message>
        <source>导出失败!</source>
        <translation>Export failed!</translation>
    </message>
    <message>
        <source>导入数据失败, 找不到设备!</source>
        <translation>Import data failed, can not find the device!</translation>
    </message>
    <message>
        <source>导入完成!</source>
        <translation>Import completed!</translation>
    </message>
    <message>
        <source>导入失败!</source>
        <translation>Import failed!</translation>
    </message>
    <message>
        <source>确定要删除吗?</source>
        <translation>Sure to delete it?</translation>
    </message>
    <message>
        <source>删除文件成功!</source>
        <translation>Delete the file successfully!</translation>
    </message>
    <message>
        <source>删除文件失败!</source>
        <translation>The file could not be deleted!</translation>
    </message>
    <message>
        <source>确定要删除所有文件?</source>
        <translation>Are you sure you want to delete all the files?</translation>
    </message>
    <message>
        <source>删除成功!</source>
        <translation>Delete successfully!</translation>
    </message>
    <message>
        <source>删除失败!</source>
        <translation>Some files could not be deleted!</translation>
    </message>
    <message>
        <source>U盘未能安全移除!</source>
        <translation>The U disk could not be released safely!</translation>
    </message>
</context>
<context>
    <name>CDlgSensorOpt</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>位移(mm):频率(Hz)</source>
        <translation>Displacement (mm): frequency (Hz)</translation>
    </message>
    <message>
        <source>创建时间:</source>
        <translation>Create Time:</translation>
    </message>
    <message>
        <source>文件大小:</source>
        <translation>File Size:</translation>
    </message>
    <message>
        <source>文件名:</source>
        <translation>File Name:</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>导入到表</source>
        <translation>Import to table</translation>
    </message>
    <message>
        <source>导出到U盘</source>
        <translation>Export to U disk</translation>
    </message>
    <message>
        <source>删  除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>返  回</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>导入到本地</source>
        <translation>Import to local</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>导入到通道</source>
        <translation>To channel</translation>
    </message>
</context>
<context>
    <name>CDlgSensorPara</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>位移:mm  
频率:Hz</source>
        <translation>Displacement:mm
Frequency:Hz</translation>
    </message>
    <message>
        <source>位移步长
2.5mm</source>
        <translation>Displacement Step
2.5mm</translation>
    </message>
    <message>
        <source>本地传感器
文件管理</source>
        <translation>Local sensor
File management</translation>
    </message>
    <message>
        <source>U盘传感器
文件管理</source>
        <translation>U disk sensor
File management</translation>
    </message>
    <message>
        <source>保存传感器
参数</source>
        <translation>Save Para.
of sensor</translation>
    </message>
    <message>
        <source>保存退出</source>
        <translation>Save and Exit</translation>
    </message>
    <message>
        <source>位移步长
%1mm</source>
        <translation>Displacement Step
%1mm</translation>
    </message>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>%1# %2mm</source>
        <translation>%1# %2mm</translation>
    </message>
    <message>
        <source>输入无效！</source>
        <translation>Invalid input!</translation>
    </message>
    <message>
        <source>传感器型号不能用作文件名!</source>
        <translation>The sensor model cannot be used as a file name!</translation>
    </message>
    <message>
        <source>保存数据成功!</source>
        <translation>Data saving successfully!</translation>
    </message>
    <message>
        <source>保存数据失败!</source>
        <translation>Data could not be saved!</translation>
    </message>
    <message>
        <source>文件列表(本机上所有传感器文件)</source>
        <translation>File list (all files of transducers in this equipment)</translation>
    </message>
    <message>
        <source>连接失败, 找不到设备!</source>
        <translation>Connection failed, can not find the device!</translation>
    </message>
    <message>
        <source>连接失败, U盘无法挂载!</source>
        <translation>Connection failed, the U disk could not be mounted!</translation>
    </message>
    <message>
        <source>文件列表(请确保已插入U盘，并且根目录下有*.SEN 的文件)</source>
        <translation>File list (please ensure that you have inserted U disk, and there are files in *.SEN format under root directory)</translation>
    </message>
    <message>
        <source>U盘未能安全移除!</source>
        <translation>The U disk could not be released safely!</translation>
    </message>
</context>
<context>
    <name>CDlgSetSensor</name>
    <message>
        <source>传感器设置</source>
        <translation>Setting of transducer</translation>
    </message>
    <message>
        <source>位移传感器通道选择</source>
        <translation>Select the Channel of Displacement Transducer</translation>
    </message>
    <message>
        <source>1＃</source>
        <translation>1#</translation>
    </message>
    <message>
        <source>2＃</source>
        <translation>2#</translation>
    </message>
    <message>
        <source>3＃</source>
        <translation>3#</translation>
    </message>
    <message>
        <source>4＃</source>
        <translation>4#</translation>
    </message>
    <message>
        <source>5＃</source>
        <translation>5#</translation>
    </message>
    <message>
        <source>6＃</source>
        <translation>6#</translation>
    </message>
    <message>
        <source>7＃</source>
        <translation>7#</translation>
    </message>
    <message>
        <source>8＃</source>
        <translation>8#</translation>
    </message>
    <message>
        <source>9＃</source>
        <translation>9#</translation>
    </message>
    <message>
        <source>10＃</source>
        <translation>10#</translation>
    </message>
    <message>
        <source>11＃</source>
        <translation>11#</translation>
    </message>
    <message>
        <source>12＃</source>
        <translation>12#</translation>
    </message>
    <message>
        <source>13＃</source>
        <translation>13#</translation>
    </message>
    <message>
        <source>14＃</source>
        <translation>14#</translation>
    </message>
    <message>
        <source>15＃</source>
        <translation>15#</translation>
    </message>
    <message>
        <source>16＃</source>
        <translation>16#</translation>
    </message>
    <message>
        <source>位移值修订</source>
        <translation>Revised Displacement Value</translation>
    </message>
    <message>
        <source>表1</source>
        <translation>#1</translation>
    </message>
    <message>
        <source>表2</source>
        <translation>#2</translation>
    </message>
    <message>
        <source>表3</source>
        <translation>#3</translation>
    </message>
    <message>
        <source>表4</source>
        <translation>#4</translation>
    </message>
    <message>
        <source>表5</source>
        <translation>#5</translation>
    </message>
    <message>
        <source>表6</source>
        <translation>#6</translation>
    </message>
    <message>
        <source>表7</source>
        <translation>#7</translation>
    </message>
    <message>
        <source>表8</source>
        <translation>#8</translation>
    </message>
    <message>
        <source>表9</source>
        <translation>#9</translation>
    </message>
    <message>
        <source>表10</source>
        <translation>#10</translation>
    </message>
    <message>
        <source>表11</source>
        <translation>#11</translation>
    </message>
    <message>
        <source>表12</source>
        <translation>#12</translation>
    </message>
    <message>
        <source>表13</source>
        <translation>#13</translation>
    </message>
    <message>
        <source>表14</source>
        <translation>#14</translation>
    </message>
    <message>
        <source>表15</source>
        <translation>#15</translation>
    </message>
    <message>
        <source>表16</source>
        <translation>#16</translation>
    </message>
    <message>
        <source>传感器值(mm):</source>
        <translation>Transducer Value(mm):</translation>
    </message>
    <message>
        <source>上下表距(mm):</source>
        <translation>Upper-lower gauge distance(mm):</translation>
    </message>
    <message>
        <source>参与判稳位移传感器</source>
        <translation>Displacement Transducer for Judging Stability</translation>
    </message>
    <message>
        <source> 传感器量程:</source>
        <translation> Range of transducer:</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>调频传感器参数</source>
        <translation>FM sensor Para.</translation>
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
        <translation>Last Step</translation>
    </message>
    <message>
        <source>开始实验</source>
        <translation>Start experiment</translation>
    </message>
    <message>
        <source>基桩</source>
        <translation>Pile</translation>
    </message>
    <message>
        <source>锚桩</source>
        <translation>Anchor pile</translation>
    </message>
    <message>
        <source>向上</source>
        <translation>Upward</translation>
    </message>
    <message>
        <source>向下</source>
        <translation>Downward</translation>
    </message>
    <message>
        <source>桩顶</source>
        <translation>PileTop</translation>
    </message>
    <message>
        <source>上表</source>
        <translation>Upper gauge</translation>
    </message>
    <message>
        <source>下表</source>
        <translation>Lower gauge</translation>
    </message>
    <message>
        <source>QLineEdit{width:%1px;color:black;}QComboBox{width:%1px;color:black;}QCheckBox{color:black;}QCheckBox::indicator{width:17px;height:17px;}</source>
        <translation>QLineEdit{width:%1px;color:black;}QComboBox{width:%1px;color:black;}QCheckBox{color:black;}QCheckBox::indicator{width:17px;height:17px;}</translation>
    </message>
    <message>
        <source>QLineEdit{width:%1px;}QComboBox{width:%1px;}QCheckBox::indicator{width:17px;height:17px;}</source>
        <translation>QLineEdit{width:%1px;}QComboBox{width:%1px;}QCheckBox::indicator{width:17px;height:17px;}</translation>
    </message>
    <message>
        <source>压缩</source>
        <translation>Compress</translation>
    </message>
    <message>
        <source>伸长</source>
        <translation>Extend</translation>
    </message>
    <message>
        <source>传感器量程</source>
        <translation>Range of transducer</translation>
    </message>
    <message>
        <source>文件列表(本机上所有传感器文件)</source>
        <translation>File list (all files of transducers in this equipment)</translation>
    </message>
    <message>
        <source>此文件保存格式不对或者已被损坏！可以尝试升级软件!</source>
        <translation>The format of this file is not correct or the file has been damaged! Try to update your program!</translation>
    </message>
    <message>
        <source>导入失败，该传感器文件步径不为2.5mm的倍数！</source>
        <translation>Import failed, the dist.D value of transducer is not the multiple of 2.5 mm!</translation>
    </message>
    <message>
        <source>上下表距(mm)</source>
        <translation>Upper-lower gauge distance(mm)</translation>
    </message>
    <message>
        <source>传感器值</source>
        <translation>Transducer value</translation>
    </message>
    <message>
        <source>传感器方向</source>
        <translation>Transducer direction</translation>
    </message>
    <message>
        <source>传感器用途</source>
        <translation>Transducer use</translation>
    </message>
    <message>
        <source>0.00</source>
        <translation>0.00</translation>
    </message>
    <message>
        <source>请至少选择一个位移传感器进行显示!</source>
        <translation>Please select at least a displacement transducer for display!</translation>
    </message>
    <message>
        <source>请至少选择一个位移传感器参与判稳!</source>
        <translation>Please select at least a displacement transducer for stability judging!</translation>
    </message>
    <message>
        <source>请设置%1#传感器的参数!</source>
        <translation>Please set the parameters of the %1# sensor!</translation>
    </message>
    <message>
        <source>桩顶位移传感器数量为0-4，请重新设置位移传感器!</source>
        <translation>The displacement sensor of pile top is 0-4. Please reset the displacement sensor!</translation>
    </message>
    <message>
        <source>不能只存在桩顶位移，请重新设置位移传感器!</source>
        <translation>There is no pile top displacement only. Please reset the displacement sensor!</translation>
    </message>
    <message>
        <source>桩顶位移不参与判稳,请重新选择位移传感器参与判稳!</source>
        <translation>Pile top displacement does not take part in stability judging. Please select displacement transducers for judging!</translation>
    </message>
</context>
</TS>
