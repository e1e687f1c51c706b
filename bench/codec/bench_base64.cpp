// Base64 throughput: the byte-level encoder and decoder, and the text operations.
#include "base64.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace base64 = pictavo::codec::base64;

namespace {

std::string randomBytes(std::size_t n) {
    // The constant seed gives the same bytes in each run, so results stay comparable.
    std::mt19937 rng(2);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    return bytes;
}

void BM_Base64Encode(benchmark::State& state) {
    const std::string bytes = randomBytes(static_cast<std::size_t>(state.range(0)));
    // Sized before the loop because this overload writes through a raw pointer; no allocation is
    // timed.
    std::string out(base64::encodedLength(bytes.size()), '\0');
    for (auto _ : state) {
        base64::encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                       out.data());
        // Makes the writes to `out` count as observed, so the encoding cannot be optimized away.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
// 48 and 3 << 20 are multiples of 3; 4096 leaves one byte over and so covers the padded tail.
BENCHMARK(BM_Base64Encode)->Arg(48)->Arg(4096)->Arg(3 << 20);

void BM_Base64Decode(benchmark::State& state) {
    const std::string encoded =
        base64::encode(randomBytes(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(base64::decode(encoded));
    // Counts encoded characters, whereas the encoder counts raw bytes: 48 bytes are reported as 64
    // here.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(encoded.size()));
}
BENCHMARK(BM_Base64Decode)->Arg(48)->Arg(4096)->Arg(3 << 20);

void BM_Base64StringRoundTrip(benchmark::State& state) {
    std::u16string text;
    // Whole phrases of 9 units are appended, so the text can overshoot: 100 becomes 108. The item
    // count below therefore uses text.size().
    while (text.size() < static_cast<std::size_t>(state.range(0)))
        text += u"红包 to 张三 ";
    const pictavo::codec::CBase64EnDeCode codec;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            codec.Base64StringDecode(codec.Base64StringEncode(std::u16string_view(text))));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Base64StringRoundTrip)->Arg(100)->Arg(1 << 16);

} // namespace
