<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>InspectionDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Inspection order</translation>
    </message>
    <message>
        <source>报检单</source>
        <translation>Inspection order</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>接收</source>
        <translation>Receive</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>未接收报检单.</source>
        <translation>No inspection order received.</translation>
    </message>
    <message>
        <source>正在接收报检单...</source>
        <translation>Receiving the inspection order...</translation>
    </message>
    <message>
        <source>接收报检单失败.</source>
        <translation>Receiving the inspection order failed.</translation>
    </message>
    <message>
        <source>桩的总数量:%1</source>
        <translation>Total number of piles: %1</translation>
    </message>
    <message>
        <source>(已检测)</source>
        <translation>(tested)</translation>
    </message>
    <message>
        <source>当前报检检测方法与仪器类型不相符!!!</source>
        <translation>The order's test method does not match this instrument!!!</translation>
    </message>
    <message>
        <source>桩号已检测!</source>
        <translation>This pile has already been tested!</translation>
    </message>
    <message>
        <source>桩号为空!</source>
        <translation>The pile number is empty!</translation>
    </message>
</context>
<context>
    <name>CInspection</name>
    <message>
        <source>报检单ID:</source>
        <translation>Order ID:</translation>
    </message>
    <message>
        <source>报检单编号:</source>
        <translation>Order number:</translation>
    </message>
    <message>
        <source>报检时间:</source>
        <translation>Applied on:</translation>
    </message>
    <message>
        <source>开始里程:</source>
        <translation>Start mileage:</translation>
    </message>
    <message>
        <source>结束里程:</source>
        <translation>End mileage:</translation>
    </message>
    <message>
        <source>桩的总数量:</source>
        <translation>Total piles:</translation>
    </message>
    <message>
        <source>报检检测方法:</source>
        <translation>Test method:</translation>
    </message>
    <message>
        <source>报检根数:</source>
        <translation>Piles applied for:</translation>
    </message>
    <message>
        <source>报检员:</source>
        <translation>Applicant:</translation>
    </message>
    <message>
        <source>报检员电话:</source>
        <translation>Applicant's phone:</translation>
    </message>
    <message>
        <source>受力类型:</source>
        <translation>Load type:</translation>
    </message>
    <message>
        <source>设计桩径(m):</source>
        <translation>Design diameter (m):</translation>
    </message>
    <message>
        <source>设计桩长(m):</source>
        <translation>Design length (m):</translation>
    </message>
    <message>
        <source>成孔方式:</source>
        <translation>Hole forming:</translation>
    </message>
    <message>
        <source>混凝土强度等级:</source>
        <translation>Concrete grade:</translation>
    </message>
    <message>
        <source>构筑物名称:</source>
        <translation>Structure:</translation>
    </message>
    <message>
        <source>墩号:</source>
        <translation>Pier:</translation>
    </message>
    <message>
        <source>墩身中心里程:</source>
        <translation>Pier centre mileage:</translation>
    </message>
    <message>
        <source>设计浇筑方量(</source>
        <translation>Design pour volume (</translation>
    </message>
    <message>
        <source>受理人:</source>
        <translation>Accepted by:</translation>
    </message>
    <message>
        <source>标段ID:</source>
        <translation>Section ID:</translation>
    </message>
    <message>
        <source>标段名称:</source>
        <translation>Section:</translation>
    </message>
    <message>
        <source>工点ID:</source>
        <translation>Site ID:</translation>
    </message>
    <message>
        <source>工点名称:</source>
        <translation>Site:</translation>
    </message>
    <message>
        <source>桩ID:</source>
        <translation>Pile ID:</translation>
    </message>
    <message>
        <source>桩号:</source>
        <translation>Pile number:</translation>
    </message>
    <message>
        <source>浇筑日期:</source>
        <translation>Poured on:</translation>
    </message>
    <message>
        <source>桩底标高:</source>
        <translation>Pile bottom level:</translation>
    </message>
    <message>
        <source>桩顶标高:</source>
        <translation>Pile top level:</translation>
    </message>
    <message>
        <source>实际浇筑方量(</source>
        <translation>Actual pour volume (</translation>
    </message>
    <message>
        <source>低应变反射波法</source>
        <translation>Low-strain reflected wave</translation>
    </message>
    <message>
        <source>高应变反射波法</source>
        <translation>High-strain reflected wave</translation>
    </message>
    <message>
        <source>声波透射法</source>
        <translation>Sonic transmission</translation>
    </message>
    <message>
        <source>抗压静载试验</source>
        <translation>Compressive static load test</translation>
    </message>
</context>
</TS>
