#pragma once

#include <cstdint>
#include <mutex>

namespace pictavo::codec {

/// The deterministic pseudo-random generator of the random-XOR cipher, shared by the whole
/// process. Its values are single-precision numbers in [0, 1) with 24 random bits; the same
/// calls give the same values in every build and on every platform.
class RndXorGenerator {
public:
    /// The process-wide generator. Hold lock() across a whole sequence of calls that must not
    /// be interleaved with another thread's (every cipher operation does).
    static RndXorGenerator& shared();
    std::mutex& lock() { return mutex_; }

    /// The next value.
    float draw();
    /// x below 0: restarts from a state that depends on x alone and returns the first value;
    /// x equal to 0 (of either sign): the last value again, without advancing; else as draw().
    float draw(float x);
    /// Mixes n into the state: later values depend on both the earlier state and n.
    void reseed(double n);

private:
    std::uint64_t state_ = 0x6A09E667F3BCC908u;
    float last_ = 0.0f;
    std::mutex mutex_;
};

} // namespace pictavo::codec
