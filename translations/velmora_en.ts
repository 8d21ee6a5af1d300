<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AutoLogDialog</name>
    <message>
        <source>自动记录</source>
        <translation>Automatic log</translation>
    </message>
    <message>
        <source>每次打开串口时自动记录</source>
        <translation>Log every time the port is opened</translation>
    </message>
    <message>
        <source>%p 端口名, %Y 年, %m 月, %d 日, %H 时, %M 分, %S 秒</source>
        <translation>%p port name, %Y year, %m month, %d day, %H hour, %M minute, %S second</translation>
    </message>
    <message>
        <source>收到的原始字节</source>
        <translation>The bytes as received</translation>
    </message>
    <message>
        <source>文本, 每行带时间戳</source>
        <translation>Text, a timestamp on each line</translation>
    </message>
    <message>
        <source>不分文件</source>
        <translation>One file</translation>
    </message>
    <message>
        <source>按大小</source>
        <translation>By size</translation>
    </message>
    <message>
        <source>每天午夜</source>
        <translation>At midnight</translation>
    </message>
    <message>
        <source>全部保留</source>
        <translation>Keep all</translation>
    </message>
    <message>
        <source>文件夹:</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>文件名:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>内容:</source>
        <translation>Content:</translation>
    </message>
    <message>
        <source>分文件:</source>
        <translation>New file:</translation>
    </message>
    <message>
        <source>每个文件最大:</source>
        <translation>Largest file:</translation>
    </message>
    <message>
        <source>保留最新的文件数:</source>
        <translation>Newest files kept:</translation>
    </message>
    <message>
        <source>请填写记录文件所在的文件夹</source>
        <translation>Please give the folder for the log files</translation>
    </message>
    <message>
        <source>%1 不是文件夹</source>
        <translation>%1 is not a folder</translation>
    </message>
</context>
<context>
    <name>AutoLogWriter</name>
    <message>
        <source>无法创建文件夹 %1</source>
        <translation>Cannot create the folder %1</translation>
    </message>
</context>
<context>
    <name>CaptureWriter</name>
    <message>
        <source>无法打开文件 %1:%2</source>
        <translation>Cannot open the file %1: %2</translation>
    </message>
    <message>
        <source>写入文件 %1 失败:%2</source>
        <translation>Writing to the file %1 failed: %2</translation>
    </message>
    <message>
        <source>文件已被删除</source>
        <translation>the file was deleted</translation>
    </message>
</context>
<context>
    <name>Checksum</name>
    <message>
        <source>%1：不是 CRC 的参数（width、poly、init、refin、refout、xorout）。</source>
        <translation>%1: not a CRC parameter (width, poly, init, refin, refout, xorout).</translation>
    </message>
    <message>
        <source>%1：缺少这个参数。</source>
        <translation>%1: this parameter is missing.</translation>
    </message>
    <message>
        <source>十进制整数</source>
        <translation>a decimal whole number</translation>
    </message>
    <message>
        <source>true 或 false</source>
        <translation>true or false</translation>
    </message>
    <message>
        <source>十六进制数</source>
        <translation>a hex number</translation>
    </message>
    <message>
        <source>%1：“%2”不是%3。</source>
        <translation>%1: &quot;%2&quot; is not %3.</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>CRC-16/IBM-3740 (CCITT-FALSE)</source>
        <translation>CRC-16/IBM-3740 (CCITT-FALSE)</translation>
    </message>
    <message>
        <source>SUM8 (字节和)</source>
        <translation>SUM8 (sum of the bytes)</translation>
    </message>
    <message>
        <source>XOR8 (异或)</source>
        <translation>XOR8 (XOR of the bytes)</translation>
    </message>
    <message>
        <source>LRC (Modbus ASCII)</source>
        <translation>LRC (Modbus ASCII)</translation>
    </message>
    <message>
        <source>“%1”不是已知的算法名称，也不是一组 CRC 参数。</source>
        <translation>&quot;%1&quot; is neither a known algorithm&apos;s name nor a set of CRC parameters.</translation>
    </message>
    <message>
        <source>width：宽度须为 1 到 %1 位，而不是 %2。</source>
        <translation>width: the width must be 1 to %1 bits, not %2.</translation>
    </message>
    <message>
        <source>poly：多项式不能为 0。</source>
        <translation>poly: the polynomial cannot be 0.</translation>
    </message>
    <message>
        <source>%1：0x%2 超出了 %3 位的宽度。</source>
        <translation>%1: 0x%2 does not fit in a width of %3 bits.</translation>
    </message>
</context>
<context>
    <name>ChecksumMenu</name>
    <message>
        <source>高低字节互换</source>
        <translation>Bytes the other way round</translation>
    </message>
    <message>
        <source>更多…</source>
        <translation>More…</translation>
    </message>
    <message>
        <source>CRC 算法的名称（如 CRC-16/MODBUS、CRC-32/ISCSI），或它的参数：
width=16 poly=0x8005 init=0xffff refin=true refout=true xorout=0x0000</source>
        <translation>The name of a CRC algorithm (such as CRC-16/MODBUS or CRC-32/ISCSI), or its parameters:
width=16 poly=0x8005 init=0xffff refin=true refout=true xorout=0x0000</translation>
    </message>
    <message>
        <source>校验</source>
        <translation>Checksum</translation>
    </message>
</context>
<context>
    <name>CommandEditor</name>
    <message>
        <source>编辑命令</source>
        <translation>Edit command</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>步骤</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>正则</source>
        <translation>Regex</translation>
    </message>
    <message>
        <source>添加步骤</source>
        <translation>Add step</translation>
    </message>
    <message>
        <source>删除步骤</source>
        <translation>Remove step</translation>
    </message>
    <message>
        <source>行尾</source>
        <translation>Line ending</translation>
    </message>
    <message>
        <source>十六进制发送</source>
        <translation>Send as hex</translation>
    </message>
    <message>
        <source>重复周期</source>
        <translation>Repeat period</translation>
    </message>
    <message>
        <source>不重复</source>
        <translation>No repeat</translation>
    </message>
    <message>
        <source> 毫秒</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>名称:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>行尾:</source>
        <translation>Line ending:</translation>
    </message>
    <message>
        <source>重复周期:</source>
        <translation>Repeat period:</translation>
    </message>
    <message>
        <source>步骤 (依次执行; 等待回应: 收到的文字含有内容, 或匹配正则表达式):</source>
        <translation>Steps (run in order; wait for answer: the received text contains the content, or matches the regular expression):</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>等待</source>
        <translation>Wait</translation>
    </message>
    <message>
        <source>等待回应</source>
        <translation>Wait for answer</translation>
    </message>
    <message>
        <source>步骤 %1 类型</source>
        <translation>Step %1 kind</translation>
    </message>
    <message>
        <source>步骤 %1 毫秒</source>
        <translation>Step %1 milliseconds</translation>
    </message>
    <message>
        <source>步骤 %1 正则表达式</source>
        <translation>Step %1 regular expression</translation>
    </message>
    <message>
        <source>命令有误</source>
        <translation>Command not valid</translation>
    </message>
    <message>
        <source>校验</source>
        <translation>Checksum</translation>
    </message>
    <message>
        <source>同发送区</source>
        <translation>As the send area</translation>
    </message>
    <message>
        <source>校验:</source>
        <translation>Checksum:</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>发送步骤</source>
        <translation>Steps to send</translation>
    </message>
    <message>
        <source>Lua 脚本</source>
        <translation>Lua script</translation>
    </message>
    <message>
        <source>脚本</source>
        <translation>Script</translation>
    </message>
    <message>
        <source>脚本 (Lua, 如 &quot;运行脚本…&quot; 一样在本窗口的端口上运行, 日志在脚本窗口中):</source>
        <translation>Script (Lua, run on this window&apos;s port as &quot;Run script…&quot; runs one; its log in the script window):</translation>
    </message>
    <message>
        <source>类型:</source>
        <translation>Kind:</translation>
    </message>
