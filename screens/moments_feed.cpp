#include "moments_feed.h"

#include "artwork.h"
#include "moments_flow.h"
#include "screens.h"
#include "text_fit.h"

#include <QCoreApplication>

namespace pictavo {

namespace moments_feed {

namespace {

using moments::numberText;
using moments::placeAt;

// Cover under the title bar, 452 x 181 px from x 5 twips.
constexpr double kCoverX = 5, kCoverY = 1280, kCoverWidth = 6780, kCoverHeight = 2715;
// Avatar frame on the cover's lower edge and the large avatar inside it.
constexpr double kFrameX = 4940, kFrameY = 3000, kFrameSize = 1600;
// Inset in the frame by 60 twips at the left and bottom and 40 at the top and right: the frame
// spans x 4940 to 6540, the avatar 5000 to 6500.
constexpr double kLargeAvatarX = 5000, kLargeAvatarY = 3040, kLargeAvatarSize = 1500;
// Small avatar beside the post and the post's copy of the name.
constexpr double kSmallAvatarX = 220, kSmallAvatarY = 4880, kSmallAvatarSize = 800;
constexpr double kPostNameX = 1150, kPostNameY = 4810;
// Fixed, whatever the text and attachment take up. With the default attachment_y of 5560, an
// attachment taller than 4740 twips reaches below this y, and the time is then printed over it.
constexpr double kTimeX = 1150, kTimeY = 10300;

// The names take their size from the name_size field.
const TextStyle kCoverNameStyle{.pointSize = std::nullopt, .color = QColor(255, 255, 255)};
const TextStyle kPostNameStyle{.pointSize = std::nullopt, .color = QColor(99, 110, 133)};
const TextStyle kTextStyle{.pointSize = 11, .color = QColor(65, 65, 65)};
const TextStyle kTimeStyle{.pointSize = 10, .color = QColor(186, 186, 186)};
const TextStyle kLikersStyle{.pointSize = 10, .color = QColor(99, 110, 133)};

QString field(const char* name) {
    return QString::fromLatin1(name);
}

// Built-in artwork is drawn at the canvas's resolution, not stretched up from 1x.
QImage builtInCover(int scale) {
    // At scale 2 this asks for 900 x 360 pixels. PaintPicture then fits it to the slightly larger
    // 452 x 181 px box.
    return sharedArtwork(QStringLiteral("moments_cover"), QSize(450, 180) * scale);
}

QImage avatarFrame(int scale) {
    return sharedArtwork(QStringLiteral("avatar_frame"), QSize(106, 107) * scale);
}

// ---- the page laid out from its content ----

// The cover name ends this far left of the avatar frame; it starts no further left than kLeft.
constexpr double kCoverNameRight = kFrameX - 300, kCoverNameLeft = 300;
// The post's column: its texts and picture from x 1150 to the like bar's right edge.
constexpr double kPostX = kPostNameX, kPostRight = 6525, kPostWidth = kPostRight - kPostX;
// Gaps between the post's parts, top to bottom.
constexpr double kAfterName = 60, kBeforeTime = 240;
// The template's rows from the time down, which the flow draws again where they fall.
constexpr double kRowsTop = 10200;
const QRect kCommentButton(409, 687, 27, 19); // its top is the time's
const QRect kBarNotch(86, 718, 16, 7);
const QRect kBarHeart(83, 732, 20, 18);
const QRect kTemplateBar(77, 725, 358, 35);
const QColor kBarColor(0xF2, 0xF3, 0xF5);
const QColor kSeparatorColor(0xE4, 0xE4, 0xE4);
// The like bar under the time, its likers from x 1650 with a 105-twip margin all round.
constexpr double kBarBelowTime = 575, kBarX = 1155, kBarWidth = kPostRight - kBarX;
constexpr double kLikersX = 1650, kBarMargin = 105;
constexpr double kLikersWidth = kPostRight - 120 - kLikersX;
constexpr double kSeparatorGap = 225, kSeparatorBelowTime = 525;

/// The cover, the avatar frame and both avatars, which stand where they are in either placement.
void drawCoverAndAvatars(const Composition& input, Canvas& canvas, Cover cover,
                         ComposeResult& result) {
    const QImage coverPicture = cover == Cover::BuiltIn
                                    ? builtInCover(canvas.scale())
                                    : loadPictureField(input, field("cover"), result);
    canvas.beginItem(field("cover"), {field("cover")});
    canvas.PaintPicture(coverPicture, kCoverX, kCoverY, kCoverWidth, kCoverHeight);
    canvas.beginItem(field("avatar_frame"));
    canvas.PaintPicture(avatarFrame(canvas.scale()), kFrameX, kFrameY, kFrameSize, kFrameSize);

    // One file read for both avatars, so an unreadable one is reported once.
    const QImage avatar = loadPictureField(input, field("avatar"), result);
    canvas.beginItem(field("avatar"), {field("avatar")});
    canvas.PaintPicture(avatar, kLargeAvatarX, kLargeAvatarY, kLargeAvatarSize, kLargeAvatarSize);
    canvas.beginItem(field("post_avatar"), {field("avatar")});
    canvas.PaintPicture(avatar, kSmallAvatarX, kSmallAvatarY, kSmallAvatarSize, kSmallAvatarSize);
}

ComposeResult composeFlow(const Composition& input, Canvas& canvas) {
    if (QString prompt = checkFields(input); !prompt.isEmpty())
        return ComposeResult::rejected(prompt);
    const Cover cover = coverFor(input);

    ComposeResult result;
    canvas.Cls();
    canvas.FillBox(0, kRowsTop, kCanvasOuterWidthTwips, 12000 - kRowsTop, Qt::white);

    drawCoverAndAvatars(input, canvas, cover, result);

    // The cover name ends left of the frame and is shortened before it would reach the left
    // edge; the post's copy is shortened at the post's right edge.
    const QString name = input.text(field("name"));
    const std::optional<double> nameSize = numberText(input, field("name_size"));
    const TextStyle coverNameStyle = kCoverNameStyle.withPointSize(nameSize);
    const QString coverName =
        text_fit::elideText(canvas, name, coverNameStyle, kCoverNameRight - kCoverNameLeft);
    const QPointF coverNameAt = moments_flow::beginShifted(
        canvas, input, field("name"), {field("name"), field("name_size")}, field("name_x"),
        field("name_y"),
        {kCoverNameRight - canvas.textWidth(coverName, coverNameStyle), kLargeAvatarY + 210});
    canvas.print(coverName, coverNameAt, coverNameStyle);

    const TextStyle postNameStyle = kPostNameStyle.withPointSize(nameSize);
    canvas.beginItem(field("post_name"), {field("name"), field("name_size")});
    canvas.print(text_fit::elideText(canvas, name, postNameStyle, kPostWidth),
                 {kPostNameX, kPostNameY}, postNameStyle);
    double below = kPostNameY + text_fit::lineHeight(canvas, postNameStyle) + kAfterName;

    // The text and the picture, each below the part before it with its own shift.
    below =
        moments_flow::printPostBody(canvas, input, result, {kPostX, below}, kPostWidth, kTextStyle);

    const double timeTop = moments_flow::onPixel(below + kBeforeTime);
    canvas.beginItem(field("time"), {field("time")});
    canvas.print(input.text(field("time")), {kTimeX, timeTop}, kTimeStyle);
    canvas.beginItem(QStringLiteral("comment_button"));
    moments_flow::paintPiece(canvas, kCommentButton,
                             {kCommentButton.x() * kTwipsPerPixel, timeTop});

    double separatorY = timeTop + kSeparatorBelowTime;
    if (const QString likers = input.text(field("likers")); !likers.isEmpty()) {
        const double barTop = timeTop + kBarBelowTime;
        const QStringList lines = text_fit::wrapText(canvas, likers, kLikersStyle, kLikersWidth);
        const double lineStep = text_fit::lineHeight(canvas, kLikersStyle);
        const double barHeight = moments_flow::onPixel(
            2 * kBarMargin + double(lines.size()) * lineStep + kTwipsPerPixel - 1);
        canvas.beginItem(QStringLiteral("like_bar"));
        moments_flow::paintPiece(
            canvas, kBarNotch,
            {kBarNotch.x() * kTwipsPerPixel, barTop - kBarNotch.height() * kTwipsPerPixel});
        moments_flow::paintPanel(canvas, {kBarX, barTop, kBarWidth, barHeight}, kBarColor,
                                 kTemplateBar);
        canvas.beginItem(QStringLiteral("like_icon"));
        moments_flow::paintPiece(canvas, kBarHeart,
                                 {kBarHeart.x() * kTwipsPerPixel, barTop + kBarMargin});
        const QPointF likersAt = moments_flow::beginShifted(
            canvas, input, field("likers"), {field("likers")}, field("likers_x"), field("likers_y"),
            {kLikersX, barTop + kBarMargin});
        text_fit::printLines(canvas, lines, likersAt, kLikersStyle);
        separatorY = barTop + barHeight + kSeparatorGap;
    }
    canvas.beginItem(QStringLiteral("separator"));
    canvas.FillBox(0, separatorY, kCanvasOuterWidthTwips, kTwipsPerPixel, kSeparatorColor);
    // A long post runs off the foot of the screen.
    canvas.cutLayoutAt(12000);
    return result;
}

} // namespace

Cover coverFor(const Composition& input) {
    const QString useDefault = input.text(kUseDefaultCoverField);
    if (!useDefault.isEmpty())
        return isTrueText(useDefault) ? Cover::BuiltIn : Cover::Picked;
    return moments::pictureGiven(input, field("cover")) ? Cover::Picked : Cover::BuiltIn;
}

QString checkFields(const Composition& input) {
    // A flowing post may leave out its picture and its likers; the fixed places want both.
    const bool flows = placementOf(input) == Placement::Flow;
    const Cover cover = coverFor(input);
    // Only an entirely empty text fails; blanks pass.
    if (!moments::pictureGiven(input, field("avatar")))
        return QCoreApplication::translate("Composer", "请选择您的头像");
    if (cover == Cover::Picked && !moments::pictureGiven(input, field("cover")))
        return QCoreApplication::translate("Composer", "请选择朋友圈背景图");
    if (input.text(field("name")).isEmpty())
        return QCoreApplication::translate("Composer", "请输入畅聊名");
    const bool attached = moments::pictureGiven(input, field("attachment"));
    if (!attached && !flows)
        return QCoreApplication::translate("Composer", "请选择图片附件");
    if (attached && input.text(field("attachment_width")).isEmpty())
        return QCoreApplication::translate("Composer", "请输入图片附件宽度");
    if (attached && input.text(field("attachment_height")).isEmpty())
        return QCoreApplication::translate("Composer", "请输入图片附件高度");
    if (input.text(field("text")).isEmpty())
        return QCoreApplication::translate("Composer", "请输入朋友圈内容");
    if (input.text(field("time")).isEmpty())
        return QCoreApplication::translate("Composer", "请输入发表时间");
    if (!flows && input.text(field("likers")).isEmpty())
        return QCoreApplication::translate("Composer", "请输入点赞人");
    return {};
}

ComposeResult compose(const Composition& input, Canvas& canvas) {
    if (placementOf(input) == Placement::Flow)
        return composeFlow(input, canvas);
    if (QString prompt = checkFields(input); !prompt.isEmpty())
        return ComposeResult::rejected(prompt);
    const Cover cover = coverFor(input);

    ComposeResult result;
    canvas.Cls();

    drawCoverAndAvatars(input, canvas, cover, result);

    const QString name = input.text(field("name"));
    // A size that does not read as a number keeps the canvas's size.
    const std::optional<double> nameSize = numberText(input, field("name_size"));

    canvas.beginItem(field("name"), {field("name"), field("name_size")}, field("name_x"),
                     field("name_y"));
    canvas.print(
        name,
        placeAt(canvas, numberText(input, field("name_x")), numberText(input, field("name_y"))),
        kCoverNameStyle.withPointSize(nameSize));

    canvas.beginItem(field("post_name"), {field("name"), field("name_size")});
    canvas.print(name, {kPostNameX, kPostNameY}, kPostNameStyle.withPointSize(nameSize));

    canvas.beginItem(field("text"), {field("text")}, field("text_x"), field("text_y"));
    moments::printPostText(canvas, input.text(field("text")), numberText(input, field("text_x")),
                           numberText(input, field("text_y")), kTextStyle);

    // Drawn after the text, so it covers the lines that run into its box.
    const QImage attachment = loadPictureField(input, field("attachment"), result);
    canvas.beginItem(field("attachment"),
                     {field("attachment"), field("attachment_width"), field("attachment_height")},
                     field("attachment_x"), field("attachment_y"));
    moments::paintPictureInBox(canvas, attachment, numberText(input, field("attachment_x")),
                               numberText(input, field("attachment_y")),
                               numberText(input, field("attachment_width")),
                               numberText(input, field("attachment_height")));

    canvas.beginItem(field("time"), {field("time")});
    canvas.print(input.text(field("time")), {kTimeX, kTimeY}, kTimeStyle);

    // The likers as typed, on one line.
    canvas.beginItem(field("likers"), {field("likers")}, field("likers_x"), field("likers_y"));
    canvas.print(
        input.text(field("likers")),
        placeAt(canvas, numberText(input, field("likers_x")), numberText(input, field("likers_y"))),
        kLikersStyle);

    return result;
}

} // namespace moments_feed

ScreenDef momentsFeedScreen() {
    const auto text = [](const char* name, const char* defaultValue, FieldKind kind,
                         const char* description, const char* label = nullptr) {
        return FieldDef{QString::fromLatin1(name), QString::fromUtf8(defaultValue), kind,
                        QString::fromUtf8(description), label};
    };
    constexpr FieldKind Picture = FieldKind::Picture, Text = FieldKind::Text,
                        Number = FieldKind::Number;
    ScreenDef screen{
        QStringLiteral("moments-feed"),
        QString::fromUtf8(QT_TRANSLATE_NOOP("Screens", "朋友圈首页")),
        QStringLiteral("moments_feed"),
        {
            text("avatar", "", Picture, QT_TRANSLATE_NOOP("Screens", "您的头像")),
            text("cover", "", Picture,
                 QT_TRANSLATE_NOOP("Screens", "朋友圈背景图，为空时用内置背景"),
                 QT_TRANSLATE_NOOP("Window", "选择朋友圈背景图")),
            text("use_default_cover", "", FieldKind::Bool,
                 QT_TRANSLATE_NOOP("Screens", "使用默认背景图：true 画内置背景，false 画 "
                                              "cover（必须给出）；不填时有 cover 就画 cover"),
                 QT_TRANSLATE_NOOP("Window", "使用默认背景图")),
            text("name", "", Text, QT_TRANSLATE_NOOP("Screens", "您的畅聊名"),
                 QT_TRANSLATE_NOOP("Window", "畅聊名：")),
            text("name_size", "14", Number, QT_TRANSLATE_NOOP("Screens", "畅聊名的字号，磅"),
                 QT_TRANSLATE_NOOP("Window", "字号：")),
            text("attachment", "", Picture, QT_TRANSLATE_NOOP("Screens", "图片附件"),
                 QT_TRANSLATE_NOOP("Window", "选择图片附件")),
            text("attachment_width", "", Number,
                 QT_TRANSLATE_NOOP("Screens", "附件的宽度，1/15 像素"),
                 QT_TRANSLATE_NOOP("Window", "宽度：")),
            text("attachment_height", "", Number,
                 QT_TRANSLATE_NOOP("Screens", "附件的高度，1/15 像素"),
                 QT_TRANSLATE_NOOP("Window", "高度：")),
            moments::attachmentLockField(),
            moments::attachmentReferenceWidthField(),
            moments::attachmentReferenceHeightField(),
            text("text", "", Text, QT_TRANSLATE_NOOP("Screens", "朋友圈内容，可多行"),
                 QT_TRANSLATE_NOOP("Window", "内   容：")),
            text("time", "1分钟前", Text, QT_TRANSLATE_NOOP("Screens", "发表时间"),
                 QT_TRANSLATE_NOOP("Window", "时   间：")),
            text("likers", "李雷, 韩梅梅, 张伟, 王芳, 刘洋, 陈静", Text,
                 QT_TRANSLATE_NOOP("Screens", "点赞人的名字；自动排版时在点赞栏里换行，"
                                              "按坐标时照原样画成一行"),
                 QT_TRANSLATE_NOOP("Window", "点赞人：")),
            text("name_x", "2000", Number,
                 QT_TRANSLATE_NOOP("Screens", "畅聊名的横坐标，1/15 像素，越大越靠右"),
                 QT_TRANSLATE_NOOP("Window", "畅聊名：")),
            text("name_y", "3250", Number,
                 QT_TRANSLATE_NOOP("Screens", "畅聊名的纵坐标，1/15 像素，越大越靠下"),
                 QT_TRANSLATE_NOOP("Window", "畅聊名：")),
            text("text_x", "1150", Number, QT_TRANSLATE_NOOP("Screens", "内容的横坐标，1/15 像素"),
                 QT_TRANSLATE_NOOP("Window", "内   容：")),
            text("text_y", "5200", Number, QT_TRANSLATE_NOOP("Screens", "内容的纵坐标，1/15 像素"),
                 QT_TRANSLATE_NOOP("Window", "内   容：")),
            text("attachment_x", "1150", Number,
                 QT_TRANSLATE_NOOP("Screens", "附件的横坐标，1/15 像素"),
                 QT_TRANSLATE_NOOP("Window", "附   件：")),
            text("attachment_y", "5560", Number,
                 QT_TRANSLATE_NOOP("Screens", "附件的纵坐标，1/15 像素"),
                 QT_TRANSLATE_NOOP("Window", "附   件：")),
            text("likers_x", "1650", Number,
                 QT_TRANSLATE_NOOP("Screens", "点赞人的横坐标，1/15 像素"),
                 QT_TRANSLATE_NOOP("Window", "点赞人：")),
            text("likers_y", "10980", Number,
                 QT_TRANSLATE_NOOP("Screens", "点赞人的纵坐标，1/15 像素"),
                 QT_TRANSLATE_NOOP("Window", "点赞人：")),
        },
        moments_feed::compose};
    moments_flow::shiftFromFlow(screen.fields);
    return screen;
}

} // namespace pictavo
