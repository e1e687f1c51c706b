// pictavo-cli aes: files and texts through cRijndael.

#include "cli_text.h"
#include "codec_commands.h"
#include "passphrase.h"
#include "terminal_text.h"

#include "codec_error.h"
#include "codepage.h"
#include "messages.h"
#include "rijndael.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace pictavo::cli {

namespace {

using codec::cRijndael;

// The exit statuses listed in the usage text. Statuses from refuseOutputOverInput() and
// PassphraseError are passed on beside these.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kCheckFailed = 3;

std::string usageText() {
    return localized(QT_TRANSLATE_NOOP(
        "Cli",
        "用法：pictavo-cli aes encrypt 明文 密文 [选项]\n"
        "      pictavo-cli aes decrypt 明文 密文 [选项]\n"
        "      pictavo-cli aes encrypt-text 文字 [选项]\n"
        "      pictavo-cli aes decrypt-text 十六进制 [选项]\n"
        "\n"
        "两个文件命令都先写明文文件：encrypt 读明文、写密文，decrypt 读密文、写明文。\n"
        "已有的输出文件只在命令成功之后才被替换。encrypt-text 以十六进制数字打印密文；\n"
        "decrypt-text 打印文字（去掉末尾补齐的零）。文字和口令都是 UTF-8。\n"
        "\n"
        "选项：\n"
        "  --key-bits 128|192|256   密钥长度（默认 128）\n"
        "  --group-bits N           encrypt-text：十六进制每 N/8 个字节后加两个空格\n"
        "                           （默认 128；小于 8 表示不加空格）\n"
        "  --codepage 名称          文字和口令转成字节时用的代码页（iconv 的名称，默认 GBK）\n"
        "  --passphrase-file 文件   从文件的第一行读取口令\n"
        "  --key-hex                文件命令：不用口令，改用原始密钥，以 32、48 或 64 个十六进制\n"
        "                           数字（对应 128、192 或 256 位）放在环境变量 PICTAVO_KEY_HEX "
        "中\n"
        "  --                       选项到此为止\n"
        "\n"
        "密钥和口令从不取自命令行，因为别的用户能看到命令行：口令取自 --passphrase-file，\n"
        "其次取自环境变量 PICTAVO_PASSPHRASE，再其次在终端上询问。空口令会被拒绝。\n"
        "\n"
        "密文本身不带校验：用错误的口令或密钥长度执行 decrypt-text，会打印出别的文字，\n"
        "不论其中是什么字符。\n"
        "\n"
        "退出状态：0 完成；1 长度、格式或文件错误；2 用法错误；3 校验失败（口令或密钥长度\n"
        "错误，或密文被改动：解密后文件的长度字段超出范围）。校验失败的 decrypt 不写任何输出。\n"));
}

// Returns kUsage so that callers can report and leave in one statement. An empty `problem` prints
// the usage text alone, as when no command was given.
int usageError(const std::string& problem) {
    if (!problem.empty())
        printProblem("aes", problem);
    std::fputs(usageText().c_str(), stderr);
    return kUsage;
}

// What parse() collects. `operands` keeps the order of the command line, which the file commands
// rely on to tell plaintext from ciphertext. An unset `codepage` leaves the codec's own setting
// untouched, and `groupBits` is read by the text commands alone.
struct Options {
    std::string command;
    std::vector<std::string> operands;
    int keyBits = 128;
    int groupBits = 128;
    std::string passphraseFile;
    std::optional<std::string> codepage;
    bool keyHex = false;
};

// Accepts a decimal number that takes up the whole text: "128" passes, "128x" and "" fail. `value`
// is unchanged on failure.
bool parseInt(const std::string& text, int& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it on success, so an older error
    // would otherwise be mistaken for one here.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

/// Parses argv (argv[0] is "aes"); returns an error text on a usage error.
std::optional<std::string> parse(int argc, char** argv, Options& options) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Options and operands may be mixed. Words with a single dash, such as "-" or "-x", count
        // as operands, and after "--" so does everything else.
        if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            if (options.command.empty())
                options.command = arg;
            else
                options.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string value;
        bool hasValue = false;
        // Splits at the first "=" only: "--passphrase-file=a=b" gives the value "a=b". From here
        // on `arg` holds the bare option name.
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            hasValue = true;
        }
        const auto takeValue = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= argc)
                return false;
            // Moving `i` on keeps the main loop from reading the value again as an operand. The
            // next word is taken whatever it looks like, even if it starts with "--".
            value = argv[++i];
            return true;
        };
        if (arg == "--key-hex") {
            if (hasValue)
                return localized(
                    QT_TRANSLATE_NOOP("Cli", "--key-hex 不带值：密钥从 PICTAVO_KEY_HEX 读取"));
            options.keyHex = true;
        } else if (arg == "--key-bits") {
            if (!takeValue() || !parseInt(value, options.keyBits) ||
                (options.keyBits != 128 && options.keyBits != 192 && options.keyBits != 256))
                return localized(QT_TRANSLATE_NOOP("Cli", "--key-bits 只能是 128、192 或 256"));
        } else if (arg == "--group-bits") {
            if (!takeValue() || !parseInt(value, options.groupBits))
                return localized(QT_TRANSLATE_NOOP("Cli", "--group-bits 需要一个整数"));
        } else if (arg == "--codepage") {
            if (!takeValue() || value.empty())
                return localized(QT_TRANSLATE_NOOP("Cli", "--codepage 需要一个代码页名称"));
            options.codepage = value;
        } else if (arg == "--passphrase-file") {
            // An empty name is refused because an empty `passphraseFile` stands for the option not
            // being given.
            if (!takeValue() || value.empty())
                return localized(QT_TRANSLATE_NOOP("Cli", "--passphrase-file 需要一个文件名"));
            options.passphraseFile = value;
        } else {
            // The local variable `arg` hides the function of that name, hence the qualified call.
            // The message shows the name without any "=value" part.
            return cli::arg(localized(QT_TRANSLATE_NOOP("Cli", "未知选项 %1")), {arg});
        }
    }
    return std::nullopt;
}

