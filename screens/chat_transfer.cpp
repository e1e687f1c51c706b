#include "chat_transfer.h"

#include "card_layout.h"
#include "composer_fields.h"
#include "screens.h"
#include "text_fit.h"

#include <QCoreApplication>
#include <algorithm>

namespace pictavo {

namespace chat_transfer {

namespace {

const QString kSelfAvatar = QStringLiteral("self_avatar");
const QString kPartnerAvatar = QStringLiteral("partner_avatar");
const QString kPartner = QStringLiteral("partner");
const QString kAmount = QStringLiteral("amount");
const QString kTime = QStringLiteral("time");

const QColor kWhite(255, 255, 255);
constexpr double kAvatarSide = 750;

const TextStyle kTitleStyle{.pointSize = 15, .color = kWhite};
const TextStyle kTransferToStyle{.pointSize = 11, .color = kWhite};
const TextStyle kPartnerStyle{.pointSize = 12, .color = kWhite};
const TextStyle kAmountStyle{.pointSize = 13, .color = kWhite};
const TextStyle kTimeStyle{.pointSize = 11, .color = kWhite};
const TextStyle kClockStyle{.pointSize = 10, .color = QColor(239, 239, 239)};
const TextStyle kReceivedStyle{.pointSize = 12, .color = kWhite};

// Where the flowing texts end, in twips: left of the title bar's icon, and inside each card
// with its 12 px margin.
constexpr double kTitleRight = 6000;
constexpr double kSentCardRight = 5505;
constexpr double kReceivedCardRight = 4965;
constexpr double kSmallestAmountPoints = 8;

/// The phone clock: its own field, else the time of the chat as it always was.
QString clockText(const Composition& input) {
    const QString clock = input.text(kClockField);
    return clock.isEmpty() ? input.text(kTime) : clock;
}

/// The texts fitted to their boxes: names shortened with "…", the amount shrunk to the cards.
void drawFlowing(const Composition& input, Canvas& canvas, const QString& amount) {
    const QString partner = input.text(kPartner);
    canvas.beginItem(QStringLiteral("title"), {kPartner});
    canvas.print(text_fit::elideText(canvas, partner, kTitleStyle, kTitleRight - 1160), {1160, 600},
                 kTitleStyle);

    canvas.beginItem(kPartner, {kPartner});
    canvas.print(QStringLiteral("转账给"), {2750, 2300}, kTransferToStyle, LineEnd::StayOnLine);
    const QPointF nameAt = canvas.position();
    canvas.print(text_fit::elideText(canvas, partner, kPartnerStyle, kSentCardRight - nameAt.x()),
                 nameAt, kPartnerStyle);

    // Both cards show the amount in one size, the one that fits the narrower.
    const double room = std::min(kSentCardRight - 2720, kReceivedCardRight - 2280);
    const card_layout::FittedLine sent = card_layout::shrinkKeepingMiddle(
        canvas, amount, kAmountStyle, room, kSmallestAmountPoints, 2760);
    canvas.beginItem(kAmount, {kAmount});
    canvas.print(amount, {2720, sent.top}, sent.style);

    card_layout::drawTimePill(canvas, card_layout::kChatTimePill, input.text(kTime), kTimeStyle,
                              {kTime, {kTime}});

    canvas.beginItem(kClockField, {kClockField});
    canvas.print(clockText(input), {100, 20}, kClockStyle);

    canvas.beginItem(QStringLiteral("received_caption"));
    canvas.print(QStringLiteral("已收钱"), {2300, 4450}, kReceivedStyle);
    canvas.beginItem(QStringLiteral("received_amount"), {kAmount});
    canvas.print(amount, {2280, sent.top - 2760 + 4900}, sent.style);
}

} // namespace

QString checkFields(const Composition& input) {
    if (!hasPictureField(input, kSelfAvatar))
        return QCoreApplication::translate("Composer", "请选择您的头像");
    if (!hasPictureField(input, kPartnerAvatar))
        return QCoreApplication::translate("Composer", "请选择收款人的头像");
    if (input.text(kPartner).isEmpty())
        return QCoreApplication::translate("Composer", "请输入收款人");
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

ComposeResult compose(const Composition& input, Canvas& canvas) {
    if (QString prompt = checkFields(input); !prompt.isEmpty())
        return ComposeResult::rejected(prompt);

    ComposeResult result;
    const QString partner = input.text(kPartner);
    const QString amount = amountText(input.text(kAmount));
    const QString time = input.text(kTime);

    canvas.Cls();
    // The user's avatar, right of the upper card.
    canvas.beginItem(kSelfAvatar, {kSelfAvatar});
    canvas.PaintPicture(loadPictureField(input, kSelfAvatar, result), 5850, 2040, kAvatarSide,
                        kAvatarSide);

    if (placementOf(input) == Placement::Flow) {
        drawFlowing(input, canvas, amount);
    } else {
        canvas.beginItem(QStringLiteral("title"), {kPartner});
        canvas.print(partner, {1160, 600}, kTitleStyle);

        // "转账给" and the name run on in one line, the name a size larger.
        canvas.beginItem(kPartner, {kPartner});
        canvas.print(QStringLiteral("转账给"), {2750, 2300}, kTransferToStyle, LineEnd::StayOnLine);
        canvas.print(partner, canvas.position(), kPartnerStyle);

        canvas.beginItem(kAmount, {kAmount});
        canvas.print(amount, {2720, 2760}, kAmountStyle);

        canvas.beginItem(kTime, {kTime}); // time pill
        canvas.print(time, {2930, 1500}, kTimeStyle);
        // The status-bar clock: typing on it sets the clock, and leaves the time of the chat.
        canvas.beginItem(kClockField, {kClockField});
        canvas.print(clockText(input), {100, 20}, kClockStyle);

        // The partner's card below: accepted, with the same amount.
        canvas.beginItem(QStringLiteral("received_caption"));
        canvas.print(QStringLiteral("已收钱"), {2300, 4450}, kReceivedStyle);
        canvas.beginItem(QStringLiteral("received_amount"), {kAmount});
        canvas.print(amount, {2280, 4900}, kAmountStyle);
    }

    canvas.beginItem(kPartnerAvatar, {kPartnerAvatar});
    canvas.PaintPicture(loadPictureField(input, kPartnerAvatar, result), 150, 4170, kAvatarSide,
                        kAvatarSide);
    return result;
}

} // namespace chat_transfer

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
                  QStringLiteral(QT_TRANSLATE_NOOP("Screens", "收款人的名字")),
                  QT_TRANSLATE_NOOP("Window", "转   给：")},
                F{QStringLiteral("amount"), QStringLiteral("100"), FieldKind::Number,
                  QStringLiteral(QT_TRANSLATE_NOOP("Screens", "转账金额")),
                  QT_TRANSLATE_NOOP("Window", "金   额：")},
                F{QStringLiteral("time"), QStringLiteral("晚上7:28"), FieldKind::Text,
                  QStringLiteral(QT_TRANSLATE_NOOP("Screens", "消息时间")),
                  QT_TRANSLATE_NOOP("Window", "时   间：")},
            },
            chat_transfer::compose};
}

} // namespace pictavo
