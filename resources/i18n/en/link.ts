<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgConnect</name>
    <message>
        <source>组网方式</source>
        <translation>Networking mode</translation>
    </message>
    <message>
        <source>节点号:</source>
        <translation>Node:</translation>
    </message>
    <message>
        <source> 搜  索 </source>
        <translation> Search </translation>
    </message>
    <message>
        <source>无线组网</source>
        <translation>Radio link</translation>
    </message>
    <message>
        <source>有线组网</source>
        <translation>Wired link</translation>
    </message>
    <message>
        <source>配置</source>
        <translation>Configure</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>节点号</source>
        <translation>node number</translation>
    </message>
    <message>
        <source>输入失败，该节点号已存在！</source>
        <translation>Not accepted: another test already uses this node number!</translation>
    </message>
</context>
<context>
    <name>CDlgID</name>
    <message>
        <source>搜索节点</source>
        <translation>Search nodes</translation>
    </message>
    <message>
        <source>正在搜索中，请稍等……</source>
        <translation>Searching, please wait…</translation>
    </message>
    <message>
        <source>节点</source>
        <translation>Nodes</translation>
    </message>
    <message>
        <source>节点1</source>
        <translation>Node 1</translation>
    </message>
    <message>
        <source>节点2</source>
        <translation>Node 2</translation>
    </message>
    <message>
        <source>节点3</source>
        <translation>Node 3</translation>
    </message>
    <message>
        <source>节点4</source>
        <translation>Node 4</translation>
    </message>
    <message>
        <source>节点5</source>
        <translation>Node 5</translation>
    </message>
    <message>
        <source>节点6</source>
        <translation>Node 6</translation>
    </message>
    <message>
        <source>节点7</source>
        <translation>Node 7</translation>
    </message>
    <message>
        <source>节点8</source>
        <translation>Node 8</translation>
    </message>
    <message>
        <source>节点9</source>
        <translation>Node 9</translation>
    </message>
    <message>
        <source>节点10</source>
        <translation>Node 10</translation>
    </message>
    <message>
        <source>重新搜索</source>
        <translation>Search again</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>正在搜索节点%1，请稍等……</source>
        <translation>Searching node %1, please wait…</translation>
    </message>
</context>
<context>
    <name>CDlgSetID</name>
    <message>
        <source>配置</source>
        <translation>Configure</translation>
    </message>
    <message>
        <source>仪器编号</source>
        <translation>instrument number</translation>
    </message>
    <message>
        <source>新的仪器编号：</source>
        <translation>New instrument number:</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>当前仪器编号：</source>
        <translation>Current instrument number:</translation>
    </message>
    <message>
        <source>主机ID</source>
        <translation>host ID</translation>
    </message>
    <message>
        <source>当前ID:</source>
        <translation>Current ID:</translation>
    </message>
    <message>
        <source>新的ID:</source>
        <translation>New ID:</translation>
    </message>
    <message>
        <source>获取ID</source>
        <translation>Read ID</translation>
    </message>
    <message>
        <source>更新ID</source>
        <translation>Write ID</translation>
    </message>
    <message>
        <source>数控盒ID</source>
        <translation>control box ID</translation>
    </message>
    <message>
        <source>操作正在进行时，请稍候……</source>
        <translation>Operation in progress, please wait…</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>未设置</source>
        <translation>Not set</translation>
    </message>
    <message>
        <source>请输入一个ID值!</source>
        <translation>Please enter an ID!</translation>
    </message>
    <message>
        <source>输入的ID值超过范围[0,99999]!</source>
        <translation>The ID is outside the range [0,99999]!</translation>
    </message>
    <message>
        <source>获取失败</source>
        <translation>Read failed</translation>
    </message>
    <message>
        <source>获取主机ID成功!</source>
        <translation>Host ID read.</translation>
    </message>
    <message>
        <source>获取主机ID失败!</source>
        <translation>Reading the host ID failed!</translation>
    </message>
    <message>
        <source>获取数控盒ID成功!</source>
        <translation>Control box ID read.</translation>
    </message>
    <message>
        <source>获取数控盒ID失败,请确保有线已连接!</source>
        <translation>Reading the control box ID failed. Make sure the cable is connected!</translation>
    </message>
    <message>
        <source>设置主机ID成功!</source>
        <translation>Host ID written.</translation>
    </message>
    <message>
        <source>设置主机ID失败,请重试几次!</source>
        <translation>Writing the host ID failed. Please try a few more times!</translation>
    </message>
    <message>
        <source>设置数控盒ID成功!</source>
        <translation>Control box ID written.</translation>
    </message>
    <message>
        <source>设置数控盒ID失败,请确保有线已连接!</source>
        <translation>Writing the control box ID failed. Make sure the cable is connected!</translation>
    </message>
    <message>
        <source>请输入一个仪器编号!</source>
        <translation>Please enter an instrument number!</translation>
    </message>
    <message>
        <source>更新仪器编号失败!</source>
        <translation>Saving the instrument number failed!</translation>
    </message>
    <message>
        <source>更新仪器编号成功!</source>
        <translation>Instrument number saved.</translation>
    </message>
    <message>
        <source>操作正在进行中，无法退出!</source>
        <translation>An operation is in progress; the dialog cannot be closed yet!</translation>
    </message>
</context>
<context>
    <name>CMyPack</name>
    <message>
        <source>数据盒重启2</source>
        <translation>Data box restarted 2</translation>
    </message>
</context>
<context>
    <name>GPSWorkThread</name>
    <message>
        <source>&lt;b&gt;&lt;font color=red&gt;获取GPS失败，稍候重新获取……!&lt;/font&gt;&lt;/b&gt;</source>
        <translation>&lt;b&gt;&lt;font color=red&gt;GPS position failed, trying again shortly...!&lt;/font&gt;&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;&lt;font color=red&gt;获取GPS失败&lt;/font&gt;&lt;/b&gt;!</source>
        <translation>&lt;b&gt;&lt;font color=red&gt;GPS position failed&lt;/font&gt;&lt;/b&gt;!</translation>
    </message>
    <message>
        <source>获取GPS成功!</source>
        <translation>GPS position obtained!</translation>
    </message>
    <message>
        <source>已手动结束GPS的获取!</source>
        <translation>GPS positioning stopped by hand!</translation>
    </message>
</context>
</TS>
