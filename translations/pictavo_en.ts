<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Cli</name>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>不是文本文件（其中有 NUL 字节）</source>
        <translation>not a text file (it holds NUL bytes)</translation>
    </message>
    <message>
        <source>行长超过 %1 MiB</source>
        <translation>line longer than %1 MiB</translation>
    </message>
    <message>
        <source>%1: %2：%3</source>
        <translation>%1: %2: %3</translation>
    </message>
    <message>
        <source>画面“%1”没有字段“%2”</source>
        <translation>screen &quot;%1&quot; has no field &quot;%2&quot;</translation>
    </message>
    <message>
        <source>字段“%1”只能是字符串或数字</source>
        <translation>field &quot;%1&quot; must be a string or a number</translation>
    </message>
    <message>
        <source>不是 JSON 对象：%1</source>
        <translation>not a JSON object: %1</translation>
    </message>
    <message>
        <source>“screen”缺失或不是已知的画面</source>
        <translation>unknown or missing &quot;screen&quot;</translation>
    </message>
    <message>
        <source>缺少“output”</source>
        <translation>missing &quot;output&quot;</translation>
    </message>
    <message>
        <source>图片保存失败：%1：%2</source>
        <translation>cannot save the picture %1: %2</translation>
    </message>
    <message>
        <source>%1 大于 %2 MiB</source>
        <translation>%1 is larger than %2 MiB</translation>
    </message>
    <message>
        <source>%1 不是 JSON 对象：%2</source>
        <translation>%1 is not a JSON object: %2</translation>
    </message>
    <message>
        <source>--jobs 需要一个不小于 1 的线程数</source>
        <translation>--jobs needs a number of threads from 1 up</translation>
    </message>
    <message>
        <source>-o 需要一个文件名</source>
        <translation>-o needs a file name</translation>
    </message>
    <message>
        <source>--fields 需要一个文件名</source>
        <translation>--fields needs a file name</translation>
    </message>
    <message>
        <source>--batch 需要一个文件名</source>
        <translation>--batch needs a file name</translation>
    </message>
    <message>
        <source>--set 需要“名称=值”</source>
        <translation>--set needs NAME=VALUE</translation>
    </message>
    <message>
        <source>未知选项 %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>多余的参数 %1</source>
        <translation>unexpected argument %1</translation>
    </message>
    <message>
        <source>--batch 的画面和输出都取自它的文件</source>
        <translation>--batch takes screens and outputs from its file</translation>
    </message>
    <message>
        <source>--jobs 只能与 --batch 一起使用</source>
        <translation>--jobs goes with --batch</translation>
    </message>
    <message>
        <source>要画哪个画面？</source>
        <translation>which screen?</translation>
    </message>
    <message>
        <source>没有画面“%1”</source>
        <translation>unknown screen &quot;%1&quot;</translation>
    </message>
    <message>
        <source>缺少 -o 输出</source>
        <translation>-o OUT is required</translation>
    </message>
    <message>
        <source>图片文件</source>
        <translation>picture file</translation>
    </message>
    <message>
        <source>数字</source>
        <translation>number</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>text</translation>
    </message>
    <message>
        <source>默认值：“%1”</source>
        <translation>default: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--scale 需要 1、2 或 3</source>
        <translation>--scale needs 1, 2 or 3</translation>
    </message>
    <message>
        <source>--batch 的放大倍数取自它的每一行（&quot;scale&quot;）</source>
        <translation>--batch takes the scale from each line (&quot;scale&quot;)</translation>
    </message>
    <message>
        <source>放大倍数只能是 1、2 或 3</source>
        <translation>scale must be 1, 2 or 3</translation>
    </message>
    <message>
        <source>用法：pictavo-cli aes encrypt 明文 密文 [选项]
      pictavo-cli aes decrypt 明文 密文 [选项]
      pictavo-cli aes encrypt-text 文字 [选项]
      pictavo-cli aes decrypt-text 十六进制 [选项]

两个文件命令都先写明文文件：encrypt 读明文、写密文，decrypt 读密文、写明文。
已有的输出文件只在命令成功之后才被替换。encrypt-text 以十六进制数字打印密文；
decrypt-text 打印文字（去掉末尾补齐的零）。文字和口令都是 UTF-8。

选项：
  --key-bits 128|192|256   密钥长度（默认 128）
  --group-bits N           encrypt-text：十六进制每 N/8 个字节后加两个空格
                           （默认 128；小于 8 表示不加空格）
  --codepage 名称          文字和口令转成字节时用的代码页（iconv 的名称，默认 GBK）
  --passphrase-file 文件   从文件的第一行读取口令
  --key-hex                文件命令：不用口令，改用原始密钥，以 32、48 或 64 个十六进制
                           数字（对应 128、192 或 256 位）放在环境变量 PICTAVO_KEY_HEX 中
  --                       选项到此为止

密钥和口令从不取自命令行，因为别的用户能看到命令行：口令取自 --passphrase-file，
其次取自环境变量 PICTAVO_PASSPHRASE，再其次在终端上询问。空口令会被拒绝。

密文本身不带校验：用错误的口令或密钥长度执行 decrypt-text，会打印出别的文字，
不论其中是什么字符。

退出状态：0 完成；1 长度、格式或文件错误；2 用法错误；3 校验失败（口令或密钥长度
错误，或密文被改动：解密后文件的长度字段超出范围）。校验失败的 decrypt 不写任何输出。
</source>
        <translation>usage: pictavo-cli aes encrypt PLAIN CIPHER [options]
       pictavo-cli aes decrypt PLAIN CIPHER [options]
       pictavo-cli aes encrypt-text TEXT [options]
       pictavo-cli aes decrypt-text HEX [options]

Both file commands take the plain file first: encrypt reads PLAIN and writes CIPHER,
decrypt reads CIPHER and writes PLAIN. An existing output file is replaced only once the
command has succeeded. encrypt-text prints the cipher text as hex digits; decrypt-text
prints the text (its zero padding removed). Texts and pass phrases are UTF-8.

options:
  --key-bits 128|192|256   key size (default 128)
  --group-bits N           encrypt-text: two spaces after every N/8 bytes of hex
                           (default 128; below 8 means no spaces)
  --codepage NAME          code page that texts and pass phrases become bytes in
                           (an iconv name, default GBK)
  --passphrase-file FILE   take the pass phrase from the first line of FILE
  --key-hex                file commands: use a raw key instead of a pass phrase, given
                           as 32, 48 or 64 hex digits (for 128, 192 or 256 bits) in the
                           environment variable PICTAVO_KEY_HEX
  --                       end of options

Keys and pass phrases are never taken from the command line, where other users can read
them: the pass phrase comes from --passphrase-file, else from the environment variable
PICTAVO_PASSPHRASE, else it is asked for on the terminal. An empty one is refused.

A cipher text carries no check of its own: decrypt-text with a wrong pass phrase or key
size prints other text, whatever characters it holds.

exit status: 0 done; 1 size, format or file error; 2 usage error; 3 check failed (wrong
pass phrase or key size, or modified cipher text: the length field of a decrypted file is
out of range). A decrypt that fails its check writes no output.
</translation>
    </message>
    <message>
        <source>--key-hex 不带值：密钥从 PICTAVO_KEY_HEX 读取</source>
        <translation>--key-hex takes no value: the key is read from PICTAVO_KEY_HEX</translation>
    </message>
    <message>
        <source>--key-bits 只能是 128、192 或 256</source>
        <translation>--key-bits must be 128, 192 or 256</translation>
    </message>
    <message>
        <source>--group-bits 需要一个整数</source>
        <translation>--group-bits needs a whole number</translation>
    </message>
    <message>
        <source>--codepage 需要一个代码页名称</source>
        <translation>--codepage needs a code page name</translation>
    </message>
    <message>
        <source>--passphrase-file 需要一个文件名</source>
        <translation>--passphrase-file needs a file name</translation>
    </message>
    <message>
        <source>--key-hex 需要环境变量 PICTAVO_KEY_HEX 中的密钥</source>
        <translation>--key-hex needs the key in the environment variable PICTAVO_KEY_HEX</translation>
    </message>
    <message>
        <source>%2 位的密钥要求 PICTAVO_KEY_HEX 恰好是 %1 个十六进制数字</source>
        <translation>PICTAVO_KEY_HEX must hold exactly %1 hex digits for a %2-bit key</translation>
    </message>
    <message>
        <source>aes %1 需要明文和密文两个文件名</source>
        <translation>aes %1 takes PLAIN and CIPHER file names</translation>
    </message>
    <message>
        <source>aes %1 需要一段文字</source>
        <translation>aes %1 takes one text</translation>
    </message>
    <message>
        <source>--key-hex 只用于文件命令；文字用口令</source>
        <translation>--key-hex is for the file commands; texts use a pass phrase</translation>
    </message>
    <message>
        <source>没有 aes 命令“%1”</source>
        <translation>unknown aes command &quot;%1&quot;</translation>
    </message>
    <message>
        <source>未知的代码页“%1”</source>
        <translation>unknown code page &quot;%1&quot;</translation>
    </message>
    <message>
        <source>用法：pictavo-cli md5 文件 [选项]
      pictavo-cli md5 --text 文字 [选项]

