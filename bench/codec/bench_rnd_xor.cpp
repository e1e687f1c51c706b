// Random-XOR cipher: encryption and decryption of texts of several lengths.
#include "rnd_xor_hash.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Repeats a 14-unit phrase until the text is long enough, then cuts it to exactly n UTF-16 units:
// n = 16 takes two rounds, 28 units, cut to 16. The phrase has no surrogate pairs, so the cut
// can't split a character.
std::u16string sampleText(std::size_t n) {
    std::u16string text;
    while (text.size() < n)
        text += u"红包 to 张三, 谢谢! ";
    text.resize(n);
    return text;
}

void BM_RndXorEncrypt(benchmark::State& state) {
    const std::u16string text = sampleText(static_cast<std::size_t>(state.range(0)));
    const pictavo::codec::CRndXorHash cipher;
    for (auto _ : state)
        benchmark::DoNotOptimize(cipher.encryptAt(text, u"password", u"2024-05-0113:45:07"));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RndXorEncrypt)->Arg(16)->Arg(1000)->Arg(100000);

void BM_RndXorDecrypt(benchmark::State& state) {
    const std::u16string text = sampleText(static_cast<std::size_t>(state.range(0)));
    const pictavo::codec::CRndXorHash cipher;
    // Encrypted once, ahead of the timed loop, so that only decryption is measured.
    const std::u16string hex = cipher.encryptAt(text, u"password", u"2024-05-0113:45:07");
    for (auto _ : state)
        benchmark::DoNotOptimize(cipher.StringDecrypt(hex, u"password"));
    // Counts units of plain text, not hex digits, so the rate compares directly with encryption's.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RndXorDecrypt)->Arg(16)->Arg(1000)->Arg(100000);

} // namespace