// Reads the raw key as exactly keyBits / 4 hexadecimal digits: 256 bits need 64 digits, which
// become 32 bytes. Returns nullopt with `error` set when the variable is missing or its text does
// not fit.
std::optional<std::vector<std::uint8_t>> keyFromEnvironment(int keyBits, std::string& error) {
    const char* hex = std::getenv("PICTAVO_KEY_HEX");
    if (hex == nullptr) {
        error =
            localized(QT_TRANSLATE_NOOP("Cli", "--key-hex 需要环境变量 PICTAVO_KEY_HEX 中的密钥"));
        return std::nullopt;
    }
    const std::string text = hex;
    const std::size_t digits = static_cast<std::size_t>(keyBits / 4);
    bool allHex = text.size() == digits;
    // The cast matters because isxdigit is undefined for negative values, which bytes above 127
    // can be where char is signed.
    for (char c : text)
        allHex = allHex && std::isxdigit(static_cast<unsigned char>(c));
    if (!allHex) {
        error = cli::arg(localized(QT_TRANSLATE_NOOP(
                             "Cli", "%2 位的密钥要求 PICTAVO_KEY_HEX 恰好是 %1 个十六进制数字")),
                         {std::to_string(digits), std::to_string(keyBits)});
        return std::nullopt;
    }
    return cRijndael::HexStringToBytes(codec::fromUtf8(text));
}

// Receives the codec's messages, installed by runAesCommand(). Each "\r\n" is reduced to "\n"
// first, and LineBreaks::Kept lets messages of several lines stay that way.
void printMessage(const std::u16string& message) {
    std::string text = codec::toUtf8(message);
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.erase(at, 1);
    std::fprintf(stderr, "%s\n", terminalText(text, LineBreaks::Kept).c_str());
}

// Runs encrypt or decrypt. The first operand is the plaintext file and the second the ciphertext
// file in both directions, so decrypt writes to its first operand.
int runFileCommand(const Options& o, cRijndael& cipher) {
    if (o.operands.size() != 2)
        return usageError(cli::arg(
            localized(QT_TRANSLATE_NOOP("Cli", "aes %1 需要明文和密文两个文件名")), {o.command}));
    const bool encrypt = o.command == "encrypt";
    // Input comes first and output second here, so the operands swap for decrypt. The check
    // precedes reading the key, so a refused command does not ask for a passphrase.
    if (const int status = refuseOutputOverInput("aes", encrypt ? o.operands[0] : o.operands[1],
                                                 encrypt ? o.operands[1] : o.operands[0]))
        return status;
    if (o.keyHex) {
        std::string error;
        const auto key = keyFromEnvironment(o.keyBits, error);
        if (!key)
            return usageError(error);
        cipher.SetCipherKey(*key, o.keyBits);
    } else {
        PassphraseError error;
        const auto passphrase = readPassphrase(o.passphraseFile, error);
        if (!passphrase) {
            printProblem("aes", error.message);
            return error.exitStatus;
        }
        cipher.SetCipherKeyString(codec::fromUtf8(*passphrase), o.keyBits);
    }
    const std::string& plain = o.operands[0];
    const std::string& cipherFile = o.operands[1];
    if (encrypt) {
        cipher.FileEncrypt(plain, cipherFile);
        return kOk;
    }
    // A length field out of range gets its own status, so that a script can tell a wrong key or
    // altered ciphertext from a size error.
    switch (cipher.FileDecryptDetailed(plain, cipherFile, /*keepOnLengthFieldError=*/false)) {
    case cRijndael::FileDecryptOutcome::Done:
        return kOk;
    case cRijndael::FileDecryptOutcome::SizeError:
        return kFailed;
    case cRijndael::FileDecryptOutcome::LengthFieldError:
        return kCheckFailed;
    }
    // The switch has no default, which lets a compiler warn when an outcome is added. A value
    // outside the enumerators counts as a failure.
    return kFailed;
}