以 32 个大写十六进制数字打印 MD5 摘要。文字（UTF-8）按它在代码页中的字节求摘要。

选项：
  --codepage 名称   文字的代码页（iconv 的名称，默认 GBK）
</source>
        <translation>usage: pictavo-cli md5 FILE [options]
       pictavo-cli md5 --text TEXT [options]

Prints the MD5 digest as 32 upper-case hex digits. A text (UTF-8) is
digested as its bytes in the code page.

options:
  --codepage NAME   code page of texts (an iconv name, default GBK)
</translation>
    </message>
    <message>
        <source>用法：pictavo-cli base64 encode 原文 编码 [选项]
      pictavo-cli base64 decode 原文 编码 [选项]
      pictavo-cli base64 encode --text 文字 [选项]
      pictavo-cli base64 decode --text BASE64 [选项]

两个文件命令都先写原文文件：encode 读原文、写编码，decode 读编码、写原文。文件逐字节
编码，不加换行。已有的输出文件只在命令成功之后才被替换。文字（UTF-8）按它在代码页中
的字节编码；解码出的文字到第一个零字节为止。

选项：
  --codepage 名称   文字的代码页（iconv 的名称，默认 GBK）
</source>
        <translation>usage: pictavo-cli base64 encode PLAIN ENCODED [options]
       pictavo-cli base64 decode PLAIN ENCODED [options]
       pictavo-cli base64 encode --text TEXT [options]
       pictavo-cli base64 decode --text BASE64 [options]

Both file commands take the plain file first: encode reads PLAIN and writes ENCODED,
decode reads ENCODED and writes PLAIN. Files are encoded byte for byte, without line
breaks. An existing output file is replaced only once the command has succeeded.
Texts (UTF-8) are encoded as their bytes in the code page; a decoded text ends before
its first zero byte.

options:
  --codepage NAME   code page of texts (an iconv name, default GBK)
</translation>
    </message>
    <message>
        <source>用法：pictavo-cli rndxor encrypt 明文 密文 [选项]
      pictavo-cli rndxor decrypt 明文 密文 [选项]
      pictavo-cli rndxor encrypt-text 文字 [选项]
      pictavo-cli rndxor decrypt-text 十六进制 [选项]

两个文件命令都先写明文文件：encrypt 读明文、写密文，decrypt 读密文、写明文（只在口令
和完整性校验都通过时）。文字和口令都是 UTF-8。这种密码能防改动和随手翻看，防不住
有心的攻击者：要保密请用 aes。

选项：
  --key-size K             头部长度（字符数），1 到 32767；不给时为 8，并带内置的盐，
                           与 --key-size 8 不同。解密时必须给出加密时给的值
  --codepage 名称          文件的代码页（iconv 的名称，默认 GBK）
  --passphrase-file 文件   从文件的第一行读取口令

口令取自 --passphrase-file，其次取自 PICTAVO_PASSPHRASE，再其次在终端上询问；
空口令会被拒绝。
</source>
        <translation>usage: pictavo-cli rndxor encrypt PLAIN CIPHER [options]
       pictavo-cli rndxor decrypt PLAIN CIPHER [options]
       pictavo-cli rndxor encrypt-text TEXT [options]
       pictavo-cli rndxor decrypt-text HEX [options]

Both file commands take the plain file first: encrypt reads PLAIN and writes CIPHER,
decrypt reads CIPHER and writes PLAIN (only when the password and integrity checks
pass). Texts and pass phrases are UTF-8. This cipher guards against changes and casual
reading, not against a determined attacker: use aes for secrecy.

options:
  --key-size K             header part length in characters, 1 to 32767; without it,
                           8 with a built-in salt, which differs from --key-size 8.
                           Decryption must be given what encryption was given
  --codepage NAME          code page of files (an iconv name, default GBK)
  --passphrase-file FILE   take the pass phrase from the first line of FILE

The pass phrase comes from --passphrase-file, else PICTAVO_PASSPHRASE, else the
terminal; an empty one is refused.
</translation>
    </message>
    <message>
        <source>未知选项“%1”</source>
        <translation>unknown option &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 需要一个值</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>不是 Base64：长度比 4 的倍数多 2 或 3</source>
        <translation>not Base64: the length is 2 or 3 more than a multiple of 4</translation>
    </message>
    <message>
        <source>%1 不是 Base64：它的长度比 4 的倍数多 2 或 3</source>
        <translation>%1 is not Base64: its length is 2 or 3 more than a multiple of 4</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>这段文字无法加密</source>
        <translation>the text cannot be encrypted</translation>
    </message>
    <message>
        <source>%1 就是输入文件本身；请另取一个输出文件名</source>
        <translation>%1 is the input file itself; name another output file</translation>
    </message>
    <message>
        <source>--text 不带文件</source>
        <translation>--text takes no file</translation>
    </message>
    <message>
        <source>请给出一个文件</source>
        <translation>give one FILE</translation>
    </message>
    <message>
        <source>请给出 encode 或 decode</source>
        <translation>give encode or decode</translation>
    </message>
    <message>
        <source>请给出原文和编码两个文件</source>
        <translation>give PLAIN and ENCODED</translation>
    </message>
    <message>
        <source>请给出 encrypt、decrypt、encrypt-text 或 decrypt-text</source>
        <translation>give encrypt, decrypt, encrypt-text or decrypt-text</translation>
    </message>
    <message>
        <source>没有操作“%1”</source>
        <translation>unknown action &quot;%1&quot;</translation>
    </message>
    <message>
        <source>请给出明文和密文两个文件</source>
        <translation>give PLAIN and CIPHER</translation>
    </message>
    <message>
        <source>请给出一段文字或十六进制</source>
        <translation>give one TEXT or HEX argument</translation>
    </message>
    <message>
        <source>--key-size 需要 1 到 32767 之间的数</source>
        <translation>--key-size takes a number from 1 to 32767</translation>
    </message>
    <message>
        <source>用法：pictavo-cli screens
列出 render 能画的画面及其字段、每个字段的类别和默认值。
</source>
        <translation>usage: pictavo-cli screens
Lists the screens that render draws, with their fields, the kind
of each field and its default.
</translation>
    </message>
    <message>
        <source>无法载入绘图模块 %1</source>
        <translation>cannot load the picture module %1</translation>
    </message>
    <message>
        <source>无法载入绘图模块 %1：%2</source>
        <translation>cannot load the picture module %1: %2</translation>
    </message>
    <message>
        <source>绘图模块已损坏：%1</source>
        <translation>the picture module is damaged: %1</translation>
    </message>
    <message>
        <source>没有命令“%1”</source>
        <translation>unknown command &quot;%1&quot;</translation>
    </message>
    <message>
        <source>没有口令：请设置 PICTAVO_PASSPHRASE 或给出 --passphrase-file 文件（没有可询问的终端）</source>
        <translation>no pass phrase: set PICTAVO_PASSPHRASE or give --passphrase-file FILE (no terminal to ask on)</translation>
    </message>
    <message>
        <source>口令：</source>
        <translation>Pass phrase: </translation>
    </message>
    <message>
        <source>没有口令：从终端读取失败</source>
        <translation>no pass phrase: reading it from the terminal failed</translation>
    </message>
    <message>
        <source>无法读取口令文件：%1</source>
        <translation>cannot read the pass phrase file: %1</translation>
    </message>
    <message>
        <source>口令文件“%1”的前 64 KiB 里没有行尾</source>
        <translation>the pass phrase file &quot;%1&quot; has no line end in its first 64 KiB</translation>
    </message>
    <message>
        <source>口令文件“%1”的第一行是空的</source>
        <translation>the first line of the pass phrase file &quot;%1&quot; is empty</translation>
    </message>
    <message>
        <source>PICTAVO_PASSPHRASE 是空的</source>
        <translation>PICTAVO_PASSPHRASE is empty</translation>
    </message>
    <message>
        <source>输入的口令是空的</source>
        <translation>the pass phrase typed is empty</translation>
    </message>
    <message>
        <source>没有口令：%1（空口令就是全零的密钥）</source>
        <translation>no pass phrase: %1 (an empty one would be the all-zero key)</translation>
    </message>
    <message>
        <source>用法：pictavo-cli &lt;命令&gt; ...
  render 画面 [--set 名称=值]... [--fields 文件.json] [--scale N] -o 输出
  render 文件.pictavo [--set 名称=值]... -o 输出
  render --batch 文件.jsonl
  compose 画面 [--set 名称=值]... [--fields 文件.json] -o 文件.pictavo
  screens
  md5 | base64 | aes | rndxor ...   （各自带 --help）
  --version
