<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgMain</name>
    <message>
        <source>恢复GPRS上传</source>
        <translation>Resume upload</translation>
    </message>
    <message>
        <source>结束GPRS上传</source>
        <translation>End upload</translation>
    </message>
    <message>
        <source>拍照上传</source>
        <translation>Photo upload</translation>
    </message>
    <message>
        <source>更新GPS</source>
        <translation>Update GPS</translation>
    </message>
</context>
</TS>
