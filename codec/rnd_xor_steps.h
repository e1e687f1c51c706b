#pragma once

// The steps that the random-XOR cipher is made of, on a given generator, so that one text can
// be worked on a piece at a time and several generators can run side by side.
#include "rnd_xor_hash_rng.h"

#include <string>
#include <string_view>

namespace pictavo::codec::rndxor {

/// SeedFromText fed a piece at a time: restarts the generator, then mixes in each character.
class Seeder {
public:
    explicit Seeder(RndXorGenerator& generator);
    void add(std::u16string_view text);

private:
    RndXorGenerator& generator_;
};

/// XorText in place, going on from the generator's state.
void xorInPlace(RndXorGenerator& generator, std::u16string& text);

/// HashText: the k-character hash of `text` under the salt text (k = its length).
std::u16string hashText(RndXorGenerator& generator, std::u16string_view text,
                        std::u16string_view salt);

/// The messages of a failed password check and of a failed digest check.
void showWrongPassword();
void showModified();

} // namespace pictavo::codec::rndxor
