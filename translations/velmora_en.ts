<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ContactWindow</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Halvorn制作    </source>
        <translation>By Halvorn    </translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>语言 (Language)</source>
        <translation>Language (语言)</translation>
    </message>
</context>
<context>
    <name>PeriodField</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
</context>
<context>
    <name>PortPanel</name>
    <message>
        <source>系统错误</source>
        <translation>System error</translation>
    </message>
    <message>
        <source>设置不正确!请检查...</source>
        <translation>The settings are not valid! Please check...</translation>
    </message>
    <message>
        <source>Invalid port number</source>
        <translation>Invalid port number</translation>
    </message>
    <message>
        <source>该串口不存在或串口被占用!请检查...</source>
        <translation>The port does not exist or is in use! Please check...</translation>
    </message>
    <message>
        <source>关闭串口</source>
        <translation>Close port</translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>no device</source>
        <translation>no device</translation>
    </message>
    <message>
        <source>串口:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>波特率:</source>
        <translation>Baud:</translation>
    </message>
    <message>
        <source>校验位:</source>
        <translation>Parity:</translation>
    </message>
    <message>
        <source>数据位:</source>
        <translation>Data:</translation>
    </message>
    <message>
        <source>停止位:</source>
        <translation>Stop:</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>校验位</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>串口状态</source>
        <translation>Port state</translation>
    </message>
</context>
<context>
    <name>ReceivePanel</name>
    <message>
        <source>清空接收区</source>
        <translation>Clear RX</translation>
    </message>
    <message>
        <source>接收区:</source>
        <translation>RX:</translation>
    </message>
    <message>
        <source>自动清空</source>
        <translation>Auto clear</translation>
    </message>
    <message>
        <source>当文件长度超过62行时自动清空</source>
        <translation>Clear the receive area when it grows past 62 lines</translation>
    </message>
    <message>
        <source>格式显示</source>
        <translation>Formatted</translation>
    </message>
    <message>
        <source>选中将以规范的格式显示,否则将按国标码显示</source>
        <translation>Checked: bytes in a fixed format; unchecked: text, GB characters kept together</translation>
    </message>
    <message>
        <source>接收区以十六进制规范格式显示,如收到12,将显示为0C</source>
        <translation>The receive area shows bytes in hexadecimal: 12 received shows as 0C</translation>
    </message>
    <message>
        <source>接收区以十进制规范格式显示,如收到12,将显示为012</source>
        <translation>The receive area shows bytes in decimal: 12 received shows as 012</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>接收区</source>
        <translation>Receive area</translation>
    </message>
    <message>
        <source>停止显示</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>继续显示</source>
        <translation>Resume</translation>
    </message>
</context>
<context>
    <name>SendPanel</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Cannot open file %1</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>larger than %1 bytes, the most a file send takes</source>
        <translation>larger than %1 bytes, the most a file send takes</translation>
    </message>
    <message>
        <source>清空发送区</source>
        <translation>Clear TX</translation>
    </message>
    <message>
        <source>发送区:</source>
        <translation>TX:</translation>
    </message>
    <message>
        <source>自动发送</source>
        <translation>Auto send</translation>
    </message>
    <message>
        <source>周期:         </source>
        <translation>Every         </translation>
    </message>
    <message>
        <source>周期 毫秒</source>
        <translation>Period in ms</translation>
    </message>
    <message>
        <source>毫秒   </source>
        <translation>ms   </translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>发送区</source>
        <translation>Send area</translation>
    </message>
    <message>
        <source>请输入数字!</source>
        <translation>Please enter a number!</translation>
    </message>
    <message>
        <source>输入错误</source>
        <translation>Input error</translation>
    </message>
    <message>
        <source>定时范围:1~65535(ms)</source>
        <translation>Period range: 1~65535 (ms)</translation>
    </message>
    <message>
        <source>数据溢出</source>
        <translation>Out of range</translation>
    </message>
</context>
<context>
    <name>StatusStrip</name>
    <message>
        <source>右键单击:语言 (Language)</source>
        <translation>Right-click: Language (语言)</translation>
    </message>
    <message>
        <source>选择是否总在最前</source>
        <translation>Keep the windows above all others, or not</translation>
    </message>
    <message>
        <source>计数器清零</source>
        <translation>Zero counts</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>联系我 </source>
        <translation>Contact </translation>
    </message>
    <message>
        <source>点击获取联系方式</source>
        <translation>Click for the contact details</translation>
    </message>
    <message>
        <source>软件升级 </source>
        <translation>Update </translation>
    </message>
    <message>
        <source>点击进入升级网址</source>
        <translation>Click to open the update page</translation>
    </message>
    <message>
        <source>关闭程序</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>终止发送</source>
        <translation>Stop file</translation>
    </message>
    <message>
        <source>发送文件</source>
        <translation>Send file</translation>
    </message>
    <message>
        <source>Halvorn制作V1.2        </source>
        <translation>By Halvorn V1.2        </translation>
    </message>
    <message>
        <source>Halvorn制作V1.2     </source>
        <translation>By Halvorn V1.2     </translation>
    </message>
</context>
</TS>