</source>
        <translation>usage: pictavo-cli &lt;command&gt; ...
  render SCREEN [--set NAME=VALUE]... [--fields FILE.json] [--scale N] -o OUT
  render FILE.pictavo [--set NAME=VALUE]... -o OUT
  render --batch FILE.jsonl
  compose SCREEN [--set NAME=VALUE]... [--fields FILE.json] -o FILE.pictavo
  screens
  md5 | base64 | aes | rndxor ...   (each with --help)
  --version
</translation>
    </message>
    <message>
        <source>用法：pictavo-cli compose 画面 [--set 名称=值]... [--fields 文件.json] -o 文件.pictavo
写出一个工程文件：画面、每个字段（未给的取默认值）和图片文件的内容，
所以图片文件移走或删掉之后，它画出来仍然一样。
`pictavo-cli render 文件.pictavo -o 输出` 画出它；窗口也能打开它。
</source>
        <translation>usage: pictavo-cli compose SCREEN [--set NAME=VALUE]... [--fields FILE.json] -o FILE.pictavo
Writes a composition: the screen, every field (defaults for those not given) and the
picture files&apos; contents, so that it renders the same after they are moved or deleted.
`pictavo-cli render FILE.pictavo -o OUT` draws it; the window opens it.
</translation>
    </message>
    <message>
        <source>缺少 -o 文件.pictavo</source>
        <translation>-o FILE.pictavo is required</translation>
    </message>
    <message>
        <source>工程保存失败：%1：%2</source>
        <translation>cannot save the composition %1: %2</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 是画面“%2”的工程，不是“%3”的</source>
        <translation>%1 is a composition of screen &quot;%2&quot;, not &quot;%3&quot;</translation>
    </message>
    <message>
        <source>--layout 需要一个文件名</source>
        <translation>--layout needs a file name</translation>
    </message>
    <message>
        <source>“layout”必须是文件名</source>
        <translation>&quot;layout&quot; must be a file name</translation>
    </message>
    <message>
        <source>布局保存失败：%1：%2</source>
        <translation>cannot save the layout %1: %2</translation>
    </message>
    <message>
        <source>true 或 false</source>
        <translation>true or false</translation>
    </message>
    <message>
        <source>用法：pictavo-cli render 画面 [--set 名称=值]... [--fields 文件.json] [--scale N] -o 输出
                         [--layout 文件.json] [--watermark 文字]
      pictavo-cli render 文件.pictavo [--set 名称=值]... [--fields 文件.json] [--scale N] -o 输出
      pictavo-cli render --batch 文件.jsonl|- [--jobs N]
输出格式由输出文件的扩展名决定：.png、.jpg/.jpeg，其余一律为 BMP。
--scale 为 1、2 或 3，分别画出 450x800、900x1600 或 1350x2400 的图片（默认 1）。
工程文件（.pictavo，由窗口或 `compose` 保存）给出画面及其字段；
--set 和 --fields 可以改动它们。
批量模式从文件（或用 - 表示的标准输入）每行读取一个 JSON 对象（&quot;screen&quot; 或
&quot;composition&quot;、&quot;output&quot;、可选的 &quot;scale&quot; 和各字段），用 N 个线程绘制
（未给 --jobs 时用全部核心）。
--layout（批量的一行里为 &quot;layout&quot;）另外写出每段文字和每张图片画在哪里：
它的种类、它取自的字段和它以像素计的方框。
--watermark（批量的一行里为 &quot;watermark&quot;）把一段文字半透明地斜着写在图片中央，
例如“示例”，让人一看就知道这是样图。
`pictavo-cli screens` 列出各画面及其字段。
</source>
        <translation>usage: pictavo-cli render SCREEN [--set NAME=VALUE]... [--fields FILE.json] [--scale N] -o OUT
                          [--layout FILE.json] [--watermark TEXT]
       pictavo-cli render FILE.pictavo [--set NAME=VALUE]... [--fields FILE.json] [--scale N] -o OUT
       pictavo-cli render --batch FILE.jsonl|- [--jobs N]
The output format follows OUT&apos;s extension: .png, .jpg/.jpeg, anything else BMP.
--scale 1, 2 or 3 makes a 450x800, 900x1600 or 1350x2400 picture (1 unless given).
A composition (.pictavo, from the window or `compose`) gives the screen and its fields;
--set and --fields change them.
A batch reads one JSON object per line (&quot;screen&quot; or &quot;composition&quot;, &quot;output&quot;,
optionally &quot;scale&quot;, and fields) from a file or, with -, standard input, on N threads
(all cores unless --jobs says otherwise).
--layout (a batch line: &quot;layout&quot;) also writes where each text and picture landed:
its kind, the fields it comes from and its box in pixels.
--watermark (a batch line: &quot;watermark&quot;) writes a text such as &quot;MOCK-UP&quot; across the middle
of the picture, translucent and slanted, so that anyone sees it is a sample.
`pictavo-cli screens` lists the screens and their fields.
</translation>
    </message>
    <message>
        <source>--watermark 需要一段文字</source>
        <translation>--watermark needs a text</translation>
    </message>
    <message>
        <source>--batch 的水印取自它的每一行（&quot;watermark&quot;）</source>
        <translation>--batch takes the mark from each of its lines (&quot;watermark&quot;)</translation>
    </message>
    <message>
        <source>“watermark”必须是一段文字</source>
        <translation>&quot;watermark&quot; must be a text</translation>
    </message>
    <message>
        <source>列表</source>
        <translation>list</translation>
    </message>
    <message>
        <source>每项：</source>
        <translation>each entry:</translation>
    </message>
    <message>
        <source>第 N 项的这一字段也可写作 %1（N 从 0 起）</source>
        <translation>this field of entry N can also be set as %1 (N counts from 0)</translation>
    </message>
    <message>
        <source>列表“%1”只能是 JSON 数组</source>
        <translation>the list &quot;%1&quot; must be a JSON array</translation>
    </message>
    <message>
        <source>列表“%1”的第 %2 项不是对象</source>
        <translation>entry %2 of the list &quot;%1&quot; is not an object</translation>
    </message>
    <message>
        <source>输出 %1 就是要读的 %2：不会覆盖它，什么也没写</source>
        <translation>the output %1 is %2, which is read: it is not overwritten, nothing was written</translation>
    </message>
    <message>
        <source>输出 %1 和 %2 是同一个文件：什么也没写</source>
        <translation>the outputs %1 and %2 are one file: nothing was written</translation>
    </message>
    <message>
        <source>输出 %1 就是第 %2 行读过的 %3：不会覆盖它，什么也没写</source>
        <translation>the output %1 is %3, which line %2 read: it is not overwritten, nothing was written</translation>
    </message>
    <message>
        <source>至多 %1 项，全部画出</source>
        <translation>at most %1 entries, all drawn</translation>
    </message>
    <message>
        <source>列表“%1”的第 %2 项：没有字段“%3”</source>
        <translation>entry %2 of the list &quot;%1&quot;: there is no field &quot;%3&quot;</translation>
    </message>
    <message>
        <source>默认值：“%1”（placement=fixed 时 “%2”）</source>
        <translation>default: &quot;%1&quot; (&quot;%2&quot; with placement=fixed)</translation>
    </message>
    <message>
        <source>自动排版时全部画出，placement=fixed 时画出前 %1 项</source>
        <translation>all drawn when flowing, the first %1 with placement=fixed</translation>
    </message>
