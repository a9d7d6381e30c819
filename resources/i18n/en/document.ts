<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>QObject</name>
    <message>
        <source>欢迎使用ZEV</source>
        <translation>VKT-ZEV</translation>
    </message>
    <message>
        <source>请选择一个上传方式!</source>
        <translation>Please choose an upload method!</translation>
    </message>
    <message>
        <source>请选择一个工程类型!</source>
        <translation>Please choose a project type!</translation>
    </message>
    <message>
        <source>请选择一个软件版本!</source>
        <translation>Please choose a software edition!</translation>
    </message>
</context>
</TS>
