<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CDlgColorMsg</name>
    <message>
        <source>选择颜色</source>
        <translation>Choose Color</translation>
    </message>
</context>
<context>
    <name>CDlgKeyChar</name>
    <message>
        <source>输入的值为：</source>
        <translation>Value entered:</translation>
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
        <translation>Cancel</translation>
    </message>
    <message>
        <source>小写</source>
        <translation>Lower</translation>
    </message>
    <message>
        <source>空格</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>输入%1的值为：</source>
        <translation>Value of %1:</translation>
    </message>
    <message>
        <source>大写</source>
        <translation>Upper</translation>
    </message>
    <message>
        <source>输入为空，请重新输入！</source>
        <translation>Nothing entered, please enter again!</translation>
    </message>
    <message>
        <source>输入字符超过最大字符个数%1，请重新输入！</source>
        <translation>More than %1 characters entered, please enter again!</translation>
    </message>
</context>
<context>
    <name>CDlgKeyNum</name>
    <message>
        <source>请输入一个数</source>
        <translation>Please enter a number</translation>
    </message>
    <message>
        <source>输入的值为：</source>
        <translation>Value entered:</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>后退</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>小数点(.)</source>
        <translation>Point (.)</translation>
    </message>
    <message>
        <source>负号(-)</source>
        <translation>Minus (-)</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>输入%1的值为：</source>
        <translation>Value of %1:</translation>
    </message>
    <message>
        <source>输入为空，请重新输入！</source>
        <translation>Nothing entered, please enter again!</translation>
    </message>
    <message>
        <source>%1的数值范围有误，请输入%2到%3之间的数!</source>
        <translation>%1 is out of range, please enter a number from %2 to %3!</translation>
    </message>
    <message>
        <source>不能输入负数，请重新输入！</source>
        <translation>A negative number is not allowed, please enter again!</translation>
    </message>
    <message>
        <source>输入的数值范围有误，请重新输入！</source>
        <translation>The number is out of range, please enter again!</translation>
    </message>
</context>
<context>
    <name>CDlgKeySel</name>
    <message>
        <source>选择</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定要删除吗？</source>
        <translation>Delete it?</translation>
    </message>
    <message>
        <source>删除文件失败！</source>
        <translation>The file could not be deleted!</translation>
    </message>
</context>
<context>
    <name>CDlgMsgBox</name>
    <message>
        <source>提示</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CDlgMsgQuestion</name>
    <message>
        <source>消息</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>GPRS数据结束包已经发送成功，可以关闭实验或者主机了</source>
        <translation>The end-of-test upload packet has been sent; the test or the instrument may now be closed</translation>
    </message>
    <message>
        <source>警告：本次预热未达到指定的时间！如若取消会影响到数据的准确性，确定要取消本次预热吗?</source>
        <translation>Warning: the warm-up has not lasted the set time! Cancelling it affects the accuracy of the data. Cancel the warm-up?</translation>
    </message>
    <message>
        <source>GPRS结束包还没有发送成功，确定要退出等待么？</source>
        <translation>The end-of-test upload packet has not been sent yet. Stop waiting?</translation>
    </message>
</context>
<context>
    <name>CDlgProcess</name>
    <message>
        <source>提示</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>操作正在进行时，请稍候……</source>
        <translation>Working, please wait...</translation>
    </message>
    <message>
        <source>强制退出</source>
        <translation>Force quit</translation>
    </message>
</context>
<context>
    <name>CDlgSYNC</name>
    <message>
        <source>正在保存实验参数信息，请稍等……</source>
        <translation>Saving the test parameters, please wait...</translation>
    </message>
</context>
<context>
    <name>CDlgSelPageKey</name>
    <message>
        <source>文件1</source>
        <translation>File 1</translation>
    </message>
    <message>
        <source>文件2</source>
        <translation>File 2</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>上
一
页</source>
        <translation>P
r
e
v</translation>
    </message>
    <message>
        <source>下
一
页</source>
        <translation>N
e
x
t</translation>
    </message>
</context>
<context>
    <name>TimeDateDlg</name>
    <message>
        <source>设置时间</source>
        <translation>Set time</translation>
    </message>
    <message>
        <source>  确定  </source>
        <translation>  OK  </translation>
    </message>
    <message>
        <source>  取消  </source>
        <translation>  Cancel  </translation>
    </message>
    <message>
        <source>CurTime</source>
        <translation>CurTime</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>设置日期</source>
        <translation>Set date</translation>
    </message>
</context>
</TS>
