<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgExportFile</name>
    <message>
        <source>桩号列表</source>
        <translation>Pile list</translation>
    </message>
    <message>
        <source>排序</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>按名称排列</source>
        <translation>By name</translation>
    </message>
    <message>
        <source>按修改时间排列</source>
        <translation>By time modified</translation>
    </message>
    <message>
        <source>按大小排列</source>
        <translation>By size</translation>
    </message>
    <message>
        <source>逆序</source>
        <translation>Reverse order</translation>
    </message>
    <message>
        <source>文件1</source>
        <translation>File 1</translation>
    </message>
    <message>
        <source>文件2</source>
        <translation>File 2</translation>
    </message>
    <message>
        <source>上
一
页</source>
        <translation>Prev
page</translation>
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
page</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Operations</translation>
    </message>
    <message>
        <source>删除所有桩文件</source>
        <translation>Delete all pile files</translation>
    </message>
    <message>
        <source>导出所有桩文件</source>
        <translation>Export all pile files</translation>
    </message>
    <message>
        <source>返回工程列表</source>
        <translation>Back to the projects</translation>
    </message>
    <message>
        <source>返回主界面</source>
        <translation>Back to the main screen</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>删除所有工程文件</source>
        <translation>Delete all projects</translation>
    </message>
    <message>
        <source>导出所有工程文件</source>
        <translation>Export all projects</translation>
    </message>
    <message>
        <source>工程列表</source>
        <translation>Project list</translation>
    </message>
    <message>
        <source>删除当前工程文件</source>
        <translation>Delete this project</translation>
    </message>
    <message>
        <source>导出当前工程文件</source>
        <translation>Export this project</translation>
    </message>
    <message>
        <source>工程桩号列表</source>
        <translation> piles</translation>
    </message>
    <message>
        <source>修改时间: %1年%2月%3日 %4:%5:%6</source>
        <translation>Modified: %1-%2-%3 %4:%5:%6</translation>
    </message>
    <message>
        <source>桩文件名: </source>
        <translation>Pile file: </translation>
    </message>
    <message>
        <source>文件大小: %1KB (%2字节)</source>
        <translation>File size: %1 KB (%2 bytes)</translation>
    </message>
    <message>
        <source>工程名: </source>
        <translation>Project: </translation>
    </message>
    <message>
        <source>桩数量: 包含%1个桩文件</source>
        <translation>Piles: %1 pile files</translation>
    </message>
    <message>
        <source>此为调试文件，请导出此工程下的所有文件并发送给Brevanto，谢谢！</source>
        <translation>This is a debug file. Please export every file of this project and send them to Brevanto. Thank you!</translation>
    </message>
    <message>
        <source>导出数据失败, 找不到设备!</source>
        <translation>Export failed: no USB stick found!</translation>
    </message>
    <message>
        <source>导出数据失败, U盘无法挂载!</source>
        <translation>Export failed: the USB stick could not be mounted!</translation>
    </message>
    <message>
        <source>导出失败，U盘不能保存这些名称：%1</source>
        <translation>Export failed: the USB stick cannot hold these names: %1</translation>
    </message>
    <message>
        <source>导出失败，未能复制：%1</source>
        <translation>Export failed: not copied: %1</translation>
    </message>
    <message>
        <source>导出失败，U盘未能写完，请重新导出!</source>
        <translation>Export failed: the USB stick was not written completely. Please export again!</translation>
    </message>
    <message>
        <source>导出完成!</source>
        <translation>Export complete!</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>删除失败，密码输入不正确！</source>
        <translation>Not deleted: the password is not correct!</translation>
    </message>
    <message>
        <source>该试验正在进行，不能删除！</source>
        <translation>This test is running and cannot be deleted!</translation>
    </message>
    <message>
        <source>确定要删除吗?</source>
        <translation>Delete it?</translation>
    </message>
    <message>
        <source>删除文件成功!</source>
        <translation>File deleted!</translation>
    </message>
    <message>
        <source>删除文件失败!</source>
        <translation>The file could not be deleted!</translation>
    </message>
    <message>
        <source>删除工程成功!</source>
        <translation>Project deleted!</translation>
    </message>
    <message>
        <source>删除工程失败!</source>
        <translation>The project could not be deleted completely!</translation>
    </message>
    <message>
        <source>有试验正在进行，其文件不能删除！</source>
        <translation>A test is running: its files cannot be deleted!</translation>
    </message>
    <message>
        <source>确定要删除当前工程下的所有桩文件?</source>
        <translation>Delete all pile files of this project?</translation>
    </message>
    <message>
        <source>确定要删除所有工程及其桩文件?</source>
        <translation>Delete all projects and their pile files?</translation>
    </message>
    <message>
        <source>删除成功!</source>
        <translation>Deleted!</translation>
    </message>
    <message>
        <source>删除失败!</source>
        <translation>Not everything could be deleted!</translation>
    </message>
    <message>
        <source>确定要退出吗？</source>
        <translation>Exit?</translation>
    </message>
    <message>
        <source>确定要返回到主界面吗？</source>
        <translation>Return to the main screen?</translation>
    </message>
</context>
<context>
    <name>CDlgFileOpt</name>
    <message>
        <source>操作</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>文件名:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>文件大小:</source>
        <translation>File size:</translation>
    </message>
    <message>
        <source>创建时间:</source>
        <translation>Created:</translation>
    </message>
    <message>
        <source>打  开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>导  出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>删  除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>返  回</source>
        <translation>Return</translation>
    </message>
</context>
<context>
    <name>CDlgProgress</name>
    <message>
        <source>导出进度</source>
        <translation>The derived schedule</translation>
    </message>
    <message>
        <source>正在导出中，请稍等……</source>
        <translation>Data Transferring…</translation>
    </message>
    <message>
        <source>正在导出工程：/dev/sda1/%1</source>
        <translation>Exporting project:/dev/sda1/%1</translation>
    </message>
    <message>
        <source>正在导出：%1/%2</source>
        <translation>Exporting:%1/%2</translation>
    </message>
    <message>
        <source>正在导出文件：/dev/sda1/%1/%2</source>
        <translation>Exporting files:/dev/sda1/%1/%2</translation>
    </message>
    <message>
        <source>工程 %1 已存在，确定要重新导出吗？</source>
        <translation>Project %1 already exists, sure to re-export?</translation>
    </message>
    <message>
        <source>桩文件 %1 已存在，确定要重新导出吗？</source>
        <translation>File %1 already exists, sure to re-export?</translation>
    </message>
    <message>
        <source>导出完成</source>
        <translation>Exporting successfully</translation>
    </message>
    <message>
        <source>导出完成！</source>
        <translation>Exporting successfully!</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>Export failed</translation>
    </message>
</context>
<context>
    <name>CDlgFile</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>文件列表</source>
        <translation>File list</translation>
    </message>
    <message>
        <source>文件1</source>
        <translation>File 1</translation>
    </message>
    <message>
        <source>文件2</source>
        <translation>File 2</translation>
    </message>
    <message>
        <source>上
一
页</source>
        <translation>Prev
page</translation>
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
page</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Operations</translation>
    </message>
    <message>
        <source>删除所有文件</source>
        <translation>Delete all files</translation>
    </message>
    <message>
        <source>导出所有文件</source>
        <translation>Export all files</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
</context>
</TS>
