#include "composer_fields.h"

#include "numbers.h"

#include <QCoreApplication>

namespace pictavo {

bool hasPictureField(const Composition& input, const QString& field) {
    return input.picture(field) != nullptr || !input.text(field).isEmpty();
}

QString checkAmountField(const QString& text, const QString& emptyPrompt, int maxChars) {
    if (text.isEmpty())
        return emptyPrompt;
    if (leadingNumber(text) < 0.01)
        return QCoreApplication::translate("Composer", "金额不得小于0.01");
    if (text.size() > maxChars)
        return QCoreApplication::translate("Composer", "位数不得超过%1位").arg(maxChars);
    return {};
}

QString cardAmountText(const QString& text, double formatAbove) {
    // A text that does not read as a whole number ("12abc", "1.2.3") is drawn as typed: the
    // card shows what the user wrote rather than a number guessed from part of it.
    const std::optional<double> value = parseLocaleNumber(text);
    QString amount = value && *value > formatAbove ? formatGroupedTwoDecimals(*value) : text;

    // Nothing but points after the first point: drop the points, so a trailing "1." reads "1".
    // Decimals after the point leave the text alone.
    const qsizetype point = amount.indexOf(u'.');
    if (point >= 0 && amount.mid(point + 1).remove(u'.').isEmpty())
        amount.remove(u'.');
    return amount;
}

std::optional<double> coordinateValue(const Composition& input, const QString& field) {
    return parseLocaleNumber(input.text(field));
}

double coordinateOr(const Composition& input, const QString& field, double current) {
    return coordinateValue(input, field).value_or(current);
}

} // namespace pictavo