</context>
<context>
    <name>Composer</name>
    <message>
        <source>请选择您的头像</source>
        <translation>Choose your avatar.</translation>
    </message>
    <message>
        <source>请选择收款人的头像</source>
        <translation>Choose the payee&apos;s avatar.</translation>
    </message>
    <message>
        <source>请输入收款人</source>
        <translation>Enter the payee.</translation>
    </message>
    <message>
        <source>请输入金额</source>
        <translation>Enter the amount.</translation>
    </message>
    <message>
        <source>请输入手机时间</source>
        <translation>Enter the phone&apos;s clock time.</translation>
    </message>
    <message>
        <source>金额不得小于0.01</source>
        <translation>The amount must be at least 0.01.</translation>
    </message>
    <message>
        <source>位数不得超过%1位</source>
        <translation>The amount may have at most %1 characters.</translation>
    </message>
    <message>
        <source>请选择头像</source>
        <translation>Choose an avatar.</translation>
    </message>
    <message>
        <source>请输入畅聊名</source>
        <translation>Enter the chat name.</translation>
    </message>
    <message>
        <source>请输入畅聊名的字号</source>
        <translation>Enter the chat name&apos;s font size.</translation>
    </message>
    <message>
        <source>您已选择图片附件但未填写宽度或高度</source>
        <translation>You attached a picture but gave no width or height.</translation>
    </message>
    <message>
        <source>请输入内容</source>
        <translation>Enter the text.</translation>
    </message>
    <message>
        <source>请输入时间</source>
        <translation>Enter the time.</translation>
    </message>
    <message>
        <source>请选择朋友圈背景图</source>
        <translation>Choose a Moments cover picture.</translation>
    </message>
    <message>
        <source>请选择图片附件</source>
        <translation>Choose a picture to attach.</translation>
    </message>
    <message>
        <source>请输入图片附件宽度</source>
        <translation>Enter the attached picture&apos;s width.</translation>
    </message>
    <message>
        <source>请输入图片附件高度</source>
        <translation>Enter the attached picture&apos;s height.</translation>
    </message>
    <message>
        <source>请输入朋友圈内容</source>
        <translation>Enter the Moments text.</translation>
    </message>
    <message>
        <source>请输入发表时间</source>
        <translation>Enter when it was posted.</translation>
    </message>
    <message>
        <source>请输入点赞人</source>
        <translation>Enter who liked it.</translation>
    </message>
    <message>
        <source>请选择用户头像</source>
        <translation>Choose the user&apos;s avatar.</translation>
    </message>
    <message>
        <source>请输入转账用户</source>
        <translation>Enter the payee.</translation>
    </message>
    <message>
        <source>请输入转账金额</source>
        <translation>Enter the amount transferred.</translation>
    </message>
    <message>
        <source>请输入转账时间</source>
        <translation>Enter when the transfer was made.</translation>
    </message>
    <message>
        <source>请输入畅聊昵称</source>
        <translation>Enter the chat nickname.</translation>
    </message>
    <message>
        <source>请输入红包内容</source>
        <translation>Enter the red packet&apos;s greeting.</translation>
    </message>
    <message>
        <source>请输入钱包金额</source>
        <translation>Enter the wallet balance.</translation>
    </message>
    <message>
        <source>位数不得超过12位</source>
        <translation>The amount may have at most 12 characters.</translation>
    </message>
    <message>
        <source>第 %1 条消息（%2）：%3</source>
        <translation>message %1 (%2): %3</translation>
    </message>
    <message>
        <source>消息最多 %1 条，这里有 %2 条</source>
        <translation>at most %1 messages are drawn, this conversation has %2</translation>
    </message>
    <message>
        <source>没有“%1”这种消息；可用 text、picture、voice、transfer、redpacket、time、system</source>
        <translation>there is no kind of message “%1”; use text, picture, voice, transfer, redpacket, time or system</translation>
    </message>
    <message>
        <source>缺少发送者（me、partner 或群成员的名字）</source>
        <translation>the sender is missing (me, partner or the name of a group member)</translation>
    </message>
    <message>
        <source>没有发送者“%1”；可用 me、partner 或群成员的名字</source>
        <translation>there is no sender “%1”; use me, partner or the name of a group member</translation>
    </message>
    <message>
        <source>缺少文字</source>
        <translation>the text is missing</translation>
    </message>
    <message>
        <source>缺少图片</source>
        <translation>the picture is missing</translation>
    </message>
    <message>
        <source>语音的秒数须是 1 到 %1 之间的整数</source>
        <translation>a voice message lasts a whole number of seconds from 1 to %1</translation>
    </message>
    <message>
        <source>转账没有“%1”这种状态；可用 sent、received、expired</source>
        <translation>a transfer has no state “%1”; use sent, received or expired</translation>
    </message>
    <message>
        <source>红包没有“%1”这种状态；可用 sent、opened、expired</source>
        <translation>a red packet has no state “%1”; use sent, opened or expired</translation>
    </message>
    <message>
        <source>缺少金额</source>
        <translation>the amount is missing</translation>
    </message>
</context>
<context>
    <name>Draft</name>
    <message>
        <source>示例</source>
        <translation>SAMPLE</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>这是一个文件夹</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>图片文件不完整</source>
        <translation>the picture file is incomplete</translation>
    </message>
    <message>
        <source>不是可读的图片</source>
        <translation>not a picture that can be read</translation>
    </message>
    <message>
        <source>SVG 图片引用了外部文件</source>
        <translation>the SVG picture refers to files outside it</translation>
    </message>
    <message>
        <source>图片过大</source>
        <translation>the picture is too large</translation>
    </message>
    <message>
        <source>图片无法解码</source>
        <translation>the picture cannot be decoded</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>文件过大</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>这是块设备或套接字，不是文件</source>
        <translation>it is a block device or a socket, not a file</translation>
    </message>
    <message>
        <source>没有程序在读取这个管道</source>
        <translation>no program is reading this pipe</translation>
    </message>
    <message>
        <source>没有可保存的图片</source>
        <translation>there is no picture to save</translation>
    </message>
    <message>
        <source>图片编码失败</source>
        <translation>the picture could not be encoded</translation>
    </message>
    <message>
        <source>工程文件已损坏：%1</source>
        <translation>the composition file is damaged: %1</translation>
    </message>
    <message>
        <source>“%1”不是对象</source>
        <translation>&quot;%1&quot; is not an object</translation>
    </message>
    <message>
        <source>“%1”不是文本</source>
        <translation>&quot;%1&quot; is not a text</translation>
    </message>
    <message>
        <source>图片“%1”不是对象</source>
        <translation>picture &quot;%1&quot; is not an object</translation>
    </message>
    <message>
        <source>图片“%1”既没有数据也没有路径</source>
        <translation>picture &quot;%1&quot; has neither data nor a path</translation>
    </message>
    <message>
        <source>工程文件中的图片“%1”（%2）已损坏</source>
        <translation>the picture &quot;%1&quot; (%2) in the composition file is damaged</translation>
    </message>
    <message>
        <source>文件超过 %1 MiB，不是可以打开的工程文件</source>
        <translation>the file is larger than %1 MiB: not a composition that can be opened</translation>
    </message>
    <message>
        <source>不是工程文件：不是 JSON（%1）</source>
        <translation>not a composition file: not JSON (%1)</translation>
    </message>
    <message>
        <source>不是 Pictavo 工程文件</source>
        <translation>not a Pictavo composition file</translation>
    </message>
    <message>
        <source>版本号无效</source>
        <translation>the version number is not valid</translation>
    </message>
    <message>
        <source>工程文件的格式版本 %1 比本程序新（本程序读到版本 %2），请更新 Pictavo</source>
        <translation>the composition&apos;s format version %1 is newer than this program reads (up to %2); please update Pictavo</translation>
    </message>
    <message>
        <source>工程文件的画面“%1”不存在</source>
        <translation>the composition&apos;s screen &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>画面“%1”没有文字字段“%2”</source>
        <translation>screen &quot;%1&quot; has no text field &quot;%2&quot;</translation>
    </message>
    <message>
        <source>画面“%1”没有设置“%2”</source>
        <translation>screen &quot;%1&quot; has no setting &quot;%2&quot;</translation>
    </message>
    <message>
        <source>“pictures”不是对象</source>
        <translation>&quot;pictures&quot; is not an object</translation>
    </message>
    <message>
        <source>画面“%1”没有图片字段“%2”</source>
        <translation>screen &quot;%1&quot; has no picture field &quot;%2&quot;</translation>
    </message>
    <message>
        <source>工程文件将超过 %1 MiB：图片太大</source>
        <translation>the composition would be larger than %1 MiB: the pictures are too large</translation>
    </message>
    <message>
        <source>SVG 图片过于复杂</source>
        <translation>the SVG picture repeats too many shapes to draw</translation>
    </message>
    <message>
        <source>不使用缓存：%1</source>
        <translation>not using the cache: %1</translation>
    </message>
    <message>
        <source>无法读取 %1</source>
        <translation>cannot read %1</translation>
    </message>
    <message>
        <source>%1 不是文件夹</source>
        <translation>%1 is not a folder</translation>
    </message>
    <message>
        <source>%1 属于其他用户</source>
        <translation>%1 belongs to another user</translation>
    </message>
    <message>
        <source>其他用户可以写入 %1</source>
        <translation>others can write to %1</translation>
    </message>
    <message>
        <source>%1 不是普通文件</source>
        <translation>%1 is not a regular file</translation>
    </message>
    <message>
        <source>图片合计 %1 百万像素，超过一份文档的上限 %2 百万像素</source>
        <translation>the pictures come to %1 megapixels together, more than the %2 one document may hold</translation>
    </message>
    <message>
        <source>“lists”不是对象</source>
        <translation>&quot;lists&quot; is not an object</translation>
    </message>
    <message>
        <source>画面“%1”没有列表“%2”</source>
        <translation>the screen &quot;%1&quot; has no list &quot;%2&quot;</translation>
    </message>
    <message>
        <source>列表“%1”不是数组</source>
        <translation>the list &quot;%1&quot; is not an array</translation>
    </message>
    <message>
        <source>列表“%1”的第 %2 项</source>
        <translation>entry %2 of the list &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1不是对象</source>
        <translation>%1 is not an object</translation>
    </message>
    <message>
        <source>%1没有文字字段“%2”</source>
        <translation>%1 has no text field &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1没有图片字段“%2”</source>
        <translation>%1 has no picture field &quot;%2&quot;</translation>
    </message>
    <message>
        <source>工程文件中的图片“%1”（%2）无法使用：%3</source>
        <translation>the picture &quot;%1&quot; (%2) in the composition file can&apos;t be used: %3</translation>
    </message>
    <message>
        <source>工程文件的格式版本 %1 不是 Pictavo 写过的版本（版本是 1 到 %2 的整数）</source>
        <translation>the composition&apos;s format version %1 is not one Pictavo has written (versions are whole numbers from 1 to %2)</translation>
    </message>
    <message>
        <source>SVG 图片绘制起来费时过多</source>
        <translation>The SVG picture would take too long to draw</translation>
    </message>
