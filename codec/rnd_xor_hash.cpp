#include "rnd_xor_hash.h"

#include "codepage.h"
#include "encrypt_decrypt.h"
#include "messages.h"
#include "rnd_xor_hash_rng.h"
#include "rnd_xor_steps.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace pictavo::codec {

namespace {

/// The restart seed that every SeedFromText begins with.
constexpr float kRestartSeed = -1.40625f;
/// Masks are the top kMaskBits bits of a drawn value, so they never reach a code unit's top bit.
constexpr int kMaskBits = 15;
/// The salt text of a new object; not the one that keySize(8) makes.
constexpr char16_t kBuiltInSalt[] = u"pQ7#vK2~";

/// The fixed sequence of characters between "!" and "~" that a salt text of any length is the
/// beginning of. Computed by a fixed integer formula, so it is the same in every build.
const std::u16string& saltSequence() {
    static const std::u16string sequence = [] {
        std::u16string s(32767, u'!');
        std::uint64_t x = 0x243F6A8885A308D3u;
        for (char16_t& c : s) {
            x = x * 6364136223846793005u + 1442695040888963407u;
            c = static_cast<char16_t>(u'!' + (x >> 33) % 94);
        }
        return s;
    }();
    return sequence;
}

std::u16string concat(std::u16string_view a, std::u16string_view b) {
    std::u16string s;
    s.reserve(a.size() + b.size());
    s.append(a);
    s.append(b);
    return s;
}

} // namespace

namespace rndxor {

void showWrongPassword() {
    showMessage(u"密码不正确！");
}
void showModified() {
    showMessage(u"密文被修改，完整性不正确！");
}

Seeder::Seeder(RndXorGenerator& generator) : generator_(generator) {
    generator_.reseed(generator_.draw(kRestartSeed));
}

void Seeder::add(std::u16string_view text) {
    RndXorGenerator& g = generator_;
    for (char16_t c : text) {
        auto u = static_cast<float>(static_cast<std::int16_t>(c));
        float r = g.draw();
        float x = -r * u;
        float v = g.draw(x);
        // v lies in [0, 1): rounding to the nearest integer, halves to even, gives 0 or 1.
        g.reseed(v > 0.5f ? 1.0 : 0.0);
    }
}

void xorInPlace(RndXorGenerator& generator, std::u16string& text) {
    for (char16_t& c : text) {
        // A drawn value has 24 bits below the point, so the product is exact.
        auto mask = static_cast<unsigned>(generator.draw() * static_cast<float>(1 << kMaskBits));
        c = static_cast<char16_t>(c ^ mask);
    }
}

std::u16string hashText(RndXorGenerator& generator, std::u16string_view text,
                        std::u16string_view salt) {
    std::u16string t = concat(text, salt);
    Seeder(generator).add(t);
    xorInPlace(generator, t);
    Seeder(generator).add(t);
    std::u16string hash(salt);
    xorInPlace(generator, hash);
    return hash;
}

} // namespace rndxor

CRndXorHash::CRndXorHash() : salt_(kBuiltInSalt) {}

void CRndXorHash::keySize(std::int16_t value) {
    keySize_ = value < 1 ? std::int16_t{8} : value;
    salt_ = saltSequence().substr(0, static_cast<std::size_t>(keySize_));
}

void CRndXorHash::SeedFromText(std::u16string_view text) {
    rndxor::Seeder(RndXorGenerator::shared()).add(text);
}

std::u16string CRndXorHash::XorText(std::u16string_view text) {
    std::u16string out(text);
    rndxor::xorInPlace(RndXorGenerator::shared(), out);
    return out;
}

std::u16string CRndXorHash::HashText(std::u16string_view text) const {
    return rndxor::hashText(RndXorGenerator::shared(), text, salt_);
}

std::u16string CRndXorHash::currentDateTimeText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d%02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string ascii(buffer);
    return std::u16string(ascii.begin(), ascii.end());
}

std::u16string CRndXorHash::encryptAt(std::u16string_view plaintext, std::u16string_view password,
                                      std::u16string_view dateTimeText) const {
    try {
        std::lock_guard lock(RndXorGenerator::shared().lock());
        std::u16string header = HashText(dateTimeText);
        header += HashText(concat(header, password));
        header += HashText(plaintext);
        // The body's masks depend on the password too, not on the header alone: otherwise the
        // header would be all it takes to read the body.
        SeedFromText(concat(header, password));
        std::u16string body = XorText(plaintext);
        return HexEncodeText(concat(header, body));
    } catch (const std::exception&) {
        return {};
    }
}

std::u16string CRndXorHash::StringEncrypt(std::u16string_view plaintext,
                                          std::u16string_view password) const {
    return encryptAt(plaintext, password, currentDateTimeText());
}

RndXorResult CRndXorHash::decrypt(std::u16string_view ciphertext, std::u16string_view password,
                                  std::u16string& plaintext) const {
    plaintext.clear();
    RndXorResult result = RndXorResult::Failed;
    try {
        std::lock_guard lock(RndXorGenerator::shared().lock());
        const std::u16string s = HexDecodeText(ciphertext);
        const auto k = static_cast<std::size_t>(keySize_);
        const std::u16string_view all(s);
        const std::u16string_view header = all.substr(0, 3 * k);
        const std::u16string_view salt = header.substr(0, k);
        const std::u16string_view check = header.substr(salt.size(), k);
        const std::u16string_view digest = header.substr(salt.size() + check.size());

        if (HashText(concat(salt, password)) != check) {
            result = RndXorResult::WrongPassword;
        } else {
            SeedFromText(concat(header, password));
            std::u16string body = XorText(all.substr(header.size()));
            if (HashText(body) != digest) {
                result = RndXorResult::Modified;
            } else {
                plaintext = std::move(body);
                return RndXorResult::Ok;
            }
        }
    } catch (const std::exception&) {
        return RndXorResult::Failed;
    }
    // Shown after the generator is released, so a receiver may use the cipher again.
    if (result == RndXorResult::WrongPassword)
        rndxor::showWrongPassword();
    else if (result == RndXorResult::Modified)
        rndxor::showModified();
    return result;
}

std::u16string CRndXorHash::StringDecrypt(std::u16string_view ciphertext,
                                          std::u16string_view password) const {
    std::u16string plaintext;
    decrypt(ciphertext, password, plaintext);
    return plaintext;
}

std::string CRndXorHash::StringEncrypt(std::string_view utf8Plaintext,
                                       std::string_view utf8Password) const {
    return toUtf8(StringEncrypt(std::u16string_view(fromUtf8(utf8Plaintext)),
                                std::u16string_view(fromUtf8(utf8Password))));
}

std::string CRndXorHash::StringDecrypt(std::string_view utf8Ciphertext,
                                       std::string_view utf8Password) const {
    return toUtf8(StringDecrypt(std::u16string_view(fromUtf8(utf8Ciphertext)),
                                std::u16string_view(fromUtf8(utf8Password))));
}

} // namespace pictavo::codec
