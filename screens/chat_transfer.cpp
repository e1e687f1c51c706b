/*
 * Draws a transfer-chat picture from five form fields and describes the screen that asks for them.
 * chatTransferScreen() lists the fields with their defaults and carries compose as the drawing
 * function. compose runs checkFields before it touches the canvas, formats the amount once, and
 * then draws the upper card, the title, the two time texts and the partner's card. A beginItem
 * call goes before the drawing it names and lists the fields that the piece comes from. The field
 * names stand both in the constants here and as literals in the screen definition, and the two
 * must stay equal.
 */
#include "chat_transfer.h"

#include "composer_fields.h"
#include "screens.h"

#include <QCoreApplication>

namespace pictavo {

namespace chat_transfer {

namespace {

const QString kSelfAvatar = QStringLiteral("self_avatar");
const QString kPartnerAvatar = QStringLiteral("partner_avatar");
const QString kPartner = QStringLiteral("partner");
const QString kAmount = QStringLiteral("amount");
const QString kTime = QStringLiteral("time");

const QColor kWhite(255, 255, 255);
const QColor kClockColor(239, 239, 239);
const QString kFace = QStringLiteral("微软雅黑");
// In canvas units of 1/15 pixel, so the avatars are 50 pixels square.
constexpr double kAvatarSide = 750;

/// Sets the drawing state for one text: position, colour, size and face, in that order.
void placeText(Canvas& canvas, double x, double y, const QColor& color, double points) {
    // These settings stay on the canvas, which is why compose can call beginItem between placing a
    // text and printing it.
    canvas.CurrentX = x;
    canvas.CurrentY = y;
    canvas.ForeColor = color;
    canvas.FontSize = points;
    canvas.FontName = kFace;
}

} // namespace

QString checkFields(const ScreenInput& input) {
    // The first failing check decides the prompt, so a form with nothing filled in asks for the
    // user's avatar only.
    if (!hasPictureField(input, kSelfAvatar))
        return QCoreApplication::translate("Composer", "请选择您的头像");
    if (!hasPictureField(input, kPartnerAvatar))
        return QCoreApplication::translate("Composer", "请选择收款人的头像");
    if (input.text(kPartner).isEmpty())
        return QCoreApplication::translate("Composer", "请输入收款人");
    // The limit counts typed characters, the point included: "123456789.12" has 12 and passes,
    // while one more digit is refused.
    if (QString prompt = checkAmountField(
            input.text(kAmount), QCoreApplication::translate("Composer", "请输入金额"), 12);
        !prompt.isEmpty())
        return prompt;
    if (input.text(kTime).isEmpty())
        return QCoreApplication::translate("Composer", "请输入手机时间");
    return {};
}

QString amountText(const QString& fieldText) {
    // Amounts above 0.99 are rewritten and smaller ones stay as typed: "1" gives "￥1.00", but
    // "0.5" gives "￥0.5".
    return QStringLiteral("￥") + cardAmountText(fieldText, 0.99);
}

ComposeResult compose(const ScreenInput& input, Canvas& canvas) {
    // Leaving before Cls keeps what the canvas already shows when the input is refused.
    if (QString prompt = checkFields(input); !prompt.isEmpty())
        return ComposeResult::rejected(prompt);

    ComposeResult result;
    const QString partner = input.text(kPartner);
    const QString amount = amountText(input.text(kAmount));
    const QString time = input.text(kTime);

    canvas.Cls();
    // The user's avatar, right of the upper card. Bold is never set on this canvas.
    canvas.beginItem(kSelfAvatar, {kSelfAvatar});
    // checkFields saw only that a picture or a path was given; the picture itself is loaded here.
    canvas.PaintPicture(loadPictureField(input, kSelfAvatar, result), 5850, 2040, kAvatarSide,
                        kAvatarSide);

    placeText(canvas, 1160, 600, kWhite, 15); // title bar
    canvas.beginItem(QStringLiteral("title"), {kPartner});
    canvas.Print(partner);

    // "转账给" and the name run on in one line, the name a size larger.
    placeText(canvas, 2750, 2300, kWhite, 11);
    canvas.beginItem(kPartner, {kPartner});
    canvas.Print(QStringLiteral("转账给"), true);
    // Only the size changes between the two prints; colour, face and the pen position carry over
    // from the first.
    canvas.FontSize = 12;
    canvas.Print(partner);

    placeText(canvas, 2720, 2760, kWhite, 13);
    canvas.beginItem(kAmount, {kAmount});
    canvas.Print(amount);

    placeText(canvas, 2930, 1500, kWhite, 11); // time pill
    canvas.beginItem(kTime, {kTime});
    canvas.Print(time);
    placeText(canvas, 100, 20, kClockColor, 10); // status-bar clock
    canvas.beginItem(QStringLiteral("clock"), {kTime});
    canvas.Print(time);

    // The partner's card below: accepted, with the same amount.
    placeText(canvas, 2300, 4450, kWhite, 12);
    // A fixed caption, so the item names no field.
    canvas.beginItem(QStringLiteral("received_caption"));
    canvas.Print(QStringLiteral("已收钱"));
    placeText(canvas, 2280, 4900, kWhite, 13);
    canvas.beginItem(QStringLiteral("received_amount"), {kAmount});
    canvas.Print(amount);

    canvas.beginItem(kPartnerAvatar, {kPartnerAvatar});
    canvas.PaintPicture(loadPictureField(input, kPartnerAvatar, result), 150, 4170, kAvatarSide,
                        kAvatarSide);
    return result;
}

} // namespace chat_transfer

// Neither avatar has a default while the three texts do, so an untouched form is stopped by
// checkFields at the first avatar.
ScreenDef chatTransferScreen() {
    using F = FieldDef;
    return {QStringLiteral("chat-transfer"),
            QString::fromUtf8(QT_TRANSLATE_NOOP("Screens", "畅聊转账")),
            QStringLiteral("chat_transfer"),
            {
                F{QStringLiteral("self_avatar"),
                  {},
                  FieldKind::Picture,
                  QStringLiteral(QT_TRANSLATE_NOOP("Screens", "您的头像"))},
                F{QStringLiteral("partner_avatar"),
                  {},
                  FieldKind::Picture,
                  QStringLiteral(QT_TRANSLATE_NOOP("Screens", "收款人的头像"))},
                F{QStringLiteral("partner"), QStringLiteral("老婆"), FieldKind::Text,
                  QStringLiteral(QT_TRANSLATE_NOOP("Screens", "收款人的名字"))},
                F{QStringLiteral("amount"), QStringLiteral("100"), FieldKind::Number,
                  QStringLiteral(QT_TRANSLATE_NOOP("Screens", "转账金额"))},
                F{QStringLiteral("time"), QStringLiteral("晚上7:28"), FieldKind::Text,
                  QStringLiteral(QT_TRANSLATE_NOOP("Screens", "消息时间"))},
            },
            chat_transfer::compose};
}

} // namespace pictavo
