// pictavo-cli md5, base64 and rndxor: files and texts through CMD5Encrypt, CBase64EnDeCode and
// CRndXorHash.

#include "codec_commands.h"
#include "passphrase.h"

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

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kCheckFailed = 3;

const char kMd5Usage[] = "usage: pictavo-cli md5 FILE [options]\n"
                         "       pictavo-cli md5 --text TEXT [options]\n"
                         "\n"
                         "Prints the MD5 digest as 32 upper-case hex digits. A text (UTF-8) is\n"
                         "digested as its bytes in the code page.\n"
                         "\n"
                         "options:\n"
                         "  --codepage NAME   code page of texts (an iconv name, default GBK)\n";

const char kBase64Usage[] =
    "usage: pictavo-cli base64 encode PLAIN ENCODED [options]\n"
    "       pictavo-cli base64 decode PLAIN ENCODED [options]\n"
    "       pictavo-cli base64 encode --text TEXT [options]\n"
    "       pictavo-cli base64 decode --text BASE64 [options]\n"
    "\n"
    "Both file commands take the plain file first: encode reads PLAIN and writes ENCODED,\n"
    "decode reads ENCODED and writes PLAIN. Files are encoded byte for byte, without line\n"
    "breaks. An existing output file is replaced only once the command has succeeded.\n"
    "Texts (UTF-8) are encoded as their bytes in the code page; a decoded text ends before\n"
    "its first zero byte.\n"
    "\n"
    "options:\n"
    "  --codepage NAME   code page of texts (an iconv name, default GBK)\n";

const char kRndXorUsage[] =
    "usage: pictavo-cli rndxor encrypt PLAIN CIPHER [options]\n"
    "       pictavo-cli rndxor decrypt PLAIN CIPHER [options]\n"
    "       pictavo-cli rndxor encrypt-text TEXT [options]\n"
    "       pictavo-cli rndxor decrypt-text HEX [options]\n"
    "\n"
    "Both file commands take the plain file first: encrypt reads PLAIN and writes CIPHER,\n"
    "decrypt reads CIPHER and writes PLAIN (only when the password and integrity checks\n"
    "pass). Texts and pass phrases are UTF-8. This cipher guards against changes and casual\n"
    "reading, not against a determined attacker: use aes for secrecy.\n"
    "\n"
    "options:\n"
    "  --key-size K             header part length in characters, 1 to 32767; without it,\n"
    "                           8 with a built-in salt, which differs from --key-size 8.\n"
    "                           Decryption must be given what encryption was given\n"
    "  --codepage NAME          code page of files (an iconv name, default GBK)\n"
    "  --passphrase-file FILE   take the pass phrase from the first line of FILE\n"
    "\n"
    "The pass phrase comes from --passphrase-file, else PICTAVO_PASSPHRASE, else the\n"
    "terminal; an empty one is refused.\n";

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
    bool onlyPositional = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (onlyPositional || arg.empty() || arg[0] != '-' || arg == "-") {
            o.positional.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPositional = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        bool known = false;
        for (std::string_view name : allowed)
            known = known || arg == name;
        if (!known)
            return "unknown option \"" + std::string(arg) + "\"";
        if (i + 1 >= argc)
            return std::string(arg) + " needs a value";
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
    return std::nullopt;
}

int usage(const char* command, const char* text, const std::string& problem) {
    if (!problem.empty())
        std::fprintf(stderr, "pictavo-cli %s: %s\n", command, problem.c_str());
    std::fputs(text, stderr);
    return kUsage;
}

void printMessage(const std::u16string& message) {
    std::fprintf(stderr, "%s\n", codec::toUtf8(message).c_str());
}