// Runs encrypt-text or decrypt-text on a single operand, so a text with spaces has to be quoted in
// the shell. The result goes to stdout and problems go to stderr, which keeps the output usable in
// a pipe.
int runTextCommand(const Options& o, cRijndael& cipher) {
    if (o.operands.size() != 1)
        return usageError(
            cli::arg(localized(QT_TRANSLATE_NOOP("Cli", "aes %1 需要一段文字")), {o.command}));
    // Refused before any passphrase is read, rather than ignoring the option and encrypting under
    // a different key than the user meant.
    if (o.keyHex)
        return usageError(
            localized(QT_TRANSLATE_NOOP("Cli", "--key-hex 只用于文件命令；文字用口令")));
    PassphraseError error;
    const auto passphrase = readPassphrase(o.passphraseFile, error);
    if (!passphrase) {
        printProblem("aes", error.message);
        return error.exitStatus;
    }
    const std::u16string phrase = codec::fromUtf8(*passphrase);
    const std::u16string text = codec::fromUtf8(o.operands[0]);

    if (o.command == "encrypt-text") {
        const std::string hex =
            codec::toUtf8(cipher.StringEncrypt(text, phrase, o.groupBits, o.keyBits));
        std::fprintf(stdout, "%s\n", hex.c_str());
        return kOk;
    }

    // Emptiness is tested before the padding is removed. A result made up of zero characters alone
    // is therefore a success and prints just a line break.
    std::u16string decrypted = cipher.StringDecrypt(text, phrase, o.groupBits, o.keyBits);
    if (decrypted.empty())
        return kFailed; // not hex, or not whole blocks: StringDecrypt has said which
    // The format has no check: the text comes back as it is, control characters and zero
    // characters within it too. Only the zero padding of the last block goes.
    while (!decrypted.empty() && decrypted.back() == u'\0')
        decrypted.pop_back();
    // Written by length, since the text may hold zero characters at which a C string function
    // would stop.
    const std::string shown = codec::toUtf8(decrypted) + "\n";
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    return kOk;
}

} // namespace

// Entry point of the aes command: answers help requests, parses, checks the command name, sets up
// the codec and then runs the command. Exceptions thrown while it runs become a message and
// kFailed.
int runAesCommand(int argc, char** argv) {
    // Help is looked for before parsing, so it works beside otherwise wrong arguments. The scan
    // stops at "--", so "encrypt-text -- --help" encrypts the text "--help".
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usageText().c_str(), stdout);
            return kOk;
        }
    }
    Options options;
    if (const auto problem = parse(argc, argv, options))
        return usageError(*problem);
    if (options.command.empty())
        return usageError("");
    const bool fileCommand = options.command == "encrypt" || options.command == "decrypt";
    const bool textCommand = options.command == "encrypt-text" || options.command == "decrypt-text";
    if (!fileCommand && !textCommand)
        return usageError(
            cli::arg(localized(QT_TRANSLATE_NOOP("Cli", "没有 aes 命令“%1”")), {options.command}));

    // The callback and the code page are set on the codec as a whole, not on a cipher object, and
    // have to be in place before the command converts its passphrase and text.
    codec::setMessageCallback(printMessage);
    try {
        if (options.codepage)
            codec::setAnsiCodePage(*options.codepage);
    } catch (const codec::CodecError&) {
        // A name the codec rejects counts as a usage error, unlike a CodecError from the command
        // itself, which gives kFailed.
        return usageError(
            cli::arg(localized(QT_TRANSLATE_NOOP("Cli", "未知的代码页“%1”")), {*options.codepage}));
    }
    try {
        cRijndael cipher;
        return fileCommand ? runFileCommand(options, cipher) : runTextCommand(options, cipher);
    } catch (const codec::CodecError& e) {
        printProblem("aes", e.description());
        return kFailed;
    } catch (const std::exception& e) {
        printProblem("aes", e.what());
        return kFailed;
    }
}

} // namespace pictavo::cli
