// A program outside the project that uses the installed codec library the way its users would:
// only the installed headers and the library, found by find_package or pkg-config.
#include <pictavo/codec/base64.h>
#include <pictavo/codec/md5.h>

#include <cstdio>
#include <string>

int main() {
    // RFC 1321's test vector and a Base64 round trip through the library.
    pictavo::codec::CMD5Encrypt md5;
    const std::string digest = md5.DigestStrToHexStr(std::string_view("abc"));
    const std::string encoded = pictavo::codec::base64::encode("Pictavo");
    const auto decoded = pictavo::codec::base64::decode(encoded);
    std::printf("md5(abc) = %s\nbase64(Pictavo) = %s\n", digest.c_str(), encoded.c_str());
    const bool ok = digest == "900150983CD24FB0D6963F7D28E17F72" && encoded == "UGljdGF2bw==" &&
                    decoded && *decoded == "Pictavo";
    return ok ? 0 : 1;
}
