// The file operations of CRndXorHash, in pieces: the text of a file of any size never is in
// memory whole.

#include "rnd_xor_hash.h"

#include "codec_error.h"
#include "codepage.h"
#include "encrypt_decrypt.h"
#include "encrypt_decrypt_io.h"
#include "rnd_xor_steps.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pictavo::codec {

namespace {

constexpr std::size_t kOutputBufferSize = 1024 * 1024;

/// A file that can be read more than once: a regular file as it is; anything else (a pipe, a
/// terminal) is first copied into a nameless temporary file.
class RereadableInput {
public:
    explicit RereadableInput(const std::filesystem::path& path) : path_(path) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return;
        io::InputFile in(path); // raises the usual error for a missing or unreadable file
        const std::filesystem::path dir = std::filesystem::temp_directory_path();
        copy_ = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (copy_ < 0)
            throw CodecError(75, "Path/File access error: " + dir.string() + " (" +
                                     std::strerror(errno) + ")");
        std::string piece(CRndXorHash::kFilePieceSize, '\0');
        while (std::size_t n = in.read(piece.data(), piece.size()))
            writeAll(piece.data(), n);
        path_ = "/proc/self/fd/" + std::to_string(copy_);
    }
    RereadableInput(const RereadableInput&) = delete;
    RereadableInput& operator=(const RereadableInput&) = delete;
    ~RereadableInput() {
        if (copy_ >= 0)
            ::close(copy_);
    }

    const std::filesystem::path& path() const { return path_; }

private:
    void writeAll(const char* data, std::size_t size) {
        while (size > 0) {
            ssize_t n = ::write(copy_, data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw CodecError(57, std::string("Device I/O error: temporary copy (") +
                                         std::strerror(errno) + ")");
            data += n;
            size -= static_cast<std::size_t>(n);
        }
    }

    std::filesystem::path path_;
    int copy_ = -1;
};

/// Calls `use` with the text of each piece of a file read in the ANSI code page, until `use`
/// returns false.
template <typename Use>
void forEachTextPiece(const std::filesystem::path& path, std::size_t pieceSize, bool keepBytes,
                      Use&& use) {
    io::ReadAhead in(path, pieceSize);
    AnsiPieceReader reader(keepBytes);
    std::u16string text;
    for (;;) {
        const std::string_view bytes = in.next();
        reader.read(bytes, bytes.empty(), text);
        if ((!text.empty() && !use(text)) || bytes.empty())
            return;
    }
}

/// A ciphertext file read as its characters after HexDecodeText: the header of a given length,
/// then the body a piece at a time.
class CiphertextPieces {
public:
    CiphertextPieces(const std::filesystem::path& path, std::size_t pieceSize,
                     std::size_t headerLength)
        : path_(path), pieceSize_(pieceSize), headerLength_(headerLength) {}

    /// The first headerLength characters, or all there are.
    std::u16string header() const {
        std::u16string header;
        forEach([&](std::u16string_view text) {
            header.append(text.substr(0, headerLength_ - header.size()));
            return header.size() < headerLength_;
        });
        return header;
    }

    /// Calls `use` with each piece of the body: the characters after the header.
    template <typename Use> void forEachBodyPiece(Use&& use) const {
        std::size_t toSkip = headerLength_;
        std::u16string body;
        forEach([&](std::u16string_view text) {
            const std::size_t skipped = std::min(toSkip, text.size());
            toSkip -= skipped;
            if (skipped == text.size())
                return true;
            body.assign(text.substr(skipped));
            return use(body);
        });
    }

private:
    template <typename Use> void forEach(Use&& use) const {
        HexTextPieceDecoder decoder;
        std::u16string decoded;
        bool goOn = true;
        auto decode = [&](const std::u16string& hex) {
            decoded.clear();
            decoder.decode(hex, decoded);
            goOn = decoded.empty() || use(std::u16string_view(decoded));
            return goOn;
        };
        forEachTextPiece(path_, pieceSize_, /*keepBytes=*/false, decode);
        if (!goOn)
            return;
        decoded.clear();
        decoder.finish(decoded);
        if (!decoded.empty())
            use(std::u16string_view(decoded));
    }

    std::filesystem::path path_;
    std::size_t pieceSize_;
    std::size_t headerLength_;
};

/// Bytes to a WriteBehind, gathered into its buffers.
class BufferedOutput {
public:
    explicit BufferedOutput(const std::filesystem::path& target)
        : out_(target, kOutputBufferSize) {}

    void write(std::string_view bytes) {
        while (!bytes.empty()) {
            const std::size_t n = std::min(bytes.size(), kOutputBufferSize - used_);
            std::memcpy(out_.buffer() + used_, bytes.data(), n);
            bytes.remove_prefix(n);
            used_ += n;
            if (used_ == kOutputBufferSize)
                submit();
        }
    }
    /// HexEncodeText of `text`, written as its ASCII bytes.
    void writeHex(std::u16string_view text) {
        static constexpr char digits[] = "0123456789ABCDEF";
        constexpr std::size_t kPerCharacter = 6;
        for (char16_t c : text) {
            if (kOutputBufferSize - used_ < kPerCharacter)
                submit();
            char* out = out_.buffer() + used_;
            out[0] = digits[(c >> 4) & 15];
            out[1] = digits[c & 15];
            out[2] = ' ';
            out[3] = digits[(c >> 12) & 15];
            out[4] = digits[(c >> 8) & 15];
            out[5] = ' ';
            used_ += kPerCharacter;
        }
    }
    void commit() {
        submit();
        out_.commit();
    }

private:
    void submit() {
        if (used_ > 0)
            out_.submit(used_);
        used_ = 0;
    }

