// Block and array throughput of cRijndael on each of its paths: the table-driven cipher, the AES
// instructions a block at a time and the vector AES instructions.
#include "rijndael.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using pictavo::codec::cRijndael;

using Path = cRijndael::BlockPath;
// Benchmark arguments are integers, so the paths are passed as ints and cast back in
// preparePath().
constexpr auto kTables = static_cast<int>(Path::Tables);
constexpr auto kAesNi = static_cast<int>(Path::AesNi);
constexpr auto kVaes256 = static_cast<int>(Path::Vaes256);
constexpr auto kVaes512 = static_cast<int>(Path::Vaes512);

// Expects the path in argument 0. On false the run is already marked as skipped and the cipher has
// no key, so the caller must return without using it.
bool preparePath(benchmark::State& state, cRijndael& cipher, int keyBits) {
    const auto path = static_cast<Path>(state.range(0));
    if (!cipher.setBlockPath(path)) {
        state.SkipWithError("this processor lacks the instructions of this path");
        return false;
    }
    // 32 bytes cover the longest key, 256 bits; shorter sizes pass the same vector. The bytes run
    // 1, 8, 15 up to 218, identical in each run.
    std::vector<std::uint8_t> key(32);
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(i * 7 + 1);
    // Key setup stays outside the timed loops, so the figures cover the cipher work alone.
    cipher.SetCipherKey(key, keyBits);
    // Indexed by the path's numeric value, so the order must follow the enum.
    static const char* const labels[] = {"tables", "aes-ni", "vaes-256", "vaes-512"};
    state.SetLabel(labels[state.range(0)]);
    return true;
}

void BM_BlockEncrypt(benchmark::State& state) {
    cRijndael cipher;
    if (!preparePath(state, cipher, static_cast<int>(state.range(1))))
        return;
    cRijndael::ByteArray block(16, 0x5A);
    for (auto _ : state) {
        // Input and output are the same block, so each iteration depends on the one before. That
        // measures a chain of single blocks, not independent blocks that the processor could
        // overlap.
        cipher.BlockEncrypt(block, block, 0, 0);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 16);
}

void BM_BlockDecrypt(benchmark::State& state) {
    cRijndael cipher;
    if (!preparePath(state, cipher, static_cast<int>(state.range(1))))
        return;
    // Not the result of an encryption, which does not matter here: AES decryption accepts any 16
    // bytes.
    cRijndael::ByteArray block(16, 0x5A);
    for (auto _ : state) {
        cipher.BlockDecrypt(block, block, 0, 0);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 16);
}

void BM_ArrayEncrypt(benchmark::State& state) {
    cRijndael cipher;
    if (!preparePath(state, cipher, 128))
        return;
    const cRijndael::ByteArray plain(static_cast<std::size_t>(state.range(1)), 0x33);
    // Kept across iterations so that storage it has gained can be used again.
    cRijndael::ByteArray out;
    for (auto _ : state) {
        cipher.ArrayEncrypt(plain, out, 1);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(1));
}

void BM_ArrayDecrypt(benchmark::State& state) {
    cRijndael cipher;
    if (!preparePath(state, cipher, 128))
        return;
    cRijndael::ByteArray cipherText;
    // The input is encrypted once, untimed, with the same key and path that the loop decrypts
    // with.
    cipher.ArrayEncrypt(cRijndael::ByteArray(static_cast<std::size_t>(state.range(1)), 0x33),
                        cipherText, 1);
    cRijndael::ByteArray out;
    for (auto _ : state) {
        // The output comes first here, the reverse of ArrayEncrypt().
        cipher.ArrayDecrypt(out, cipherText, 1);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the plaintext bytes, not the length of `cipherText`, so the rate compares directly
    // with encryption.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(1));
}

// In place over a 1 MiB chunk, as the file operations work.
void BM_ChunkEncryptInPlace(benchmark::State& state) {
    cRijndael cipher;
    if (!preparePath(state, cipher, 128))
        return;
    std::vector<std::uint8_t> chunk(1 << 20, 0x44);
    for (auto _ : state) {
        // The length is given in blocks, not bytes: 1048576 / 16 = 65536.
        cipher.encryptBlocks(chunk.data(), chunk.data(), chunk.size() / 16);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1 << 20));
}

} // namespace

// The second argument is the key size in bits; two paths by three sizes give six runs.
BENCHMARK(BM_BlockEncrypt)->ArgsProduct({{kTables, kAesNi}, {128, 192, 256}});
BENCHMARK(BM_BlockDecrypt)->ArgsProduct({{kTables, kAesNi}, {128, 256}});
// Here the second argument is the array length in bytes, with the key fixed at 128 bits.
BENCHMARK(BM_ArrayEncrypt)
    ->ArgsProduct({{kTables, kAesNi, kVaes256, kVaes512}, {64, 4096, 1 << 20}});
BENCHMARK(BM_ArrayDecrypt)
    ->ArgsProduct({{kTables, kAesNi, kVaes256, kVaes512}, {64, 4096, 1 << 20}});
// DenseRange steps by one, so it relies on the path values being consecutive from kTables to
// kVaes512.
BENCHMARK(BM_ChunkEncryptInPlace)->DenseRange(kTables, kVaes512)->Unit(benchmark::kMillisecond);
