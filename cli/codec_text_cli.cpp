// pictavo-cli md5, base64 and rndxor: files and texts through CMD5Encrypt, CBase64EnDeCode and
// CRndXorHash.

#include "cli_text.h"
#include "codec_commands.h"
#include "passphrase.h"
#include "terminal_text.h"

#include "base64.h"
#include "codec_error.h"
#include "codepage.h"
#include "encrypt_decrypt_io.h"
#include "file_output.h"
#include "md5.h"
#include "messages.h"
#include "rnd_xor_hash.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pictavo::cli {

namespace {

// Four values shared by the commands below; a helper that returns kOk also means "carry on" to its
// caller, since zero tests as false.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kCheckFailed = 3;

// Goes to stdout when --help asks for it and to stderr, through usage(), after a mistake in the
// arguments; the same holds for the two texts below.
std::string md5Usage() {
    return localized(QT_TRANSLATE_NOOP(
        "Cli", "用法：pictavo-cli md5 文件 [选项]\n"
               "      pictavo-cli md5 --text 文字 [选项]\n"
               "\n"
               "以 32 个大写十六进制数字打印 MD5 摘要。文字（UTF-8）按它在代码页中的字节求摘要。\n"
               "\n"
               "选项：\n"
               "  --codepage 名称   文字的代码页（iconv 的名称，默认 GBK）\n"));
}

std::string base64Usage() {
    return localized(QT_TRANSLATE_NOOP(
        "Cli",
        "用法：pictavo-cli base64 encode 原文 编码 [选项]\n"
        "      pictavo-cli base64 decode 原文 编码 [选项]\n"
        "      pictavo-cli base64 encode --text 文字 [选项]\n"
        "      pictavo-cli base64 decode --text BASE64 [选项]\n"
        "\n"
        "两个文件命令都先写原文文件：encode 读原文、写编码，decode 读编码、写原文。文件逐字节\n"
        "编码，不加换行。已有的输出文件只在命令成功之后才被替换。文字（UTF-8）按它在代码页中\n"
        "的字节编码；解码出的文字到第一个零字节为止。\n"
        "\n"
        "选项：\n"
        "  --codepage 名称   文字的代码页（iconv 的名称，默认 GBK）\n"));
}

std::string rndXorUsage() {
    return localized(QT_TRANSLATE_NOOP(
        "Cli",
        "用法：pictavo-cli rndxor encrypt 明文 密文 [选项]\n"
        "      pictavo-cli rndxor decrypt 明文 密文 [选项]\n"
        "      pictavo-cli rndxor encrypt-text 文字 [选项]\n"
        "      pictavo-cli rndxor decrypt-text 十六进制 [选项]\n"
        "\n"
        "两个文件命令都先写明文文件：encrypt 读明文、写密文，decrypt 读密文、写明文（只在口令\n"
        "和完整性校验都通过时）。文字和口令都是 UTF-8。这种密码能防改动和随手翻看，防不住\n"
        "有心的攻击者：要保密请用 aes。\n"
        "\n"
        "选项：\n"
        "  --key-size K             头部长度（字符数），1 到 32767；不给时为 8，并带内置的盐，\n"
        "                           与 --key-size 8 不同。解密时必须给出加密时给的值\n"
        "  --codepage 名称          文件的代码页（iconv 的名称，默认 GBK）\n"
        "  --passphrase-file 文件   从文件的第一行读取口令\n"
        "\n"
        "口令取自 --passphrase-file，其次取自 PICTAVO_PASSPHRASE，再其次在终端上询问；\n"
        "空口令会被拒绝。\n"));
}

// Filled by parse and then only read. The optional fields tell an option left out from one given
// an empty value, so `--text ""` still selects text mode. passphraseFile makes no such
// distinction: left out and empty look alike to readPassphrase.
struct Options {
    std::vector<std::string> positional;
    std::optional<std::string> text;
    std::optional<std::string> codepage;
    std::optional<std::string> keySize;
    std::string passphraseFile;
    bool help = false;
};

/// Splits the arguments after the command name. `allowed` lists the options that take a value.
std::optional<std::string> parse(int argc, char** argv,
                                 std::initializer_list<std::string_view> allowed, Options& o) {
    // Set by "--", after which even words with a leading dash are positional. Encrypting the text
    // "-5" therefore needs `encrypt-text -- -5`.
    bool onlyPositional = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // An empty argument and a lone "-" count as positional, so neither is reported as an
        // unknown option.
        if (onlyPositional || arg.empty() || arg[0] != '-' || arg == "-") {
            o.positional.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPositional = true;
            continue;
        }
        // Parsing goes on after --help, so a later unknown option still ends in a usage error and
        // the help request is dropped.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        bool known = false;
        for (std::string_view name : allowed)
            known = known || arg == name;
        if (!known)
            return cli::arg(localized(QT_TRANSLATE_NOOP("Cli", "未知选项“%1”")), {arg});
        if (i + 1 >= argc)
            return cli::arg(localized(QT_TRANSLATE_NOOP("Cli", "%1 需要一个值")), {arg});
        // The next argument is the value whatever it looks like: `--text --help` stores "--help"
        // as the text. Advancing i here keeps the value from being read again as an argument. A
        // repeated option overwrites the earlier value.
        std::string value = argv[++i];
        if (arg == "--text")
            o.text = value;
        else if (arg == "--codepage")
            o.codepage = value;
        else if (arg == "--key-size")
            o.keySize = value;
        else if (arg == "--passphrase-file")
            o.passphraseFile = value;
    }
    // Nothing returned means success; a returned string is the problem to show to the user.
    return std::nullopt;
}

