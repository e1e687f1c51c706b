#include "wallet.h"

#include "card_layout.h"
#include "numbers.h"
#include "screens.h"

#include <QCoreApplication>

namespace pictavo {

namespace wallet {

namespace {
const QString kAmount = QStringLiteral("amount");
constexpr double kAmountY = 4280;
const TextStyle kAmountStyle{.pointSize = 35, .color = QColor(37, 37, 37)};
/// While flowing, the amount keeps 24 px from both edges of the page; a longer one is smaller.
constexpr double kAmountRoom = kCanvasOuterWidthTwips - 2 * 24 * kTwipsPerPixel;
constexpr double kSmallestAmountPoints = 12;
} // namespace

bool acceptsAmountText(const QString& text) {
    return parseLocaleNumber(text).has_value();
}

QString checkAmount(const QString& fieldText) {
    // A text that the field would not hold counts as an empty field.
    if (fieldText.isEmpty() || !acceptsAmountText(fieldText))
        return QCoreApplication::translate("Composer", "请输入钱包金额");
    if (leadingNumber(fieldText) < 0.01)
        return QCoreApplication::translate("Composer", "金额不得小于0.01");
    if (fieldText.size() >= 13)
        return QCoreApplication::translate("Composer", "位数不得超过12位");
    return {};
}

QString amountText(const QString& fieldText) {
    const double value = parseLocaleNumber(fieldText).value_or(0);
    const QString amount = value > 0.99 ? formatGroupedTwoDecimals(value) : fieldText;
    return QStringLiteral("￥") + amount;
}

ComposeResult compose(const Composition& input, Canvas& canvas) {
    const QString fieldText = input.text(kAmount);
    if (QString prompt = checkAmount(fieldText); !prompt.isEmpty())
        return ComposeResult::rejected(prompt);

    canvas.Cls();
    const QString text = amountText(fieldText);
    TextStyle style = kAmountStyle;
    double y = kAmountY;
    if (placementOf(input) == Placement::Flow) {
        const card_layout::FittedLine fitted = card_layout::shrinkKeepingMiddle(
            canvas, text, kAmountStyle, kAmountRoom, kSmallestAmountPoints, kAmountY);
        style = fitted.style;
        y = fitted.top;
    }
    const double x = (kCanvasOuterWidthTwips - canvas.textWidth(text, style)) / 2;
    canvas.beginItem(kAmount, {kAmount});
    canvas.print(text, {x, y}, style);
    return {};
}

} // namespace wallet

ScreenDef walletScreen() {
    return {QStringLiteral("wallet"),
            QString::fromUtf8(QT_TRANSLATE_NOOP("Screens", "畅聊钱包")),
            QStringLiteral("wallet"),
            {{wallet::kAmount, QStringLiteral("1000"), FieldKind::Number,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "钱包金额")),
              QT_TRANSLATE_NOOP("Window", "请输入畅聊钱包金额")}},
            wallet::compose};
}

} // namespace pictavo
