#include "redpacket_card.h"

#include "card_layout.h"
#include "composer_fields.h"
#include "screens.h"
#include "text_fit.h"

#include <QCoreApplication>

namespace pictavo {

namespace redpacket_card {

namespace {

const QString kAvatar = QStringLiteral("avatar");
const QString kNickname = QStringLiteral("nickname");
const QString kGreeting = QStringLiteral("greeting");
const QString kTime = QStringLiteral("time");
const QString kNameX = QStringLiteral("name_x");
const QString kNameY = QStringLiteral("name_y");
const QString kGreetingX = QStringLiteral("greeting_x");
const QString kGreetingY = QStringLiteral("greeting_y");

const QColor kWhite(255, 255, 255);
/// The "查看红包" line sits this far below the greeting.
constexpr double kViewLineOffset = 450;

const TextStyle kNicknameStyle{.pointSize = 15, .color = kWhite};
const TextStyle kGreetingStyle{.pointSize = 12, .color = kWhite};
const TextStyle kViewCaptionStyle{.pointSize = 11, .color = kWhite};
const TextStyle kTimeStyle{.pointSize = 11, .color = kWhite};
const TextStyle kClockStyle{.pointSize = 10, .color = QColor(239, 239, 239)};

/// The coordinate fields' position; a text that does not read as a number keeps that
/// coordinate where the last text left it.
QPointF placeOf(const Canvas& canvas, const Composition& input, const QString& xField,
                const QString& yField) {
    return {coordinateOr(input, xField, canvas.CurrentX),
            coordinateOr(input, yField, canvas.CurrentY)};
}

/// The phone clock: its own field, else the time of the chat as it always was.
QString clockText(const Composition& input) {
    const QString clock = input.text(kClockField);
    return clock.isEmpty() ? input.text(kTime) : clock;
}

// Where the flowing texts start and end, in twips: the nickname left of the title bar's icon, the
// greeting inside the card with its 12 px margin.
const QPointF kNameAt(1160, 600);
constexpr double kTitleRight = 6000;
const QPointF kGreetingAt(2760, 2330);
constexpr double kCardRight = 5505;

/// The texts at the places the flow gives them, each moved by the shift its coordinate fields
/// hold; names and greetings shortened with "…" to their boxes.
void drawFlowing(const Composition& input, Canvas& canvas) {
    const QPointF nameShift = card_layout::shiftOf(input, kNameX, kNameY);
    canvas.beginItem(kNickname, {kNickname}, kNameX, kNameY, kNameAt);
    canvas.print(text_fit::elideText(canvas, input.text(kNickname), kNicknameStyle,
                                     kTitleRight - kNameAt.x()),
                 kNameAt + nameShift, kNicknameStyle);

    const QPointF greetingShift = card_layout::shiftOf(input, kGreetingX, kGreetingY);
    canvas.beginItem(kGreeting, {kGreeting}, kGreetingX, kGreetingY, kGreetingAt);
    canvas.print(text_fit::elideText(canvas, input.text(kGreeting), kGreetingStyle,
                                     kCardRight - kGreetingAt.x()),
                 kGreetingAt + greetingShift, kGreetingStyle);
    const QPointF viewAt = kGreetingAt + QPointF(0, kViewLineOffset);
    canvas.beginItem(QStringLiteral("view_caption"), {}, kGreetingX, kGreetingY, viewAt);
    canvas.print(QStringLiteral("查看红包"), viewAt + greetingShift, kViewCaptionStyle);

    card_layout::drawTimePill(canvas, card_layout::kChatTimePill, input.text(kTime), kTimeStyle,
                              {kTime, {kTime}});

    canvas.beginItem(kClockField, {kClockField});
    canvas.print(clockText(input), {100, 20}, kClockStyle);
}

} // namespace

QString checkFields(const Composition& input) {
    if (!hasPictureField(input, kAvatar))
        return QCoreApplication::translate("Composer", "请选择您的头像");
    if (input.text(kNickname).isEmpty())
        return QCoreApplication::translate("Composer", "请输入畅聊昵称");
    if (input.text(kGreeting).isEmpty())
        return QCoreApplication::translate("Composer", "请输入红包内容");
    if (input.text(kTime).isEmpty())
        return QCoreApplication::translate("Composer", "请输入时间");
    return {};
}

ComposeResult compose(const Composition& input, Canvas& canvas) {
    if (QString prompt = checkFields(input); !prompt.isEmpty())
        return ComposeResult::rejected(prompt);

    ComposeResult result;
    canvas.Cls();
    canvas.beginItem(kAvatar, {kAvatar});
    canvas.PaintPicture(loadPictureField(input, kAvatar, result), 5850, 2040, 750, 750);

    if (placementOf(input) == Placement::Flow) {
        drawFlowing(input, canvas);
        return result;
    }

    canvas.beginItem(kNickname, {kNickname}, kNameX, kNameY);
    canvas.print(input.text(kNickname), placeOf(canvas, input, kNameX, kNameY), kNicknameStyle);

    canvas.beginItem(kGreeting, {kGreeting}, kGreetingX, kGreetingY);
    canvas.print(input.text(kGreeting), placeOf(canvas, input, kGreetingX, kGreetingY),
                 kGreetingStyle);

    // Placed by the greeting's fields, so it moves with the greeting; dragging it moves both.
    QPointF viewAt(coordinateOr(input, kGreetingX, canvas.CurrentX), canvas.CurrentY);
    if (const auto greetingY = coordinateValue(input, kGreetingY))
        viewAt.setY(*greetingY + kViewLineOffset);
    canvas.beginItem(QStringLiteral("view_caption"), {}, kGreetingX, kGreetingY,
                     QPointF(0, kViewLineOffset));
    canvas.print(QStringLiteral("查看红包"), viewAt, kViewCaptionStyle);

    canvas.beginItem(kTime, {kTime}); // time pill
    canvas.print(input.text(kTime), {2930, 1500}, kTimeStyle);

    // The status-bar clock: typing on it sets the clock, and leaves the time of the chat.
    canvas.beginItem(kClockField, {kClockField});
    canvas.print(clockText(input), {100, 20}, kClockStyle);
    return result;
}

} // namespace redpacket_card

ScreenDef redPacketCardScreen() {
    using F = FieldDef;
    return {QStringLiteral("redpacket-card"),
            QString::fromUtf8(QT_TRANSLATE_NOOP("Screens", "对话框")),
            QStringLiteral("redpacket_card"),
            card_layout::shiftingWhileFlowing(
                {
                    F{QStringLiteral("avatar"),
                      {},
                      FieldKind::Picture,
                      QStringLiteral(QT_TRANSLATE_NOOP("Screens", "您的头像"))},
                    F{QStringLiteral("nickname"), QStringLiteral("Vernon"), FieldKind::Text,
                      QStringLiteral(QT_TRANSLATE_NOOP("Screens", "您的畅聊昵称")),
                      QT_TRANSLATE_NOOP("Window", "畅聊昵称：")},
                    F{QStringLiteral("greeting"), QStringLiteral("恭喜发财，大吉大利！"),
                      FieldKind::Text, QStringLiteral(QT_TRANSLATE_NOOP("Screens", "红包祝福语")),
                      QT_TRANSLATE_NOOP("Window", "红包内容：")},
                    F{QStringLiteral("time"), QStringLiteral("晚上7:28"), FieldKind::Text,
                      QStringLiteral(QT_TRANSLATE_NOOP("Screens", "消息时间")),
                      QT_TRANSLATE_NOOP("Window", "时     间：")},
                    F{QStringLiteral("name_x"), QStringLiteral("1160"), FieldKind::Number,
                      QStringLiteral(
                          QT_TRANSLATE_NOOP("Screens", "昵称的横坐标，1/15 像素，越大越靠右")),
                      QT_TRANSLATE_NOOP("Window", "畅聊名：")},
                    F{QStringLiteral("name_y"), QStringLiteral("600"), FieldKind::Number,
                      QStringLiteral(
                          QT_TRANSLATE_NOOP("Screens", "昵称的纵坐标，1/15 像素，越大越靠下")),
                      QT_TRANSLATE_NOOP("Window", "畅聊名：")},
                    F{QStringLiteral("greeting_x"), QStringLiteral("2760"), FieldKind::Number,
                      QStringLiteral(QT_TRANSLATE_NOOP("Screens", "祝福语的横坐标，1/15 像素")),
                      QT_TRANSLATE_NOOP("Window", "内   容：")},
                    F{QStringLiteral("greeting_y"), QStringLiteral("2330"), FieldKind::Number,
                      QStringLiteral(QT_TRANSLATE_NOOP(
                          "Screens", "祝福语的纵坐标，1/15 像素；“查看红包”在其下 30 像素")),
                      QT_TRANSLATE_NOOP("Window", "内   容：")},
                },
                {QStringLiteral("name_x"), QStringLiteral("name_y"), QStringLiteral("greeting_x"),
                 QStringLiteral("greeting_y")}),
            redpacket_card::compose};
}

} // namespace pictavo