// Prints the problem, if there is one, above the usage text. It hands back kUsage so that callers
// can report and leave in a single return statement.
int usage(const char* command, const std::string& text, const std::string& problem) {
    if (!problem.empty())
        printProblem(command, problem);
    std::fputs(text.c_str(), stderr);
    return kUsage;
}

// Receives the codec library's messages once guarded has installed it. They go to stderr, which
// leaves stdout to the results that printLine writes.
void printMessage(const std::u16string& message) {
    std::fprintf(stderr, "%s\n", terminalText(codec::toUtf8(message), LineBreaks::Kept).c_str());
}

/// Sets the code page; false for a name iconv does not know.
bool applyCodePage(const Options& o) {
    // Without --codepage the library's current setting is left alone, and this counts as success.
    // Callers may therefore dereference o.codepage when false comes back.
    if (!o.codepage)
        return true;
    try {
        codec::setAnsiCodePage(*o.codepage);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Writes by length instead of up to a terminator, so a zero byte inside the text would not cut the
// line short.
void printLine(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

/// Says why `path` cannot be read, or nothing when it can.
std::optional<std::string> unreadable(const std::string& path) {
    try {
        // Opening the file is the whole test; the probe goes out of scope at once. Errors other
        // than CodecError pass through to guarded.
        codec::io::InputFile probe(path);
        return std::nullopt;
    } catch (const codec::CodecError& e) {
        return e.description();
    }
}

// Expects the counts checked by runMd5Command: without a text, positional[1] is the file, because
// slot 0 holds the command's own name.
int md5(const Options& o) {
    codec::CMD5Encrypt md5;
    if (o.text) {
        printLine(md5.DigestStrToHexStr(std::string_view(*o.text)));
        return kOk;
    }
    printLine(codec::toUtf8(md5.DigestFileToHexStr(o.positional[1])));
    return kOk;
}

int base64(const Options& o) {
    const codec::CBase64EnDeCode codec64;
    // Whatever is not "encode" means decode here; runBase64Command has already turned away other
    // words.
    const bool encode = o.positional[0] == "encode";
    if (o.text) {
        if (encode) {
            printLine(codec64.Base64StringEncode(std::string_view(*o.text)));
            return kOk;
        }
        // A trial decoding whose result is thrown away: only its success matters. The text
        // decoder's result below is printed as it stands, so a bad length has to be caught before
        // it.
        if (!codec::base64::decode(codec::toAnsi(codec::fromUtf8(*o.text)))) {
            printProblem("base64", localized(QT_TRANSLATE_NOOP(
                                       "Cli", "不是 Base64：长度比 4 的倍数多 2 或 3")));
            return kFailed;
        }
        printLine(codec64.Base64StringDecode(std::string_view(*o.text)));
        return kOk;
    }
    // The plain file comes first in both directions, and only the roles swap: `decode a.txt a.b64`
    // reads a.b64 and writes a.txt.
    const std::string& plain = o.positional[1];
    const std::string& encoded = o.positional[2];
    const std::string& input = encode ? plain : encoded;
    const std::string& output = encode ? encoded : plain;
    if (const int status = refuseOutputOverInput("base64", input, output))
        return status;
    // Checked before the work starts, so that a failure further down can be put down to the
    // encoded data's length or to the output file.
    if (auto why = unreadable(input)) {
        printProblem("base64", *why);
        return kFailed;
    }
    if (encode ? codec64.Base64FileEncode(plain, encoded)
               : codec64.Base64FileDecode(plain, encoded))
        return kOk;
    // The codec reports just true or false, so the input's size is looked at again to find the
    // reason. With 10 bytes, 10 % 4 is 2 and the length is at fault; with 8 bytes the remainder is
    // 0 and the write error below is reported.
    if (!encode) {
        codec::io::InputFile in(encoded);
        if (in.size() % 4 == 2 || in.size() % 4 == 3) {
            printProblem("base64",
                         cli::arg(localized(QT_TRANSLATE_NOOP(
                                      "Cli", "%1 不是 Base64：它的长度比 4 的倍数多 2 或 3")),
                                  {encoded}));
            return kFailed;
        }
    }
    printProblem("base64", cli::arg(localized(QT_TRANSLATE_NOOP("Cli", "无法写入 %1：%2")),
                                    {output, codec::io::lastFileError()}));
    return kFailed;
}

// A wrong password and modified data share one exit status, so a script cannot tell them apart by
// it. Failed leaves the switch for the general failure status.
int exitStatus(codec::RndXorResult result) {
    switch (result) {
    case codec::RndXorResult::Ok:
        return kOk;
    case codec::RndXorResult::WrongPassword:
    case codec::RndXorResult::Modified:
        return kCheckFailed;
    case codec::RndXorResult::Failed:
        break;
    }
    return kFailed;
}

// The cipher arrives with its key size already set by runRndXorCommand. The passphrase is fetched
// before any file is looked at, and readPassphrase picks the exit status when there is none.
int rndxor(const Options& o, codec::CRndXorHash& cipher) {
    const std::string& action = o.positional[0];
    PassphraseError error;
    const auto passphrase = readPassphrase(o.passphraseFile, error);
    if (!passphrase) {
        printProblem("rndxor", error.message);
        return error.exitStatus;
    }
    const std::u16string password = codec::fromUtf8(*passphrase);

    if (action == "encrypt-text") {
        std::u16string hex = cipher.StringEncrypt(codec::fromUtf8(o.positional[1]), password);
        // An empty result is how StringEncrypt's failure shows here, so it must not be printed as
        // if it were a ciphertext.
        if (hex.empty()) {
            printProblem("rndxor", localized(QT_TRANSLATE_NOOP("Cli", "这段文字无法加密")));
            return kFailed;
        }
        printLine(codec::toUtf8(hex));
        return kOk;
    }
    if (action == "decrypt-text") {
        std::u16string plaintext;
        // The plaintext is printed only for Ok; with any other result stdout stays empty and the
        // exit status tells the outcome.
        auto result = cipher.decrypt(codec::fromUtf8(o.positional[1]), password, plaintext);
        if (result == codec::RndXorResult::Ok)
            printLine(codec::toUtf8(plaintext));
        return exitStatus(result);
    }

    const std::string& plain = o.positional[1];
    const std::string& cipherFile = o.positional[2];
    const bool encrypt = action == "encrypt";
    const std::string& input = encrypt ? plain : cipherFile;
    // Comes before the cipher touches either file, since writing the output over its own input
    // would destroy the data being read.
    if (const int status = refuseOutputOverInput("rndxor", input, encrypt ? cipherFile : plain))
        return status;
    if (auto why = unreadable(input)) {
        printProblem("rndxor", *why);
        return kFailed;
    }
    auto result = encrypt ? cipher.FileEncrypt(plain, cipherFile, password)
                          : cipher.FileDecrypt(plain, cipherFile, password);
    // Only Failed is explained as a write problem. A wrong password or modified data is a verdict
    // on the input, and exitStatus alone carries it from here.
    if (result == codec::RndXorResult::Failed)
        printProblem("rndxor",
                     cli::arg(localized(QT_TRANSLATE_NOOP("Cli", "无法写入 %1：%2")),
                              {encrypt ? cipherFile : plain, codec::io::lastFileError()}));
    return exitStatus(result);
}

/// Runs `body` with the message receiver installed, turning raised errors into exit status 1.
template <typename Body> int guarded(const char* command, Body&& body) {
    // Installed before the body runs, so that messages raised during the work reach stderr. It
    // stays installed afterwards.
    codec::setMessageCallback(printMessage);
    try {
        return body();
    } catch (const codec::CodecError& e) {
        printProblem(command, e.description());
    } catch (const std::exception& e) {
        printProblem(command, e.what());
    }
    return kFailed;
}

} // namespace

// Returns a status instead of a bool, so callers can pass a nonzero result straight on as their
// own exit status.
int refuseOutputOverInput(const char* command, const std::string& input,
                          const std::string& output) {
    if (!fileio::sameFile(input, output))
        return kOk;
    printProblem(
        command,
        cli::arg(localized(QT_TRANSLATE_NOOP("Cli", "%1 就是输入文件本身；请另取一个输出文件名")),
                 {output}));
    return kUsage;
}

int runMd5Command(int argc, char** argv) {
    Options o;
    // This command has no action word, so its name fills slot 0. `md5 a.bin` gives two entries
    // with the file at index 1, and `md5 --text x` gives one.
    o.positional.emplace_back("md5");
    if (auto problem = parse(argc, argv, {"--text", "--codepage"}, o))
        return usage("md5", md5Usage(), *problem);
    // Answered before the argument count is checked, so that --help works with nothing else on the
    // line.
    if (o.help) {
        std::fputs(md5Usage().c_str(), stdout);
        return kOk;
    }
    if (o.positional.size() != (o.text ? 1u : 2u))
        return usage("md5", md5Usage(),
                     o.text ? localized(QT_TRANSLATE_NOOP("Cli", "--text 不带文件"))
                            : localized(QT_TRANSLATE_NOOP("Cli", "请给出一个文件")));
    if (!applyCodePage(o))
        return usage(
            "md5", md5Usage(),
            cli::arg(localized(QT_TRANSLATE_NOOP("Cli", "未知的代码页“%1”")), {*o.codepage}));
    return guarded("md5", [&] { return md5(o); });
}

int runBase64Command(int argc, char** argv) {
    Options o;
    if (auto problem = parse(argc, argv, {"--text", "--codepage"}, o))
        return usage("base64", base64Usage(), *problem);
    if (o.help) {
        std::fputs(base64Usage().c_str(), stdout);
        return kOk;
    }
    // The empty test must stay first, as the comparisons read positional[0].
    if (o.positional.empty() || (o.positional[0] != "encode" && o.positional[0] != "decode"))
        return usage("base64", base64Usage(),
                     localized(QT_TRANSLATE_NOOP("Cli", "请给出 encode 或 decode")));
    // With --text only the action word may remain; otherwise the action and two files make three.
    if (o.positional.size() != (o.text ? 1u : 3u))
        return usage("base64", base64Usage(),
                     o.text ? localized(QT_TRANSLATE_NOOP("Cli", "--text 不带文件"))
                            : localized(QT_TRANSLATE_NOOP("Cli", "请给出原文和编码两个文件")));
    if (!applyCodePage(o))
        return usage(
            "base64", base64Usage(),
            cli::arg(localized(QT_TRANSLATE_NOOP("Cli", "未知的代码页“%1”")), {*o.codepage}));
    return guarded("base64", [&] { return base64(o); });
}

int runRndXorCommand(int argc, char** argv) {
    Options o;
    if (auto problem = parse(argc, argv, {"--codepage", "--key-size", "--passphrase-file"}, o))
        return usage("rndxor", rndXorUsage(), *problem);
    if (o.help) {
        std::fputs(rndXorUsage().c_str(), stdout);
        return kOk;
    }
    if (o.positional.empty())
        return usage("rndxor", rndXorUsage(),
                     localized(QT_TRANSLATE_NOOP(
                         "Cli", "请给出 encrypt、decrypt、encrypt-text 或 decrypt-text")));
    const std::string& action = o.positional[0];
    const bool onFiles = action == "encrypt" || action == "decrypt";
    const bool onText = action == "encrypt-text" || action == "decrypt-text";
    // Once this has passed, onFiles alone tells the two kinds of action apart.
    if (!onFiles && !onText)
        return usage("rndxor", rndXorUsage(),
                     cli::arg(localized(QT_TRANSLATE_NOOP("Cli", "没有操作“%1”")), {action}));
    // A text counts as one argument: `encrypt-text hello world` without quotes has three
    // positionals and is refused.
    if (o.positional.size() != (onFiles ? 3u : 2u))
        return usage("rndxor", rndXorUsage(),
                     onFiles ? localized(QT_TRANSLATE_NOOP("Cli", "请给出明文和密文两个文件"))
                             : localized(QT_TRANSLATE_NOOP("Cli", "请给出一段文字或十六进制")));
    codec::CRndXorHash cipher;
    // Without the option the cipher keeps its built-in setting, which differs from an explicit 8,
    // so no default may be filled in here.
    if (o.keySize) {
        int k = 0;
        const std::string& v = *o.keySize;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), k);
        // The whole value must be a number: "8x" stops before the x and is refused. "70000" parses
        // but is out of range, and a number too large for int sets ec.
        if (ec != std::errc() || end != v.data() + v.size() || k < 1 || k > 32767)
            return usage(
                "rndxor", rndXorUsage(),
                localized(QT_TRANSLATE_NOOP("Cli", "--key-size 需要 1 到 32767 之间的数")));
        // The upper limit checked above is the largest 16-bit signed value, so the cast loses
        // nothing.
        cipher.keySize(static_cast<std::int16_t>(k));
    }
    if (!applyCodePage(o))
        return usage(
            "rndxor", rndXorUsage(),
            cli::arg(localized(QT_TRANSLATE_NOOP("Cli", "未知的代码页“%1”")), {*o.codepage}));
    return guarded("rndxor", [&] { return rndxor(o, cipher); });
}

} // namespace pictavo::cli
