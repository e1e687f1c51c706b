// Digest throughput of CMD5Encrypt over in-memory messages of several sizes.
#include "md5.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// A constant seed makes each run digest the same bytes.
std::vector<std::uint8_t> randomBytes(std::size_t n) {
    std::mt19937 rng(1);
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(rng());
    return bytes;
}

void BM_Md5Update(benchmark::State& state) {
    const auto bytes = randomBytes(static_cast<std::size_t>(state.range(0)));
    pictavo::codec::CMD5Encrypt md5;
    for (auto _ : state) {
        // One object serves all iterations, so the state must be reset before each message;
        // otherwise the digest would carry on from the last one.
        md5.MD5Init();
        md5.MD5Update(bytes);
        md5.MD5Final();
        // Reading one register is enough to keep the digest from being discarded as unused.
        benchmark::DoNotOptimize(md5.RegisterA());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Md5Update)->Arg(64)->Arg(4096)->Arg(1 << 20)->Arg(16 << 20);

void BM_Md5SmallPieces(benchmark::State& state) {
    // The total stays at 1 MiB while the piece size varies, which exposes the cost per call and of
    // buffering partial blocks.
    const auto bytes = randomBytes(1 << 20);
    const auto piece = static_cast<std::size_t>(state.range(0));
    pictavo::codec::CMD5Encrypt md5;
    for (auto _ : state) {
        md5.MD5Init();
        // The last piece is clipped to what remains: with 1000-byte pieces it holds 576 bytes.
        for (std::size_t pos = 0; pos < bytes.size(); pos += piece)
            md5.MD5Update(std::span(bytes).subspan(pos, std::min(piece, bytes.size() - pos)));
        md5.MD5Final();
        benchmark::DoNotOptimize(md5.RegisterA());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1 << 20));
}
// None of these sizes is a multiple of MD5's 64-byte block, so pieces end inside blocks.
BENCHMARK(BM_Md5SmallPieces)->Arg(1)->Arg(63)->Arg(1000);

void BM_Md5Text(benchmark::State& state) {
    const std::u16string text(static_cast<std::size_t>(state.range(0)), u'x');
    pictavo::codec::CMD5Encrypt md5;
    for (auto _ : state)
        benchmark::DoNotOptimize(md5.DigestStrToHexStr(text));
    // Counts one byte for each UTF-16 unit of `text`.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Md5Text)->Arg(100)->Arg(1 << 20);

} // namespace
