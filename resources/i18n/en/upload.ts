<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CGprsSchedule</name>
    <message>
        <source>流水号为空，请输入流水号！</source>
        <translation>The serial number is empty. Please enter the serial number.</translation>
    </message>
    <message>
        <source>仪器编号为空，请输入仪器编号！</source>
        <translation>The instrument number is empty. Please enter the instrument number.</translation>
    </message>
    <message>
        <source>工程名称为空，请输入工程名称！</source>
        <translation>The project name is empty. Please enter the project name.</translation>
    </message>
    <message>
        <source>桩号为空，请输入桩号！</source>
        <translation>The pile number is empty. Please enter the pile number.</translation>
    </message>
</context>
</TS>
