#include "moments_detail.h"

#include "moments_flow.h"
#include "screens.h"
#include "text_fit.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>
#include <vector>

namespace pictavo {

namespace moments_detail {

namespace {

using moments::numberText;
using moments::placeAt;

// Positions and sizes are in 1/15 pixel, so x 260 lies a little over 17 pixels from the left edge.
constexpr double kAvatarX = 260, kAvatarY = 1560, kAvatarSize = 740;
constexpr double kTimeX = 1150, kTimeY = 5220;
constexpr double kDeleteX = 2600, kDeleteY = 5260;

// Liker avatars close up from the first place: each drawn one after the first moves on 715.
constexpr double kLikerX = 850, kLikerY = 6300, kLikerSize = 600, kLikerStep = 715;

// Comments stack from the first place; the avatar moves 970 per drawn comment, the texts 1000.
constexpr double kCommentAvatarX = 820, kCommentAvatarY = 7180, kCommentAvatarSize = 630;
// Avatars move 30 units less per comment than the texts, so they creep up against the names: the
// first avatar starts 70 below its name (7180 against 7110), the second 40 (8150 against 8110).
constexpr double kCommentAvatarStep = 970;
constexpr double kCommentNameX = 1600, kCommentNameY = 7110;
constexpr double kCommentTimeX = 4890;
constexpr double kCommentTextX = 1600, kCommentTextY = 7420;
constexpr double kCommentTextStep = 1000;
// Rules under the drawn comments, 1 px high from x 54 to 438 px; the last comment of a full
// panel has the panel's edge instead.
constexpr double kRuleX = 810, kRuleWidth = 5760, kRuleHeight = 15;
// One entry per rule, by drawn row and not by field index. Two drawn comments get rules at 7965
// and 8940; rows beyond the last entry get none. Changing the comment steps means adjusting these
// values too.
constexpr double kRuleY[] = {7965, 8940, 9930};
const QColor kRuleColor(0xE0, 0xE2, 0xE6);

// The name takes its size from the name_size field.
const TextStyle kNameStyle{.pointSize = std::nullopt, .color = QColor(99, 110, 133)};
const TextStyle kTextStyle{.pointSize = 11, .color = QColor(65, 65, 65)};
const TextStyle kTimeStyle{.pointSize = 10.8, .color = QColor(180, 180, 180)};
const TextStyle kDeleteStyle{.pointSize = 9, .color = QColor(141, 145, 179)};
const TextStyle kCommentNameStyle{.pointSize = 10.5, .bold = true, .color = QColor(119, 128, 135)};
const TextStyle kCommentTimeStyle{.pointSize = 11, .color = QColor(177, 177, 177)};
const TextStyle kCommentTextStyle{.pointSize = 11, .color = QColor(90, 90, 90)};

// Reads Latin-1, so it suits the plain ASCII field names and not Chinese text.
QString field(const char* name) {
    return QString::fromLatin1(name);
}

void drawComment(Canvas& canvas, const Composition& input, int index, const QImage& avatar,
                 double avatarY, double nameY, double textY) {
    canvas.beginItem(commentAvatarField(index), {commentAvatarField(index)});
    canvas.PaintPicture(avatar, kCommentAvatarX, avatarY, kCommentAvatarSize, kCommentAvatarSize);
    canvas.beginItem(commentNameField(index), {commentNameField(index)});
    canvas.print(input.text(commentNameField(index)), {kCommentNameX, nameY}, kCommentNameStyle);
    canvas.beginItem(commentTimeField(index), {commentTimeField(index)});
    canvas.print(input.text(commentTimeField(index)), {kCommentTimeX, nameY}, kCommentTimeStyle);
    canvas.beginItem(commentTextField(index), {commentTextField(index)});
    canvas.print(input.text(commentTextField(index)), {kCommentTextX, textY}, kCommentTextStyle);
}

// ---- the page laid out from its content ----

// The template below the avatar down to the comment bar, which the flow draws again where its
// parts fall.
constexpr double kPageTop = kAvatarY + kAvatarSize + 10, kBarTop = 11250;
const QRect kCommentBar(0, 750, 450, 50);
// The post's column from x 1150 to the comment button's right edge.
constexpr double kNameX = 1140, kNameY = 1450; // the name's default coordinates in fixed
constexpr double kPostX = 1150, kPostRight = 6525, kPostWidth = kPostRight - kPostX;
constexpr double kAfterName = 60, kBeforeTime = 220;
constexpr double kDeleteGap = 240, kDeleteDrop = kDeleteY - kTimeY;
const QRect kCommentButton(409, 346, 27, 19); // two pixels above the time's top
constexpr double kButtonAboveTime = 30;

// The likes-and-comments panel, its pointer under the time's start.
constexpr double kPanelBelowTime = 570, kPanelX = 180, kPanelWidth = 6390;
const QRect kTemplatePanel(12, 410, 426, 312);
const QRect kPanelPointer(24, 403, 16, 7);
const QColor kPanelColor(0xF2, 0xF3, 0xF5);
// Liker avatars eight to a row after the heart, the rows 715 apart.
constexpr int kLikersPerRow = 8;
const QRect kHeart(22, 432, 20, 18); // 22 px below the row's top
constexpr double kLikerRowPad = 150, kLikerBottomPad = 120;
// Each comment a row: its icon on the first, the avatar and name on the left, the time at the
// right edge, the text under the name wrapped to it.
const QRect kCommentIcon(21, 479, 22, 21); // 10 px below the first row's top
constexpr double kNameDrop = 75, kAvatarDrop = 145, kTextDrop = 385, kRowPad = 150;
constexpr double kCommentRight = 6390, kCommentWidth = kCommentRight - kCommentTextX;
constexpr double kNameTimeGap = 120;

/// One comment as the flow draws it, measured before the panel under it is drawn.
struct FlowComment {
    int index;
    QString name;
    QStringList lines;
    double top = 0, bottom = 0;
};

/// Every liker with a picture, in order: empty entries take no place.
QList<int> drawnLikers(const Composition& input) {
    static const QRegularExpression liker(QStringLiteral("^liker(\\d+)$"));
    QList<int> drawn;
    for (int index : moments_flow::entryNumbers(input, liker))
        if (moments::pictureGiven(input, likerField(index)))
            drawn << index;
    return drawn;
}

/// Every comment that shows something: an avatar, a name or a text.
QList<int> drawnComments(const Composition& input) {
    static const QRegularExpression comment(
        QStringLiteral("^comment(\\d+)_(?:avatar|name|time|text)$"));
    QList<int> drawn;
    for (int index : moments_flow::entryNumbers(input, comment))
        if (moments::pictureGiven(input, commentAvatarField(index)) ||
            !input.text(commentNameField(index)).isEmpty() ||
            !input.text(commentTextField(index)).isEmpty())
            drawn << index;
    return drawn;
}

ComposeResult composeFlow(const Composition& input, Canvas& canvas) {
    if (QString prompt = checkFields(input); !prompt.isEmpty())
        return ComposeResult::rejected(prompt);

    ComposeResult result;
    canvas.Cls();
    canvas.FillBox(0, kPageTop, kCanvasOuterWidthTwips, kBarTop - kPageTop, Qt::white);

    canvas.beginItem(field("avatar"), {field("avatar")});
    canvas.PaintPicture(loadPictureField(input, field("avatar"), result), kAvatarX, kAvatarY,
                        kAvatarSize, kAvatarSize);

    const TextStyle nameStyle = kNameStyle.withPointSize(numberText(input, field("name_size")));
    const QString name =
        text_fit::elideText(canvas, input.text(field("name")), nameStyle, kPostRight - kNameX);
    const QPointF nameAt = moments_flow::beginShifted(
        canvas, input, field("name"), {field("name"), field("name_size")}, field("name_x"),
        field("name_y"), {kNameX, kNameY});
    canvas.print(name, nameAt, nameStyle);
    double below = nameAt.y() + text_fit::lineHeight(canvas, nameStyle) + kAfterName;

    // The text and the picture, each below the part before it with its own shift.
    below =
        moments_flow::printPostBody(canvas, input, result, {kPostX, below}, kPostWidth, kTextStyle);

    const double timeTop = moments_flow::onPixel(below + kBeforeTime);
    const QString time = input.text(field("time"));
    canvas.beginItem(field("time"), {field("time")});
    canvas.print(time, {kTimeX, timeTop}, kTimeStyle);
    canvas.beginItem(field("delete"));
    canvas.print(QStringLiteral("删除"),
                 {kTimeX + canvas.textWidth(time, kTimeStyle) + kDeleteGap, timeTop + kDeleteDrop},
                 kDeleteStyle);
    canvas.beginItem(QStringLiteral("comment_button"));
    moments_flow::paintPiece(canvas, kCommentButton,
                             {kCommentButton.x() * kTwipsPerPixel, timeTop - kButtonAboveTime});

    // The panel's rows measured first: the panel is drawn under them.
    const QList<int> likers = drawnLikers(input);
    const int likerRows = (int(likers.size()) + kLikersPerRow - 1) / kLikersPerRow;
    const double panelTop = timeTop + kPanelBelowTime;
    double rowTop = panelTop;
    const double likesBottom =
        likers.isEmpty()
            ? panelTop
            : panelTop + kLikerRowPad + (likerRows - 1) * kLikerStep + kLikerSize + kLikerBottomPad;
    std::vector<FlowComment> comments;
    const double textStep = text_fit::lineHeight(canvas, kCommentTextStyle);
    rowTop = likers.isEmpty() ? panelTop : likesBottom + kRuleHeight;
    for (int index : drawnComments(input)) {
        if (rowTop >= kBarTop)
            break; // hidden under the comment bar
        FlowComment comment{index, {}, {}, rowTop, 0};
        comment.lines = text_fit::wrapText(canvas, input.text(commentTextField(index)),
                                           kCommentTextStyle, kCommentWidth);
        const double timeWidth =
            canvas.textWidth(input.text(commentTimeField(index)), kCommentTimeStyle);
        comment.name =
            text_fit::elideText(canvas, input.text(commentNameField(index)), kCommentNameStyle,
                                kCommentRight - timeWidth - kNameTimeGap - kCommentNameX);
        comment.bottom = std::max(rowTop + kAvatarDrop + kCommentAvatarSize,
                                  rowTop + kTextDrop + double(comment.lines.size()) * textStep) +
                         kRowPad;
        comment.bottom = moments_flow::onPixel(comment.bottom);
        rowTop = comment.bottom + kRuleHeight;
        comments.push_back(std::move(comment));
    }
    const double panelBottom = comments.empty() ? likesBottom : comments.back().bottom;

    if (panelBottom > panelTop && panelTop < kBarTop) {
        canvas.beginItem(QStringLiteral("panel"));
        moments_flow::paintPanel(
            canvas, {kPanelX, panelTop, kPanelWidth, std::min(panelBottom, kBarTop) - panelTop},
            kPanelColor, kTemplatePanel);
        moments_flow::paintPiece(canvas, kPanelPointer,
                                 {kPanelPointer.x() * kTwipsPerPixel,
                                  panelTop - kPanelPointer.height() * kTwipsPerPixel});
    }
    if (!likers.isEmpty()) {
        canvas.beginItem(QStringLiteral("like_icon"));
        moments_flow::paintPiece(canvas, kHeart,
                                 {kHeart.x() * kTwipsPerPixel, panelTop + 22 * kTwipsPerPixel});
        for (qsizetype k = 0; k < likers.size(); ++k) {
            const double y = panelTop + kLikerRowPad + double(k / kLikersPerRow) * kLikerStep;
            if (y >= kBarTop)
                break;
            const int index = likers[k];
            canvas.beginItem(likerField(index), {likerField(index)});
            canvas.PaintPicture(loadPictureField(input, likerField(index), result),
                                kLikerX + double(k % kLikersPerRow) * kLikerStep, y, kLikerSize,
                                kLikerSize);
        }
        if (!comments.empty()) {
            canvas.beginItem(QStringLiteral("likes_rule"));
            canvas.FillBox(kPanelX, likesBottom, kPanelWidth, kRuleHeight, kRuleColor);
        }
    }
    for (std::size_t row = 0; row < comments.size(); ++row) {
        const FlowComment& comment = comments[row];
        if (row == 0) {
            canvas.beginItem(QStringLiteral("comment_icon"));
            moments_flow::paintPiece(
                canvas, kCommentIcon,
                {kCommentIcon.x() * kTwipsPerPixel, comment.top + 10 * kTwipsPerPixel});
        } else {
            canvas.beginItem(QStringLiteral("comment_rule%1").arg(row - 1));
            canvas.FillBox(kRuleX, comment.top - kRuleHeight, kRuleWidth, kRuleHeight, kRuleColor);
        }
        const int index = comment.index;
        canvas.beginItem(commentAvatarField(index), {commentAvatarField(index)});
        canvas.PaintPicture(loadPictureField(input, commentAvatarField(index), result),
                            kCommentAvatarX, comment.top + kAvatarDrop, kCommentAvatarSize,
                            kCommentAvatarSize);
        canvas.beginItem(commentNameField(index), {commentNameField(index)});
        canvas.print(comment.name, {kCommentNameX, comment.top + kNameDrop}, kCommentNameStyle);
        const QString commentTime = input.text(commentTimeField(index));
        canvas.beginItem(commentTimeField(index), {commentTimeField(index)});
        canvas.print(commentTime,
                     {kCommentRight - canvas.textWidth(commentTime, kCommentTimeStyle),
                      comment.top + kNameDrop},
                     kCommentTimeStyle);
        canvas.beginItem(commentTextField(index), {commentTextField(index)});
        text_fit::printLines(canvas, comment.lines, {kCommentTextX, comment.top + kTextDrop},
                             kCommentTextStyle);
    }

    // What runs past the comment bar is hidden under it, as on a phone.
    canvas.beginItem(QStringLiteral("comment_bar"));
    moments_flow::paintPiece(canvas, kCommentBar, {0, kBarTop});
    canvas.cutLayoutAt(kBarTop);
    return result;
}

} // namespace

namespace {
// The names that the list entries' fields are kept under, with the entry's number for %1.
const QString kLikerEntry = QStringLiteral("liker%1");
const QString kCommentEntry = QStringLiteral("comment%1_");
} // namespace

QString likerField(int index) {
    return kLikerEntry.arg(index);
}
QString commentAvatarField(int index) {
    return (kCommentEntry + QStringLiteral("avatar")).arg(index);
}
QString commentNameField(int index) {
    return (kCommentEntry + QStringLiteral("name")).arg(index);
}
QString commentTimeField(int index) {
    return (kCommentEntry + QStringLiteral("time")).arg(index);
}
QString commentTextField(int index) {
    return (kCommentEntry + QStringLiteral("text")).arg(index);
}

QString checkFields(const Composition& input) {
    // Only an entirely empty text fails; blanks pass. Likers and comments are optional.
    if (!moments::pictureGiven(input, field("avatar")))
        return QCoreApplication::translate("Composer", "请选择头像");
    if (input.text(field("name")).isEmpty())
        return QCoreApplication::translate("Composer", "请输入畅聊名");
    if (input.text(field("name_size")).isEmpty())
        return QCoreApplication::translate("Composer", "请输入畅聊名的字号");
    if (moments::pictureGiven(input, field("attachment")) &&
        (input.text(field("attachment_width")).isEmpty() ||
         input.text(field("attachment_height")).isEmpty()))
        return QCoreApplication::translate("Composer", "您已选择图片附件但未填写宽度或高度");
    if (input.text(field("text")).isEmpty())
        return QCoreApplication::translate("Composer", "请输入内容");
    if (input.text(field("time")).isEmpty())
        return QCoreApplication::translate("Composer", "请输入时间");
    return {};
}

ComposeResult compose(const Composition& input, Canvas& canvas) {
    if (placementOf(input) == Placement::Flow)
        return composeFlow(input, canvas);
    if (QString prompt = checkFields(input); !prompt.isEmpty())
        return ComposeResult::rejected(prompt);

    ComposeResult result;
    canvas.Cls();

    canvas.beginItem(field("avatar"), {field("avatar")});
    canvas.PaintPicture(loadPictureField(input, field("avatar"), result), kAvatarX, kAvatarY,
                        kAvatarSize, kAvatarSize);

    canvas.beginItem(field("name"), {field("name"), field("name_size")}, field("name_x"),
                     field("name_y"));
    canvas.print(
        input.text(field("name")),
        placeAt(canvas, numberText(input, field("name_x")), numberText(input, field("name_y"))),
        kNameStyle.withPointSize(numberText(input, field("name_size"))));

    canvas.beginItem(field("text"), {field("text")}, field("text_x"), field("text_y"));
    moments::printPostText(canvas, input.text(field("text")), numberText(input, field("text_x")),
                           numberText(input, field("text_y")), kTextStyle);

    // Drawn after the text, so it covers the lines that run into its box; without an attachment
    // nothing is drawn here.
    canvas.beginItem(field("attachment"),
                     {field("attachment"), field("attachment_width"), field("attachment_height")},
                     field("attachment_x"), field("attachment_y"));
    if (moments::pictureGiven(input, field("attachment")))
        moments::paintPictureInBox(canvas, loadPictureField(input, field("attachment"), result),
                                   numberText(input, field("attachment_x")),
                                   numberText(input, field("attachment_y")),
                                   numberText(input, field("attachment_width")),
                                   numberText(input, field("attachment_height")));

    canvas.beginItem(field("time"), {field("time")});
    canvas.print(input.text(field("time")), {kTimeX, kTimeY}, kTimeStyle);
    canvas.beginItem(field("delete"));
    canvas.print(QStringLiteral("删除"), {kDeleteX, kDeleteY}, kDeleteStyle);

    // The first place is always the first box's, drawn or blank; the others close up after it.
    canvas.beginItem(likerField(0), {likerField(0)});
    canvas.PaintPicture(loadPictureField(input, likerField(0), result), kLikerX, kLikerY,
                        kLikerSize, kLikerSize);
    double likerX = kLikerX;
    for (int k = 1; k < kLikerCount; ++k) {
        const QImage liker = loadPictureField(input, likerField(k), result);
        if (liker.isNull())
            continue;
        likerX += kLikerStep;
        canvas.beginItem(likerField(k), {likerField(k)});
        canvas.PaintPicture(liker, likerX, kLikerY, kLikerSize, kLikerSize);
    }

    // The first comment is always drawn; a later one only when its box holds an avatar.
    double avatarY = kCommentAvatarY, nameY = kCommentNameY, textY = kCommentTextY;
    drawComment(canvas, input, 0, loadPictureField(input, commentAvatarField(0), result), avatarY,
                nameY, textY);
    int drawn = 1;
    for (int k = 1; k < kCommentCount; ++k) {
        const QImage avatar = loadPictureField(input, commentAvatarField(k), result);
        if (avatar.isNull())
            continue;
        avatarY += kCommentAvatarStep;
        nameY += kCommentTextStep;
        textY += kCommentTextStep;
        drawComment(canvas, input, k, avatar, avatarY, nameY, textY);
        ++drawn;
    }
    // Rules fall between the comments' rows, clear of their texts and avatars.
    for (int row = 0; row < drawn && row < int(std::size(kRuleY)); ++row) {
        canvas.beginItem(QStringLiteral("comment_rule%1").arg(row));
        canvas.FillBox(kRuleX, kRuleY[row], kRuleWidth, kRuleHeight, kRuleColor);
    }
    return result;
}

} // namespace moments_detail

ScreenDef momentsDetailScreen() {
    const auto def = [](const QString& name, const char* defaultValue, FieldKind kind,
                        const QString& description, const char* label = nullptr,
                        int descriptionNumber = 0) {
        return FieldDef{
            name, QString::fromUtf8(defaultValue), kind, description, label, descriptionNumber};
    };
    const auto str = [](const char* text) { return QString::fromUtf8(text); };

    QList<FieldDef> fields = {
        def(str("avatar"), "", FieldKind::Picture, str(QT_TRANSLATE_NOOP("Screens", "您的头像"))),
        def(str("name"), "L", FieldKind::Text, str(QT_TRANSLATE_NOOP("Screens", "您的畅聊名")),
            QT_TRANSLATE_NOOP("Window", "畅聊名：")),
        def(str("name_size"), "14", FieldKind::Number,
            str(QT_TRANSLATE_NOOP("Screens", "畅聊名的字号，磅")),
            QT_TRANSLATE_NOOP("Window", "字号：")),
        def(str("attachment"), "", FieldKind::Picture,
            str(QT_TRANSLATE_NOOP("Screens", "图片附件")),
            QT_TRANSLATE_NOOP("Window", "选择图片附件")),
        def(str("attachment_width"), "", FieldKind::Number,
            str(QT_TRANSLATE_NOOP("Screens", "附件的宽度，1/15 像素")),
            QT_TRANSLATE_NOOP("Window", "宽度：")),
        def(str("attachment_height"), "", FieldKind::Number,
            str(QT_TRANSLATE_NOOP("Screens", "附件的高度，1/15 像素")),
            QT_TRANSLATE_NOOP("Window", "高度：")),
        moments::attachmentLockField(),
        moments::attachmentReferenceWidthField(),
        moments::attachmentReferenceHeightField(),
        def(str("text"), "", FieldKind::Text,
            str(QT_TRANSLATE_NOOP("Screens", "朋友圈内容，可多行")),
            QT_TRANSLATE_NOOP("Window", "内   容：")),
        def(str("time"), "9月3日 15:59", FieldKind::Text,
            str(QT_TRANSLATE_NOOP("Screens", "发表时间")),
            QT_TRANSLATE_NOOP("Window", "时   间：")),
    };
    FieldDef likers =
        def(str("likers"), "", FieldKind::List,
            str(QT_TRANSLATE_NOOP("Screens", "点赞人，每位一张头像；自动排版时全部画出、每行 8 位，"
                                             "按坐标时依次画出前 8 位；空的不占位置")),
            QT_TRANSLATE_NOOP("Window", "点赞人："));
    likers.group = {def(str("avatar"), "", FieldKind::Picture,
                        str(QT_TRANSLATE_NOOP("Screens", "点赞人的头像")))};
    likers.group[0].entryName = moments_detail::kLikerEntry;
    likers.shownEntries = moments_detail::kLikerCount;

    FieldDef comments =
        def(str("comments"), "", FieldKind::List,
            str(QT_TRANSLATE_NOOP("Screens", "评论；自动排版时有头像、名字或内容的都画出，按坐标时"
                                             "依次画出前 4 条，第一条总会画出，之后的有头像才画")));
    comments.group = {
        def(str("avatar"), "", FieldKind::Picture, str(QT_TRANSLATE_NOOP("Screens", "评论人头像"))),
        def(str("name"), "畅聊名", FieldKind::Text, str(QT_TRANSLATE_NOOP("Screens", "评论人")),
            QT_TRANSLATE_NOOP("Window", "畅聊名")),
        def(str("time"), "9月3日 15:59", FieldKind::Text,
            str(QT_TRANSLATE_NOOP("Screens", "评论的时间")), QT_TRANSLATE_NOOP("Window", "时间")),
        def(str("text"), "评论内容", FieldKind::Text,
            str(QT_TRANSLATE_NOOP("Screens", "评论的内容")),
            QT_TRANSLATE_NOOP("Window", "评论内容")),
    };
    for (FieldDef& part : comments.group)
        part.entryName = moments_detail::kCommentEntry + part.name;
    comments.shownEntries = moments_detail::kCommentCount;
    // The window starts with one comment filled in.
    comments.defaultEntries = 1;
    fields << likers << comments;
    fields << def(str("name_x"), "1140", FieldKind::Number,
                  str(QT_TRANSLATE_NOOP("Screens", "畅聊名的横坐标，1/15 像素，越大越靠右")),
                  QT_TRANSLATE_NOOP("Window", "畅聊名："))
           << def(str("name_y"), "1450", FieldKind::Number,
                  str(QT_TRANSLATE_NOOP("Screens", "畅聊名的纵坐标，1/15 像素，越大越靠下")),
                  QT_TRANSLATE_NOOP("Window", "畅聊名："))
           << def(str("text_x"), "1150", FieldKind::Number,
                  str(QT_TRANSLATE_NOOP("Screens", "内容的横坐标，1/15 像素")),
                  QT_TRANSLATE_NOOP("Window", "内   容："))
           << def(str("text_y"), "1880", FieldKind::Number,
                  str(QT_TRANSLATE_NOOP("Screens", "内容的纵坐标，1/15 像素")),
                  QT_TRANSLATE_NOOP("Window", "内   容："))
           << def(str("attachment_x"), "1150", FieldKind::Number,
                  str(QT_TRANSLATE_NOOP("Screens", "附件的横坐标，1/15 像素")),
                  QT_TRANSLATE_NOOP("Window", "附   件："))
           << def(str("attachment_y"), "2400", FieldKind::Number,
                  str(QT_TRANSLATE_NOOP("Screens", "附件的纵坐标，1/15 像素")),
                  QT_TRANSLATE_NOOP("Window", "附   件："));

    moments_flow::shiftFromFlow(fields);
    return {QStringLiteral("moments-detail"),
            QString::fromUtf8(QT_TRANSLATE_NOOP("Screens", "单条朋友圈")),
            QStringLiteral("moments_detail"), fields, moments_detail::compose};
}

} // namespace pictavo
