#pragma once

#include <stdexcept>
#include <string>

namespace pictavo::codec {

/// An error raised by a codec class for misuse: a number and a description (UTF-8).
/// The classes' own raises use the number 1 and name the class and the operation.
class CodecError : public std::runtime_error {
public:
    CodecError(int number, const std::string& description)
        : std::runtime_error(description), number_(number) {}

    int number() const noexcept { return number_; }
    std::string description() const { return what(); }

private:
    int number_;
};

} // namespace pictavo::codec
