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
const QColor kClockColor(239, 239, 239);
/// The "查看红包" line sits this far below the greeting.
constexpr double kViewLineOffset = 450;

/// Sets the drawing state for one text: colour, size and face. Bold is never set here.
void setFont(Canvas& canvas, const QColor& color, double points) {
    canvas.ForeColor = color;
    canvas.FontSize = points;
    canvas.FontName = QStringLiteral("微软雅黑");
}

} // namespace

QString checkFields(const ScreenInput& input) {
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

ComposeResult compose(const ScreenInput& input, Canvas& canvas) {
    if (QString prompt = checkFields(input); !prompt.isEmpty())
        return ComposeResult::rejected(prompt);

    ComposeResult result;
    canvas.Cls();
    canvas.beginItem(kAvatar, {kAvatar});
    canvas.PaintPicture(loadPictureField(input, kAvatar, result), 5850, 2040, 750, 750);

    // A coordinate that does not read as a number keeps the position the last text left.
    canvas.CurrentX = coordinateOr(input, kNameX, canvas.CurrentX);
    canvas.CurrentY = coordinateOr(input, kNameY, canvas.CurrentY);
    setFont(canvas, kWhite, 15);
    canvas.beginItem(kNickname, {kNickname}, kNameX, kNameY);
    canvas.Print(input.text(kNickname));

    canvas.CurrentX = coordinateOr(input, kGreetingX, canvas.CurrentX);
    canvas.CurrentY = coordinateOr(input, kGreetingY, canvas.CurrentY);
    setFont(canvas, kWhite, 12);
    canvas.beginItem(kGreeting, {kGreeting}, kGreetingX, kGreetingY);
    canvas.Print(input.text(kGreeting));

    canvas.CurrentX = coordinateOr(input, kGreetingX, canvas.CurrentX);
    if (const auto greetingY = coordinateValue(input, kGreetingY))
        canvas.CurrentY = *greetingY + kViewLineOffset;
    setFont(canvas, kWhite, 11);
    // Placed by the greeting's fields, so it moves with the greeting; dragging it moves both.
    canvas.beginItem(QStringLiteral("view_caption"), {}, kGreetingX, kGreetingY,
                     QPointF(0, kViewLineOffset));
    canvas.Print(QStringLiteral("查看红包"));

    canvas.CurrentX = 2930; // time pill
    canvas.CurrentY = 1500;
    setFont(canvas, kWhite, 11);
    canvas.beginItem(kTime, {kTime});
    canvas.Print(input.text(kTime));

    canvas.CurrentX = 100; // status-bar clock
    canvas.CurrentY = 20;
    setFont(canvas, kClockColor, 10);
    canvas.beginItem(QStringLiteral("clock"), {kTime});
    canvas.Print(input.text(kTime));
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
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "您的畅聊昵称"))},
            F{QStringLiteral("greeting"), QStringLiteral("恭喜发财，大吉大利！"), FieldKind::Text,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "红包祝福语"))},
            F{QStringLiteral("time"), QStringLiteral("晚上7:28"), FieldKind::Text,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "消息时间"))},
            F{QStringLiteral("name_x"), QStringLiteral("1160"), FieldKind::Number,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "昵称的横坐标，1/15 像素，越大越靠右"))},
            F{QStringLiteral("name_y"), QStringLiteral("600"), FieldKind::Number,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "昵称的纵坐标，1/15 像素，越大越靠下"))},
            F{QStringLiteral("greeting_x"), QStringLiteral("2760"), FieldKind::Number,
              QStringLiteral(QT_TRANSLATE_NOOP("Screens", "祝福语的横坐标，1/15 像素"))},
            F{QStringLiteral("greeting_y"), QStringLiteral("2330"), FieldKind::Number,
              QStringLiteral(QT_TRANSLATE_NOOP(
                  "Screens", "祝福语的纵坐标，1/15 像素；“查看红包”在其下 30 像素"))},
        },
        redpacket_card::compose};
}

} // namespace pictavo
