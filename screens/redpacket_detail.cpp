#include "redpacket_detail.h"

#include "composer_fields.h"
#include "screens.h"

#include <QCoreApplication>

namespace pictavo {

namespace redpacket_detail {

namespace {

const QString kNickname = QStringLiteral("nickname");
const QString kGreeting = QStringLiteral("greeting");
const QString kAmount = QStringLiteral("amount");
const QString kNameX = QStringLiteral("name_x");
const QString kNameY = QStringLiteral("name_y");
const QString kGreetingX = QStringLiteral("greeting_x");
const QString kGreetingY = QStringLiteral("greeting_y");
const QString kAmountX = QStringLiteral("amount_x");
const QString kAmountY = QStringLiteral("amount_y");

const TextStyle kNicknameStyle{.pointSize = 13, .color = QColor(48, 48, 48)};
const TextStyle kGreetingStyle{.pointSize = 11, .color = QColor(182, 182, 182)};
// Large bold digits, and a small "元" in the amount's colour.
const QColor kAmountColor(37, 37, 37);
const TextStyle kAmountStyle{
    .font = QStringLiteral("方正正纤黑简体"), .pointSize = 50, .bold = true, .color = kAmountColor};
const TextStyle kUnitStyle{.pointSize = 13, .color = kAmountColor};
/// The unit's top, lowered towards the digits' foot.
constexpr double kUnitY = 5850;

/// The coordinate fields' position; a text that does not read as a number keeps that
/// coordinate where the last text left it.
QPointF placeOf(const Canvas& canvas, const Composition& input, const QString& xField,
                const QString& yField) {
    return {coordinateOr(input, xField, canvas.CurrentX),
            coordinateOr(input, yField, canvas.CurrentY)};
}

} // namespace

QString checkFields(const Composition& input) {
    if (input.text(kNickname).isEmpty())
        return QCoreApplication::translate("Composer", "请输入畅聊名");
    // The greeting may be empty: it then draws nothing.
    return checkAmountField(input.text(kAmount),
                            QCoreApplication::translate("Composer", "请输入钱包金额"), 12);
}

QString amountText(const QString& fieldText) {
    return cardAmountText(fieldText, 1);
}

ComposeResult compose(const Composition& input, Canvas& canvas) {
    if (QString prompt = checkFields(input); !prompt.isEmpty())
        return ComposeResult::rejected(prompt);

    canvas.Cls();
    // The sender's avatar is part of the template.
    canvas.beginItem(kNickname, {kNickname}, kNameX, kNameY);
    canvas.print(input.text(kNickname) + QStringLiteral("的红包"),
                 placeOf(canvas, input, kNameX, kNameY), kNicknameStyle);

    canvas.beginItem(kGreeting, {kGreeting}, kGreetingX, kGreetingY);
    canvas.print(input.text(kGreeting), placeOf(canvas, input, kGreetingX, kGreetingY),
                 kGreetingStyle);

    // The digits, then "元" right after them.
    canvas.beginItem(kAmount, {kAmount}, kAmountX, kAmountY);
    canvas.print(amountText(input.text(kAmount)), placeOf(canvas, input, kAmountX, kAmountY),
                 kAmountStyle, LineEnd::StayOnLine);
    canvas.beginItem(QStringLiteral("unit"));
    canvas.print(QStringLiteral("元"), {canvas.CurrentX, kUnitY}, kUnitStyle);
    return {};
}

} // namespace redpacket_detail

ScreenDef redPacketDetailScreen() {
    using F = FieldDef;
    return {
        QStringLiteral("redpacket-detail"),
        QString::fromUtf8(QT_TRANSLATE_NOOP("Screens", "打开红包")),
        QStringLiteral("redpacket_detail"),
        {
            F{QStringLiteral("nickname"), QStringLiteral("老婆"), FieldKind::Text,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "发红包人的畅聊昵称")),
              QT_TRANSLATE_NOOP("Window", "畅聊昵称：")},
            F{QStringLiteral("greeting"), QStringLiteral("恭喜发财，大吉大利！"), FieldKind::Text,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "红包祝福语，可为空")),
              QT_TRANSLATE_NOOP("Window", "红包内容：")},
            F{QStringLiteral("amount"), QStringLiteral("10000"), FieldKind::Number,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "领到的金额")),
              QT_TRANSLATE_NOOP("Window", "红包金额：")},
            F{QStringLiteral("name_x"), QStringLiteral("2450"), FieldKind::Number,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "昵称的横坐标，1/15 像素，越大越靠右")),
              QT_TRANSLATE_NOOP("Window", "畅聊名：")},
            F{QStringLiteral("name_y"), QStringLiteral("4040"), FieldKind::Number,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "昵称的纵坐标，1/15 像素，越大越靠下")),
              QT_TRANSLATE_NOOP("Window", "畅聊名：")},
            F{QStringLiteral("greeting_x"), QStringLiteral("2240"), FieldKind::Number,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "祝福语的横坐标，1/15 像素")),
              QT_TRANSLATE_NOOP("Window", "内   容：")},
            F{QStringLiteral("greeting_y"), QStringLiteral("4450"), FieldKind::Number,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "祝福语的纵坐标，1/15 像素")),
              QT_TRANSLATE_NOOP("Window", "内   容：")},
            F{QStringLiteral("amount_x"), QStringLiteral("900"), FieldKind::Number,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "金额的横坐标，1/15 像素")),
              QT_TRANSLATE_NOOP("Window", "金   额：")},
            F{QStringLiteral("amount_y"), QStringLiteral("5200"), FieldKind::Number,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "金额的纵坐标，1/15 像素")),
              QT_TRANSLATE_NOOP("Window", "金   额：")},
        },
        redpacket_detail::compose};
}

} // namespace pictavo
