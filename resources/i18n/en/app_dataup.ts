<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgMain</name>
    <message>
        <source>确定要结束GPS的获取吗？</source>
        <translation>End the GPS fetch?</translation>
    </message>
    <message>
        <source>请确保试验完成,后续不会再上传此编号试验的数据!</source>
        <translation>Make sure the test is complete: this test's data will not be uploaded again!</translation>
    </message>
    <message>
        <source>上传</source>
        <translation>Upload</translation>
    </message>
</context>
</TS>
