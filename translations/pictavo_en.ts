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
        <source>用法：pictavo-cli render 画面 [--set 名称=值]... [--fields 文件.json] -o 输出
      pictavo-cli render --batch 文件.jsonl|- [--jobs N]
输出格式由输出文件的扩展名决定：.png、.jpg/.jpeg，其余一律为 BMP。
批量模式从文件（或用 - 表示的标准输入）每行读取一个 JSON 对象（&quot;screen&quot;、
&quot;output&quot; 和各字段），用 N 个线程绘制（未给 --jobs 时用全部核心）。
`pictavo-cli screens` 列出各画面及其字段。
</source>
        <translation>usage: pictavo-cli render SCREEN [--set NAME=VALUE]... [--fields FILE.json] -o OUT
       pictavo-cli render --batch FILE.jsonl|- [--jobs N]
The output format follows OUT&apos;s extension: .png, .jpg/.jpeg, anything else BMP.
A batch reads one JSON object per line (&quot;screen&quot;, &quot;output&quot; and fields) from a file or,
with -, standard input, on N threads (all cores unless --jobs says otherwise).
`pictavo-cli screens` lists the screens and their fields.
</translation>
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
        <translation>Clock:</translation>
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
        <source>抱歉，V1.0版暂不支持头像更换</source>
        <translation>Sorry, version 1.0 cannot change this avatar.</translation>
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
</context>
</TS>