</context>
<context>
    <name>Screens</name>
    <message>
        <source>畅聊转账</source>
        <translation>Chat Transfer</translation>
    </message>
    <message>
        <source>单条朋友圈</source>
        <translation>Moments Post</translation>
    </message>
    <message>
        <source>朋友圈首页</source>
        <translation>Moments Feed</translation>
    </message>
    <message>
        <source>蓝鲸付转账</source>
        <translation>Bluewhale Pay Transfer</translation>
    </message>
    <message>
        <source>对话框</source>
        <translation>Red Packet in the Chat</translation>
    </message>
    <message>
        <source>打开红包</source>
        <translation>Red Packet Opened</translation>
    </message>
    <message>
        <source>畅聊钱包</source>
        <translation>Chat Wallet</translation>
    </message>
    <message>
        <source>您的头像</source>
        <translation>your avatar</translation>
    </message>
    <message>
        <source>收款人的头像</source>
        <translation>the payee&apos;s avatar</translation>
    </message>
    <message>
        <source>收款人的名字</source>
        <translation>the payee&apos;s name</translation>
    </message>
    <message>
        <source>转账金额</source>
        <translation>amount transferred</translation>
    </message>
    <message>
        <source>消息时间</source>
        <translation>time of the message</translation>
    </message>
    <message>
        <source>您的畅聊名</source>
        <translation>your chat name</translation>
    </message>
    <message>
        <source>畅聊名的字号，磅</source>
        <translation>font size of the chat name, in points</translation>
    </message>
    <message>
        <source>朋友圈内容，可多行</source>
        <translation>text of the post, may have several lines</translation>
    </message>
    <message>
        <source>图片附件</source>
        <translation>attached picture</translation>
    </message>
    <message>
        <source>附件的宽度，1/15 像素</source>
        <translation>width of the attached picture, in 1/15 pixel</translation>
    </message>
    <message>
        <source>附件的高度，1/15 像素</source>
        <translation>height of the attached picture, in 1/15 pixel</translation>
    </message>
    <message>
        <source>发表时间</source>
        <translation>when it was posted</translation>
    </message>
    <message>
        <source>畅聊名的横坐标，1/15 像素，越大越靠右</source>
        <translation>across position of the chat name, in 1/15 pixel; larger is further right</translation>
    </message>
    <message>
        <source>畅聊名的纵坐标，1/15 像素，越大越靠下</source>
        <translation>down position of the chat name, in 1/15 pixel; larger is further down</translation>
    </message>
    <message>
        <source>内容的横坐标，1/15 像素</source>
        <translation>across position of the text, in 1/15 pixel</translation>
    </message>
    <message>
        <source>内容的纵坐标，1/15 像素</source>
        <translation>down position of the text, in 1/15 pixel</translation>
    </message>
    <message>
        <source>附件的横坐标，1/15 像素</source>
        <translation>across position of the attached picture, in 1/15 pixel</translation>
    </message>
    <message>
        <source>附件的纵坐标，1/15 像素</source>
        <translation>down position of the attached picture, in 1/15 pixel</translation>
    </message>
    <message>
        <source>朋友圈背景图，为空时用内置背景</source>
        <translation>Moments cover picture; empty: the built-in cover</translation>
    </message>
    <message>
        <source>点赞人的横坐标，1/15 像素</source>
        <translation>across position of the likes, in 1/15 pixel</translation>
    </message>
    <message>
        <source>点赞人的纵坐标，1/15 像素</source>
        <translation>down position of the likes, in 1/15 pixel</translation>
    </message>
    <message>
        <source>对方的名字</source>
        <translation>the other person&apos;s name</translation>
    </message>
    <message>
        <source>转账时间</source>
        <translation>when the transfer was made</translation>
    </message>
    <message>
        <source>手机状态栏的时间</source>
        <translation>clock in the phone&apos;s status bar</translation>
    </message>
    <message>
        <source>转账时间的横坐标，1/15 像素，越大越靠右</source>
        <translation>across position of the transfer time, in 1/15 pixel; larger is further right</translation>
    </message>
    <message>
        <source>转账时间的纵坐标，1/15 像素，越大越靠下</source>
        <translation>down position of the transfer time, in 1/15 pixel; larger is further down</translation>
    </message>
    <message>
        <source>您的畅聊昵称</source>
        <translation>your chat nickname</translation>
    </message>
    <message>
        <source>红包祝福语</source>
        <translation>the red packet&apos;s greeting</translation>
    </message>
    <message>
        <source>昵称的横坐标，1/15 像素，越大越靠右</source>
        <translation>across position of the nickname, in 1/15 pixel; larger is further right</translation>
    </message>
    <message>
        <source>昵称的纵坐标，1/15 像素，越大越靠下</source>
        <translation>down position of the nickname, in 1/15 pixel; larger is further down</translation>
    </message>
    <message>
        <source>祝福语的横坐标，1/15 像素</source>
        <translation>across position of the greeting, in 1/15 pixel</translation>
    </message>
    <message>
        <source>祝福语的纵坐标，1/15 像素；“查看红包”在其下 30 像素</source>
        <translation>down position of the greeting, in 1/15 pixel; &quot;View red packet&quot; sits 30 pixels below it</translation>
    </message>
    <message>
        <source>发红包人的畅聊昵称</source>
        <translation>chat nickname of the sender</translation>
    </message>
    <message>
        <source>红包祝福语，可为空</source>
        <translation>the red packet&apos;s greeting, may be empty</translation>
    </message>
    <message>
        <source>领到的金额</source>
        <translation>amount received</translation>
    </message>
    <message>
        <source>祝福语的纵坐标，1/15 像素</source>
        <translation>down position of the greeting, in 1/15 pixel</translation>
    </message>
    <message>
        <source>金额的横坐标，1/15 像素</source>
        <translation>across position of the amount, in 1/15 pixel</translation>
    </message>
    <message>
        <source>金额的纵坐标，1/15 像素</source>
        <translation>down position of the amount, in 1/15 pixel</translation>
    </message>
    <message>
        <source>状态栏时间</source>
        <translation>clock in the status bar</translation>
    </message>
    <message>
        <source>状态栏电量, 0–100 (20 及以下为红色)</source>
        <translation>battery in the status bar, 0–100 (red at 20 and below)</translation>
    </message>
    <message>
        <source>状态栏信号格数, 0–4</source>
        <translation>signal bars in the status bar, 0–4</translation>
    </message>
    <message>
        <source>钱包金额</source>
        <translation>wallet balance</translation>
    </message>
    <message>
        <source>电量请输入 0 到 100 之间的数</source>
        <translation>Enter a battery level from 0 to 100.</translation>
    </message>
    <message>
        <source>信号请输入 0 到 4 之间的整数</source>
        <translation>Enter a signal level, a whole number from 0 to 4.</translation>
    </message>
    <message>
        <source>使用默认背景图：true 画内置背景，false 画 cover（必须给出）；不填时有 cover 就画 cover</source>
        <translation>use the default cover: true draws the built-in cover, false draws cover (which must be given); left empty, cover is drawn when given</translation>
    </message>
    <message>
        <source>窗口里附件宽高的“锁定比例”</source>
        <translation>the window&apos;s &quot;lock ratio&quot; box for the attachment size</translation>
    </message>
    <message>
        <source>锁定比例所依据的附件宽度</source>
        <translation>attachment width that the ratio lock keeps to</translation>
    </message>
    <message>
        <source>锁定比例所依据的附件高度</source>
        <translation>attachment height that the ratio lock keeps to</translation>
    </message>
    <message>
        <source>用户头像</source>
        <translation>the user&apos;s own avatar</translation>
    </message>
    <message>
        <source>点赞人的头像</source>
        <translation>the liker’s avatar</translation>
    </message>
    <message>
        <source>评论人头像</source>
        <translation>the commenter’s avatar</translation>
    </message>
    <message>
        <source>评论人</source>
        <translation>the commenter</translation>
    </message>
    <message>
        <source>评论的时间</source>
        <translation>when it was commented</translation>
    </message>
    <message>
        <source>评论的内容</source>
        <translation>text of the comment</translation>
    </message>
    <message>
        <source>排版：flow 按内容自动排版（坐标字段是相对自动位置的偏移），fixed 按坐标字段原样摆放</source>
        <translation>Placement: flow lays the screen out from its content (coordinate fields are shifts from the flowed places), fixed places every item at its coordinate fields as typed</translation>
    </message>
    <message>
        <source>排版方式只能是 flow（自动排版）或 fixed（按坐标）</source>
        <translation>Placement must be flow (automatic layout) or fixed (by coordinates)</translation>
    </message>
    <message>
        <source>聊天对象的名字，单聊时写在标题栏</source>
        <translation>the chat partner’s name, in the title bar of a one-to-one chat</translation>
    </message>
    <message>
        <source>聊天对象的头像；不选时画默认头像</source>
        <translation>the chat partner’s avatar; the default avatar when none is chosen</translation>
    </message>
    <message>
        <source>您的头像；不选时画默认头像</source>
        <translation>your avatar; the default avatar when none is chosen</translation>
    </message>
    <message>
        <source>群名称；填了就是群聊，标题栏写群名和人数</source>
        <translation>the group’s name; given, the chat is a group chat and the title bar shows the name and the member count</translation>
    </message>
    <message>
        <source>群人数；不填时为成员数加上您</source>
        <translation>the group’s member count; when empty, the members listed and you</translation>
    </message>
    <message>
        <source>标题栏显示“对方正在输入…”</source>
        <translation>the title bar shows “对方正在输入…” (the partner is typing)</translation>
    </message>
    <message>
        <source>返回箭头旁的未读消息数；不填或 0 不显示</source>
        <translation>the unread count beside the back arrow; empty or 0 shows none</translation>
    </message>
    <message>
        <source>长截图：页面加长到装下全部消息（至多 10 屏）；否则最新的消息在输入栏上方，更早的移出标题栏</source>
        <translation>long screenshot: the page grows to hold every message (up to 10 screens); otherwise the newest message sits above the input bar and earlier ones scroll out under the title bar</translation>
    </message>
    <message>
        <source>群成员；消息的 from 写成员名字即由其发出</source>
        <translation>the group’s members; a message whose from is a member’s name is sent by that member</translation>
    </message>
    <message>
        <source>成员的名字</source>
        <translation>the member’s name</translation>
    </message>
    <message>
        <source>成员的头像</source>
        <translation>the member’s avatar</translation>
    </message>
    <message>
        <source>消息，从早到晚；最多 500 条。每条的 kind 决定它要哪些键</source>
        <translation>the messages, oldest first, at most 500; each one’s kind says which keys it needs</translation>
    </message>
    <message>
        <source>发送者：me（您）、partner（对方）或群成员的名字；time 和 system 不用</source>
        <translation>the sender: me, partner or a group member’s name; not for time and system</translation>
    </message>
    <message>
        <source>种类：text 文字、picture 图片、voice 语音、transfer 转账、redpacket 红包、time 时间、system 系统提示</source>
        <translation>the kind: text, picture, voice, transfer, redpacket, time (a time divider) or system (a notice)</translation>
    </message>
    <message>
        <source>text、time、system 的文字；转账卡片上的说明（可不填）</source>
        <translation>the text of a text, time or system message; a transfer card’s note (optional)</translation>
    </message>
    <message>
        <source>picture 的图片，按比例画成缩略图</source>
        <translation>the picture of a picture message, drawn as a thumbnail in its proportion</translation>
    </message>
    <message>
        <source>voice 的秒数，1–60，越长气泡越宽</source>
        <translation>a voice message’s seconds, 1–60; the longer, the wider its bubble</translation>
    </message>
    <message>
        <source>voice 未听：气泡旁的红点</source>
        <translation>a voice message not yet heard: the red dot beside its bubble</translation>
    </message>
    <message>
        <source>transfer 的金额</source>
        <translation>a transfer’s amount</translation>
    </message>
    <message>
        <source>transfer：sent、received（已收钱）、expired；redpacket：sent、opened（已领取）、expired；不填为 sent</source>
        <translation>transfer: sent, received (已收钱) or expired; redpacket: sent, opened (已领取) or expired; sent when empty</translation>
    </message>
    <message>
        <source>redpacket 的祝福语，不填为“恭喜发财，大吉大利”</source>
        <translation>a red packet’s greeting; “恭喜发财，大吉大利” when empty</translation>
    </message>
    <message>
        <source>聊天对话</source>
        <translation>Chat conversation</translation>
    </message>
    <message>
        <source>发红包人的头像；空着时用页面自带的头像</source>
        <translation>the sender&apos;s avatar; when empty, the page&apos;s own portrait</translation>
    </message>
    <message>
        <source>状态栏时间；空着时显示消息时间</source>
        <translation>clock in the status bar; when empty, the message time</translation>
    </message>
    <message>
        <source>点赞人，每位一张头像；自动排版时全部画出、每行 8 位，按坐标时依次画出前 8 位；空的不占位置</source>
        <translation>likers, one avatar each; flowing, all of them, eight to a row; in fixed places the first 8 in order; an empty one takes no place</translation>
    </message>
    <message>
        <source>评论；自动排版时有头像、名字或内容的都画出，按坐标时依次画出前 4 条，第一条总会画出，之后的有头像才画</source>
        <translation>comments; flowing, every one with an avatar, a name or a text; in fixed places the first 4 in order, the first always, a later one only with an avatar</translation>
    </message>
    <message>
        <source>点赞人的名字；自动排版时在点赞栏里换行，按坐标时照原样画成一行</source>
        <translation>names of those who liked it; flowing, wrapped inside the like bar; in fixed places drawn as written on one line</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>Korvane软件</source>
        <translation>Korvane Software</translation>
    </message>
    <message>
        <source>Korvane系列软件</source>
        <translation>Korvane Software</translation>
    </message>
    <message>
        <source>选择头像</source>
        <translation>Choose an avatar</translation>
    </message>
    <message>
        <source>转   给：</source>
        <translation>To:</translation>
    </message>
    <message>
        <source>金   额：</source>
        <translation>Amount:</translation>
    </message>
    <message>
        <source>时   间：</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>程序菜单</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>清空内容</source>
        <translation>Clear Tab</translation>
    </message>
    <message>
        <source>软件说明</source>
        <translation>About This Program</translation>
    </message>
    <message>
        <source>坐标说明</source>
        <translation>About Coordinates</translation>
    </message>
    <message>
        <source>退出软件</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>热门推荐</source>
        <translation>Recommended</translation>
    </message>
    <message>
        <source>Korvane便签助手</source>
        <translation>Korvane Notes</translation>
    </message>
    <message>
        <source>Korvane图标工坊</source>
        <translation>Korvane Icon Workshop</translation>
    </message>
    <message>
        <source>官方论坛</source>
        <translation>Official Forum</translation>
    </message>
    <message>
        <source>客服中心</source>
        <translation>Customer Service</translation>
    </message>
    <message>
        <source>找不到英文翻译文件，界面仍为中文</source>
        <translation>The English translation is missing; the window stays in Chinese.</translation>
    </message>
    <message>
        <source>界面语言：%1</source>
        <translation>Language: %1</translation>
    </message>
    <message>
        <source>运行提示：</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>正在检测是否有最新版本..</source>
        <translation>Checking for a newer version...</translation>
    </message>
    <message>
        <source>Korvane出品</source>
        <translation>By Korvane</translation>
    </message>
    <message>
        <source>朋友圈首页</source>
        <translation>Moments Feed</translation>
    </message>
    <message>
        <source>单条朋友圈</source>
        <translation>Moments Post</translation>
    </message>
    <message>
        <source>畅聊钱包</source>
        <translation>Chat Wallet</translation>
    </message>
    <message>
        <source>畅聊转账</source>
        <translation>Chat Transfer</translation>
    </message>
    <message>
        <source>对话框</source>
        <translation>In the Chat</translation>
    </message>
    <message>
        <source>打开红包</source>
        <translation>Opened</translation>
    </message>
    <message>
        <source>畅聊红包</source>
        <translation>Red Packet</translation>
    </message>
    <message>
        <source>蓝鲸付转账</source>
        <translation>Bluewhale Pay</translation>
    </message>
    <message>
        <source>本软件可帮助您快速生成各类畅聊界面截图<byte value="xd"/>
