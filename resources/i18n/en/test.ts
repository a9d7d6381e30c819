<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CSetInit</name>
    <message>
        <source>Brevanto</source>
        <translation>Brevanto</translation>
    </message>
    <message>
        <source>102</source>
        <translation>102</translation>
    </message>
    <message>
        <source>#1</source>
        <translation>#1</translation>
    </message>
    <message>
        <source>#1 #2 #3 #4</source>
        <translation>#1 #2 #3 #4</translation>
    </message>
    <message>
        <source>2012-10-29</source>
        <translation>2012-10-29</translation>
    </message>
    <message>
        <source>12:10:29</source>
        <translation>12:10:29</translation>
    </message>
</context>
<context>
    <name>CZEVExp</name>
    <message>
        <source>试验未开始</source>
        <translation>Test not started</translation>
    </message>
    <message>
        <source>传输未开始</source>
        <translation>Upload not started</translation>
    </message>
</context>
</TS>
