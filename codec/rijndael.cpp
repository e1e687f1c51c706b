/*
 * Enciphers and deciphers blocks, arrays, files and hex texts with AES, 16 bytes at a time. The
 * constructor computes the lookup tables and picks a block path; SetCipherKey then fills a key
 * schedule for each direction, and the block, array and file calls throw until it has run. All of
 * them end in encryptBlocks or decryptBlocks, which choose between the table code here and the
 * processor's AES instructions. Files flow through pipeChunks, which overlaps reading and
 * ciphering with writing, and the output replaces its target only on commit.
 */
#include "rijndael.h"

#include "aes_ni.h"
#include "aes_vaes.h"
#include "codec_error.h"
#include "codepage.h"
#include "encrypt_decrypt_io.h"
#include "messages.h"

#include "file_output.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace pictavo::codec {

namespace {

// Files are worked through in chunks of this size: a multiple of 16, so chunking does not
// change the output, and small enough for a chunk to stay in the processor's cache between
// being read, enciphered and written.
constexpr std::size_t kChunkBytes = 1 << 20;
// Chunks in flight between the reading thread and the writing one.
constexpr std::size_t kChunksInFlight = 4;

// Puts the first byte of a column in the lowest 8 bits on every machine. The tables, the key
// schedule and byteOf all count on that order.
std::uint32_t loadWord(const std::uint8_t* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap32(w);
    return w;
}

void storeWord(std::uint8_t* p, std::uint32_t w) {
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap32(w);
    std::memcpy(p, &w, 4);
}

constexpr std::uint8_t byteOf(std::uint32_t w, int k) {
    return static_cast<std::uint8_t>(w >> (8 * k));
}

// Unset, empty and exactly "0" mean no; other values, even "no" or "00", mean yes.
bool environmentSays(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

// --- Files ----------------------------------------------------------------------------------

[[noreturn]] void raiseFileError(const char* operation, const std::string& what,
                                 const std::string& path, int err) {
    // The numbers follow the classic run-time errors: 53 file not found, 75 path/file access
    // error, 57 device I/O error, 62 input past end of file.
    int number = 57;
    // A code that matches none of these cases stays at 57. Zero is not a system error: readExactly
    // passes it when a file ends early, and the description then gets no system error text.
    if (err == ENOENT)
        number = 53;
    else if (err == EACCES || err == EPERM || err == EISDIR || err == EROFS || err == ENOTDIR ||
             err == fileio::kOutputIsInput)
        number = 75;
    else if (err == 0)
        number = 62;
    std::string description =
        std::string("cRijndael.") + operation + " - " + what + " \"" + path + "\"";
    if (err != 0)
        description += ": " + fileio::errorText(err);
    throw CodecError(number, description);
}

class InputFile {
public:
    // Either leaves an open regular descriptor and a size, or throws. The destructor doesn't run
    // for a constructor that throws, so the failures after open() close the descriptor by hand.
    InputFile(const char* operation, std::string path)
        : operation_(operation), path_(std::move(path)) {
        fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            raiseFileError(operation_, "cannot open", path_, errno);
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            // Saved first because close() may overwrite errno.
            const int err = errno;
            ::close(fd_);
            raiseFileError(operation_, "cannot read", path_, err);
        }
        // Opening a directory for reading succeeds, so it has to be refused here and is reported
        // as EISDIR.
        if (S_ISDIR(st.st_mode)) {
            ::close(fd_);
            raiseFileError(operation_, "cannot open", path_, EISDIR);
        }
        // The size is taken once. Callers plan all chunks from it, so a file that shrinks
        // meanwhile ends in error 62, and bytes added later are not read.
        size_ = static_cast<std::uint64_t>(st.st_size);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() { ::close(fd_); }

    std::uint64_t size() const { return size_; }

    /// Reads exactly `n` bytes; a file that ends early is an error.
    void readExactly(std::uint8_t* buffer, std::size_t n) {
        // read() may deliver fewer bytes than asked for, or be interrupted by a signal, so it is
        // repeated until the buffer is full. With n == 0 the file isn't touched.
        while (n > 0) {
            const ssize_t got = ::read(fd_, buffer, n);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                raiseFileError(operation_, "cannot read", path_, errno);
            if (got == 0)
                raiseFileError(operation_, "file ended early:", path_, 0);
            buffer += got;
            n -= static_cast<std::size_t>(got);
        }
    }

private:
    // Just the pointer is kept, so the text must outlive the object; callers pass string literals.
    const char* operation_;
    std::string path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

/// The output file, through the file-output layer: replaced whole on commit(), left as it was
/// when the operation fails; a device or pipe (say /dev/null) is written into directly.
class OutputFile {
public:
    OutputFile(const char* operation, std::string path)
        : operation_(operation), path_(std::move(path)) {
        if (const int error = output_.open(path_))
            raiseFileError(operation_, "cannot create", path_, error);
    }

    void write(const std::uint8_t* data, std::size_t n) {
        if (const int error = output_.write(data, n))
            raiseFileError(operation_, "cannot write", path_, error);
    }

    // Must come after the last write. An exception on the way skips it, and the file at path_ then
    // stays as it was.
    void commit() {
        if (const int error = output_.commit())
            raiseFileError(operation_, "cannot replace", path_, error);
    }

private:
    const char* operation_;
    std::string path_;
    fileio::FileOutput output_;
};

/// Splits `totalBytes` of output into chunks of kChunkBytes (the last one shorter). `fill`
/// reads and enciphers a chunk: it gets a buffer and the chunk's size and whether it is the
/// last. `drain` writes it, and returns false to stop early. With more than one chunk, `fill`
/// runs on a second thread, so that reading and enciphering a chunk overlap with writing the
/// one before. Errors of either side are raised here, once both have stopped. Returns whether
/// every chunk was drained.
template <class Fill, class Drain>
bool pipeChunks(std::uint64_t totalBytes, const Fill& fill, const Drain& drain) {
    const auto chunkSize = [&](std::uint64_t done) {
        return static_cast<std::size_t>(std::min<std::uint64_t>(totalBytes - done, kChunkBytes));
    };
    // Small outputs are handled on the calling thread, without the cost of a ring and a thread.
    if (totalBytes <= kChunkBytes) {
        const std::size_t size = chunkSize(0);
        auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        fill(buffer.get(), size, true);
        return drain(buffer.get(), size, true);
    }

    io::BufferRing ring(kChunksInFlight, kChunkBytes);
    std::thread filler([&] {
        try {
            for (std::uint64_t done = 0; done < totalBytes;) {
                // Waits for a buffer that the writing side has given back, which limits memory to
                // kChunksInFlight chunks.
                io::BufferRing::Buffer* chunk = ring.acquireEmpty();
                if (chunk == nullptr)
                    break; // the writing side stopped
                // With a total of 2.5 MiB the sizes are 1 MiB, 1 MiB and 512 KiB, and the third
                // call of fill is told it is the last.
                chunk->size = chunkSize(done);
                done += chunk->size;
                fill(reinterpret_cast<std::uint8_t*>(chunk->data.get()), chunk->size,
                     done == totalBytes);
                ring.pushFull(chunk);
            }
            ring.finish();
        } catch (...) {
            // An exception leaving a thread function would end the process, so it is handed to the
            // ring and raised on the calling thread.
            ring.finish(std::current_exception());
        }
    });
    // Runs on each way out: normal end, early stop or exception. stop() comes first so that a
    // filler waiting for an empty buffer wakes up; join() would otherwise wait for ever. Being
    // declared after ring, the guard is destroyed before it, so the thread never sees a dead ring.
    struct StopFiller {
        io::BufferRing& ring;
        std::thread& thread;
        ~StopFiller() {
            ring.stop();
            thread.join();
        }
    } stopFiller{ring, filler};

    std::uint64_t drained = 0;
    while (io::BufferRing::Buffer* chunk = ring.popFull()) {
        // Counted before drain is called, so that the last chunk can be told by comparing with
        // totalBytes.
        drained += chunk->size;
        if (!drain(reinterpret_cast<std::uint8_t*>(chunk->data.get()), chunk->size,
                   drained == totalBytes))
            return false;
        // Given back only once drain is done with it, as the filler overwrites the buffer right
        // away.
        ring.releaseEmpty(chunk);
    }
    return true;
}

/// Reading and writing one file would destroy it; refused before either is opened.
void refuseOutputOverInput(const char* operation, std::string_view input, std::string_view output) {
    if (fileio::sameFile(input, output))
        raiseFileError(operation, "cannot write", std::string(output), fileio::kOutputIsInput);
}

} // namespace

// --- Tables ---------------------------------------------------------------------------------

cRijndael::cRijndael() {
    // Logarithms to the generator 3 in GF(2^8) with the polynomial x^8 + x^4 + x^3 + x + 1.
    std::uint8_t alog[256];
    // Entry 0 stays 0 but has no meaning, since zero has no logarithm; mul and the S-box treat
    // zero separately.
    std::uint8_t log[256] = {};
    std::uint32_t a = 1;
    for (int i = 0; i < 256; ++i) {
        alog[i] = static_cast<std::uint8_t>(a);
        log[a] = static_cast<std::uint8_t>(i);
        // Multiplies a by 3, as a plus 2a, and folds an overflow back with the polynomial. From 1
        // this gives 3, 5, 15; from 0x80 it gives 0x9B.
        a ^= (a << 1) ^ ((a & 0x80) ? 0x11B : 0);
    }
    log[1] = 0; // alog[255] is 1 again; keep log(1) = 0
    const auto mul = [&](std::uint8_t x, std::uint8_t y) -> std::uint32_t {
        if (x == 0 || y == 0)
            return 0;
        // Adding logarithms multiplies the values; powers repeat after 255. For 2 times 3: log 2
        // is 25, log 3 is 1, and alog[26] is 6.
        return alog[(log[x] + log[y]) % 255];
    };

    std::uint8_t sbox[256];
    std::uint8_t inv[256];
    // Zero has no inverse and counts as 0 in the S-box, which leaves just the constant.
    sbox[0] = 0x63;
    for (int x = 1; x < 256; ++x) {
        // The inverse of x, as the two logarithms add up to 255. For x = 1 it reads alog[255],
        // which is 1; the next line then gives 0x1F ^ 0x63 = 0x7C.
        const std::uint8_t b = alog[255 - log[x]];
        const auto s = static_cast<std::uint8_t>(b ^ std::rotl(b, 1) ^ std::rotl(b, 2) ^
                                                 std::rotl(b, 3) ^ std::rotl(b, 4) ^ 0x63);
        sbox[x] = s;
    }
    for (int x = 0; x < 256; ++x)
        inv[sbox[x]] = static_cast<std::uint8_t>(x);

    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = sbox[x];
        // One entry joins SubBytes with a MixColumns column: 2s, s, s, 3s from the lowest byte up.
        // For x = 0, s is 0x63 and the entry is 0xA56363C6.
        const std::uint32_t f =
            mul(2, s) | (std::uint32_t{s} << 8) | (std::uint32_t{s} << 16) | (mul(3, s) << 24);
        const std::uint8_t t = inv[x];
        // The same for decryption: inverse S-box and InvMixColumns, with factors 14, 9, 13 and 11.
        const std::uint32_t r =
            mul(14, t) | (mul(9, t) << 8) | (mul(13, t) << 16) | (mul(11, t) << 24);
        for (int k = 0; k < 4; ++k) {
            // Table k serves the byte in row k, whose contribution is the same column turned by k
            // bytes. Entry 0 of fTbl_[1] is 0x6363C6A5.
            fTbl_[k][x] = std::rotl(f, 8 * k);
            rTbl_[k][x] = std::rotl(r, 8 * k);
        }
        // The S-box byte is repeated in all four positions, so users can mask out the one they
        // need without shifting.
        fSub_[x] = std::uint32_t{s} * 0x01010101u;
        rSub_[x] = std::uint32_t{t} * 0x01010101u;
    }

    std::uint32_t rc = 1;
    // Round constants are successive doublings in the same field: 1, 2, 4 up to 0x80, then 0x1B
    // and 0x36.
    for (auto& c : rCon_) {
        c = rc;
        rc = ((rc << 1) ^ ((rc & 0x80) ? 0x1B : 0)) & 0xFF;
    }

    path_ = preferredPath();
}

bool cRijndael::pathAvailable(BlockPath path) {
    switch (path) {
    case BlockPath::Tables:
        return true;
    case BlockPath::AesNi:
        return aesni::available();
    case BlockPath::Vaes256:
        return vaes::available256();
    case BlockPath::Vaes512:
        return vaes::available512();
    }
    return false;
}

cRijndael::BlockPath cRijndael::preferredPath() {
    // Decided once per process, on the first call; changing the environment variables later has no
    // effect. PICTAVO_NO_AESNI also rules out the wider VAES paths, while PICTAVO_NO_VAES still
    // leaves AES-NI.
    static const BlockPath preferred = [] {
        if (environmentSays("PICTAVO_NO_AESNI") || !aesni::available())
            return BlockPath::Tables;
        if (environmentSays("PICTAVO_NO_VAES"))
            return BlockPath::AesNi;
        for (const BlockPath wide : {BlockPath::Vaes512, BlockPath::Vaes256})
            if (pathAvailable(wide))
                return wide;
        return BlockPath::AesNi;
    }();
    return preferred;
}

bool cRijndael::setBlockPath(BlockPath path) {
    // A refused path leaves the current one in place. Selecting it anyway would run instructions
    // the processor may not have.
    if (!pathAvailable(path))
        return false;
    path_ = path;
    return true;
}

bool cRijndael::hardwareAvailable() {
    return aesni::available();
}

void cRijndael::setUseHardware(bool use) {
    // Tables is the fallback when no hardware path is accepted. The candidates are tried widest
    // first, without asking preferredPath, so the environment switches read there are not
    // consulted here.
    path_ = BlockPath::Tables;
    if (use)
        for (const BlockPath path : {BlockPath::Vaes512, BlockPath::Vaes256, BlockPath::AesNi})
            if (setBlockPath(path))
                break;
}

// --- Keys -----------------------------------------------------------------------------------

std::int32_t cRijndael::SetCipherKey(std::span<const std::uint8_t> key, std::int32_t keyBits) {
    int nk = 0;
    int rounds = 0;
    switch (keyBits) {
    case 128:
        nk = 4, rounds = 10;
        break;
    case 192:
        nk = 6, rounds = 12;
        break;
    case 256:
        nk = 8, rounds = 14;
        break;
    default:
        throw CodecError(1, "cRijndael.SetCipherKey - Illegal KeyBits Value");
    }
    // Extra bytes are allowed and ignored: the 32 bytes from GetKeyBytes serve all three sizes,
    // with 128 bits using the first 16.
    if (key.size() < static_cast<std::size_t>(4 * nk))
        throw CodecError(1, "cRijndael.SetCipherKey - key array holds " +
                                std::to_string(key.size()) + " bytes, KeyBits " +
                                std::to_string(keyBits) + " needs " + std::to_string(4 * nk));

    // Sized for the largest case, 4 * (14 + 1) = 60 words; shorter keys leave zeros at the end.
    std::uint32_t ek[60] = {};
    for (int i = 0; i < nk; ++i)
        ek[i] = loadWord(key.data() + 4 * i);
    // One round key more than there are rounds, four words each: 44 words for 128 bits, 52 for 192
    // and 60 for 256.
    const int total = 4 * (rounds + 1);
    for (int i = nk; i < total; ++i) {
        std::uint32_t t = ek[i - 1];
        if (i % nk == 0) {
            t = std::rotr(t, 8); // RotWord: byte 1 moves into byte 0
            t = (fSub_[byteOf(t, 0)] & 0x000000FFu) | (fSub_[byteOf(t, 1)] & 0x0000FF00u) |
                (fSub_[byteOf(t, 2)] & 0x00FF0000u) | (fSub_[byteOf(t, 3)] & 0xFF000000u);
            // The first constant belongs to the first derived group: with nk = 4, i = 4 takes
            // rCon_[0] and i = 40 takes rCon_[9].
            t ^= rCon_[i / nk - 1];
        } else if (nk == 8 && i % 8 == 4) {
            // 256-bit keys get an extra substitution halfway through each group of eight words (i
            // = 12, 20 and so on), without rotation or round constant.
            t = (fSub_[byteOf(t, 0)] & 0x000000FFu) | (fSub_[byteOf(t, 1)] & 0x0000FF00u) |
                (fSub_[byteOf(t, 2)] & 0x00FF0000u) | (fSub_[byteOf(t, 3)] & 0xFF000000u);
        }
        ek[i] = ek[i - nk] ^ t;
    }

    // Round keys of the equivalent inverse cipher: reversed round order, InvMixColumns on all
    // but the first and last round.
    std::uint32_t dk[60] = {};
    for (int r = 0; r <= rounds; ++r)
        for (int j = 0; j < 4; ++j)
            dk[4 * r + j] = ek[4 * (rounds - r) + j];
    // The bounds leave out the first and last round keys, which the inverse cipher adds without a
    // column mix.
    for (int i = 4; i < 4 * rounds; ++i) {
        const std::uint32_t w = dk[i];
        // rTbl_ applies the inverse S-box before mixing. Passing each byte through the S-box first
        // cancels that, leaving InvMixColumns alone.
        dk[i] = rTbl_[0][byteOf(fSub_[byteOf(w, 0)], 0)] ^
                rTbl_[1][byteOf(fSub_[byteOf(w, 1)], 0)] ^
                rTbl_[2][byteOf(fSub_[byteOf(w, 2)], 0)] ^ rTbl_[3][byteOf(fSub_[byteOf(w, 3)], 0)];
    }

    // The members change only here, after all checks, so a rejected key leaves the previous one
    // usable. A non-zero rounds_ is also what requireKey takes as the sign that a key is set.
    std::memcpy(encKey_, ek, sizeof ek);
    std::memcpy(decKey_, dk, sizeof dk);
    rounds_ = rounds;
    return 0;
}

std::array<std::uint8_t, 32> cRijndael::GetKeyBytes(std::u16string_view passPhrase) {
    const std::string bytes = toAnsi(passPhrase);
    // Short pass phrases are filled up with zero bytes and long ones cut at 32: "abc" gives three
    // bytes and 29 zeros. No bytes beyond the key size that SetCipherKey is given take part.
    std::array<std::uint8_t, 32> key{};
    std::memcpy(key.data(), bytes.data(), std::min<std::size_t>(bytes.size(), key.size()));
    return key;
}

std::int32_t cRijndael::SetCipherKeyString(std::u16string_view passPhrase, std::int32_t keyBits) {
    return SetCipherKey(GetKeyBytes(passPhrase), keyBits);
}

std::int32_t cRijndael::SetCipherKeyString(std::string_view passPhraseUtf8, std::int32_t keyBits) {
    return SetCipherKeyString(fromUtf8(passPhraseUtf8), keyBits);
}

void cRijndael::requireKey(const char* operation) const {
    // The operation name goes into the message, which is why public calls check under their own
    // name before reaching encryptBlocks or decryptBlocks.
    if (rounds_ == 0)
        throw CodecError(1, std::string("cRijndael.") + operation +
                                " - no cipher key set (call SetCipherKey first)");
}

// --- Blocks ---------------------------------------------------------------------------------

void cRijndael::encryptBlockTables(const std::uint8_t* in, std::uint8_t* out) const {
    const std::uint32_t* rk = encKey_;
    // The whole input is loaded before anything is stored, so in and out may be the same block.
    std::uint32_t s0 = loadWord(in) ^ rk[0];
    std::uint32_t s1 = loadWord(in + 4) ^ rk[1];
    std::uint32_t s2 = loadWord(in + 8) ^ rk[2];
    std::uint32_t s3 = loadWord(in + 12) ^ rk[3];
    for (int r = 1; r < rounds_; ++r) {
        rk += 4;
        // Each table lookup does SubBytes and MixColumns for one byte, and picking the bytes from
        // s0, s1, s2, s3 in turn does ShiftRows. All four results are computed from the old state
        // before it is replaced.
        const std::uint32_t t0 = fTbl_[0][byteOf(s0, 0)] ^ fTbl_[1][byteOf(s1, 1)] ^
                                 fTbl_[2][byteOf(s2, 2)] ^ fTbl_[3][byteOf(s3, 3)] ^ rk[0];
        const std::uint32_t t1 = fTbl_[0][byteOf(s1, 0)] ^ fTbl_[1][byteOf(s2, 1)] ^
                                 fTbl_[2][byteOf(s3, 2)] ^ fTbl_[3][byteOf(s0, 3)] ^ rk[1];
        const std::uint32_t t2 = fTbl_[0][byteOf(s2, 0)] ^ fTbl_[1][byteOf(s3, 1)] ^
                                 fTbl_[2][byteOf(s0, 2)] ^ fTbl_[3][byteOf(s1, 3)] ^ rk[2];
        const std::uint32_t t3 = fTbl_[0][byteOf(s3, 0)] ^ fTbl_[1][byteOf(s0, 1)] ^
                                 fTbl_[2][byteOf(s1, 2)] ^ fTbl_[3][byteOf(s2, 3)] ^ rk[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    rk += 4;
    // The last round has no MixColumns, so it uses the plain S-box and puts the bytes together by
    // mask.
    const auto last = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                          std::uint32_t k) {
        return ((fSub_[byteOf(a, 0)] & 0x000000FFu) | (fSub_[byteOf(b, 1)] & 0x0000FF00u) |
                (fSub_[byteOf(c, 2)] & 0x00FF0000u) | (fSub_[byteOf(d, 3)] & 0xFF000000u)) ^
               k;
    };
    storeWord(out, last(s0, s1, s2, s3, rk[0]));
    storeWord(out + 4, last(s1, s2, s3, s0, rk[1]));
    storeWord(out + 8, last(s2, s3, s0, s1, rk[2]));
    storeWord(out + 12, last(s3, s0, s1, s2, rk[3]));
}

void cRijndael::decryptBlockTables(const std::uint8_t* in, std::uint8_t* out) const {
    const std::uint32_t* rk = decKey_;
    std::uint32_t s0 = loadWord(in) ^ rk[0];
    std::uint32_t s1 = loadWord(in + 4) ^ rk[1];
    std::uint32_t s2 = loadWord(in + 8) ^ rk[2];
    std::uint32_t s3 = loadWord(in + 12) ^ rk[3];
    for (int r = 1; r < rounds_; ++r) {
        rk += 4;
        // InvShiftRows turns the rows the other way, so the bytes come from s0, s3, s2, s1. This
        // round order works just with decKey_, whose middle round keys SetCipherKey has already
        // mixed.
        const std::uint32_t t0 = rTbl_[0][byteOf(s0, 0)] ^ rTbl_[1][byteOf(s3, 1)] ^
                                 rTbl_[2][byteOf(s2, 2)] ^ rTbl_[3][byteOf(s1, 3)] ^ rk[0];
        const std::uint32_t t1 = rTbl_[0][byteOf(s1, 0)] ^ rTbl_[1][byteOf(s0, 1)] ^
                                 rTbl_[2][byteOf(s3, 2)] ^ rTbl_[3][byteOf(s2, 3)] ^ rk[1];
        const std::uint32_t t2 = rTbl_[0][byteOf(s2, 0)] ^ rTbl_[1][byteOf(s1, 1)] ^
                                 rTbl_[2][byteOf(s0, 2)] ^ rTbl_[3][byteOf(s3, 3)] ^ rk[2];
        const std::uint32_t t3 = rTbl_[0][byteOf(s3, 0)] ^ rTbl_[1][byteOf(s2, 1)] ^
                                 rTbl_[2][byteOf(s1, 2)] ^ rTbl_[3][byteOf(s0, 3)] ^ rk[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    rk += 4;
    const auto last = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                          std::uint32_t k) {
        return ((rSub_[byteOf(a, 0)] & 0x000000FFu) | (rSub_[byteOf(b, 1)] & 0x0000FF00u) |
                (rSub_[byteOf(c, 2)] & 0x00FF0000u) | (rSub_[byteOf(d, 3)] & 0xFF000000u)) ^
               k;
    };
    storeWord(out, last(s0, s3, s2, s1, rk[0]));
    storeWord(out + 4, last(s1, s0, s3, s2, rk[1]));
    storeWord(out + 8, last(s2, s1, s0, s3, rk[2]));
    storeWord(out + 12, last(s3, s2, s1, s0, rk[3]));
}

void cRijndael::encryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const {
    requireKey("encryptBlocks");
    // Both pointers must cover 16 * blocks bytes, which isn't checked here. Every path gets the
    // same schedule and round count.
    switch (path_) {
    case BlockPath::Vaes512:
        return vaes::encryptBlocks512(encKey_, rounds_, in, out, blocks);
    case BlockPath::Vaes256:
        return vaes::encryptBlocks256(encKey_, rounds_, in, out, blocks);
    case BlockPath::AesNi:
        return aesni::encryptBlocks(encKey_, rounds_, in, out, blocks);
    case BlockPath::Tables:
        break;
    }
    for (std::size_t i = 0; i < blocks; ++i)
        encryptBlockTables(in + 16 * i, out + 16 * i);
}

void cRijndael::decryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const {
    requireKey("decryptBlocks");
    // The paths here take decKey_, the reversed and mixed schedule; encKey_ would not undo the
    // encryption.
    switch (path_) {
    case BlockPath::Vaes512:
        return vaes::decryptBlocks512(decKey_, rounds_, in, out, blocks);
    case BlockPath::Vaes256:
        return vaes::decryptBlocks256(decKey_, rounds_, in, out, blocks);
    case BlockPath::AesNi:
        return aesni::decryptBlocks(decKey_, rounds_, in, out, blocks);
    case BlockPath::Tables:
        break;
    }
    for (std::size_t i = 0; i < blocks; ++i)
        decryptBlockTables(in + 16 * i, out + 16 * i);
}

namespace {

void checkBlockIndex(const char* operation, const cRijndael::ByteArray& array, std::size_t index,
                     const char* which) {
    // The index is compared first because the subtraction is unsigned: size 16 and index 17 would
    // wrap to a huge number and pass the second test.
    if (index > array.size() || array.size() - index < 16)
        throw CodecError(9, std::string("cRijndael.") + operation + " - " + which +
                                " index out of range");
}

} // namespace

void cRijndael::BlockEncrypt(const ByteArray& plaintext, ByteArray& ciphertext,
                             std::size_t plainIndex, std::size_t cipherIndex) const {
    requireKey("BlockEncrypt");
    checkBlockIndex("BlockEncrypt", plaintext, plainIndex, "plaintext");
    checkBlockIndex("BlockEncrypt", ciphertext, cipherIndex, "ciphertext");
    // Both paths read the whole block before writing, so overlapping blocks are safe.
    encryptBlocks(plaintext.data() + plainIndex, ciphertext.data() + cipherIndex, 1);
}

void cRijndael::BlockDecrypt(ByteArray& plaintext, const ByteArray& ciphertext,
                             std::size_t plainIndex, std::size_t cipherIndex) const {
    requireKey("BlockDecrypt");
    // The output array is checked like the input one: it isn't resized, so it must already hold 16
    // bytes from plainIndex on.
    checkBlockIndex("BlockDecrypt", plaintext, plainIndex, "plaintext");
    checkBlockIndex("BlockDecrypt", ciphertext, cipherIndex, "ciphertext");
    decryptBlocks(ciphertext.data() + cipherIndex, plaintext.data() + plainIndex, 1);
}

// --- Arrays ---------------------------------------------------------------------------------

std::int32_t cRijndael::ArrayEncrypt(const ByteArray& plaintext, ByteArray& ciphertext,
                                     std::int32_t lengthByte) const {
    requireKey("ArrayEncrypt");
    const std::size_t n = plaintext.size();
    // With the length byte there is always room for one more byte, so full data gets an extra
    // block: 16 bytes become 32, 20 become 32 and none become 16. Without it, 16 stay 16 and none
    // stay none.
    const std::size_t size = lengthByte != 0 ? (n + 16) / 16 * 16 : (n + 15) / 16 * 16;
    ByteArray out(size, 0);
    const std::size_t whole = n / 16;
    encryptBlocks(plaintext.data(), out.data(), whole);
    // True for a partial last block and for the extra length block. The rest of that block is
    // already zero from the construction of out.
    if (size > 16 * whole) {
        std::uint8_t* last = out.data() + size - 16;
        if (n % 16 != 0)
            std::memcpy(last, plaintext.data() + 16 * whole, n % 16);
        // Tells ArrayDecrypt how many bytes of the last block are data: 4 for a 20-byte array, 0
        // for a 16-byte one. A tail has at most 15 bytes, so this position is free.
        if (lengthByte != 0)
            last[15] = static_cast<std::uint8_t>(n % 16);
        encryptBlocks(last, last, 1);
    }
    ciphertext = std::move(out); // plaintext may be the same array: it is read by now
    return 0;
}

std::int32_t cRijndael::ArrayDecrypt(ByteArray& plaintext, const ByteArray& ciphertext,
                                     std::int32_t lengthByte) const {
    requireKey("ArrayDecrypt");
    const std::size_t m = ciphertext.size();
    // With the length byte an empty array lacks even that byte: as malformed as a broken block.
    if (m % 16 != 0 || (lengthByte != 0 && m == 0)) {
        // Returns before plaintext is touched, so the caller's array keeps its contents.
        showMessage(u"ciphertext size not a multiple of block size");
        return -1;
    }
    ByteArray out(m);
    decryptBlocks(ciphertext.data(), out.data(), m / 16);
    std::int32_t result = 0;
    if (lengthByte != 0) {
        // Values 0 to 15 are possible after a correct decryption. A larger one usually means
        // another key or data written without a length byte; everything decrypted is then kept and
        // the result is 1.
        const std::uint8_t length = out[m - 1];
        if (length > 15) {
            showMessage(u"warning - incorrect length field");
            result = 1;
        } else {
            // Removes the padding: 32 bytes with a length byte of 4 shrink to 16 + 4 = 20.
            out.resize(m - 16 + length);
        }
    }
    // Assigned at the end so that plaintext and ciphertext may be the same array.
    plaintext = std::move(out);
    return result;
}

// --- Files ----------------------------------------------------------------------------------

std::int32_t cRijndael::FileEncrypt(std::string_view plainFileUtf8,
                                    std::string_view cipherFileUtf8) const {
    requireKey("FileEncrypt");
    refuseOutputOverInput("FileEncrypt", plainFileUtf8, cipherFileUtf8);
    // The input is opened first, so a missing input file is reported before the output is opened.
    InputFile in("FileEncrypt", std::string(plainFileUtf8));
    OutputFile out("FileEncrypt", std::string(cipherFileUtf8));

    const std::uint64_t length = in.size();
    const auto tail = static_cast<std::size_t>(length % 16);
    // Same layout as ArrayEncrypt with a length byte. A file of exactly 1 MiB gives two chunks,
    // the second being a 16-byte block of padding. drain here never stops early, so the result
    // isn't needed.
    pipeChunks(
        (length + 16) / 16 * 16,
        [&](std::uint8_t* chunk, std::size_t size, bool last) {
            if (last) { // zero padding with the length byte, in a block of its own if need be
                // The total is a multiple of 16 and so is each chunk, so the last one has at least
                // 16 bytes. For a 20-byte file, size is 32 and tail 4: 20 bytes are read, 12 are
                // zeroed and the final byte becomes 4.
                const std::size_t dataBytes = size - 16 + tail;
                in.readExactly(chunk, dataBytes);
                std::memset(chunk + dataBytes, 0, size - dataBytes);
                chunk[size - 1] = static_cast<std::uint8_t>(tail);
            } else {
                in.readExactly(chunk, size);
            }
            // Enciphered in place. With several chunks this runs on the filler thread, which reads
            // the key schedule, so the key must not change during the call.
            encryptBlocks(chunk, chunk, size / 16);
        },
        [&](const std::uint8_t* chunk, std::size_t size, bool) {
            out.write(chunk, size);
            return true;
        });
    out.commit();
    return 0;
}

cRijndael::FileDecryptOutcome cRijndael::FileDecryptDetailed(std::string_view plainFileUtf8,
                                                             std::string_view cipherFileUtf8,
                                                             bool keepOnLengthFieldError) const {
    requireKey("FileDecrypt");
    refuseOutputOverInput("FileDecrypt", cipherFileUtf8, plainFileUtf8);
    InputFile in("FileDecrypt", std::string(cipherFileUtf8));
    const std::uint64_t size = in.size();
    // Checked before the output is opened, so a refused file leaves an existing plaintext file
    // alone. A valid file has at least the block with the length byte.
    if (size == 0 || size % 16 != 0) {
        showMessage(u"File Size Error - ciphertext file not a multiple of block size");
        return FileDecryptOutcome::SizeError;
    }
    OutputFile out("FileDecrypt", std::string(plainFileUtf8));

    // Written by drain alone, which runs on the calling thread, so it needs no lock.
    auto outcome = FileDecryptOutcome::Done;
    const bool complete = pipeChunks(
        size,
        [&](std::uint8_t* chunk, std::size_t n, bool) {
            in.readExactly(chunk, n);
            decryptBlocks(chunk, chunk, n / 16);
        },
        [&](const std::uint8_t* chunk, std::size_t n, bool last) {
            std::size_t keep = n;
            if (last) {
                // Just the last chunk ends with the length byte. With n = 32 and a value of 4, 20
                // bytes are kept.
                const std::uint8_t lengthByte = chunk[n - 1];
                if (lengthByte < 16) {
                    keep = n - 16 + lengthByte;
                } else {
                    showMessage(u"warning - incorrect length field in decrypted file.\r\nWrong "
                                u"key or keysize?");
                    // When the caller wants the data anyway, the last chunk is written whole,
                    // padding and all, and committed; the outcome still reports the error.
                    outcome = FileDecryptOutcome::LengthFieldError;
                    if (!keepOnLengthFieldError)
                        return false; // the temporary file goes, the plaintext file stays
                }
            }
            out.write(chunk, keep);
            return true;
        });
    // A false result means drain gave up on the length field; without the commit the output isn't
    // put in place.
    if (complete)
        out.commit();
    return outcome;
}

std::int32_t cRijndael::FileDecrypt(std::string_view plainFileUtf8,
                                    std::string_view cipherFileUtf8) const {
    // A wrong length field also returns 0 here. Callers who need to tell it from success should
    // use FileDecryptDetailed.
    return FileDecryptDetailed(plainFileUtf8, cipherFileUtf8) == FileDecryptOutcome::SizeError ? 1
                                                                                               : 0;
}

std::int32_t cRijndael::FileEncrypt(std::u16string_view plainFile,
                                    std::u16string_view cipherFile) const {
    return FileEncrypt(toUtf8(plainFile), toUtf8(cipherFile));
}

std::int32_t cRijndael::FileDecrypt(std::u16string_view plainFile,
                                    std::u16string_view cipherFile) const {
    return FileDecrypt(toUtf8(plainFile), toUtf8(cipherFile));
}

void cRijndael::FileEncryptSimple(std::u16string_view plainFile, std::u16string_view cipherFile,
                                  std::u16string_view passPhrase, std::int32_t /*blockBits*/,
                                  std::int32_t keyBits) {
    // The block size argument is ignored, as blocks are 16 bytes throughout. The key stays set in
    // the object afterwards.
    SetCipherKey(GetKeyBytes(passPhrase), keyBits);
    FileEncrypt(plainFile, cipherFile);
}

void cRijndael::FileDecryptSimple(std::u16string_view plainFile, std::u16string_view cipherFile,
                                  std::u16string_view passPhrase, std::int32_t /*blockBits*/,
                                  std::int32_t keyBits) {
    SetCipherKey(GetKeyBytes(passPhrase), keyBits);
    // The status is not passed on: a size or length field problem is announced through
    // showMessage, other failures as exceptions.
    FileDecrypt(plainFile, cipherFile);
}

// --- Hex texts ------------------------------------------------------------------------------

std::u16string cRijndael::BytesToHexString(std::span<const std::uint8_t> bytes,
                                           std::int64_t bytesPerGroup) {
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    const std::size_t n = bytes.size();
    const bool grouped = bytesPerGroup >= 1;
    const auto group = grouped ? static_cast<std::uint64_t>(bytesPerGroup) : 0;
    std::u16string text;
    // Two digits a byte plus two spaces between groups. Five bytes in groups of two need 10 + 2 *
    // (4 / 2) = 14 characters. The n > 0 test keeps n - 1 from wrapping.
    text.reserve(2 * n + (grouped && n > 0 ? 2 * ((n - 1) / group) : 0));
    for (std::size_t i = 0; i < n; ++i) {
        // grouped is tested first, so a group of 0 is never used as a divisor. The separator goes
        // before a group, so the text doesn't end in spaces.
        if (grouped && i > 0 && i % group == 0)
            text += u"  ";
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

cRijndael::ByteArray cRijndael::HexStringToBytes(std::u16string_view text) {
    ByteArray bytes;
    bytes.reserve(text.size() / 2);
    // Holds the first digit of a pair, or -1 when none is waiting.
    int high = -1;
    for (const char16_t unit : text) {
        const auto c = static_cast<unsigned char>(unit & 0xFF);
        int value;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else
            continue;
        // Characters that aren't digits are skipped even between the two digits of a pair, so "1
        // 2" gives the byte 0x12. An odd digit at the end is dropped.
        if (high < 0) {
            high = value;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | value));
            high = -1;
        }
    }
    return bytes;
}

// --- Texts ----------------------------------------------------------------------------------

std::u16string cRijndael::StringEncrypt(std::u16string_view text, std::u16string_view passPhrase,
                                        std::int32_t groupBits, std::int32_t keyBits) {
    SetCipherKey(GetKeyBytes(passPhrase), keyBits);
    const std::string ansi = toAnsi(text);
    const ByteArray plain(ansi.begin(), ansi.end());
    ByteArray cipher;
    // No length byte is stored, so the text is filled up with zero bytes to a multiple of 16, and
    // an empty text gives an empty result.
    ArrayEncrypt(plain, cipher, 0);
    // groupBits becomes bytes: 32 gives groups of four. Values below 8 come out as 0 or less,
    // which means no grouping.
    return BytesToHexString(cipher, groupBits / 8);
}

std::u16string cRijndael::StringDecrypt(std::u16string_view hexText, std::u16string_view passPhrase,
                                        std::int32_t /*groupBits*/, std::int32_t keyBits) {
    const auto key = GetKeyBytes(passPhrase);
    const ByteArray cipher = HexStringToBytes(hexText);
    // Text without a single pair of hex digits ends here, before SetCipherKey, so the key already
    // in the object stays.
    if (cipher.empty()) {
        showMessage(u"错误：非十六进制数据！");
        return {};
    }
    SetCipherKey(key, keyBits);
    ByteArray plain;
    // Without a length byte the one failure status is -1, for a size that isn't a multiple of 16;
    // ArrayDecrypt has already shown the message.
    if (ArrayDecrypt(plain, cipher, 0) != 0)
        return {};
    return fromAnsi(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
}

std::string cRijndael::StringEncrypt(std::string_view textUtf8, std::string_view passPhraseUtf8,
                                     std::int32_t groupBits, std::int32_t keyBits) {
    return toUtf8(StringEncrypt(fromUtf8(textUtf8), fromUtf8(passPhraseUtf8), groupBits, keyBits));
}

std::string cRijndael::StringDecrypt(std::string_view hexTextUtf8, std::string_view passPhraseUtf8,
                                     std::int32_t groupBits, std::int32_t keyBits) {
    // groupBits is passed on for symmetry with StringEncrypt but changes nothing, because
    // HexStringToBytes skips the separators whatever their spacing.
    return toUtf8(
        StringDecrypt(fromUtf8(hexTextUtf8), fromUtf8(passPhraseUtf8), groupBits, keyBits));
}

} // namespace pictavo::codec