<byte value="xd"/>
请合理使用本软件，切勿用于非法用途，否则后果自负。</source>
        <translation>This program quickly makes screenshots of the Chat app&apos;s screens.<byte value="xd"/>
<byte value="xd"/>
Use it responsibly and never for anything unlawful: you alone answer for what you do with it.</translation>
    </message>
    <message>
        <source>只需输入对应的栏目，点击生成即可<byte value="xd"/>
<byte value="xd"/>
坐标说明：<byte value="xd"/>
横坐标即X轴，数值越大越靠右<byte value="xd"/>
纵坐标即Y轴，数值越大越靠下</source>
        <translation>Fill in the fields and click Generate.<byte value="xd"/>
<byte value="xd"/>
Coordinates:<byte value="xd"/>
X is the horizontal position: larger values move right.<byte value="xd"/>
Y is the vertical position: larger values move down.</translation>
    </message>
    <message>
        <source>欢迎使用Korvane系列软件..</source>
        <translation>Welcome to Korvane software.</translation>
    </message>
    <message>
        <source>检测更新失败!请您稍后再试,暂时使用原版</source>
        <translation>The update check failed. Please try again later; for now, keep using this version.</translation>
    </message>
    <message>
        <source>检测更新失败，暂时使用当前版本..</source>
        <translation>Update check failed; using this version.</translation>
    </message>
    <message>
        <source>发现最新版本![%1]<byte value="xd"/>
 <byte value="xd"/>
