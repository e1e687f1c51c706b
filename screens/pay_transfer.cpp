#include "pay_transfer.h"

#include "card_layout.h"
#include "composer_fields.h"
#include "screens.h"
#include "text_fit.h"

#include <QCoreApplication>

namespace pictavo {

namespace pay_transfer {

namespace {

const QString kAvatar = QStringLiteral("avatar");
const QString kPartner = QStringLiteral("partner");
const QString kAmount = QStringLiteral("amount");
const QString kTransferTime = QStringLiteral("transfer_time");
const QString kClock = QStringLiteral("clock");
const QString kTimeX = QStringLiteral("time_x");
const QString kTimeY = QStringLiteral("time_y");

const QColor kWhite(255, 255, 255);

const TextStyle kPartnerStyle{.pointSize = 20, .color = kWhite};
const TextStyle kCaptionStyle{.pointSize = 14, .color = kWhite};
const TextStyle kAmountStyle{.pointSize = 16.3, .color = kWhite};
const TextStyle kUnitStyle{.pointSize = 15, .color = kWhite};
const TextStyle kTransferTimeStyle{.pointSize = 12, .color = kWhite};
const TextStyle kClockStyle{.pointSize = 10, .color = QColor(239, 239, 239)};

// Where the flowing texts end, in twips: clear of the title bar's icon, and inside the card with
// its 12 px margin.
constexpr double kTitleRight = 5850;
constexpr double kCardRight = 5490;
constexpr double kSmallestAmountPoints = 8;

const card_layout::TimePill kTimePill{.templateBox = QRectF(152, 100, 145, 23),
                                      .radiusPx = 5,
                                      .fill = QColor(0xB3, 0xBB, 0xC8),
                                      .background = QColor(0xEE, 0xF1, 0xF5),
                                      .textTop = 1540,
                                      .paddingPx = 10,
                                      .maxWidthPx = 380};

/// The name shortened to the title bar, the amount and its unit shrunk to the card, the date and
/// time in a pill sized to it and moved by the shift its coordinate fields hold.
void drawFlowing(const Composition& input, Canvas& canvas, const QString& amount) {
    canvas.beginItem(kPartner, {kPartner});
    canvas.print(
        text_fit::elideText(canvas, input.text(kPartner), kPartnerStyle, kTitleRight - 1180),
        {1180, 550}, kPartnerStyle);

    canvas.beginItem(QStringLiteral("caption"));
    canvas.print(QStringLiteral("向对方转账"), {2600, 2300}, kCaptionStyle);

    const QString unit = QStringLiteral("元");
    const double room = kCardRight - 2600 - canvas.textWidth(unit, kUnitStyle);
    const card_layout::FittedLine fitted = card_layout::shrinkKeepingMiddle(
        canvas, amount, kAmountStyle, room, kSmallestAmountPoints, 2760);
    canvas.beginItem(kAmount, {kAmount});
    canvas.print(amount, {2600, fitted.top}, fitted.style, LineEnd::StayOnLine);
    canvas.beginItem(QStringLiteral("unit"));
    canvas.print(unit, {canvas.CurrentX, 2770}, kUnitStyle);

    card_layout::drawTimePill(canvas, kTimePill, input.text(kTransferTime), kTransferTimeStyle,
                              {kTransferTime, {kTransferTime}, kTimeX, kTimeY},
                              card_layout::shiftOf(input, kTimeX, kTimeY));

    canvas.beginItem(kClock, {kClock});
    canvas.print(input.text(kClock), {100, 20}, kClockStyle);
}

} // namespace

QString checkFields(const Composition& input) {
    if (!hasPictureField(input, kAvatar))
        return QCoreApplication::translate("Composer", "请选择用户头像");
    if (input.text(kPartner).isEmpty())
        return QCoreApplication::translate("Composer", "请输入转账用户");
    if (QString prompt = checkAmountField(
            input.text(kAmount), QCoreApplication::translate("Composer", "请输入转账金额"), 10);
        !prompt.isEmpty())
        return prompt;
    if (input.text(kTransferTime).isEmpty())
        return QCoreApplication::translate("Composer", "请输入转账时间");
    if (input.text(kClock).isEmpty())
        return QCoreApplication::translate("Composer", "请输入手机时间");
    return {};
}

QString amountText(const QString& fieldText) {
    return cardAmountText(fieldText, 0.99);
}

ComposeResult compose(const Composition& input, Canvas& canvas) {
    if (QString prompt = checkFields(input); !prompt.isEmpty())
        return ComposeResult::rejected(prompt);

    ComposeResult result;
    canvas.Cls();
    // Covers the template's sample avatar right of the card.
    canvas.beginItem(kAvatar, {kAvatar});
    canvas.PaintPicture(loadPictureField(input, kAvatar, result), 5850, 2140, 750, 750);

    if (placementOf(input) == Placement::Flow) {
        drawFlowing(input, canvas, amountText(input.text(kAmount)));
        return result;
    }

    canvas.beginItem(kPartner, {kPartner}); // title bar
    canvas.print(input.text(kPartner), {1180, 550}, kPartnerStyle);

    canvas.beginItem(QStringLiteral("caption"));
    canvas.print(QStringLiteral("向对方转账"), {2600, 2300}, kCaptionStyle);

    // The amount, with its unit following it on the same line, slightly lower and smaller.
    canvas.beginItem(kAmount, {kAmount});
    canvas.print(amountText(input.text(kAmount)), {2600, 2760}, kAmountStyle, LineEnd::StayOnLine);
    canvas.beginItem(QStringLiteral("unit"));
    canvas.print(QStringLiteral("元"), {canvas.CurrentX, 2770}, kUnitStyle);

    // The date and time in the pill, where the coordinate fields put it; a coordinate that does
    // not read as a number keeps the position the unit left.
    const double timeX = coordinateOr(input, kTimeX, canvas.CurrentX);
    const double timeY = coordinateOr(input, kTimeY, canvas.CurrentY);
    canvas.beginItem(kTransferTime, {kTransferTime}, kTimeX, kTimeY);
    canvas.print(input.text(kTransferTime), {timeX, timeY}, kTransferTimeStyle);

    canvas.beginItem(kClock, {kClock}); // status-bar clock
    canvas.print(input.text(kClock), {100, 20}, kClockStyle);
    return result;
}

} // namespace pay_transfer

ScreenDef payTransferScreen() {
    using F = FieldDef;
    return {QStringLiteral("pay-transfer"),
            QString::fromUtf8(QT_TRANSLATE_NOOP("Screens", "蓝鲸付转账")),
            QStringLiteral("pay_transfer"),
            card_layout::shiftingWhileFlowing(
                {
                    F{QStringLiteral("avatar"),
                      {},
                      FieldKind::Picture,
                      QStringLiteral(QT_TRANSLATE_NOOP("Screens", "用户头像"))},
                    F{QStringLiteral("partner"), QStringLiteral("Perry"), FieldKind::Text,
                      QStringLiteral(QT_TRANSLATE_NOOP("Screens", "对方的名字")),
                      QT_TRANSLATE_NOOP("Window", "转账用户：")},
                    F{QStringLiteral("amount"), QStringLiteral("500"), FieldKind::Number,
                      QStringLiteral(QT_TRANSLATE_NOOP("Screens", "转账金额")),
                      QT_TRANSLATE_NOOP("Window", "转账金额：")},
                    F{QStringLiteral("transfer_time"), QStringLiteral("9月28日晚上 8:29"),
                      FieldKind::Text, QStringLiteral(QT_TRANSLATE_NOOP("Screens", "转账时间")),
                      QT_TRANSLATE_NOOP("Window", "转账时间：")},
                    F{QStringLiteral("clock"), QStringLiteral("晚上8:30"), FieldKind::Text,
                      QStringLiteral(QT_TRANSLATE_NOOP("Screens", "手机状态栏的时间")),
                      QT_TRANSLATE_NOOP("Window", "时     间：")},
                    F{QStringLiteral("time_x"), QStringLiteral("2430"), FieldKind::Number,
                      QStringLiteral(
                          QT_TRANSLATE_NOOP("Screens", "转账时间的横坐标，1/15 像素，越大越靠右")),
                      QT_TRANSLATE_NOOP("Window", "转账时间：")},
                    F{QStringLiteral("time_y"), QStringLiteral("1540"), FieldKind::Number,
                      QStringLiteral(
                          QT_TRANSLATE_NOOP("Screens", "转账时间的纵坐标，1/15 像素，越大越靠下")),
                      QT_TRANSLATE_NOOP("Window", "转账时间：")},
                },
                {QStringLiteral("time_x"), QStringLiteral("time_y")}),
            pay_transfer::compose};
}

} // namespace pictavo