</context>
<context>
    <name>CommandFile</name>
    <message>
        <source>这不是快捷发送命令的文件。</source>
        <translation>This is not a file of quick-send commands.</translation>
    </message>
    <message>
        <source>文件的版本号有误。</source>
        <translation>The file&apos;s version number is not valid.</translation>
    </message>
    <message>
        <source>文件的版本 %1 比本程序能读的版本 %2 新,请更新程序。</source>
        <translation>The file&apos;s version %1 is newer than version %2, the newest this program reads. Please update the program.</translation>
    </message>
    <message>
        <source>文件中没有命令列表 &quot;commands&quot;。</source>
        <translation>The file has no list of commands, &quot;commands&quot;.</translation>
    </message>
    <message>
        <source>文件中的命令超过 %1 条。</source>
        <translation>The file holds more than %1 commands.</translation>
    </message>
    <message>
        <source>第 %1 条命令</source>
        <translation>Command %1</translation>
    </message>
    <message>
        <source>第 %1 条命令 &quot;%2&quot;</source>
        <translation>Command %1 &quot;%2&quot;</translation>
    </message>
    <message>
        <source>: 不是一个对象。</source>
        <translation>: not an object.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; 应是 %2~%3 之间的整数</source>
        <translation>&quot;%1&quot; must be a whole number from %2 to %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; 应是文字</source>
        <translation>&quot;%1&quot; must be a text</translation>
    </message>
    <message>
        <source>&quot;%1&quot; 应是 true 或 false</source>
        <translation>&quot;%1&quot; must be true or false</translation>
    </message>
    <message>
        <source>未知的项 &quot;%1&quot;</source>
        <translation>unknown item &quot;%1&quot;</translation>
    </message>
    <message>
        <source>第 %1 步: </source>
        <translation>step %1: </translation>
    </message>
    <message>
        <source>不是一个对象</source>
        <translation>not an object</translation>
    </message>
    <message>
        <source>应有 &quot;send&quot;、&quot;waitMs&quot;、&quot;waitFor&quot; 其中之一</source>
        <translation>must have exactly one of &quot;send&quot;, &quot;waitMs&quot;, &quot;waitFor&quot;</translation>
    </message>
    <message>
        <source>应有 &quot;text&quot; 或 &quot;steps&quot; 其中之一</source>
        <translation>must have exactly one of &quot;text&quot; or &quot;steps&quot;</translation>
    </message>
    <message>
        <source>&quot;steps&quot; 应是一个列表</source>
        <translation>&quot;steps&quot; must be a list</translation>
    </message>
    <message>
        <source>步骤超过 %1 个</source>
        <translation>more than %1 steps</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>未知的选项: %1</source>
        <translation>unknown option: %1</translation>
    </message>
    <message>
        <source>%1 后面缺少它的值</source>
        <translation>%1 needs a value after it</translation>
    </message>
    <message>
        <source>%1 不带值</source>
        <translation>%1 takes no value</translation>
    </message>
    <message>
        <source>多余的参数: %1</source>
        <translation>unexpected argument: %1</translation>
    </message>
    <message>
        <source>%1 只能给出一次</source>
        <translation>%1 may be given only once</translation>
    </message>
    <message>
        <source>--port 需要一个设备</source>
        <translation>--port needs a device</translation>
    </message>
    <message>
        <source>串口 %1 不在 COM1 至 COM16 之内</source>
        <translation>port %1 is not one of COM1 to COM16</translation>
    </message>
    <message>
        <source>--settings 不正确: %1</source>
        <translation>--settings is wrong: %1</translation>
    </message>
    <message>
        <source>--language 只能是 zh 或 en: %1</source>
        <translation>--language must be zh or en: %1</translation>
    </message>
    <message>
        <source>--port 不正确: %1</source>
        <translation>bad --port: %1</translation>
    </message>
    <message>
        <source>--log-dir 需要一个文件夹</source>
        <translation>--log-dir needs a folder</translation>
    </message>
    <message>
        <source>不是允许范围内的整数: %1</source>
        <translation>not a whole number in the range allowed: %1</translation>
    </message>
    <message>
        <source>不是可选的值: %1</source>
        <translation>not one of the values allowed: %1</translation>
    </message>
    <message>
        <source>%1 只能和 --script 一起使用</source>
        <translation>%1 is only for a run with --script</translation>
    </message>
    <message>
        <source>--share 不正确: %1</source>
        <translation>bad --share: %1</translation>
    </message>
    <message>
        <source>--profile 需要一个配置的名称</source>
        <translation>--profile needs the name of a profile</translation>
    </message>
    <message>
        <source>%1 只用于窗口, 不能与 --headless 同用</source>
        <translation>%1 is only for the window, not with --headless</translation>
    </message>
    <message>
        <source>用法: velmora [--port 设备] [--settings 115200,N,8,1] [--share 地址]
              [--language zh|en] [--log-dir 文件夹] [--profile 名称]
       velmora --script 文件 [--port 设备] [--settings 参数] [--headless] [--quiet]
               [--junit 文件] [--timeout 秒] [--script-memory MB]
               [--line-ending none|cr|lf|crlf] [--encoding gb|utf-8|latin-1]
               [-- 参数...]
串口终端: 启动时打开所给的串口。

  -p, --port 设备      设备路径 (/dev/ttyUSB0)、/dev 下的名称 (ttyUSB0),
                       或 COM1 至 COM16; 设备路径用它所在的 COM 口, 否则用 COM1
                       远程端口: tcp://、telnet:// 或 rfc2217://主机:端口
  -s, --settings 参数  波特率,校验位,数据位,停止位 (默认 9600,N,8,1);
                       波特率 50 至 4000000, 校验位 N O E S M,
                       数据位 5 至 8, 停止位 1 或 2
      --share 地址     在网络上共享打开的串口, 一次一个客户端:
                       rfc2217://127.0.0.1:2217 (或 tcp://、telnet://);
                       客户端的设置只在窗口里允许后才生效
  -l, --language 语言  界面和本帮助的语言: zh 或 en
                       (默认: 在窗口里选过的语言, 否则 zh)
      --log-dir 文件夹 本次运行每次打开串口都记录到此文件夹里的新文件
                       (文件名和其余选择照接收区菜单的 自动记录…)
      --profile 名称   窗口打开串口后加载这个配置 (串口栏菜单的 配置…)
      --script 文件    串口打开后运行这个 Lua 脚本 (参数放在 -- 之后)
      --headless       不开窗口: 打开串口, 运行脚本, 然后结束;
                       退出码 0 通过, 1 检查失败, 2 参数或串口出错,
                       3 脚本出错, 124 超时, 130/143 被信号中止
      --quiet          收到的数据不写到标准输出
      --junit 文件     写出 JUnit XML 测试报告
      --timeout 秒     脚本运行的最长时间
      --script-memory MB
                       脚本可用的内存 (默认 64)
      --line-ending 行尾
                       port.sendline 的行尾 (无窗口时默认 cr)
      --encoding 编码  收发文本的编码 (无窗口时默认 gb)
  -h, --help           显示本帮助
  -v, --version        显示版本
</source>
        <translation>Usage: velmora [--port DEVICE] [--settings 115200,N,8,1] [--share ADDRESS]
               [--language zh|en] [--log-dir FOLDER] [--profile NAME]
       velmora --script FILE [--port DEVICE] [--settings SETTINGS] [--headless] [--quiet]
               [--junit FILE] [--timeout SECONDS] [--script-memory MB]
               [--line-ending none|cr|lf|crlf] [--encoding gb|utf-8|latin-1]
               [-- ARG...]