确定后自动打开官方论坛!</source>
        <translation>A newer version is out! [%1]<byte value="xd"/>
 <byte value="xd"/>
Click OK to open the official forum.</translation>
    </message>
    <message>
        <source>畅聊名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>字号：</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>内   容：</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>建议高度:2600</source>
        <translation>Suggested: 2600</translation>
    </message>
    <message>
        <source>点赞人：</source>
        <translation>Likes:</translation>
    </message>
    <message>
        <source>畅聊名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>评论内容</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>附   件：</source>
        <translation>Picture:</translation>
    </message>
    <message>
        <source>选择朋友圈背景图</source>
        <translation>Choose Cover...</translation>
    </message>
    <message>
        <source>使用默认背景图</source>
        <translation>Default cover</translation>
    </message>
    <message>
        <source>建议高度:4500</source>
        <translation>Suggested: 4500</translation>
    </message>
    <message>
        <source>点赞人填写格式：人名+“,”+“空格”</source>
        <translation>Write the likes as names, each followed by a comma and a space: &quot;Anna, Ben, &quot;</translation>
    </message>
    <message>
        <source>信息设置</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>坐标调整 ( 请在原有基础上进行微调 )</source>
        <translation>Positions (fine-tune the given values)</translation>
    </message>
    <message>
        <source>请上传您的头像，并保证头像比例为：1：1。即：正方形</source>
        <translation>Choose your avatar. It should be square (1:1).</translation>
    </message>
    <message>
        <source>选择图片附件</source>
        <translation>Attach...</translation>
    </message>
    <message>
        <source>宽度：</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>高度：</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>锁定比例</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>横坐标</source>
        <translation>X</translation>
    </message>
    <message>
        <source>纵坐标</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>转账用户：</source>
        <translation>Payee:</translation>
    </message>
    <message>
        <source>转账金额：</source>
        <translation>Amount:</translation>
    </message>
    <message>
        <source>转账时间：</source>
        <translation>Paid at:</translation>
    </message>
    <message>
        <source>时     间：</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>图片文件无效，请重新选择</source>
        <translation>This picture file cannot be read. Please choose another one.</translation>
    </message>
    <message>
        <source>JPG图片文件 (*.jpg)</source>
        <translation>JPG pictures (*.jpg)</translation>
    </message>
    <message>
        <source>%1图片文件 (*.%2)</source>
        <translation>%1 pictures (*.%2)</translation>
    </message>
    <message>
        <source>为保证清晰度，建议上传尺寸为：450*180</source>
        <translation>For a sharp cover, choose a picture of 450*180 pixels.</translation>
    </message>
    <message>
        <source>请选择头像</source>
        <translation>Choose an Avatar</translation>
    </message>
    <message>
        <source>请选择图片附件</source>
        <translation>Choose a Picture to Attach</translation>
    </message>
    <message>
        <source>请选择朋友圈背景图</source>
        <translation>Choose a Moments Cover</translation>
    </message>
    <message>
        <source>生成图片后在此预览</source>
        <translation>The picture shows here once generated</translation>
    </message>
    <message>
        <source>畅聊昵称：</source>
        <translation>Nickname:</translation>
    </message>
    <message>
        <source>红包内容：</source>
        <translation>Greeting:</translation>
    </message>
    <message>
        <source>红包金额：</source>
        <translation>Amount:</translation>
    </message>
    <message>
        <source>JPG图片文件 (*.jpg);;PNG图片文件 (*.png);;BMP图片文件 (*.bmp)</source>
        <translation>JPG pictures (*.jpg);;PNG pictures (*.png);;BMP pictures (*.bmp)</translation>
    </message>
    <message>
        <source>生成图片</source>
        <translation>Generate</translation>
    </message>
    <message>
        <source>保存图片</source>
        <translation>Save Picture</translation>
    </message>
    <message>
        <source>图片已成功生成..</source>
        <translation>Picture generated.</translation>
    </message>
    <message>
        <source>图片已生成，但无法读取图片文件：%1</source>
        <translation>Picture generated, but these picture files could not be read: %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>请先生成图片</source>
        <translation>Generate the picture first.</translation>
    </message>
    <message>
        <source>请选择要保存的路径</source>
        <translation>Save Picture As</translation>
    </message>
    <message>
        <source>图片保存成功</source>
        <translation>Picture saved.</translation>
    </message>
    <message>
        <source>图片保存失败：%1
%2</source>
        <translation>The picture could not be saved: %1
%2</translation>
    </message>
    <message>
        <source>请输入畅聊钱包金额</source>
        <translation>Chat wallet balance</translation>
    </message>
    <message>
        <source>启动时检查更新</source>
        <translation>Check for Updates at Start</translation>
    </message>
    <message>
        <source>启动时检查更新已关闭</source>
        <translation>The update check at start is off.</translation>
    </message>
    <message>
        <source>所有图片文件 (%1)</source>
        <translation>All pictures (%1)</translation>
    </message>
    <message>
        <source>上次的内容无法恢复，文件已改名保留：%1</source>
        <translation>Last time&apos;s work could not be restored; its file is kept under a new name: %1</translation>
    </message>
    <message>
        <source>本次内容未能保存，下次启动时无法恢复：
%1</source>
        <translation>This session&apos;s work could not be saved and will not be restored at the next start:
%1</translation>
    </message>
    <message>
        <source>Pictavo工程文件 (*.%1)</source>
        <translation>Pictavo compositions (*.%1)</translation>
    </message>
    <message>
        <source>保存工程</source>
        <translation>Save Composition...</translation>
    </message>
    <message>
        <source>打开工程</source>
        <translation>Open Composition...</translation>
    </message>
    <message>
        <source>最近打开</source>
        <translation>Open Recent</translation>
    </message>
    <message>
        <source>工程保存失败：%1
%2</source>
        <translation>The composition could not be saved: %1
%2</translation>
    </message>
    <message>
        <source>工程已保存：%1</source>
        <translation>Composition saved: %1</translation>
    </message>
    <message>
        <source>无法打开工程：%1
%2</source>
        <translation>The composition cannot be opened: %1
