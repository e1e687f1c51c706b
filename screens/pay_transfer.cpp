#include "pay_transfer.h"

#include "composer_fields.h"
#include "screens.h"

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
const QColor kClockColor(239, 239, 239);
const QString kFace = QStringLiteral("微软雅黑");

} // namespace

QString checkFields(const ScreenInput& input) {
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

ComposeResult compose(const ScreenInput& input, Canvas& canvas) {
    if (QString prompt = checkFields(input); !prompt.isEmpty())
        return ComposeResult::rejected(prompt);

    ComposeResult result;
    canvas.Cls();
    // Covers the template's sample avatar right of the card.
    canvas.beginItem(kAvatar, {kAvatar});
    canvas.PaintPicture(loadPictureField(input, kAvatar, result), 5850, 2140, 750, 750);

    // Each text sets position, colour, bold (where it is switched off), size and face.
    canvas.CurrentX = 1180; // title bar
    canvas.CurrentY = 550;
    canvas.ForeColor = kWhite;
    canvas.FontSize = 20;
    canvas.FontName = kFace;
    canvas.beginItem(kPartner, {kPartner});
    canvas.Print(input.text(kPartner));

    canvas.CurrentX = 2600;
    canvas.CurrentY = 2300;
    canvas.ForeColor = kWhite;
    canvas.FontSize = 14;
    canvas.FontName = kFace;
    canvas.beginItem(QStringLiteral("caption"));
    canvas.Print(QStringLiteral("向对方转账"));

    // The amount, with its unit following it on the same line, slightly lower and smaller.
    canvas.CurrentX = 2600;
    canvas.CurrentY = 2760;
    canvas.ForeColor = kWhite;
    canvas.FontBold = false;
    canvas.FontSize = 16.3;
    canvas.FontName = kFace;
    canvas.beginItem(kAmount, {kAmount});
    canvas.Print(amountText(input.text(kAmount)), true);
    canvas.CurrentY = 2770;
    canvas.FontSize = 15;
    canvas.beginItem(QStringLiteral("unit"));
    canvas.Print(QStringLiteral("元"));

    // The date and time in the pill, where the coordinate fields put it.
    canvas.CurrentX = coordinateOr(input, kTimeX, canvas.CurrentX);
    canvas.CurrentY = coordinateOr(input, kTimeY, canvas.CurrentY);
    canvas.ForeColor = kWhite;
    canvas.FontSize = 12;
    canvas.FontName = kFace;
    canvas.beginItem(kTransferTime, {kTransferTime}, kTimeX, kTimeY);
    canvas.Print(input.text(kTransferTime));

    canvas.CurrentX = 100; // status-bar clock
    canvas.CurrentY = 20;
    canvas.ForeColor = kClockColor;
    canvas.FontSize = 10;
    canvas.FontName = kFace;
    canvas.beginItem(kClock, {kClock});
    canvas.Print(input.text(kClock));
    return result;
}

} // namespace pay_transfer

ScreenDef payTransferScreen() {
    using F = FieldDef;
    return {QStringLiteral("pay-transfer"),
            QString::fromUtf8(QT_TRANSLATE_NOOP("Screens", "蓝鲸付转账")),
            QStringLiteral("pay_transfer"),
            {
                F{QStringLiteral("avatar"),
                  {},
                  FieldKind::Picture,
                  QStringLiteral(QT_TRANSLATE_NOOP("Screens", "对方的头像"))},
                F{QStringLiteral("partner"), QStringLiteral("Perry"), FieldKind::Text,
                  QStringLiteral(QT_TRANSLATE_NOOP("Screens", "对方的名字"))},
                F{QStringLiteral("amount"), QStringLiteral("500"), FieldKind::Number,
                  QStringLiteral(QT_TRANSLATE_NOOP("Screens", "转账金额"))},
                F{QStringLiteral("transfer_time"), QStringLiteral("9月28日晚上 8:29"),
                  FieldKind::Text, QStringLiteral(QT_TRANSLATE_NOOP("Screens", "转账时间"))},
                F{QStringLiteral("clock"), QStringLiteral("晚上8:30"), FieldKind::Text,
                  QStringLiteral(QT_TRANSLATE_NOOP("Screens", "手机状态栏的时间"))},
                F{QStringLiteral("time_x"), QStringLiteral("2430"), FieldKind::Number,
                  QStringLiteral(
                      QT_TRANSLATE_NOOP("Screens", "转账时间的横坐标，1/15 像素，越大越靠右"))},
                F{QStringLiteral("time_y"), QStringLiteral("1540"), FieldKind::Number,
                  QStringLiteral(
                      QT_TRANSLATE_NOOP("Screens", "转账时间的纵坐标，1/15 像素，越大越靠下"))},
            },
            pay_transfer::compose};
}

} // namespace pictavo
