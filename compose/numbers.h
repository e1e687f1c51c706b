#pragma once

#include <QString>
#include <optional>

namespace pictavo {

/// The leading number of a text, read from its start: blanks anywhere are skipped; a sign,
/// digits, at most one decimal point and an exponent part are taken; reading stops at the first
/// other character (a digit-group comma, say). An empty prefix is 0. "1,000" reads as 1.
double leadingNumber(const QString& text);

/// The whole text as a number the way the locale-aware conversion reads it: blanks around it,
/// a leading sign, digit-group commas, one decimal point (also trailing: "1."), an exponent.
/// Nothing when the text is not a number ("1a", "1.2.3", "-", ".", "") or does not fit a double.
std::optional<double> parseLocaleNumber(const QString& text);

/// Formats with the pattern "####,##.00": digit groups of three, exactly two decimals, rounded,
/// no leading zeros: 1234.5 -> "1,234.50", 0.991 -> ".99".
QString formatGroupedTwoDecimals(double value);

/// Formats a number the way the general number format writes it, then cuts it at its first
/// ".": the value truncated toward zero, e.g. 11248.58 -> "11248".
QString truncatedNumberText(double value);

} // namespace pictavo
