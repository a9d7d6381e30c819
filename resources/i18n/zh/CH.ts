<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The Chinese catalogue: the program's texts are Chinese already, so it
     translates nothing; it exists so that choosing Chinese loads a catalogue
     like choosing English does. -->
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>CDlgZEV</name>
    <message>
        <source>中文</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