Serial terminal: opens the given port at start.

  -p, --port DEVICE        a device path (/dev/ttyUSB0), a name under /dev (ttyUSB0)
                           or COM1 to COM16; a device path becomes the COM port
                           it already is, or COM1
                           a remote port: tcp://, telnet:// or rfc2217://HOST:PORT
  -s, --settings SETTINGS  baud rate,parity,data bits,stop bits (default 9600,N,8,1);
                           baud rate 50 to 4000000, parity N O E S M,
                           data bits 5 to 8, stop bits 1 or 2
      --share ADDRESS      share the open port on the network, one client at a time:
                           rfc2217://127.0.0.1:2217 (or tcp://, telnet://);
                           the client's settings apply only once allowed in the window
  -l, --language LANGUAGE  the language of the window and of this help: zh or en
                           (default: the language chosen in the window, else zh)
      --log-dir FOLDER     for this run, log every open of the port to a new file
                           in FOLDER (names and the rest as in the receive area's
                           menu, Automatic log…)
      --profile NAME       load this profile once the window has opened its port
                           (the port column's menu, Profiles…)
      --script FILE        run this Lua script once the port is open (its own
                           arguments after --)
      --headless           no window: open the port, run the script, and end;
                           exit code 0 passed, 1 a check failed, 2 a bad argument
                           or the port, 3 a script error, 124 the timeout,
                           130/143 ended by a signal
      --quiet              do not copy received bytes to standard output
      --junit FILE         write a JUnit XML test report
      --timeout SECONDS    the longest the script may run
      --script-memory MB   the memory the script may use (default 64)
      --line-ending ENDING what port.sendline puts after its text (headless: cr)
      --encoding ENCODING  the encoding text is sent and read in (headless: gb)
  -h, --help               show this help
  -v, --version            show the version
</translation>
    </message>
</context>
<context>
    <name>CommandRuns</name>
    <message>
        <source>第 %1 步: %2</source>
        <translation>Step %1: %2</translation>
    </message>
    <message>
        <source>重复中, 每 %1 毫秒</source>
        <translation>Repeating, every %1 ms</translation>
    </message>
    <message>
        <source>超时, 已停止</source>
        <translation>Timed out, stopped</translation>
    </message>
    <message>
        <source>发送失败</source>
        <translation>Send failed</translation>
    </message>
    <message>
        <source>完成 %1</source>
        <translation>Done %1</translation>
    </message>
    <message>
        <source>%1, 每 %2 毫秒</source>
        <translation>%1, every %2 ms</translation>
    </message>
    <message>
        <source>每 %1 毫秒</source>
        <translation>Every %1 ms</translation>
    </message>
    <message>
        <source>脚本运行中</source>
        <translation>Script running</translation>
    </message>
</context>
<context>
    <name>ConsoleWindow</name>
    <message>
        <source>COM%1 终端</source>
        <translation>COM%1 console</translation>
    </message>
    <message>
        <source>要粘贴的文字有 %1 字节,确定都发送到设备吗?</source>
        <translation>The text to paste is %1 bytes long. Send all of it to the device?</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Text File(*.txt)|*.txt</source>
        <translation>Text File(*.txt)|*.txt</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>复制整屏</source>
        <translation>Copy the whole screen</translation>
    </message>
    <message>
        <source>另存为文本…</source>
        <translation>Save as text…</translation>
    </message>
    <message>
        <source>本地回显</source>
        <translation>Local echo</translation>
    </message>
    <message>
        <source>回车键发送</source>
        <translation>Enter sends</translation>
    </message>
    <message>
        <source>退格键发送</source>
        <translation>Backspace sends</translation>
    </message>
    <message>
        <source>字号</source>
        <translation>Font size</translation>
    </message>
    <message>
        <source>清屏</source>
        <translation>Clear screen</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
</context>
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
    <name>FileTransfer</name>
    <message>
        <source>原样</source>
        <translation>Raw</translation>
    </message>
    <message>
        <source>已有一项传输正在进行</source>
        <translation>A transfer is already running</translation>
    </message>
    <message>
        <source>串口没有打开</source>
        <translation>The port is not open</translation>
    </message>
    <message>
        <source>串口的输入正被另一项操作占用</source>
        <translation>The port&apos;s input is held by another exchange</translation>
    </message>
    <message>
        <source>没有选择要发送的文件</source>
        <translation>No file chosen to send</translation>
    </message>
    <message>
        <source>%1 一次只能发送一个文件</source>
        <translation>%1 sends one file at a time</translation>
    </message>
    <message>
        <source>原样传输只能发送</source>
        <translation>A raw transfer can only send</translation>
    </message>
    <message>
        <source>请选择接收文件的文件夹</source>
        <translation>Choose a folder to receive into</translation>
    </message>
    <message>
        <source>文件夹 %1 不存在</source>
        <translation>The folder %1 does not exist</translation>
    </message>
    <message>
        <source>文件 %1 已存在, 没有替换</source>
        <translation>The file %1 exists and was not replaced</translation>
    </message>
    <message>
        <source>发送失败: %1</source>
        <translation>Send failed: %1</translation>
    </message>
    <message>
        <source>发送失败 (已发送 %1 字节): %2</source>
        <translation>Send failed (%1 bytes sent): %2</translation>
    </message>
    <message>
        <source>找不到程序 %1 (请安装 %2)</source>
        <translation>Program %1 not found (install %2)</translation>
    </message>
    <message>
        <source>无法在 %1 中创建临时文件夹</source>
        <translation>Cannot create a temporary folder in %1</translation>
    </message>
    <message>
        <source>写入串口失败: %1</source>
        <translation>Writing to the port failed: %1</translation>
    </message>
    <message>
        <source>无法启动 %1</source>
        <translation>Cannot start %1</translation>
    </message>
    <message>
        <source>%1 发送失败: %2</source>
        <translation>%1 send failed: %2</translation>
    </message>
    <message>
        <source>%1 接收失败: %2</source>
        <translation>%1 receive failed: %2</translation>
    </message>
    <message>
        <source>收到的文件名 &quot;%1&quot; 不可用</source>
        <translation>The file name received, &quot;%1&quot;, cannot be used</translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation>Saved %1</translation>
    </message>
    <message>
        <source>%1 传输已取消</source>
        <translation>%1 transfer cancelled</translation>
    </message>
    <message>
        <source>%1 传输失败 (退出码 %2) %3</source>
        <translation>%1 transfer failed (exit code %2) %3</translation>
    </message>
    <message>
        <source>原样发送已取消 (已发送 %1 字节)</source>
        <translation>Raw send cancelled (%1 bytes sent)</translation>
    </message>
    <message>
        <source>设备断开了, 传输中止 (第 %1 块, 已完成 %2 字节)</source>
        <translation>The device went away, transfer stopped (block %1, %2 bytes done)</translation>
    </message>
    <message>
        <source>已用 %1 发送 %2 个文件, %3 字节</source>
        <translation>Sent %2 file(s), %3 bytes, by %1</translation>
    </message>
    <message>
        <source>已用 %1 接收 %2</source>
        <translation>Received %2 by %1</translation>
    </message>
    <message>
        <source>对方取消了 %1 传输 (已传输 %2 字节)</source>
        <translation>The other side cancelled the %1 transfer (%2 bytes passed)</translation>
    </message>
    <message>
        <source>设备断开了, 传输中止 (已传输 %1 字节)</source>
        <translation>The device went away, transfer stopped (%1 bytes passed)</translation>
    </message>
</context>
<context>
    <name>FrameCheck</name>
    <message>
        <source>Modbus RTU</source>
        <translation>Modbus RTU</translation>
    </message>
    <message>
        <source>帧校验</source>
        <translation>Frame check</translation>
    </message>
    <message>
        <source>帧校验 %1: ✓ %2 帧, ✗ %3 帧</source>
        <translation>Frame check %1: ✓ %2 frames, ✗ %3 frames</translation>
    </message>
</context>
<context>
    <name>HexDumpMenu</name>
    <message>
        <source>每行字节数</source>
        <translation>Bytes per row</translation>
    </message>
    <message>
        <source>复制字节为</source>
        <translation>Copy bytes as</translation>
    </message>
    <message>
        <source>十六进制文本</source>
        <translation>Hex text</translation>
    </message>
    <message>
        <source>C 数组</source>
        <translation>C array</translation>
    </message>
</context>
<context>
    <name>HexText</name>
    <message>
        <source>第 %1 行第 %2 列的“%3”不是十六进制字节。
每个字节写成两位十六进制数字（前面可加 0x），用空格或逗号分隔，也可不分隔。</source>
        <translation>&quot;%3&quot; at line %1, column %2 is not a hex byte.
Write each byte as two hex digits (0x before it is allowed), separated by spaces, commas or nothing.</translation>
    </message>
    <message>
        <source>十六进制发送</source>
        <translation>Send as hex</translation>
    </message>
</context>
<context>
    <name>HighlightDialog</name>
    <message>
        <source>默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>高亮规则</source>
        <translation>Highlight rules</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>正则表达式</source>
        <translation>Regular expression</translation>
    </message>
    <message>
        <source>文字颜色</source>
        <translation>Text colour</translation>
    </message>
    <message>
        <source>背景</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>粗体</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>只显示匹配行</source>
        <translation>Show only lines that match</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>规则 %1: %2</source>
        <translation>Rule %1: %2</translation>
    </message>
    <message>
        <source>红色</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>绿色</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>蓝色</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>橙色</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>紫色</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>青色</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>灰色</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>黄色</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>浅红</source>
        <translation>Light red</translation>
    </message>
    <message>
        <source>浅绿</source>
        <translation>Light green</translation>
    </message>
    <message>
        <source>浅蓝</source>
        <translation>Light blue</translation>
    </message>
    <message>
        <source>浅橙</source>
        <translation>Light orange</translation>
    </message>
</context>
<context>
    <name>HighlightRule</name>
    <message>
        <source>没有要查找的文字</source>
        <translation>There is no text to look for</translation>
    </message>
    <message>
        <source>正则表达式在第 %1 个字符处有误: %2</source>
        <translation>The regular expression is wrong at character %1: %2</translation>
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
    <name>LineByLineDialog</name>
    <message>
        <source>逐行发送</source>
        <translation>Send line by line</translation>
    </message>
    <message>
        <source>发送和发送文件时逐行发送</source>
        <translation>Send and Send file send a line at a time</translation>
    </message>
    <message>
        <source>不等待</source>
        <translation>Nothing</translation>
    </message>
    <message>
        <source>等待提示符</source>
        <translation>Wait for a prompt</translation>
    </message>
    <message>
        <source>等待本行回显</source>
        <translation>Wait for the line&apos;s echo</translation>
    </message>
    <message>
        <source>正则表达式</source>
        <translation>Regular expression</translation>
    </message>
    <message>
        <source> 毫秒</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>每个字符后延时:</source>
        <translation>Delay after each character:</translation>
    </message>
    <message>
        <source>每行后延时:</source>
        <translation>Delay after each line:</translation>
    </message>
    <message>
        <source>下一行之前:</source>
        <translation>Before the next line:</translation>
    </message>
    <message>
        <source>提示符:</source>
        <translation>Prompt:</translation>
    </message>
    <message>
        <source>超时:</source>
        <translation>Timeout:</translation>
    </message>
</context>
<context>
    <name>LineEnding</name>
    <message>
        <source>不发送</source>
        <translation>None</translation>
    </message>
    <message>
        <source>CR</source>
        <translation>CR</translation>
    </message>
    <message>
        <source>LF</source>
        <translation>LF</translation>
    </message>
    <message>
        <source>CR LF</source>
        <translation>CR LF</translation>
    </message>
</context>
<context>
    <name>LineLimits</name>
    <message>
        <source>Velmora提醒您,数据太长,自动清空!</source>
        <translation>Velmora: the data is too long, the area was cleared!</translation>
    </message>
</context>
<context>
    <name>LinePacer</name>
    <message>
        <source>第 %1 行 &quot;%2&quot; 发出后 %3 毫秒内没有等到%4, 已停止逐行发送</source>
        <translation>Line %1 &quot;%2&quot;: %4 did not come within %3 ms after it was sent; sending line by line stopped</translation>
    </message>
    <message>
        <source>回显</source>
        <translation>its echo</translation>
    </message>
    <message>
        <source>提示符 &quot;%1&quot;</source>
        <translation>the prompt &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>LinePacing</name>
    <message>
        <source>延时应在 0 至 1000 毫秒之间</source>
        <translation>A delay must be from 0 to 1000 ms</translation>
    </message>
    <message>
        <source>超时应在 1 至 60000 毫秒之间</source>
        <translation>The timeout must be from 1 to 60000 ms</translation>
    </message>
    <message>
        <source>请填写要等待的提示符</source>
        <translation>Please give the prompt to wait for</translation>
    </message>
    <message>
        <source>正则表达式有误: %1</source>
        <translation>The regular expression is not valid: %1</translation>
    </message>
</context>
<context>
    <name>LineSettings</name>
    <message>
        <source>设置 &quot;%1&quot; 应有四项: 波特率,校验位,数据位,停止位</source>
        <translation>Settings &quot;%1&quot; must have four fields: baud rate, parity, data bits, stop bits</translation>
    </message>
    <message>
        <source>设置 &quot;%1&quot;: 缺少波特率</source>
        <translation>Settings &quot;%1&quot;: the baud rate is missing</translation>
    </message>
    <message>
        <source>设置 &quot;%1&quot;: 缺少校验位</source>
        <translation>Settings &quot;%1&quot;: the parity is missing</translation>
    </message>
    <message>
        <source>设置 &quot;%1&quot;: 缺少数据位</source>
        <translation>Settings &quot;%1&quot;: the data bits are missing</translation>
    </message>
    <message>
        <source>设置 &quot;%1&quot;: 缺少停止位</source>
        <translation>Settings &quot;%1&quot;: the stop bits are missing</translation>
    </message>
    <message>
        <source>波特率 &quot;%1&quot; 不是 %2 至 %3 之间的整数</source>
        <translation>Baud rate &quot;%1&quot; is not a whole number from %2 to %3</translation>
    </message>
    <message>
        <source>校验位 &quot;%1&quot; 不是 N、O、E、S、M 之一</source>
        <translation>Parity &quot;%1&quot; is not one of N, O, E, S, M</translation>
    </message>
    <message>
        <source>数据位 &quot;%1&quot; 不是 5、6、7 或 8</source>
        <translation>Data bits &quot;%1&quot; are not 5, 6, 7 or 8</translation>
    </message>
    <message>
        <source>停止位 &quot;%1&quot; 不是 1 或 2</source>
        <translation>Stop bits &quot;%1&quot; are not 1 or 2</translation>
    </message>
</context>
<context>
    <name>LogFileName</name>
    <message>
        <source>文件名模板是空的</source>
        <translation>The file-name template is empty</translation>
    </message>
    <message>
        <source>文件名模板不能含有 /</source>
        <translation>The file-name template cannot hold a /</translation>
    </message>
    <message>
        <source>文件名模板以单独的 % 结尾</source>
        <translation>The file-name template ends in a lone %</translation>
    </message>
    <message>
        <source>文件名模板里的 %%1 不是可用的字段</source>
        <translation>%%1 in the file-name template is not a field that can be used</translation>
    </message>
    <message>
        <source>文件名模板不是文件名</source>
        <translation>The file-name template is not a file name</translation>
    </message>
</context>
<context>
    <name>Modbus</name>
    <message>
        <source>读线圈</source>
        <translation>read coils</translation>
    </message>
    <message>
        <source>读离散输入</source>
        <translation>read discrete inputs</translation>
    </message>
    <message>
        <source>读保持寄存器</source>
        <translation>read holding registers</translation>
    </message>
    <message>
        <source>读输入寄存器</source>
        <translation>read input registers</translation>
    </message>
    <message>
        <source>写单个线圈</source>
        <translation>write single coil</translation>
    </message>
    <message>
        <source>写单个寄存器</source>
        <translation>write single register</translation>
    </message>
    <message>
        <source>读异常状态</source>
        <translation>read exception status</translation>
    </message>
    <message>
        <source>诊断</source>
        <translation>diagnostics</translation>
    </message>
    <message>
        <source>写多个线圈</source>
        <translation>write multiple coils</translation>
    </message>
    <message>
        <source>写多个寄存器</source>
        <translation>write multiple registers</translation>
    </message>
    <message>
        <source>报告从站 ID</source>
        <translation>report server ID</translation>
    </message>
    <message>
        <source>屏蔽写寄存器</source>
        <translation>mask write register</translation>
    </message>
    <message>
        <source>读写多个寄存器</source>
        <translation>read/write multiple registers</translation>
    </message>
    <message>
        <source>读设备标识</source>
        <translation>read device identification</translation>
    </message>
    <message>
        <source>非法功能</source>
        <translation>illegal function</translation>
    </message>
    <message>
        <source>非法数据地址</source>
        <translation>illegal data address</translation>
    </message>
    <message>
        <source>非法数据值</source>
        <translation>illegal data value</translation>
    </message>
    <message>
        <source>从站设备故障</source>
        <translation>server device failure</translation>
    </message>
    <message>
        <source>已确认</source>
        <translation>acknowledge</translation>
    </message>
    <message>
        <source>从站设备忙</source>
        <translation>server device busy</translation>
    </message>
    <message>
        <source>存储奇偶性差错</source>
        <translation>memory parity error</translation>
    </message>
    <message>
        <source>网关路径不可用</source>
        <translation>gateway path unavailable</translation>
    </message>
    <message>
        <source>网关目标设备无响应</source>
        <translation>gateway target device failed to respond</translation>
    </message>
    <message>
        <source>起始 %1 数量 %2</source>
        <translation>start %1 count %2</translation>
    </message>
    <message>
        <source>应答 %1 字节: %2</source>
        <translation>response %1 bytes: %2</translation>
    </message>
    <message>
        <source>地址 %1 值 %2</source>
        <translation>address %1 value %2</translation>
    </message>
    <message>
        <source>值 %1</source>
        <translation>values %1</translation>
    </message>
    <message>
        <source>功能 %1</source>
        <translation>function %1</translation>
    </message>
    <message>
        <source>从站 %1 %2</source>
        <translation>server %1 %2</translation>
    </message>
    <message>
        <source>异常</source>
        <translation>exception</translation>
    </message>
    <message>
        <source>异常 %1</source>
        <translation>exception %1</translation>
    </message>
</context>
<context>
    <name>ModemReceiver</name>
    <message>
        <source>发送方取消了传输 (%1)</source>
        <translation>The sender cancelled the transfer (%1)</translation>
    </message>
    <message>
        <source>第 %1 块已损坏</source>
        <translation>Block %1 damaged</translation>
    </message>
    <message>
        <source>第 %1 块重复, 已忽略</source>
        <translation>Block %1 repeated, ignored</translation>
    </message>
    <message>
        <source>块序号错误: 等待第 %1 块, 收到 %2 (%3)</source>
        <translation>Block out of order: awaiting block %1, got %2 (%3)</translation>
    </message>
    <message>
        <source>开始接收 %1</source>
        <translation>Receiving %1</translation>
    </message>
    <message>
        <source>文件 %1 接收完毕 (%2 字节)</source>
        <translation>File %1 received (%2 bytes)</translation>
    </message>
    <message>
        <source>重试 %1 次仍未成功, 放弃 (%2)</source>
        <translation>Still failing after %1 retries, gave up (%2)</translation>
    </message>
    <message>
        <source>发送方没有开始发送</source>
        <translation>The sender never started</translation>
    </message>
    <message>
        <source>发送方没有应答 (%1)</source>
        <translation>The sender stopped answering (%1)</translation>
    </message>
    <message>
        <source>等待第 %1 块超时</source>
        <translation>Timed out waiting for block %1</translation>
    </message>
    <message>
        <source>第 %1 块不完整</source>
        <translation>Block %1 incomplete</translation>
    </message>
    <message>
        <source>传输已取消 (%1)</source>
        <translation>Transfer cancelled (%1)</translation>
    </message>
    <message>
        <source>第 %1 块, 已收到 %2 字节</source>
        <translation>block %1, %2 bytes received</translation>
    </message>
</context>
<context>
    <name>ModemSender</name>
    <message>
        <source>接收方取消了传输 (%1)</source>
        <translation>The receiver cancelled the transfer (%1)</translation>
    </message>
    <message>
        <source>第 %1 块被拒收 (NAK), 重发</source>
        <translation>Block %1 refused (NAK), sent again</translation>
    </message>
    <message>
        <source>文件 %1 发送完毕</source>
        <translation>File %1 sent</translation>
    </message>
    <message>
        <source>接收方要求 CRC 校验</source>
        <translation>The receiver asks for CRC</translation>
    </message>
    <message>
        <source>接收方要求累加和校验</source>
        <translation>The receiver asks for the checksum</translation>
    </message>
    <message>
        <source>重试 %1 次仍未成功, 放弃 (%2)</source>
        <translation>Still failing after %1 retries, gave up (%2)</translation>
    </message>
    <message>
        <source>接收方没有应答 (%1)</source>
        <translation>The receiver does not answer (%1)</translation>
    </message>
    <message>
        <source>接收方没有确认批次的结束</source>
        <translation>The receiver did not acknowledge the end of the batch</translation>
    </message>
    <message>
        <source>第 %1 块等待确认超时, 重发</source>
        <translation>No answer to block %1, sent again</translation>
    </message>
    <message>
        <source>传输已取消 (%1)</source>
        <translation>Transfer cancelled (%1)</translation>
    </message>
    <message>
        <source>第 %1 块, 已完成 %2 字节</source>
        <translation>block %1, %2 bytes done</translation>
    </message>
</context>
<context>
    <name>NetworkPort</name>
    <message>
        <source>找不到主机 %1。请检查地址。</source>
        <translation>Host %1 was not found. Check the address.</translation>
    </message>
    <message>
        <source>%1 拒绝了连接: 该主机的端口 %2 上没有服务。</source>
        <translation>%1 refused the connection: nothing serves port %2 on that host.</translation>
    </message>
    <message>
        <source>%1 在 %2 秒内没有应答。</source>
        <translation>%1 did not answer within %2 s.</translation>
    </message>
</context>
<context>
    <name>OkCancelButtons</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>OpenFailure</name>
    <message>
        <source>%1(进程 %2)</source>
        <translation>%1 (process %2)</translation>
    </message>
    <message>
        <source>本机没有串口设备。请检查连接线和转接器的驱动程序。</source>
        <translation>This computer has no serial devices. Check the cable and the adapter&apos;s driver.</translation>
    </message>
    <message>
        <source>本机现有的串口设备:%1。请检查连接线,或改选其中一个串口。</source>
        <translation>Serial devices present: %1. Check the cable, or choose one of these ports.</translation>
    </message>
    <message>
        <source>当前用户没有打开 %1 的权限。</source>
        <translation>Your user may not open %1.</translation>
    </message>
    <message>
        <source>当前用户没有打开 %1 的权限,该设备属于 %2 组。用下面的命令把自己加入该组:
    sudo usermod -aG %2 $USER
然后注销并重新登录。</source>
        <translation>Your user may not open %1; the device belongs to the group %2. Add yourself to the group with:
    sudo usermod -aG %2 $USER
then log out and log in again.</translation>
    </message>
    <message>
        <source>另一个程序正占用 %1。请先关闭那个程序。</source>
        <translation>Another program is using %1. Close that program first.</translation>
    </message>
    <message>
        <source>%1 正占用 %2。请先关闭那个程序。</source>
        <translation>%1 is using %2. Close that program first.</translation>
    </message>
    <message>
        <source>%1 的权限只允许其所有者 %2 读写。要让 dialout 组也能读写它,请在 /etc/udev/rules.d/ 下建一个规则文件(例如 99-serial.rules),写入这一行:
    SUBSYSTEM==&quot;tty&quot;, KERNEL==&quot;%3&quot;, GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot;
然后重新插上设备,再用下面的命令把自己加入 dialout 组:
    sudo usermod -aG dialout $USER
然后注销并重新登录。</source>
        <translation>The permissions of %1 let no one but its owner %2 read and write it. To let the group dialout read and write it too, create a rule file under /etc/udev/rules.d/ (99-serial.rules, for example) holding this line:
    SUBSYSTEM==&quot;tty&quot;, KERNEL==&quot;%3&quot;, GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot;
then plug the device in again, and add yourself to the group dialout with the command:
    sudo usermod -aG dialout $USER
then log out and log in again.</translation>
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
    <name>PlotExportProgress</name>
    <message>
        <source>正在导出 CSV… %p%</source>
        <translation>Exporting CSV… %p%</translation>
    </message>
    <message>
        <source>取消导出</source>
        <translation>Cancel export</translation>
    </message>
</context>
<context>
    <name>PlotReadout</name>
    <message>
        <source>第 %1 个</source>
        <translation>sample %1</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>A %1, B %2, 差 %3: %4</source>
        <translation>A %1, B %2, difference %3: %4</translation>
    </message>
    <message>
        <source>A %1: %2</source>
        <translation>A %1: %2</translation>
    </message>
</context>
<context>
    <name>PlotWindow</name>
    <message>
        <source>绘图</source>
        <translation>Plot</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>横轴</source>
        <translation>X axis</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>采样序号</source>
        <translation>Sample number</translation>
    </message>
    <message>
        <source>跨度</source>
        <translation>Span</translation>
    </message>
    <message>
        <source>固定纵轴</source>
        <translation>Fix value axis</translation>
    </message>
    <message>
        <source>选中时纵轴保持当前范围(暂停时可用滚轮和拖动调整),否则随数据变化</source>
        <translation>When checked, the value axis keeps its range (adjust it with the wheel and by dragging while paused); otherwise it follows the data</translation>
    </message>
    <message>
        <source>每通道保留</source>
        <translation>Keep per channel</translation>
    </message>
    <message>
        <source>导出 CSV…</source>
        <translation>Export CSV…</translation>
    </message>
    <message>
        <source>保存 PNG…</source>
        <translation>Save PNG…</translation>
    </message>
    <message>
        <source>暂停后:滚轮缩放,拖动平移,单击设置标记 A 和 B</source>
        <translation>While paused: the wheel zooms, a drag pans, a click sets marks A and B</translation>
    </message>
    <message>
        <source>时间 (s)</source>
        <translation>Time (s)</translation>
    </message>
    <message>
        <source>%1 个采样</source>
        <translation>%1 samples</translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 分钟</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 行, %2 个通道</source>
        <translation>%1 lines, %2 channels</translation>
    </message>
    <message>
        <source>CSV 文件(*.csv)|*.csv</source>
        <translation>CSV file(*.csv)|*.csv</translation>
    </message>
    <message>
        <source>无法写入文件 %1:%2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
    <message>
        <source>导出 CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>PNG 图片(*.png)|*.png</source>
        <translation>PNG image(*.png)|*.png</translation>
    </message>
    <message>
        <source>无法写入文件 %1</source>
        <translation>Cannot write the file %1</translation>
    </message>
    <message>
        <source>保存 PNG</source>
        <translation>Save PNG</translation>
    </message>
    <message>
        <source>仅按名称取通道</source>
        <translation>Channels from names only</translation>
    </message>
    <message>
        <source>选中时只取“名称:数值”和“名称=数值”,忽略行中单独的数字(如日志的序号和时间)</source>
        <translation>When checked, only name:value and name=value pairs make channels; bare numbers in a line (a log&apos;s line numbers and times) are ignored</translation>
    </message>
    <message>
        <source>内存上限</source>
        <translation>Memory limit</translation>
    </message>
    <message>
        <source> MB</source>
        <translation> MB</translation>
    </message>
    <message>
        <source>所有通道的采样共用的内存;通道越多,每通道保留的采样越少</source>
        <translation>The memory all channels&apos; samples share: the more channels, the fewer samples each keeps</translation>
    </message>
    <message>
        <source>(每通道最多 %1 个采样)</source>
        <translation>(at most %1 per channel)</translation>
    </message>
</context>
<context>
    <name>PortMenu</name>
    <message>
        <source>DTR (数据终端就绪)</source>
        <translation>DTR (data terminal ready)</translation>
    </message>
    <message>
        <source>RTS (请求发送)</source>
        <translation>RTS (request to send)</translation>
    </message>
    <message>
        <source>流控</source>
        <translation>Flow control</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>硬件 (RTS/CTS)</source>
        <translation>Hardware (RTS/CTS)</translation>
    </message>
    <message>
        <source>软件 (XON/XOFF)</source>
        <translation>Software (XON/XOFF)</translation>
    </message>
    <message>
        <source>发送中断信号 (Break)</source>
        <translation>Send break</translation>
    </message>
    <message>
        <source>设备断开后自动重连</source>
        <translation>Reconnect when the device returns</translation>
    </message>
    <message>
        <source>远程端口…</source>
        <translation>Remote port…</translation>
    </message>
    <message>
        <source>共享端口…</source>
        <translation>Share port…</translation>
    </message>
    <message>
        <source>停止共享 %1</source>
        <translation>Stop sharing %1</translation>
    </message>
    <message>
        <source>允许共享的客户端更改串口设置</source>
        <translation>Let the shared port&apos;s client change its settings</translation>
    </message>
    <message>
        <source>配置…</source>
        <translation>Profiles…</translation>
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
    <message>
        <source>输入信号: 串口未打开</source>
        <translation>Input lines: port not open</translation>
    </message>
    <message>
        <source>输入信号: 设备没有调制解调器信号</source>
        <translation>Input lines: the device has no modem lines</translation>
    </message>
    <message>
        <source>有效</source>
        <translation>on</translation>
    </message>
    <message>
        <source>无效</source>
        <translation>off</translation>
    </message>
    <message>
        <source>输入信号: CTS %1, DSR %2, DCD %3, RI %4</source>
        <translation>Input lines: CTS %1, DSR %2, DCD %3, RI %4</translation>
    </message>
    <message>
        <source>设备不接受这项设置, 串口保持原样。
%1</source>
        <translation>The device refused this setting; the port stays as it was.
%1</translation>
    </message>
    <message>
        <source>无法发送中断信号。
%1</source>
        <translation>Cannot send a break.
%1</translation>
    </message>
    <message>
        <source>等待 COM%1 ...</source>
        <translation>Waiting for COM%1 ...</translation>
    </message>
    <message>
        <source>COM%1 已重新连接</source>
        <translation>COM%1 reconnected</translation>
    </message>
    <message>
        <source>远程端口没有接受这项设置。
%1</source>
        <translation>The remote port did not take this setting.
%1</translation>
    </message>
    <message>
        <source>远程端口</source>
        <translation>Remote port</translation>
    </message>
    <message>
        <source>地址 (tcp://、telnet:// 或 rfc2217:// 主机:端口):</source>
        <translation>Address (tcp://, telnet:// or rfc2217:// host:port):</translation>
    </message>
    <message>
        <source>地址不正确。</source>
        <translation>The address is not valid.</translation>
    </message>
    <message>
        <source>用哪个 COM 编号代表它 (1 至 16):</source>
        <translation>COM number to stand for it (1 to 16):</translation>
    </message>
    <message>
        <source>右键单击: DTR、RTS、流控、中断信号、自动重连、远程端口、共享端口、配置</source>
        <translation>Right-click: DTR, RTS, flow control, break, reconnect, remote port, share port, profiles</translation>
    </message>
</context>
<context>
    <name>ProfileControl</name>
    <message>
        <source>配置文件有误, 已改名为 %1 保留。
%2</source>
        <translation>The profiles file is wrong; it was kept as %1.
%2</translation>
    </message>
    <message>
        <source>配置</source>
        <translation>Profiles</translation>
    </message>
    <message>
        <source>配置的名称:</source>
        <translation>Name of the profile:</translation>
    </message>
    <message>
        <source>保存当前设置</source>
        <translation>Save the current setup</translation>
    </message>
    <message>
        <source>配置%1</source>
        <translation>Profile %1</translation>
    </message>
    <message>
        <source>配置的名称不能为空。</source>
        <translation>A profile needs a name.</translation>
    </message>
    <message>
        <source>已有名为 &quot;%1&quot; 的配置。替换它?</source>
        <translation>There is a profile named &quot;%1&quot; already. Replace it?</translation>
    </message>
    <message>
        <source>替换</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>打开串口后运行的脚本 (留空则不运行):</source>
        <translation>Script to run once the port is open (empty for none):</translation>
    </message>
    <message>
        <source>没有名为 &quot;%1&quot; 的配置。</source>
        <translation>There is no profile named &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>新的名称:</source>
        <translation>New name:</translation>
    </message>
    <message>
        <source>重命名配置</source>
        <translation>Rename profile</translation>
    </message>
    <message>
        <source>已有名为 &quot;%1&quot; 的配置。</source>
        <translation>There is a profile named &quot;%1&quot; already.</translation>
    </message>
    <message>
        <source>删除配置 &quot;%1&quot;?</source>
        <translation>Delete the profile &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>Export failed</translation>
    </message>
    <message>
        <source>导入失败</source>
        <translation>Import failed</translation>
    </message>
    <message>
        <source>配置 &quot;%1&quot; 会在打开串口后运行脚本 %2。保留这个脚本?</source>
        <translation>The profile &quot;%1&quot; runs the script %2 once the port is open. Keep this script?</translation>
    </message>
    <message>
        <source>导入配置</source>
        <translation>Import profiles</translation>
    </message>
    <message>
        <source>保留脚本</source>
        <translation>Keep the script</translation>
    </message>
    <message>
        <source>去掉脚本</source>
        <translation>Leave the script out</translation>
    </message>
</context>
<context>
    <name>ProfileDialog</name>
    <message>
        <source>配置</source>
        <translation>Profiles</translation>
    </message>
    <message>
        <source>每个配置保存一块板子的设置: 串口、线路设置和控制线、行尾、文本编码、接收区的显示选择和高亮规则、快捷发送命令, 以及打开后运行的脚本。</source>
        <translation>Each profile keeps a board&apos;s setup: the port, its line settings and line controls, the line ending, the text encoding, the receive area&apos;s view choices and highlight rules, the ready commands, and a script to run once the port is open.</translation>
    </message>
    <message>
        <source>保存当前设置…</source>
        <translation>Save current setup…</translation>
    </message>
    <message>
        <source>加载</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>重命名…</source>
        <translation>Rename…</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>导出…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>导入…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ProfileFile</name>
    <message>
        <source>&quot;%1&quot; 的值 %2 不可用: %3</source>
        <translation>&quot;%1&quot; cannot be %2: %3</translation>
    </message>
    <message>
        <source>未知的项 &quot;%1&quot;</source>
        <translation>unknown key &quot;%1&quot;</translation>
    </message>
    <message>
        <source>应是文字</source>
        <translation>it should be text</translation>
    </message>
    <message>
        <source>应是 true 或 false</source>
        <translation>it should be true or false</translation>
    </message>
    <message>
        <source>应是 %1~%2 之间的整数</source>
        <translation>it should be a whole number from %1 to %2</translation>
    </message>
    <message>
        <source>应是 %1 其中之一</source>
        <translation>it should be one of %1</translation>
    </message>
    <message>
        <source>应是 #rrggbb 形式的颜色, 或空</source>
        <translation>it should be a colour as #rrggbb, or empty</translation>
    </message>
    <message>
        <source>第 %1 条高亮规则: </source>
        <translation>highlight rule %1: </translation>
    </message>
    <message>
        <source>不是一个对象</source>
        <translation>not an object</translation>
    </message>
    <message>
        <source>应是一个对象</source>
        <translation>it should be an object</translation>
    </message>
    <message>
        <source>应是不空的文字</source>
        <translation>it should be text that is not empty</translation>
    </message>
    <message>
        <source>应是一个列表</source>
        <translation>it should be a list</translation>
    </message>
    <message>
        <source>这不是可读的 JSON 文件 (第 %1 个字符处: %2)。</source>
        <translation>This is no readable JSON file (at character %1: %2).</translation>
    </message>
    <message>
        <source>这不是配置文件: &quot;format&quot; 应是 &quot;%1&quot;。</source>
        <translation>This is no profiles file: &quot;format&quot; should be &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>&quot;version&quot; 的值 %1 不可用: 应是正整数。</source>
        <translation>&quot;version&quot; cannot be %1: it should be a positive whole number.</translation>
    </message>
    <message>
        <source>文件的版本 %1 比本程序能读的版本 %2 新, 请更新程序。</source>
        <translation>The file is of version %1, newer than the version %2 this program reads; please update the program.</translation>
    </message>
    <message>
        <source>文件中没有配置列表 &quot;profiles&quot;。</source>
        <translation>The file has no list of profiles, &quot;profiles&quot;.</translation>
    </message>
    <message>
        <source>第 %1 个配置</source>
        <translation>Profile %1</translation>
    </message>
    <message>
        <source>第 %1 个配置 &quot;%2&quot;</source>
        <translation>Profile %1 &quot;%2&quot;</translation>
    </message>
    <message>
        <source>: 不是一个对象。</source>
        <translation>: not an object.</translation>
    </message>
    <message>
        <source>名称 &quot;%1&quot; 在文件中已出现过</source>
        <translation>the name &quot;%1&quot; is in the file already</translation>
    </message>
</context>
<context>
    <name>QuickCommand</name>
    <message>
        <source>发送的内容为空</source>
        <translation>nothing to send</translation>
    </message>
    <message>
        <source>发送的内容超过 %1 个字符</source>
        <translation>the text to send is longer than %1 characters</translation>
    </message>
    <message>
        <source>等待时间不在 1~%1 毫秒之内</source>
        <translation>the wait is not from 1 to %1 ms</translation>
    </message>
    <message>
        <source>等待的内容为空</source>
        <translation>nothing to wait for</translation>
    </message>
    <message>
        <source>等待的内容超过 %1 个字符</source>
        <translation>the text to wait for is longer than %1 characters</translation>
    </message>
    <message>
        <source>超时不在 1~%1 毫秒之内</source>
        <translation>the timeout is not from 1 to %1 ms</translation>
    </message>
    <message>
        <source>正则表达式有误: %1</source>
        <translation>the regular expression is not valid: %1</translation>
    </message>
    <message>
        <source>名称为空</source>
        <translation>the name is empty</translation>
    </message>
    <message>
        <source>名称超过 %1 个字符</source>
        <translation>the name is longer than %1 characters</translation>
    </message>
    <message>
        <source>没有步骤</source>
        <translation>no steps</translation>
    </message>
    <message>
        <source>步骤超过 %1 个</source>
        <translation>more than %1 steps</translation>
    </message>
    <message>
        <source>未知的行尾 &quot;%1&quot;</source>
        <translation>unknown line ending &quot;%1&quot;</translation>
    </message>
    <message>
        <source>重复周期不在 1~%1 毫秒之内</source>
        <translation>the repeat period is not from 1 to %1 ms</translation>
    </message>
    <message>
        <source>第 %1 步: %2</source>
        <translation>step %1: %2</translation>
    </message>
    <message>
        <source>发送 %1</source>
        <translation>send %1</translation>
    </message>
    <message>
        <source>等待 %1 毫秒</source>
        <translation>wait %1 ms</translation>
    </message>
    <message>
        <source>等待匹配 /%1/ (超时 %2 毫秒)</source>
        <translation>wait for /%1/ (timeout %2 ms)</translation>
    </message>
    <message>
        <source>等待 &quot;%1&quot; (超时 %2 毫秒)</source>
        <translation>wait for &quot;%1&quot; (timeout %2 ms)</translation>
    </message>
    <message>
        <source>校验: %1</source>
        <translation>Checksum: %1</translation>
    </message>
    <message>
        <source>脚本为空</source>
        <translation>The script is empty</translation>
    </message>
    <message>
        <source>脚本超过 %1 个字符</source>
        <translation>The script is longer than %1 characters</translation>
    </message>
    <message>
        <source>Lua 脚本: %1</source>
        <translation>Lua script: %1</translation>
    </message>
</context>
<context>
    <name>QuickSend</name>
    <message>
        <source>快捷发送的命令文件有误, 已改名为 %1 保留。
%2</source>
        <translation>The file of quick-send commands is not valid; it was kept as %1.
%2</translation>
    </message>
    <message>
        <source>快捷发送</source>
        <translation>Quick send</translation>
    </message>
    <message>
        <source>命令 &quot;%1&quot; 已停止: %2</source>
        <translation>Command &quot;%1&quot; stopped: %2</translation>
    </message>
    <message>
        <source>命令 %1</source>
        <translation>Command %1</translation>
    </message>
    <message>
        <source>最多 %1 条命令。</source>
        <translation>At most %1 commands.</translation>
    </message>
    <message>
        <source>删除命令 &quot;%1&quot;?</source>
        <translation>Remove the command &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>导入失败</source>
        <translation>Import failed</translation>
    </message>
    <message>
        <source>导入后将超过 %1 条命令, 未导入。</source>
        <translation>The import would make more than %1 commands; nothing was imported.</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>Export failed</translation>
    </message>
    <message>
        <source>已有脚本在运行, 先停止它再运行 &quot;%1&quot;。</source>
        <translation>A script is running already; stop it before running &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>QuickSendWindow</name>
    <message>
        <source>快捷发送</source>
        <translation>Quick send</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>按键</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>步骤</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>命令列表</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>导入...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>导出...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>■ 停止 %1</source>
        <translation>■ Stop %1</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>ReceiveAutoLog</name>
    <message>
        <source>自动记录…</source>
        <translation>Automatic log…</translation>
    </message>
    <message>
        <source>%1
已停止自动记录,接收照常进行。</source>
        <translation>%1
The automatic log has stopped; receiving goes on.</translation>
    </message>
    <message>
        <source>自动记录</source>
        <translation>Automatic log</translation>
    </message>
    <message>
        <source>正在自动记录到 %1</source>
        <translation>Logging automatically to %1</translation>
    </message>
    <message>
        <source>打开串口时开始记录</source>
        <translation>Logging starts when the port is opened</translation>
    </message>
    <message>
        <source>自动记录已关闭</source>
        <translation>The automatic log is off</translation>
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
    <message>
        <source>ANSI 颜色</source>
        <translation>ANSI colours</translation>
    </message>
    <message>
        <source>右键菜单: 文本编码、ANSI 颜色、查找 (Ctrl+F)、记录到文件、时间戳、按静默分帧、带时间戳另存为</source>
        <translation>Right-click menu: text encoding, ANSI colours, find (Ctrl+F), capture to file, timestamps, frames by silence, save with timestamps</translation>
    </message>
    <message>
        <source>绘图…</source>
        <translation>Plot…</translation>
    </message>
    <message>
        <source>设备似乎发送 UTF-8 文字: 可在接收区右键菜单的“文本编码”中选择 UTF-8</source>
        <translation>The device seems to send UTF-8 text: choose UTF-8 under “Text encoding” in the receive area&apos;s right-click menu</translation>
    </message>
    <message>
        <source>似乎是 UTF-8 文字
见右键“文本编码”</source>
        <translation>Looks like UTF-8:
see Text encoding</translation>
    </message>
    <message>
        <source>高亮规则…</source>
        <translation>Highlight rules…</translation>
    </message>
    <message>
        <source>本地回显</source>
        <translation>Local echo</translation>
    </message>
    <message>
        <source>保存时包含回显</source>
        <translation>Save the echo too</translation>
    </message>
    <message>
        <source>终端…</source>
        <translation>Console…</translation>
    </message>
</context>
<context>
    <name>ReceiveRecording</name>
    <message>
        <source>所有文件(*)|*</source>
        <translation>All files(*)|*</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>时间戳</source>
        <translation>Timestamps</translation>
    </message>
    <message>
        <source>按静默分帧(Hex/Dec)</source>
        <translation>Frames by silence (Hex/Dec)</translation>
    </message>
    <message>
        <source>带时间戳另存为…</source>
        <translation>Save with timestamps…</translation>
    </message>
    <message>
        <source>文件 %1 已存在。把接收的数据追加到文件末尾,还是替换文件原有内容?</source>
        <translation>The file %1 exists. Append the received data to its end, or replace its content?</translation>
    </message>
    <message>
        <source>记录到文件</source>
        <translation>Capture to file</translation>
    </message>
    <message>
        <source>追加</source>
        <translation>Append</translation>
    </message>
    <message>
        <source>替换</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1
已停止记录,接收照常进行。</source>
        <translation>%1
Capture stopped; receiving goes on.</translation>
    </message>
    <message>
        <source>自定义(%1 ms)…</source>
        <translation>Custom (%1 ms)…</translation>
    </message>
    <message>
        <source>自定义…</source>
        <translation>Custom…</translation>
    </message>
    <message>
        <source>一段静默超过多少毫秒,下一个字节就开始新的一帧(新的一行):</source>
        <translation>After how many milliseconds of silence does the next byte start a new frame (a new line):</translation>
    </message>
    <message>
        <source>按静默分帧</source>
        <translation>Frames by silence</translation>
    </message>
    <message>
        <source>停止记录到文件</source>
        <translation>Stop capturing to file</translation>
    </message>
    <message>
        <source>记录到文件…</source>
        <translation>Capture to file…</translation>
    </message>
    <message>
        <source>正在记录到文件 %1,已写入 %2 字节</source>
        <translation>Capturing to %1, %2 bytes written</translation>
    </message>
    <message>
        <source>时间戳格式</source>
        <translation>Timestamp format</translation>
    </message>
    <message>
        <source>时:分:秒.毫秒</source>
        <translation>HH:MM:SS.mmm</translation>
    </message>
    <message>
        <source>时:分:秒.微秒</source>
        <translation>HH:MM:SS.mmmmmm</translation>
    </message>
    <message>
        <source>距上一行(秒)</source>
        <translation>Since previous line (s)</translation>
    </message>
    <message>
        <source>距打开端口(秒)</source>
        <translation>Since port opened (s)</translation>
    </message>
</context>
<context>
    <name>ReceiveView</name>
    <message>
        <source>查找...</source>
        <translation>Find...</translation>
    </message>
</context>
<context>
    <name>RemoteAddress</name>
    <message>
        <source>%1 不是地址: 主机前要写 tcp://、telnet:// 或 rfc2217://</source>
        <translation>%1 is no address: write tcp://, telnet:// or rfc2217:// before the host</translation>
    </message>
    <message>
        <source>未知的地址种类 %1://: 请用 tcp://、telnet:// 或 rfc2217://</source>
        <translation>unknown kind of address %1://: use tcp://, telnet:// or rfc2217://</translation>
    </message>
    <message>
        <source>%1: IPv6 地址缺少右括号 ]</source>
        <translation>%1: the IPv6 address has no closing ]</translation>
    </message>
    <message>
        <source>%1: [%2] 不是 IPv6 地址</source>
        <translation>%1: [%2] is no IPv6 address</translation>
    </message>
    <message>
        <source>%1: 主机后面要有端口 (主机:端口)</source>
        <translation>%1: a port must follow the host (HOST:PORT)</translation>
    </message>
    <message>
        <source>%1: IPv6 地址要写在方括号里 ([::1]:端口)</source>
        <translation>%1: an IPv6 address goes in brackets ([::1]:PORT)</translation>
    </message>
    <message>
        <source>%1: 缺少主机</source>
        <translation>%1: the host is missing</translation>
    </message>
    <message>
        <source>%1: %2 不是主机名或地址</source>
        <translation>%1: %2 is no host name or address</translation>
    </message>
    <message>
        <source>%1: 端口必须是 1 至 65535 的数字</source>
        <translation>%1: the port must be a number from 1 to 65535</translation>
    </message>
</context>
<context>
    <name>ScriptHost</name>
    <message>
        <source>Lua 脚本(*.lua)|*.lua</source>
        <translation>Lua script(*.lua)|*.lua</translation>
    </message>
    <message>
        <source>✔ %1</source>
        <translation>✔ %1</translation>
    </message>
    <message>
        <source>✘ %1</source>
        <translation>✘ %1</translation>
    </message>
    <message>
        <source>无法读取脚本 %1: %2</source>
        <translation>Cannot read the script %1: %2</translation>
    </message>
    <message>
        <source>运行脚本</source>
        <translation>Run script</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>脚本出错</source>
        <translation>Script error</translation>
    </message>
    <message>
        <source>检查失败</source>
        <translation>Check failed</translation>
    </message>
    <message>
        <source>通过</source>
        <translation>Passed</translation>
    </message>
    <message>
        <source>%1: %2 个测试, %3 个失败, %4 个出错</source>
        <translation>%1: %2 tests, %3 failed, %4 errors</translation>
    </message>
</context>
<context>
    <name>ScriptLogWindow</name>
    <message>
        <source>脚本</source>
        <translation>Script</translation>
    </message>
    <message>
        <source>脚本 - %1</source>
        <translation>Script - %1</translation>
    </message>
    <message>
        <source>停止脚本</source>
        <translation>Stop script</translation>
    </message>
    <message>
        <source>运行脚本…</source>
        <translation>Run script…</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>查找内容</source>
        <translation>Text to find</translation>
    </message>
    <message>
        <source>Enter 查找下一个, Shift+Enter 查找上一个, Esc 关闭</source>
        <translation>Enter finds the next, Shift+Enter the previous, Esc closes</translation>
    </message>
    <message>
        <source>上一个</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>查找上一个 (Shift+F3)</source>
        <translation>Find previous (Shift+F3)</translation>
    </message>
    <message>
        <source>下一个</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>查找下一个 (F3)</source>
        <translation>Find next (F3)</translation>
    </message>
    <message>
        <source>区分大小写</source>
        <translation>Match case</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>关闭查找 (Esc)</source>
        <translation>Close find (Esc)</translation>
    </message>
    <message>
        <source>找不到</source>
        <translation>Not found</translation>
    </message>
</context>
<context>
    <name>SendLineByLine</name>
    <message>
        <source>逐行发送</source>
        <translation>Send line by line</translation>
    </message>
    <message>
        <source>逐行发送已停止: %1</source>
        <translation>Sending line by line stopped: %1</translation>
    </message>
</context>
<context>
    <name>SendMark</name>
    <message>
        <source>自定义 CRC</source>
        <translation>custom CRC</translation>
    </message>
    <message>
        <source>发送区的文字按十六进制字节发送</source>
        <translation>The send area&apos;s text is sent as hex bytes</translation>
    </message>
    <message>
        <source>%1 互换</source>
        <translation>%1 swapped</translation>
    </message>
    <message>
        <source>每次发送附加校验 %1, 高低字节互换</source>
        <translation>Each send ends with the checksum %1, its bytes swapped</translation>
    </message>
    <message>
        <source>每次发送附加校验 %1</source>
        <translation>Each send ends with the checksum %1</translation>
    </message>
    <message>
        <source>每行以 %1 结尾</source>
        <translation>Each line ends with %1</translation>
    </message>
</context>
<context>
    <name>SendMenu</name>
    <message>
        <source>十六进制发送</source>
        <translation>Send as hex</translation>
    </message>
    <message>
        <source>行尾</source>
        <translation>Line ending</translation>
    </message>
    <message>
        <source>历史记录</source>
        <translation>History</translation>
    </message>
    <message>
        <source>(无)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>清除历史记录</source>
        <translation>Clear history</translation>
    </message>
    <message>
        <source>快捷发送...</source>
        <translation>Quick send...</translation>
    </message>
    <message>
        <source>校验</source>
        <translation>Checksum</translation>
    </message>
    <message>
        <source>逐行发送…</source>
        <translation>Send line by line…</translation>
    </message>
    <message>
        <source>停止脚本</source>
        <translation>Stop script</translation>
    </message>
    <message>
        <source>运行脚本…</source>
        <translation>Run script…</translation>
    </message>
    <message>
        <source>传输文件…</source>
        <translation>Transfer file…</translation>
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
    <message>
        <source>右键菜单: 行尾、十六进制发送、校验、历史记录、快捷发送</source>
        <translation>Right-click menu: line ending, hex send, checksum, history, quick send</translation>
    </message>
    <message>
        <source>在发送区按 Ctrl+Enter 同样发送 (Enter 换行)
Ctrl+↑ / Ctrl+↓: 调出历史记录
右键菜单: 行尾、十六进制发送、校验、历史记录、快捷发送</source>
        <translation>Ctrl+Enter in the send area sends too (Enter adds a line)
Ctrl+Up / Ctrl+Down: the texts last sent
Right-click menu: line ending, hex send, checksum, history, quick send</translation>
    </message>
    <message>
        <source>Ctrl+Enter 发送, Ctrl+↑ / Ctrl+↓ 历史记录</source>
        <translation>Ctrl+Enter sends, Ctrl+Up / Ctrl+Down: history</translation>
    </message>
</context>
<context>
    <name>SequenceRunner</name>
    <message>
        <source>(什么也没有收到)</source>
        <translation>(nothing received)</translation>
    </message>
    <message>
        <source>第 %1 步 (%2) 超时, 收到的是: %3</source>
        <translation>Step %1 (%2) timed out; received instead: %3</translation>
    </message>
</context>
<context>
    <name>SerialFailure</name>
    <message>
        <source>设备不存在</source>
        <translation>no such device</translation>
    </message>
    <message>
        <source>没有打开设备的权限</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>另一个程序正占用设备</source>
        <translation>in use by another program</translation>
    </message>
    <message>
        <source>设备已断开</source>
        <translation>the device went away</translation>
    </message>
    <message>
        <source>串口没有打开</source>
        <translation>the port is not open</translation>
    </message>
    <message>
        <source>设备不接受这项操作 (%1)</source>
        <translation>%1</translation>
    </message>
</context>
<context>
    <name>ShareControl</name>
    <message>
        <source>共享: 客户端已离开</source>
        <translation>Shared: client left</translation>
    </message>
    <message>
        <source>%1 已离开共享端口</source>
        <translation>%1 left the shared port</translation>
    </message>
    <message>
        <source>共享: 已拒绝客户端</source>
        <translation>Shared: client turned away</translation>
    </message>
    <message>
        <source>已拒绝 %1: 共享端口一次只接受一个客户端</source>
        <translation>Turned %1 away: the shared port takes one client at a time</translation>
    </message>
    <message>
        <source>共享端口</source>
        <translation>Share port</translation>
    </message>
    <message>
        <source>在哪个地址上共享 (rfc2217://、telnet:// 或 tcp:// 地址:端口):</source>
        <translation>Address to share at (rfc2217://, telnet:// or tcp:// ADDRESS:PORT):</translation>
    </message>
    <message>
        <source>地址不正确。</source>
        <translation>The address is not valid.</translation>
    </message>
    <message>
        <source>无法在这个地址上共享端口。</source>
        <translation>The port cannot be shared at this address.</translation>
    </message>
    <message>
        <source>%1 不只是本机可以连接。RFC 2217 没有密码: 能连到这个地址的任何人都能使用这个串口和它连着的设备。</source>
        <translation>%1 can be reached from other machines. RFC 2217 has no password: anyone who reaches this address can use the port and the device on it.</translation>
    </message>
    <message>
        <source>共享中</source>
        <translation>Shared</translation>
    </message>
    <message>
        <source>共享于 %1</source>
        <translation>Shared at %1</translation>
    </message>
    <message>
        <source>共享: 客户端已连接</source>
        <translation>Shared: client connected</translation>
    </message>
    <message>
        <source>%1 已连接到共享端口 %2</source>
        <translation>%1 is connected to the shared port %2</translation>
    </message>
</context>
<context>
    <name>SmallFile</name>
    <message>
        <source>无法读取 %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>无法写入 %1: %2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>无法读取 %1: 不是普通文件。</source>
        <translation>Cannot read %1: not a regular file.</translation>
    </message>
    <message>
        <source>无法读取 %1: 文件大于 %2 字节。</source>
        <translation>Cannot read %1: the file is larger than %2 bytes.</translation>
    </message>
    <message>
        <source>无法写入 %1: 文件会超过 %2 字节。</source>
        <translation>Cannot write %1: the file would exceed %2 bytes.</translation>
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
    <message>
        <source>没有可以打开升级网页的浏览器。请把下面的网址复制到浏览器中打开:</source>
        <translation>No browser opens the update page. Copy the address below into a browser:</translation>
    </message>
    <message>
        <source>软件升级</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>%1/%2 字节
剩余 %3</source>
        <translation>%1/%2 B
%3 left</translation>
    </message>
    <message>
        <source>文件发送中: 已发送 %1 / %2 字节, 剩余约 %3</source>
        <translation>Sending the file: %1 of %2 bytes sent, about %3 left</translation>
    </message>
    <message>
        <source>缓冲区满,暂停接收</source>
        <translation>Buffer full, paused</translation>
    </message>
    <message>
        <source>接收缓冲区已满(%1 MB),暂停接收,直到显示或记录取走数据</source>
        <translation>Receive buffer full (%1 MB): receiving paused until the display or the capture takes data</translation>
    </message>
</context>
<context>
    <name>TextEncodingMenu</name>
    <message>
        <source>文本编码</source>
        <translation>Text encoding</translation>
    </message>
    <message>
        <source>GB (国标码)</source>
        <translation>GB (GBK)</translation>
    </message>
</context>
<context>
    <name>TransferFiles</name>
    <message>
        <source>文件 %1 不存在</source>
        <translation>The file %1 does not exist</translation>
    </message>
    <message>
        <source>%1 不是普通文件</source>
        <translation>%1 is not a regular file</translation>
    </message>
    <message>
        <source>无法打开文件 %1: %2</source>
        <translation>Cannot open file %1: %2</translation>
    </message>
    <message>
        <source>无法读取文件 %1: %2</source>
        <translation>Cannot read file %1: %2</translation>
    </message>
    <message>
        <source>文件 %1 已存在, 没有替换</source>
        <translation>The file %1 exists and was not replaced</translation>
    </message>
    <message>
        <source>%1 不是普通文件, 没有替换</source>
        <translation>%1 is not a regular file and was not replaced</translation>
    </message>
    <message>
        <source>无法创建文件 %1: %2</source>
        <translation>Cannot create file %1: %2</translation>
    </message>
    <message>
        <source>无法写入文件 %1: %2</source>
        <translation>Cannot write file %1: %2</translation>
    </message>
</context>
<context>
    <name>TransferPresets</name>
    <message>
        <source>U-Boot loady (YMODEM)</source>
        <translation>U-Boot loady (YMODEM)</translation>
    </message>
    <message>
        <source>U-Boot loadx (XMODEM-CRC, 128)</source>
        <translation>U-Boot loadx (XMODEM-CRC, 128)</translation>
    </message>
    <message>
        <source>U-Boot loadb (Kermit)</source>
        <translation>U-Boot loadb (Kermit)</translation>
    </message>
    <message>
        <source>引导 ROM (XMODEM, 128, 累加和或 CRC)</source>
        <translation>Boot ROM (XMODEM, 128, checksum or CRC)</translation>
    </message>
    <message>
        <source>XMODEM-1K</source>
        <translation>XMODEM-1K</translation>
    </message>
    <message>
        <source>ZMODEM</source>
        <translation>ZMODEM</translation>
    </message>
</context>
<context>
    <name>TransferWindow</name>
    <message>
        <source>传输文件</source>
        <translation>Transfer file</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>接收</source>
        <translation>Receive</translation>
    </message>
    <message>
        <source>预设</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>协议</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>校验</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>重试次数</source>
        <translation>Retries</translation>
    </message>
    <message>
        <source>超时 (毫秒)</source>
        <translation>Time-out (ms)</translation>
    </message>
    <message>
        <source>原样发送间隔 (毫秒)</source>
        <translation>Raw send delay (ms)</translation>
    </message>
    <message>
        <source>每次发送字节数</source>
        <translation>Bytes per delay</translation>
    </message>
    <message>
        <source>去掉 XMODEM 文件末尾的 0x1A 填充</source>
        <translation>Trim the 0x1A padding at the end of an XMODEM file</translation>
    </message>
    <message>
        <source>替换同名文件</source>
        <translation>Replace a file of the same name</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>保存到文件夹</source>
        <translation>Save into folder</translation>
    </message>
    <message>
        <source>浏览…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>(无)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>原样 (文件的每个字节)</source>
        <translation>Raw (every byte of the file)</translation>
    </message>
    <message>
        <source>自动 (由接收方选择)</source>
        <translation>Auto (the receiver chooses)</translation>
    </message>
    <message>
        <source>CRC</source>
        <translation>CRC</translation>
    </message>
    <message>
        <source>累加和</source>
        <translation>Checksum</translation>
    </message>
    <message>
        <source>所有文件(*.*)|*.*</source>
        <translation>All files(*.*)|*.*</translation>
    </message>
    <message>
        <source>文件: %1 (%2/%3)</source>
        <translation>File: %1 (%2/%3)</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>%1 / %2 字节</source>
        <translation>%1 / %2 bytes</translation>
    </message>
    <message>
        <source>%1 字节</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>速率: %1 字节/秒</source>
        <translation>Rate: %1 bytes/s</translation>
    </message>
    <message>
        <source>剩余: %1 秒</source>
        <translation>Left: %1 s</translation>
    </message>
    <message>
        <source>剩余: -</source>
        <translation>Left: -</translation>
    </message>
    <message>
        <source>重试: %1</source>
        <translation>Retries: %1</translation>
    </message>
    <message>
        <source>设备要用 ZMODEM 发送文件。接收到 %1 吗?</source>
        <translation>The device wants to send files with ZMODEM. Receive them into %1?</translation>
    </message>
    <message>
        <source>ZMODEM</source>
        <translation>ZMODEM</translation>
    </message>
    <message>
        <source>不接收</source>
        <translation>Do not receive</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>没有图形显示(DISPLAY 和 WAYLAND_DISPLAY 都未设置),无法打开窗口。</source>
        <translation>No graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set): cannot open a window.</translation>
    </message>
</context>
</TS>
