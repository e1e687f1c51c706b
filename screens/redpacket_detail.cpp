#include "redpacket_detail.h"

#include "card_layout.h"
#include "composer_fields.h"
#include "screens.h"
#include "text_fit.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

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
const QString kSenderAvatar = QStringLiteral("sender_avatar");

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

/// The template's round portrait of the sender, in twips: a picked avatar covers its face.
const QRectF kAvatarBox(193 * kTwipsPerPixel, 163 * kTwipsPerPixel, 64 * kTwipsPerPixel,
                        64 * kTwipsPerPixel);

/// `picture` cut to the circle of a `side` pixels square, its middle square filling it.
QImage roundAvatar(const QImage& picture, int side) {
    QImage round(side, side, QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, side, side));
    painter.setClipPath(circle);
    const int square = std::min(picture.width(), picture.height());
    const QRect middle((picture.width() - square) / 2, (picture.height() - square) / 2, square,
                       square);
    painter.drawImage(QRectF(0, 0, side, side), picture, middle);
    return round;
}

/// The sender's avatar where one is picked; the template's portrait stays otherwise.
void drawSenderAvatar(const Composition& input, Canvas& canvas, ComposeResult& result) {
    if (!hasPictureField(input, kSenderAvatar))
        return;
    const QImage picture = loadPictureField(input, kSenderAvatar, result);
    if (picture.isNull())
        return;
    canvas.beginItem(kSenderAvatar, {kSenderAvatar});
    const int side = int(std::lround(canvas.toPixels(kAvatarBox.width())));
    canvas.PaintPicture(roundAvatar(picture, side), kAvatarBox.x(), kAvatarBox.y(),
                        kAvatarBox.width(), kAvatarBox.height());
}

// While flowing the texts are centred under the avatar and kept to 30 px from the page's edges.
constexpr double kMiddle = kCanvasOuterWidthTwips / 2;
constexpr double kLineRoom = (450 - 2 * 30) * kTwipsPerPixel;
constexpr double kNameTop = 4040;
constexpr double kGreetingTop = 4450;
constexpr double kAmountTop = 5200;
constexpr double kSmallestAmountPoints = 20;

/// The texts centred at the places the flow gives them, each moved by the shift its coordinate
/// fields hold: the nickname shortened before "的红包", the greeting shortened, the amount with its
/// unit shrunk to the line.
void drawFlowing(const Composition& input, Canvas& canvas) {
    const QString suffix = QStringLiteral("的红包");
    const QString name = text_fit::elideText(canvas, input.text(kNickname), kNicknameStyle,
                                             kLineRoom - canvas.textWidth(suffix, kNicknameStyle)) +
                         suffix;
    const QPointF nameAt(kMiddle - canvas.textWidth(name, kNicknameStyle) / 2, kNameTop);
    canvas.beginItem(kNickname, {kNickname}, kNameX, kNameY, nameAt);
    canvas.print(name, nameAt + card_layout::shiftOf(input, kNameX, kNameY), kNicknameStyle);

    const QString greeting =
        text_fit::elideText(canvas, input.text(kGreeting), kGreetingStyle, kLineRoom);
    const QPointF greetingAt(kMiddle - canvas.textWidth(greeting, kGreetingStyle) / 2,
                             kGreetingTop);
    canvas.beginItem(kGreeting, {kGreeting}, kGreetingX, kGreetingY, greetingAt);
    canvas.print(greeting, greetingAt + card_layout::shiftOf(input, kGreetingX, kGreetingY),
                 kGreetingStyle);

    // The digits and "元" centred together; smaller digits keep "元" at their foot.
    const QString amount = amountText(input.text(kAmount));
    const QString unit = QStringLiteral("元");
    const double unitWidth = canvas.textWidth(unit, kUnitStyle);
    const card_layout::FittedLine digits = card_layout::shrinkKeepingMiddle(
        canvas, amount, kAmountStyle, kLineRoom - unitWidth, kSmallestAmountPoints, kAmountTop);
    const double scale = canvas.textHeight(digits.style) / canvas.textHeight(kAmountStyle);
    const double unitHeight = canvas.textHeight(kUnitStyle);
    const double unitFoot = (kUnitY - kAmountTop + unitHeight) * scale;
    const double digitsWidth = canvas.textWidth(amount, digits.style);
    const QPointF amountAt(kMiddle - (digitsWidth + unitWidth) / 2, digits.top);
    const QPointF amountShift = card_layout::shiftOf(input, kAmountX, kAmountY);
    canvas.beginItem(kAmount, {kAmount}, kAmountX, kAmountY, amountAt);
    canvas.print(amount, amountAt + amountShift, digits.style, LineEnd::StayOnLine);
    canvas.beginItem(QStringLiteral("unit"));
    canvas.print(unit, {canvas.CurrentX, digits.top + unitFoot - unitHeight + amountShift.y()},
                 kUnitStyle);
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

    ComposeResult result;
    canvas.Cls();
    drawSenderAvatar(input, canvas, result);
    if (placementOf(input) == Placement::Flow) {
        drawFlowing(input, canvas);
        return result;
    }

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
    return result;
}

} // namespace redpacket_detail

ScreenDef redPacketDetailScreen() {
    using F = FieldDef;
    return {
        QStringLiteral("redpacket-detail"),
        QString::fromUtf8(QT_TRANSLATE_NOOP("Screens", "打开红包")),
        QStringLiteral("redpacket_detail"),
        card_layout::shiftingWhileFlowing(
            {
                F{QStringLiteral("sender_avatar"),
                  {},
                  FieldKind::Picture,
                  QStringLiteral(
                      QT_TRANSLATE_NOOP("Screens", "发红包人的头像；空着时用页面自带的头像"))},
                F{QStringLiteral("nickname"), QStringLiteral("老婆"), FieldKind::Text,
                  QStringLiteral(QT_TRANSLATE_NOOP("Screens", "发红包人的畅聊昵称")),
                  QT_TRANSLATE_NOOP("Window", "畅聊昵称：")},
                F{QStringLiteral("greeting"), QStringLiteral("恭喜发财，大吉大利！"),
                  FieldKind::Text,
                  QStringLiteral(QT_TRANSLATE_NOOP("Screens", "红包祝福语，可为空")),
                  QT_TRANSLATE_NOOP("Window", "红包内容：")},
                F{QStringLiteral("amount"), QStringLiteral("10000"), FieldKind::Number,
                  QStringLiteral(QT_TRANSLATE_NOOP("Screens", "领到的金额")),
                  QT_TRANSLATE_NOOP("Window", "红包金额：")},
                F{QStringLiteral("name_x"), QStringLiteral("2450"), FieldKind::Number,
                  QStringLiteral(
                      QT_TRANSLATE_NOOP("Screens", "昵称的横坐标，1/15 像素，越大越靠右")),
                  QT_TRANSLATE_NOOP("Window", "畅聊名：")},
                F{QStringLiteral("name_y"), QStringLiteral("4040"), FieldKind::Number,
                  QStringLiteral(
                      QT_TRANSLATE_NOOP("Screens", "昵称的纵坐标，1/15 像素，越大越靠下")),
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
            {QStringLiteral("name_x"), QStringLiteral("name_y"), QStringLiteral("greeting_x"),
             QStringLiteral("greeting_y"), QStringLiteral("amount_x"), QStringLiteral("amount_y")}),
        redpacket_detail::compose};
}

} // namespace pictavo
