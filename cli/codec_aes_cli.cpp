// pictavo-cli aes: files and texts through cRijndael.

#include "codec_commands.h"
#include "passphrase.h"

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

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kCheckFailed = 3;

const char kUsageText[] =
    "usage: pictavo-cli aes encrypt PLAIN CIPHER [options]\n"
    "       pictavo-cli aes decrypt PLAIN CIPHER [options]\n"
    "       pictavo-cli aes encrypt-text TEXT [options]\n"
    "       pictavo-cli aes decrypt-text HEX [options]\n"
    "\n"
    "Both file commands take the plain file first: encrypt reads PLAIN and writes CIPHER,\n"
    "decrypt reads CIPHER and writes PLAIN. An existing output file is replaced only once the\n"
    "command has succeeded. encrypt-text prints the cipher text as hex digits; decrypt-text\n"
    "prints the text (its zero padding removed). Texts and pass phrases are UTF-8.\n"
    "\n"
    "options:\n"
    "  --key-bits 128|192|256   key size (default 128)\n"
    "  --group-bits N           encrypt-text: two spaces after every N/8 bytes of hex\n"
    "                           (default 128; below 8 means no spaces)\n"
    "  --codepage NAME          code page that texts and pass phrases become bytes in\n"
    "                           (an iconv name, default GBK)\n"
    "  --passphrase-file FILE   take the pass phrase from the first line of FILE\n"
    "  --key-hex                file commands: use a raw key instead of a pass phrase, given\n"
    "                           as 32, 48 or 64 hex digits (for 128, 192 or 256 bits) in the\n"
    "                           environment variable PICTAVO_KEY_HEX\n"
    "  --                       end of options\n"
    "\n"
    "Keys and pass phrases are never taken from the command line, where other users can read\n"
    "them: the pass phrase comes from --passphrase-file, else from the environment variable\n"
    "PICTAVO_PASSPHRASE, else it is asked for on the terminal. An empty one is refused.\n"
    "\n"
    "A cipher text carries no check of its own: decrypt-text with a wrong pass phrase or key\n"
    "size prints other text, whatever characters it holds.\n"
    "\n"
    "exit status: 0 done; 1 size, format or file error; 2 usage error; 3 check failed (wrong\n"
    "pass phrase or key size, or modified cipher text: the length field of a decrypted file is\n"
    "out of range). A decrypt that fails its check writes no output.\n";

int usageError(const std::string& problem) {
    if (!problem.empty())
        std::fprintf(stderr, "pictavo-cli aes: %s\n", problem.c_str());
    std::fputs(kUsageText, stderr);
    return kUsage;
}

struct Options {
    std::string command;
    std::vector<std::string> operands;
    int keyBits = 128;
    int groupBits = 128;
    std::string passphraseFile;
    std::optional<std::string> codepage;
    bool keyHex = false;
};

bool parseInt(const std::string& text, int& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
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
            value = argv[++i];
            return true;
        };
        if (arg == "--key-hex") {
            if (hasValue)
                return "--key-hex takes no value: the key is read from PICTAVO_KEY_HEX";
            options.keyHex = true;
        } else if (arg == "--key-bits") {
            if (!takeValue() || !parseInt(value, options.keyBits) ||
                (options.keyBits != 128 && options.keyBits != 192 && options.keyBits != 256))
                return "--key-bits must be 128, 192 or 256";
        } else if (arg == "--group-bits") {
            if (!takeValue() || !parseInt(value, options.groupBits))
                return "--group-bits needs a whole number";
        } else if (arg == "--codepage") {
            if (!takeValue() || value.empty())
                return "--codepage needs a code page name";
            options.codepage = value;
        } else if (arg == "--passphrase-file") {
            if (!takeValue() || value.empty())
                return "--passphrase-file needs a file name";
            options.passphraseFile = value;
        } else {
            return "unknown option " + arg;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> keyFromEnvironment(int keyBits, std::string& error) {
    const char* hex = std::getenv("PICTAVO_KEY_HEX");
    if (hex == nullptr) {
        error = "--key-hex needs the key in the environment variable PICTAVO_KEY_HEX";
        return std::nullopt;
    }
    const std::string text = hex;
    const std::size_t digits = static_cast<std::size_t>(keyBits / 4);
    bool allHex = text.size() == digits;
    for (char c : text)
        allHex = allHex && std::isxdigit(static_cast<unsigned char>(c));
    if (!allHex) {
        error = "PICTAVO_KEY_HEX must hold exactly " + std::to_string(digits) +
                " hex digits for a " + std::to_string(keyBits) + "-bit key";
        return std::nullopt;
    }
    return cRijndael::HexStringToBytes(codec::fromUtf8(text));
}

void printMessage(const std::u16string& message) {
    std::string text = codec::toUtf8(message);
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.erase(at, 1);
    std::fprintf(stderr, "%s\n", text.c_str());
}

int runFileCommand(const Options& o, cRijndael& cipher) {
    if (o.operands.size() != 2)
        return usageError("aes " + o.command + " takes PLAIN and CIPHER file names");
    const bool encrypt = o.command == "encrypt";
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
            std::fprintf(stderr, "pictavo-cli aes: %s\n", error.message.c_str());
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
    switch (cipher.FileDecryptDetailed(plain, cipherFile, /*keepOnLengthFieldError=*/false)) {
    case cRijndael::FileDecryptOutcome::Done:
        return kOk;
    case cRijndael::FileDecryptOutcome::SizeError:
        return kFailed;
    case cRijndael::FileDecryptOutcome::LengthFieldError:
        return kCheckFailed;
    }
    return kFailed;
}

int runTextCommand(const Options& o, cRijndael& cipher) {
    if (o.operands.size() != 1)
        return usageError("aes " + o.command + " takes one text");
    if (o.keyHex)
        return usageError("--key-hex is for the file commands; texts use a pass phrase");
    PassphraseError error;
    const auto passphrase = readPassphrase(o.passphraseFile, error);
    if (!passphrase) {
        std::fprintf(stderr, "pictavo-cli aes: %s\n", error.message.c_str());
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

    std::u16string decrypted = cipher.StringDecrypt(text, phrase, o.groupBits, o.keyBits);
    if (decrypted.empty())
        return kFailed; // not hex, or not whole blocks: StringDecrypt has said which
    // The format has no check: the text comes back as it is, control characters and zero
    // characters within it too. Only the zero padding of the last block goes.
    while (!decrypted.empty() && decrypted.back() == u'\0')
        decrypted.pop_back();
    const std::string shown = codec::toUtf8(decrypted) + "\n";
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    return kOk;
}

} // namespace

int runAesCommand(int argc, char** argv) {
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsageText, stdout);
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
        return usageError("unknown aes command \"" + options.command + "\"");

    codec::setMessageCallback(printMessage);
    try {
        if (options.codepage)
            codec::setAnsiCodePage(*options.codepage);
    } catch (const codec::CodecError&) {
        return usageError("unknown code page \"" + *options.codepage + "\"");
    }
    try {
        cRijndael cipher;
        return fileCommand ? runFileCommand(options, cipher) : runTextCommand(options, cipher);
    } catch (const codec::CodecError& e) {
        std::fprintf(stderr, "pictavo-cli aes: %s\n", e.description().c_str());
        return kFailed;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pictavo-cli aes: %s\n", e.what());
        return kFailed;
    }
}

} // namespace pictavo::cli
