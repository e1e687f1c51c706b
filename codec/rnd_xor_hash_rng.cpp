#include "rnd_xor_hash_rng.h"

#include <bit>

namespace pictavo::codec {

namespace {

/// The SplitMix64 finaliser: a bijective mixing of 64 bits.
constexpr std::uint64_t mix64(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

constexpr std::uint64_t kStep = 0x9E3779B97F4A7C15u;

} // namespace

RndXorGenerator& RndXorGenerator::shared() {
    static RndXorGenerator generator;
    return generator;
}

float RndXorGenerator::draw() {
    state_ += kStep;
    // The top 24 bits of the mixed state: exactly representable, below 1.
    last_ = static_cast<float>(mix64(state_) >> 40) * 0x1.0p-24f;
    return last_;
}

float RndXorGenerator::draw(float x) {
    if (x == 0.0f)
        return last_;
    if (x < 0.0f)
        state_ = mix64(std::uint64_t{std::bit_cast<std::uint32_t>(x)} ^ 0xC2B2AE3D27D4EB4Fu);
    return draw();
}

void RndXorGenerator::reseed(double n) {
    if (n == 0.0)
        n = 0.0; // -0 and +0 mix in alike
    state_ = mix64(state_ ^ mix64(std::bit_cast<std::uint64_t>(n) + 0x165667B19E3779F9u));
}

} // namespace pictavo::codec
