#include "redpacket_card.h"

#include "composer_fields.h"
#include "screens.h"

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

    canvas.beginItem(QStringLiteral("clock"), {kTime}); // status-bar clock
    canvas.print(input.text(kTime), {100, 20}, kClockStyle);
    return result;
}

} // namespace redpacket_card

ScreenDef redPacketCardScreen() {
    using F = FieldDef;
    return {
        QStringLiteral("redpacket-card"),
        QString::fromUtf8(QT_TRANSLATE_NOOP("Screens", "对话框")),
        QStringLiteral("redpacket_card"),
        {
            F{QStringLiteral("avatar"),
              {},
              FieldKind::Picture,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "您的头像"))},
            F{QStringLiteral("nickname"), QStringLiteral("Vernon"), FieldKind::Text,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "您的畅聊昵称")),
              QT_TRANSLATE_NOOP("Window", "畅聊昵称：")},
            F{QStringLiteral("greeting"), QStringLiteral("恭喜发财，大吉大利！"), FieldKind::Text,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "红包祝福语")),
              QT_TRANSLATE_NOOP("Window", "红包内容：")},
            F{QStringLiteral("time"), QStringLiteral("晚上7:28"), FieldKind::Text,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "消息时间")),
              QT_TRANSLATE_NOOP("Window", "时     间：")},
            F{QStringLiteral("name_x"), QStringLiteral("1160"), FieldKind::Number,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "昵称的横坐标，1/15 像素，越大越靠右")),
              QT_TRANSLATE_NOOP("Window", "畅聊名：")},
            F{QStringLiteral("name_y"), QStringLiteral("600"), FieldKind::Number,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "昵称的纵坐标，1/15 像素，越大越靠下")),
              QT_TRANSLATE_NOOP("Window", "畅聊名：")},
            F{QStringLiteral("greeting_x"), QStringLiteral("2760"), FieldKind::Number,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "祝福语的横坐标，1/15 像素")),
              QT_TRANSLATE_NOOP("Window", "内   容：")},
            F{QStringLiteral("greeting_y"), QStringLiteral("2330"), FieldKind::Number,
              QStringLiteral(QT_TRANSLATE_NOOP(
                  "Screens", "祝福语的纵坐标，1/15 像素；“查看红包”在其下 30 像素")),
              QT_TRANSLATE_NOOP("Window", "内   容：")},
        },
        redpacket_card::compose};
}

} // namespace pictavo
