<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgLinkPsd</name>
    <message>
        <source>输入的值为：</source>
        <translation>The value is:</translation>
    </message>
    <message>
        <source>后退</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>小写</source>
        <translation>Lowercase</translation>
    </message>
    <message>
        <source>大写</source>
        <translation>Uppercase</translation>
    </message>
    <message>
        <source>空格</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>输入网络%1的密码：</source>
        <translation>Password of network %1:</translation>
    </message>
    <message>
        <source>请输入保存文件的名称:</source>
        <translation>Please enter the name of the file to save:</translation>
    </message>
    <message>
        <source>输入为空，请重新输入！</source>
        <translation>The input is empty, please enter it again!</translation>
    </message>
    <message>
        <source>输入字符超过最大字符个数，请重新输入！</source>
        <translation>The input is longer than allowed, please enter it again!</translation>
    </message>
</context>
<context>
    <name>QDlgSetWifi</name>
    <message>
        <source>扫描结果</source>
        <translation>Scan result</translation>
    </message>
    <message>
        <source>详细信息</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>扫描</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>正在检测无线网卡状态……</source>
        <translation>Checking the wireless card...</translation>
    </message>
    <message>
        <source>无线网卡正常</source>
        <translation>Wireless card ready</translation>
    </message>
    <message>
        <source>正在加载网卡驱动……</source>
        <translation>Loading the card driver...</translation>
    </message>
    <message>
        <source>正在搜索网络……</source>
        <translation>Searching for networks...</translation>
    </message>
    <message>
        <source>没有搜索到网络，请重试！</source>
        <translation>No network found, please try again!</translation>
    </message>
    <message>
        <source>网卡驱动加载失败，请检测网卡设备！</source>
        <translation>The card driver failed to load, please check the card!</translation>
    </message>
    <message>
        <source>已成功连接</source>
        <translation>Successfully joined </translation>
    </message>
    <message>
        <source>网络!</source>
        <translation> network!</translation>
    </message>
    <message>
        <source>初次连接失败，再次尝试连接，请稍候……</source>
        <translation>The first attempt failed, trying again, please wait...</translation>
    </message>
    <message>
        <source>连接失败！密码可能不对，请重试!</source>
        <translation>Joining failed! The password may be wrong, please try again!</translation>
    </message>
    <message>
        <source>DHCP没有启动，请稍候再试</source>
        <translation>DHCP has not started, please try again later</translation>
    </message>
    <message>
        <source>网络名称无效，无法连接！</source>
        <translation>The network name is not valid, cannot join!</translation>
    </message>
    <message>
        <source>密码应为8到63个字符或64个十六进制数字，请重试！</source>
        <translation>The password must be 8 to 63 characters or 64 hexadecimal digits, please try again!</translation>
    </message>
    <message>
        <source>请先选择一个网络再进行连接！</source>
        <translation>Please choose a network first, then connect!</translation>
    </message>
    <message>
        <source>正在连接网络中，请稍候……</source>
        <translation>Joining the network, please wait...</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Not identified</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>网络名称：</source>
        <translation>Network name: </translation>
    </message>
    <message>
        <source>网络地址：</source>
        <translation>Network address: </translation>
    </message>
    <message>
        <source>网络验证：</source>
        <translation>Authentication: </translation>
    </message>
    <message>
        <source>加密方式：</source>
        <translation>Encryption: </translation>
    </message>
    <message>
        <source>信号质量：</source>
        <translation>Signal quality: </translation>
    </message>
</context>
<context>
    <name>BluetoothConfigDlg</name>
    <message>
        <source>配置蓝牙模块</source>
        <translation>Configure Bluetooth module</translation>
    </message>
    <message>
        <source>配置蓝牙模块 :</source>
        <translation>Configure Bluetooth module:</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>初始化</source>
        <translation>Initialise</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source> 设置从模式 </source>
        <translation> Set slave mode </translation>
    </message>
    <message>
        <source>获取模块信息</source>
        <translation>Get module information</translation>
    </message>
    <message>
        <source>设置名称-&gt;&gt;</source>
        <translation>Set name -&gt;&gt;</translation>
    </message>
    <message>
        <source> 设置波特率-&gt;&gt; </source>
        <translation> Set baud rate -&gt;&gt; </translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>名称只能由可打印的英文字符组成，最多64个</source>
        <translation>The name may hold printable English characters only, at most 64</translation>
    </message>
</context>
<context>
    <name>QDlgSetWifi2</name>
    <message>
        <source>正在检测无线网卡状态……</source>
        <translation>Checking the wireless card...</translation>
    </message>
    <message>
        <source>无线网卡正常</source>
        <translation>Wireless card ready</translation>
    </message>
    <message>
        <source>正在加载网卡驱动……</source>
        <translation>Loading the card driver...</translation>
    </message>
    <message>
        <source>正在搜索网络……</source>
        <translation>Searching for networks...</translation>
    </message>
    <message>
        <source>没有搜索到网络，请重试！</source>
        <translation>No network found, please try again!</translation>
    </message>
    <message>
        <source>网卡驱动加载失败，请检测网卡设备！</source>
        <translation>The card driver failed to load, please check the card!</translation>
    </message>
    <message>
        <source>已成功连接</source>
        <translation>Successfully joined </translation>
    </message>
    <message>
        <source>网络!</source>
        <translation> network!</translation>
    </message>
    <message>
        <source>初次连接失败，再次尝试连接，请稍候……</source>
        <translation>The first attempt failed, trying again, please wait...</translation>
    </message>
    <message>
        <source>连接失败！密码可能不对，请重试!</source>
        <translation>Joining failed! The password may be wrong, please try again!</translation>
    </message>
    <message>
        <source>DHCP没有启动，请稍候再试</source>
        <translation>DHCP has not started, please try again later</translation>
    </message>
    <message>
        <source>网络名称无效，无法连接！</source>
        <translation>The network name is not valid, cannot join!</translation>
    </message>
    <message>
        <source>密码应为8到63个字符或64个十六进制数字，请重试！</source>
        <translation>The password must be 8 to 63 characters or 64 hexadecimal digits, please try again!</translation>
    </message>
    <message>
        <source>请先选择一个网络再进行连接！</source>
        <translation>Please choose a network first, then connect!</translation>
    </message>
    <message>
        <source>正在连接网络中，请稍候……</source>
        <translation>Joining the network, please wait...</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Not identified</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>网络名称：</source>
        <translation>Network name: </translation>
    </message>
    <message>
        <source>网络地址：</source>
        <translation>Network address: </translation>
    </message>
    <message>
        <source>网络验证：</source>
        <translation>Authentication: </translation>
    </message>
    <message>
        <source>加密方式：</source>
        <translation>Encryption: </translation>
    </message>
    <message>
        <source>信号质量：</source>
        <translation>Signal quality: </translation>
    </message>
</context>
</TS>