%2</translation>
    </message>
    <message>
        <source>已打开工程：%1</source>
        <translation>Opened composition: %1</translation>
    </message>
    <message>
        <source>无法建立文件夹 %1</source>
        <translation>cannot create the folder %1</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>这是画面“%1”的工程</source>
        <translation>it is a composition of screen &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>时间：</source>
        <translation>Clock:</translation>
    </message>
    <message>
        <source>电量：</source>
        <translation>Battery:</translation>
    </message>
    <message>
        <source>信号：</source>
        <translation>Signal:</translation>
    </message>
    <message>
        <source>状态栏</source>
        <translation>Status Bar</translation>
    </message>
    <message>
        <source>%1图片文件，%2 倍 %3×%4 (*.%5)</source>
        <translation>%1 pictures, %2× %3×%4 (*.%5)</translation>
    </message>
    <message>
        <source>图片已保存到：%1（%2×%3 像素）</source>
        <translation>Picture saved to %1 (%2×%3 pixels)</translation>
    </message>
    <message>
        <source>实时预览</source>
        <translation>Live preview</translation>
    </message>
    <message>
        <source>放大预览</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>缩小预览</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>预览适合窗口</source>
        <translation>Fit preview</translation>
    </message>
    <message>
        <source>预览未更新</source>
        <translation>Out of date</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>手机状态栏的时间</source>
        <translation>Clock in the phone&apos;s status bar</translation>
    </message>
    <message>
        <source>电量，0 到 100</source>
        <translation>Battery level, 0 to 100</translation>
    </message>
    <message>
        <source>信号，0 到 4</source>
        <translation>Signal bars, 0 to 4</translation>
    </message>
    <message>
        <source>找不到文件：%1</source>
        <translation>File not found: %1</translation>
    </message>
    <message>
        <source>这一页没有放图片的地方：%1</source>
        <translation>This tab has no place for a picture: %1</translation>
    </message>
    <message>
        <source>未设置更新地址，启动时不检查更新</source>
        <translation>No update address is set; the start-up check is off</translation>
    </message>
    <message>
        <source>%1，本窗口关闭时不保存内容</source>
        <translation>%1; this window will not keep its work when it closes</translation>
    </message>
    <message>
        <source>不再提示</source>
        <translation>Do not show again</translation>
    </message>
    <message>
        <source>另一次启动一直未完成</source>
        <translation>Another start did not finish</translation>
    </message>
    <message>
        <source>正在运行的窗口没有应答</source>
        <translation>The running window does not answer</translation>
    </message>
    <message>
        <source>无法等候以后的启动：%1</source>
        <translation>Cannot wait for later starts: %1</translation>
    </message>
    <message>
        <source>复制图片</source>
        <translation>Copy Picture</translation>
    </message>
    <message>
        <source>图片尺寸</source>
        <translation>Picture Size</translation>
    </message>
    <message>
        <source>%1 倍 %2×%3</source>
        <translation>%1× (%2×%3)</translation>
    </message>
    <message>
        <source>图片未能复制</source>
        <translation>The picture could not be copied</translation>
    </message>
    <message>
        <source>图片已复制（%1×%2 像素）</source>
        <translation>Picture copied (%1×%2 pixels)</translation>
    </message>
    <message>
        <source>示例</source>
        <translation>MOCK-UP</translation>
    </message>
    <message>
        <source>图片加水印“示例”</source>
        <translation>Mark Pictures &quot;MOCK-UP&quot;</translation>
    </message>
    <message>
        <source>设置文件 %1 不是普通文件：本次不读取它，改动的设置也不会保存</source>
        <translation>The settings file %1 is not a regular file: it is not read this time, and changed settings are not saved</translation>
    </message>
    <message>
        <source>保存后弹出提示框</source>
        <translation>Confirm Saves in a Box</translation>
    </message>
    <message>
        <source>上次的图片未能恢复，这些文件保持原样，本次运行不会覆盖它们：
%1</source>
        <translation>Pictures of the last session could not be restored. These files are kept as they are and not written over while this window runs:
%1</translation>
    </message>
    <message>
        <source>上次的图片未能恢复，文件保持原样：%1</source>
        <translation>Pictures of the last session could not be restored; files kept as they are: %1</translation>
    </message>
    <message>
        <source>本次内容未能全部保存：%1</source>
        <translation>Not all of this session could be saved: %1</translation>
    </message>
    <message>
        <source>另一个窗口（进程 %1）正在保存上次的内容</source>
        <translation>Another window (process %1) is keeping the session</translation>
    </message>
    <message>
        <source>无法锁定文件夹 %1</source>
        <translation>Cannot lock the folder %1</translation>
    </message>
    <message>
        <source>%1：有图片未能恢复，文件保持原样</source>
        <translation>%1: a picture could not be restored, the file is kept as it was</translation>
    </message>
    <message>
        <source>%1：已被另一个程序改写，未覆盖</source>
        <translation>%1: written by another program meanwhile, not replaced</translation>
    </message>
    <message>
        <source>未命名</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>自动排版</source>
        <translation>Auto layout</translation>
    </message>
    <message>
        <source>按内容排版：文字自动换行、过长时省略，拖动的位置是相对自动位置的偏移</source>
        <translation>Lay out from the content: texts wrap and shorten with …; a dragged item keeps its shift from its automatic place</translation>
    </message>
    <message>
        <source>对   方：</source>
        <translation>Partner:</translation>
    </message>
    <message>
        <source>群   名：</source>
        <translation>Group:</translation>
    </message>
    <message>
        <source>群人数：</source>
        <translation>Member count:</translation>
    </message>
    <message>
        <source>未读数：</source>
        <translation>Unread:</translation>
    </message>
    <message>
        <source>对方正在输入…</source>
        <translation>Partner is typing…</translation>
    </message>
    <message>
        <source>长截图</source>
        <translation>Long screenshot</translation>
    </message>
    <message>
        <source>聊天对话</source>
        <translation>Chat conversation</translation>
    </message>
    <message>
        <source>群成员：</source>
        <translation>Members:</translation>
    </message>
    <message>
        <source>名字</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>消息：</source>
        <translation>Messages:</translation>
    </message>
    <message>
        <source>发送者</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>种类</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>秒数</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>未听</source>
        <translation>Not heard</translation>
    </message>
    <message>
        <source>金额</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>祝福语</source>
        <translation>Greeting</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>在末尾添加一项</source>
        <translation>Add an entry at the end</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>在选中项后面添加一份副本</source>
        <translation>Add a copy after the selected entry</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>删除选中项</source>
        <translation>Delete the selected entry</translation>
    </message>
    <message>
        <source>↑</source>
        <translation>↑</translation>
    </message>
    <message>
        <source>选中项前移一位 (Ctrl+↑)</source>
        <translation>Move the selected entry up one place (Ctrl+↑)</translation>
    </message>
    <message>
        <source>↓</source>
        <translation>↓</translation>
    </message>
    <message>
        <source>选中项后移一位 (Ctrl+↓)</source>
        <translation>Move the selected entry down one place (Ctrl+↓)</translation>
    </message>
    <message>
        <source>拖动可调整顺序</source>
        <translation>Drag to change the order</translation>
    </message>
    <message>
        <source>前移</source>
        <translation>Move earlier</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>后移</source>
        <translation>Move later</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>同消息时间</source>
        <translation>as the message time</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>语音</source>
        <translation>Voice</translation>
    </message>
    <message>
        <source>转账</source>
        <translation>Transfer</translation>
    </message>
    <message>
        <source>红包</source>
        <translation>Red packet</translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>未领取</source>
        <translation>Not opened</translation>
    </message>
    <message>
        <source>已收钱</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>已领取</source>
        <translation>Opened</translation>
    </message>
    <message>
        <source>已过期</source>
        <translation>Expired</translation>
    </message>
    <message>
        <source>待收款</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>对方</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>我</source>
        <translation>Me</translation>
    </message>
    <message>
        <source>选择您的头像</source>
        <translation>Choose your avatar</translation>
    </message>
    <message>
        <source>消息</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>请选择图片</source>
        <translation>Choose a picture</translation>
    </message>
    <message>
        <source>点“添加”选择消息的种类，或把图片拖到这里；每条消息的内容在它的一行里填写</source>
        <translation>Add asks for the kind of message; or drop pictures here. Each message is filled in on its own line</translation>
    </message>
    <message>
        <source>群聊时添加成员，消息可选他们为发送者</source>
        <translation>In a group, add its members; messages can come from them</translation>
    </message>
    <message>
        <source>点“添加”选择头像，或把头像拖到这里</source>
        <translation>Add picks an avatar; or drop avatars here</translation>
    </message>
</context>
</TS>
