/*
 * Converts between text and doubles in both directions. The two parsers copy the characters they
 * accept into a plain ASCII string and leave the arithmetic to strtod: leadingNumber takes what it
 * can and falls back to 0, while parseLocaleNumber gives nothing unless the whole text fits its
 * grammar. The two formatters start from QString::number and edit the text it returns. No state is
 * kept between calls.
 */
#include "numbers.h"

#include <cmath>
#include <string>

namespace pictavo {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}

// Narrower than QChar::isDigit, which also accepts digits of other scripts; those would not
// survive the callers' cast to char.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

/// strtod on an ASCII number text; infinite or unparsable gives nothing.
std::optional<double> toDouble(const std::string& ascii) {
    if (ascii.empty())
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(ascii.c_str(), &end);
    // strtod must have consumed the whole text, and an overflow such as "1e999" comes back as
    // infinity, which is rejected here.
    if (end != ascii.c_str() + ascii.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

double leadingNumber(const QString& text) {
    std::string ascii;
    bool seenDigit = false, seenPoint = false, seenExponent = false, expectExponentSign = false;
    for (QChar c : text) {
        // Skipped before the exponent flag is reset, so "1e -3" still reads as 0.001, and "1 2"
        // reads as 12.
        if (isBlank(c))
            continue;
        const bool atStart = ascii.empty();
        // A sign counts only as the first character or directly after the exponent letter;
        // elsewhere it ends the number, so "5-3" reads as 5.
        if ((c == u'+' || c == u'-') && (atStart || expectExponentSign)) {
            ascii.push_back(static_cast<char>(c.unicode()));
            expectExponentSign = false;
            continue;
        }
        expectExponentSign = false;
        if (isAsciiDigit(c)) {
            ascii.push_back(static_cast<char>(c.unicode()));
            seenDigit = true;
        } else if (c == u'.' && !seenPoint && !seenExponent) {
            ascii.push_back('.');
            seenPoint = true;
        } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && seenDigit &&
                   !seenExponent) {
            // strtod knows no "d" exponent, so "1d3" is handed over as "1e3" and gives 1000.
            ascii.push_back('e');
            seenExponent = true;
            expectExponentSign = true;
        } else {
            break;
        }
    }
    // Drop a dangling exponent or sign so that "12e" reads as 12.
    while (!ascii.empty() && (ascii.back() == 'e' || ascii.back() == '+' || ascii.back() == '-'))
        ascii.pop_back();
    if (!seenDigit)
        return 0;
    char* end = nullptr;
    const double v = std::strtod(ascii.c_str(), &end);
    return v;
}

std::optional<double> parseLocaleNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    std::string ascii;
    int i = 0;
    const int n = static_cast<int>(trimmed.size());
    if (i < n && (trimmed[i] == u'+' || trimmed[i] == u'-'))
        ascii.push_back(static_cast<char>(trimmed[i++].unicode()));
    bool digits = false;
    for (; i < n; ++i) {
        const QChar c = trimmed[i];
        if (isAsciiDigit(c)) {
            ascii.push_back(static_cast<char>(c.unicode()));
            digits = true;
        } else if (c != u',') {
            // Commas are dropped without checking the group sizes: "1,2,3" reads as 123. After the
            // decimal point a comma is no longer accepted.
            break;
        }
    }
    if (i < n && trimmed[i] == u'.') {
        ascii.push_back('.');
        for (++i; i < n && isAsciiDigit(trimmed[i]); ++i) {
            ascii.push_back(static_cast<char>(trimmed[i].unicode()));
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < n && (trimmed[i] == u'e' || trimmed[i] == u'E')) {
        ascii.push_back('e');
        ++i;
        if (i < n && (trimmed[i] == u'+' || trimmed[i] == u'-'))
            ascii.push_back(static_cast<char>(trimmed[i++].unicode()));
        bool exponentDigits = false;
        for (; i < n && isAsciiDigit(trimmed[i]); ++i) {
            ascii.push_back(static_cast<char>(trimmed[i].unicode()));
            exponentDigits = true;
        }
        if (!exponentDigits)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    return toDouble(ascii);
}

QString formatGroupedTwoDecimals(double value) {
    QString plain = QString::number(std::fabs(value), 'f', 2);
    const qsizetype point = plain.indexOf(u'.');
    QString integer = plain.left(point);
    // The pattern writes no leading zeros, so a whole part of 0 is not written at all.
    if (integer == QLatin1String("0"))
        integer.clear();
    // Works from the right, so an insertion never shifts the positions still to come: "1234567"
    // gets commas at 4, then 1, giving "1,234,567".
    for (qsizetype pos = integer.size() - 3; pos > 0; pos -= 3)
        integer.insert(pos, u',');
    QString result = integer + plain.mid(point);
    // A negative value that rounds to zero, such as -0.001, stays ".00" without a sign.
    if (value < 0 && result != QStringLiteral(".00"))
        result.prepend(u'-');
    return result;
}

QString truncatedNumberText(double value) {
    if (!std::isfinite(value))
        return {};
    // General number format: up to 15 significant digits, no exponent below 1e15.
    QString text = QString::number(value, 'g', 15);
    const qsizetype cut = text.indexOf(u'.');
    // An exponent form can't be cut at its point: 1.5e15 is written "1.5e+15" and would become
    // "1". It is truncated as a number and written out in full instead, which also turns 0.00001
    // into "0".
    if (cut >= 0 && !text.contains(u'e'))
        text.truncate(cut);
    else if (text.contains(u'e'))
        text = QString::number(std::trunc(value), 'f', 0);
    // Cutting "-0.5" leaves "-0".
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text;
}

} // namespace pictavo