    io::WriteBehind out_;
    std::size_t used_ = 0;
};

std::u16string concat(std::u16string_view a, std::u16string_view b) {
    std::u16string s(a);
    s.append(b);
    return s;
}

/// HashText of a text too long to hold, given as a way to go through its pieces twice.
/// HashText(s) seeds from s and the salt, XORs them, seeds from that result and XORs the salt:
/// the second seeding runs on its own generator beside the XOR, as a seeding starts from a
/// state that depends on nothing before it.
template <typename ForEachPiece>
std::u16string hashPieces(ForEachPiece&& forEachPiece, std::u16string_view salt) {
    RndXorGenerator first, second;
    rndxor::Seeder seedFirst(first);
    forEachPiece([&](std::u16string& text) {
        seedFirst.add(text);
        return true;
    });
    seedFirst.add(salt);

    rndxor::Seeder seedSecond(second);
    forEachPiece([&](std::u16string& text) {
        rndxor::xorInPlace(first, text);
        seedSecond.add(text);
        return true;
    });
    std::u16string tail(salt);
    rndxor::xorInPlace(first, tail);
    seedSecond.add(tail);

    std::u16string hash(salt);
    rndxor::xorInPlace(second, hash);
    return hash;
}

} // namespace

RndXorResult CRndXorHash::FileEncrypt(const std::filesystem::path& plaintextFile,
                                      const std::filesystem::path& ciphertextFile,
                                      std::u16string_view password) const {
    return encryptFileAt(plaintextFile, ciphertextFile, password, currentDateTimeText());
}

RndXorResult CRndXorHash::encryptFileAt(const std::filesystem::path& plaintextFile,
                                        const std::filesystem::path& ciphertextFile,
                                        std::u16string_view password,
                                        std::u16string_view dateTimeText,
                                        std::size_t pieceSize) const {
    try {
        io::refuseOutputOverInput(plaintextFile, ciphertextFile);
        const RereadableInput input(plaintextFile);
        auto forEachPlaintextPiece = [&](auto&& use) {
            forEachTextPiece(input.path(), pieceSize, /*keepBytes=*/true, use);
        };
        RndXorGenerator generator;
        std::u16string header = rndxor::hashText(generator, dateTimeText, salt_);
        header += rndxor::hashText(generator, concat(header, password), salt_);
        header += hashPieces(forEachPlaintextPiece, salt_);

        // As in encryptAt, the body's masks depend on the password too.
        rndxor::Seeder seedBody(generator);
        seedBody.add(header);
        seedBody.add(password);
        BufferedOutput out(ciphertextFile);
        out.writeHex(header);
        forEachPlaintextPiece([&](std::u16string& text) {
            rndxor::xorInPlace(generator, text);
            out.writeHex(text);
            return true;
        });
        out.commit();
        return RndXorResult::Ok;
    } catch (const std::exception&) {
        return RndXorResult::Failed;
    }
}

RndXorResult CRndXorHash::FileDecrypt(const std::filesystem::path& plaintextFile,
                                      const std::filesystem::path& ciphertextFile,
                                      std::u16string_view password) const {
    return decryptFile(plaintextFile, ciphertextFile, password);
}

RndXorResult CRndXorHash::decryptFile(const std::filesystem::path& plaintextFile,
                                      const std::filesystem::path& ciphertextFile,
                                      std::u16string_view password, std::size_t pieceSize) const {
    RndXorResult result = RndXorResult::Failed;
    try {
        io::refuseOutputOverInput(ciphertextFile, plaintextFile);
        const RereadableInput input(ciphertextFile);
        const auto k = static_cast<std::size_t>(keySize_);
        const CiphertextPieces ciphertext(input.path(), pieceSize, 3 * k);
        const std::u16string header = ciphertext.header();
        const std::u16string_view all(header);
        const std::u16string_view salt = all.substr(0, k);
        const std::u16string_view check = all.substr(salt.size(), k);
        const std::u16string_view digest = all.substr(salt.size() + check.size());

        RndXorGenerator generator;
        const std::u16string passwordKey = concat(header, password);
        // The body's plaintext, a piece at a time, on a generator of its own.
        auto forEachPlaintextPiece = [&](auto&& use) {
            RndXorGenerator body;
            rndxor::Seeder(body).add(passwordKey);
            ciphertext.forEachBodyPiece([&](std::u16string& text) {
                rndxor::xorInPlace(body, text);
                return use(text);
            });
        };

        if (rndxor::hashText(generator, concat(salt, password), salt_) != check) {
            result = RndXorResult::WrongPassword;
        } else if (hashPieces(forEachPlaintextPiece, salt_) != digest) {
            result = RndXorResult::Modified;
        } else {
            // Only now, with both checks passed, does any plaintext go out.
            BufferedOutput out(plaintextFile);
            AnsiPieceWriter writer;
            std::string bytes;
            forEachPlaintextPiece([&](std::u16string& text) {
                writer.write(text, false, bytes);
                out.write(bytes);
                return true;
            });
            writer.write({}, true, bytes);
            out.write(bytes);
            out.commit();
            return RndXorResult::Ok;
        }
    } catch (const std::exception&) {
        return RndXorResult::Failed;
    }
    if (result == RndXorResult::WrongPassword)
        rndxor::showWrongPassword();
    else
        rndxor::showModified();
    return result;
}

} // namespace pictavo::codec