/// Sets the code page; false for a name iconv does not know.
bool applyCodePage(const Options& o) {
    if (!o.codepage)
        return true;
    try {
        codec::setAnsiCodePage(*o.codepage);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void printLine(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

/// Says why `path` cannot be read, or nothing when it can.
std::optional<std::string> unreadable(const std::string& path) {
    try {
        codec::io::InputFile probe(path);
        return std::nullopt;
    } catch (const codec::CodecError& e) {
        return e.description();
    }
}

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
    const bool encode = o.positional[0] == "encode";
    if (o.text) {
        if (encode) {
            printLine(codec64.Base64StringEncode(std::string_view(*o.text)));
            return kOk;
        }
        if (!codec::base64::decode(codec::toAnsi(codec::fromUtf8(*o.text)))) {
            std::fputs("pictavo-cli base64: not Base64: the length is 2 or 3 more than a "
                       "multiple of 4\n",
                       stderr);
            return kFailed;
        }
        printLine(codec64.Base64StringDecode(std::string_view(*o.text)));
        return kOk;
    }
    const std::string& plain = o.positional[1];
    const std::string& encoded = o.positional[2];
    const std::string& input = encode ? plain : encoded;
    const std::string& output = encode ? encoded : plain;
    if (const int status = refuseOutputOverInput("base64", input, output))
        return status;
    if (auto why = unreadable(input)) {
        std::fprintf(stderr, "pictavo-cli base64: %s\n", why->c_str());
        return kFailed;
    }
    if (encode ? codec64.Base64FileEncode(plain, encoded)
               : codec64.Base64FileDecode(plain, encoded))
        return kOk;
    if (!encode) {
        codec::io::InputFile in(encoded);
        if (in.size() % 4 == 2 || in.size() % 4 == 3) {
            std::fprintf(stderr,
                         "pictavo-cli base64: %s is not Base64: its length is 2 or 3 more than "
                         "a multiple of 4\n",
                         encoded.c_str());
            return kFailed;
        }
    }
    std::fprintf(stderr, "pictavo-cli base64: cannot write %s: %s\n", output.c_str(),
                 codec::io::lastFileError().c_str());
    return kFailed;
}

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

int rndxor(const Options& o, codec::CRndXorHash& cipher) {
    const std::string& action = o.positional[0];
    PassphraseError error;
    const auto passphrase = readPassphrase(o.passphraseFile, error);
    if (!passphrase) {
        std::fprintf(stderr, "pictavo-cli rndxor: %s\n", error.message.c_str());
        return error.exitStatus;
    }
    const std::u16string password = codec::fromUtf8(*passphrase);

    if (action == "encrypt-text") {
        std::u16string hex = cipher.StringEncrypt(codec::fromUtf8(o.positional[1]), password);
        if (hex.empty()) {
            std::fputs("pictavo-cli rndxor: the text cannot be encrypted\n", stderr);
            return kFailed;
        }
        printLine(codec::toUtf8(hex));
        return kOk;
    }
    if (action == "decrypt-text") {
        std::u16string plaintext;
        auto result = cipher.decrypt(codec::fromUtf8(o.positional[1]), password, plaintext);
        if (result == codec::RndXorResult::Ok)
            printLine(codec::toUtf8(plaintext));
        return exitStatus(result);
    }

    const std::string& plain = o.positional[1];
    const std::string& cipherFile = o.positional[2];
    const bool encrypt = action == "encrypt";
    const std::string& input = encrypt ? plain : cipherFile;
    if (const int status = refuseOutputOverInput("rndxor", input, encrypt ? cipherFile : plain))
        return status;
    if (auto why = unreadable(input)) {
        std::fprintf(stderr, "pictavo-cli rndxor: %s\n", why->c_str());
        return kFailed;
    }
    auto result = encrypt ? cipher.FileEncrypt(plain, cipherFile, password)
                          : cipher.FileDecrypt(plain, cipherFile, password);
    if (result == codec::RndXorResult::Failed)
        std::fprintf(stderr, "pictavo-cli rndxor: cannot write %s: %s\n",
                     (encrypt ? cipherFile : plain).c_str(), codec::io::lastFileError().c_str());
    return exitStatus(result);
}

/// Runs `body` with the message receiver installed, turning raised errors into exit status 1.
template <typename Body> int guarded(const char* command, Body&& body) {
    codec::setMessageCallback(printMessage);
    try {
        return body();
    } catch (const codec::CodecError& e) {
        std::fprintf(stderr, "pictavo-cli %s: %s\n", command, e.description().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pictavo-cli %s: %s\n", command, e.what());
    }
    return kFailed;
}

} // namespace

int refuseOutputOverInput(const char* command, const std::string& input,
                          const std::string& output) {
    if (!fileio::sameFile(input, output))
        return kOk;
    std::fprintf(stderr, "pictavo-cli %s: %s is the input file itself; name another output file\n",
                 command, output.c_str());
    return kUsage;
}

int runMd5Command(int argc, char** argv) {
    Options o;
    o.positional.emplace_back("md5");
    if (auto problem = parse(argc, argv, {"--text", "--codepage"}, o))
        return usage("md5", kMd5Usage, *problem);
    if (o.help) {
        std::fputs(kMd5Usage, stdout);
        return kOk;
    }
    if (o.positional.size() != (o.text ? 1u : 2u))
        return usage("md5", kMd5Usage, o.text ? "--text takes no file" : "give one FILE");
    if (!applyCodePage(o))
        return usage("md5", kMd5Usage, "unknown code page \"" + *o.codepage + "\"");
    return guarded("md5", [&] { return md5(o); });
}

int runBase64Command(int argc, char** argv) {
    Options o;
    if (auto problem = parse(argc, argv, {"--text", "--codepage"}, o))
        return usage("base64", kBase64Usage, *problem);
    if (o.help) {
        std::fputs(kBase64Usage, stdout);
        return kOk;
    }
    if (o.positional.empty() || (o.positional[0] != "encode" && o.positional[0] != "decode"))
        return usage("base64", kBase64Usage, "give encode or decode");
    if (o.positional.size() != (o.text ? 1u : 3u))
        return usage("base64", kBase64Usage,
                     o.text ? "--text takes no files" : "give PLAIN and ENCODED");
    if (!applyCodePage(o))
        return usage("base64", kBase64Usage, "unknown code page \"" + *o.codepage + "\"");
    return guarded("base64", [&] { return base64(o); });
}

int runRndXorCommand(int argc, char** argv) {
    Options o;
    if (auto problem = parse(argc, argv, {"--codepage", "--key-size", "--passphrase-file"}, o))
        return usage("rndxor", kRndXorUsage, *problem);
    if (o.help) {
        std::fputs(kRndXorUsage, stdout);
        return kOk;
    }
    if (o.positional.empty())
        return usage("rndxor", kRndXorUsage, "give encrypt, decrypt, encrypt-text or decrypt-text");
    const std::string& action = o.positional[0];
    const bool onFiles = action == "encrypt" || action == "decrypt";
    const bool onText = action == "encrypt-text" || action == "decrypt-text";
    if (!onFiles && !onText)
        return usage("rndxor", kRndXorUsage, "unknown action \"" + action + "\"");
    if (o.positional.size() != (onFiles ? 3u : 2u))
        return usage("rndxor", kRndXorUsage,
                     onFiles ? "give PLAIN and CIPHER" : "give one TEXT or HEX argument");
    codec::CRndXorHash cipher;
    if (o.keySize) {
        int k = 0;
        const std::string& v = *o.keySize;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), k);
        if (ec != std::errc() || end != v.data() + v.size() || k < 1 || k > 32767)
            return usage("rndxor", kRndXorUsage, "--key-size takes a number from 1 to 32767");
        cipher.keySize(static_cast<std::int16_t>(k));
    }
    if (!applyCodePage(o))
        return usage("rndxor", kRndXorUsage, "unknown code page \"" + *o.codepage + "\"");
    return guarded("rndxor", [&] { return rndxor(o, cipher); });
}

} // namespace pictavo::cli
