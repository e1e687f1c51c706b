#pragma once

// Readable Qt values in test names and failure messages: GoogleTest would otherwise show a
// QString as a list of 2-byte objects and a QByteArray as a list of characters.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdio>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QVariant& value, std::ostream* out) {
    if (!value.isValid())
        *out << "(invalid)";
    else
        *out << value.typeName() << " " << value.toString().toStdString();
}

/// Bytes outside printable ASCII as \xNN.
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            *out << c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            *out << escaped;
        }
    }
    *out << '"';
}
