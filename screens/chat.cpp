/*
 * Draws a chat page from the composition's fields: messages as bubbles, pictures, cards, time
 * dividers and notices, with the title line above them. compose() runs one ChatComposer, which
 * reads the conversation, measures each message, stacks them upwards from the input bar, sizes the
 * canvas and then paints. Measuring and painting are separate passes because a message's top
 * depends on the heights of those below it and, on a long page, on the total. The Placed records
 * carry lines, sizes and pictures from the first pass to the second. chatScreen() declares the
 * fields that the composer reads by name.
 */
#include "chat.h"

#include "artwork.h"
#include "chat_messages.h"
#include "chat_shapes.h"
#include "chat_transfer.h"
#include "screens.h"
#include "text_fit.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace pictavo {

namespace chat {

namespace {

// Layout constants here are in pixels and the canvas calls take twips, so a constant passes
// through px() once; widths and line heights that were measured are twips already.
constexpr double px(double pixels) {
    return pixels * kTwipsPerPixel;
}

// The page, in pixels: messages live between the title bar and the input bar.
constexpr double kAreaTop = 82, kInputBarHeight = 52;
constexpr double kScreenHeight = kCanvasHeightPx;
/// A long page grows to at most this many screens; earlier messages scroll out beyond it.
constexpr double kMaxPageScreens = 10;
/// The template row that a long page repeats: plain background.
constexpr double kRepeatedRow = 400;
// The edge gap separates the newest message from the input bar and, on a long page that holds the
// whole conversation, the first message from the title bar.
constexpr double kEdgeGap = 14, kMessageGap = 16;

// Avatars beside the messages, and the boxes beside them.
constexpr double kAvatarSide = 50, kAvatarCorner = 4;
// Another's avatar spans 10 to 60 and the box beside it starts at 72; mine spans 390 to 440 and
// its box ends at 379. That leaves 12 and 11 pixels between box and avatar.
constexpr double kOtherAvatarX = 10, kOwnAvatarX = 390;
constexpr double kOtherBoxLeft = 72, kOwnBoxRight = 379;
/// The widest a bubble grows, as wide as a card.
constexpr double kMaxBubbleWidth = 272;
// Text wraps at 272 - 2 * 12 = 248 pixels, so that the padded bubble stays within kMaxBubbleWidth.
constexpr double kBubblePadX = 12, kBubblePadY = 11, kMinBubbleWidth = 40;
constexpr double kNameGap = 3;

// Pictures: the longer side at the thumbnail size, the shorter one at least the minimum.
constexpr double kThumbnailSide = 160, kThumbnailMinSide = 48, kThumbnailCorner = 5;

// Voice bubbles grow from the shortest to the longest message.
constexpr double kVoiceMinWidth = 76, kVoiceMaxWidth = 220;

// Cards as the transfer and red-packet screens draw them.
constexpr double kCardWidth = 272, kCardHeight = 125, kCardFooterTop = 91;

// Time dividers and notices.
constexpr double kPillPadX = 7.3, kPillHeight = 21, kMaxNoticeWidth = 320;

const QColor kWhite(255, 255, 255);
const QColor kOwnBubble(0xFF, 0xCF, 0x8C);
const QColor kOtherBubble(0xFF, 0xFF, 0xFF);
const QColor kBubbleText(0x19, 0x19, 0x19);
const QColor kCardSent(0xF7, 0x9A, 0x34);
const QColor kCardTaken(0xF5, 0xB1, 0x64);
const QColor kCardExpired(0xF8, 0xCB, 0x98);
// An alpha of 13 out of 255 lets about 95 percent of the background show through.
const QColor kCardShadow(0, 0, 0, 13);
const QColor kFooterRule(0xED, 0xED, 0xED);
const QColor kPill(0xC3, 0xC3, 0xC3);
const QColor kUnreadDot(0xF0, 0x4A, 0x3A);
const QColor kEnvelope(0xE8, 0x52, 0x3F), kEnvelopeFlap(0xF2, 0x6A, 0x55),
    kEnvelopeSeal(0xFF, 0xD1, 0x5C), kEnvelopeFlapEdge(0xC7, 0x40, 0x2F),
    kEnvelopeSealRing(0xE6, 0xA9, 0x3A);

const TextStyle kTitleStyle{.pointSize = 15, .color = kWhite};
const TextStyle kUnreadStyle{.pointSize = 11, .color = kWhite};
// measure() wraps with this style and drawTextBubble() prints with it; a different style in one of
// them could make the lines overrun the bubble.
const TextStyle kBubbleStyle{.pointSize = 12, .color = kBubbleText};
const TextStyle kSenderNameStyle{.pointSize = 9.5, .color = QColor(0x8A, 0x8A, 0x8A)};
// Voice bubbles take their height from kBubbleStyle but print in this style, so the two sizes have
// to stay equal for the seconds to keep their vertical padding.
const TextStyle kVoiceStyle{.pointSize = 12, .color = kBubbleText};
const TextStyle kCardCaptionStyle{.pointSize = 11, .color = kWhite};
const TextStyle kCardNameStyle{.pointSize = 12, .color = kWhite};
const TextStyle kCardAmountStyle{.pointSize = 13, .color = kWhite};
const TextStyle kCardFooterStyle{.pointSize = 9, .color = QColor(0xA8, 0xA8, 0xA8)};
const TextStyle kTimeStyle{.pointSize = 11, .color = kWhite};
const TextStyle kNoticeStyle{.pointSize = 10.5, .color = QColor(0x99, 0x99, 0x99)};

// The field names passed here are plain ASCII, so Latin-1 reads them unchanged.
QString field(const char* name) {
    return QString::fromLatin1(name);
}

/// One message measured: how tall it stands and what it needs to be drawn.
struct Placed {
    ChatMessage message;
    double height = 0; ///< twips, from the sender's name or the avatar's top
    // Zero until place() has run; drawing before that would pile the messages up at the top of the
    // page.
    double top = 0;
    // Zero for a message without a sender's name. drawSender() then prints none, and draw() adds
    // this height to find the top of the box.
    double nameHeight = 0;
    // Wrapped lines of a text bubble or a notice. The other kinds leave it empty, time dividers
    // included, which are printed from message.text.
    QStringList lines;
    QSizeF box; ///< the bubble, picture or card, twips
    // Kept from measuring so that a picture message is not loaded again when it is painted.
    QImage picture;
};

// Serves one page: run() moves the result out at its end, so it is called once. Its steps build on
// each other: group_ has to be known before measure(), and the tops before draw().
class ChatComposer {
public:
    ChatComposer(const Composition& input, Canvas& canvas) : input_(input), canvas_(canvas) {}

    ComposeResult run() {
        Conversation conversation = readConversation(input_);
        // Nothing has been drawn at this point, so a refused conversation leaves the canvas as it
        // was handed in.
        if (!conversation.problem.isEmpty())
            return ComposeResult::refusedValue(conversation.problem);
        // Set before measuring, because measure() uses it to decide whether a message needs room
        // for a name.
        group_ = isGroup(input_);
        QList<Placed> placed;
        placed.reserve(conversation.messages.size());
        for (const ChatMessage& message : conversation.messages)
            placed << measure(message);
        const double pageHeight = place(placed);

        canvas_.setPageHeight(pageHeight, px(kRepeatedRow));
        canvas_.Cls();
        bool underTitle = false;
        for (const Placed& message : placed) {
            // A message whose bottom lies exactly at 82 pixels is skipped; one that reaches a
            // pixel lower is drawn and then partly covered by the title bar.
            if (message.top + message.height <= px(kAreaTop))
                continue; // scrolled out of sight
            // Once set it stays set, since a single message reaching above 82 pixels is enough to
            // need the bar painted again after the loop.
            underTitle = underTitle || message.top < px(kAreaTop);
            draw(message);
        }
        // Earlier messages pass under the title bar, as they scroll out.
        if (underTitle) {
            canvas_.beginItem(QStringLiteral("title_bar"));
            canvas_.PaintPicture(titleBar(), 0, 0, px(kCanvasWidthPx), px(kAreaTop));
        }
        // Comes last, since the title bar painted above would cover the title and the unread
        // count.
        drawTitle();
        // A member is not moved implicitly on return, so without std::move the result would be
        // copied.
        return std::move(result_);
    }

private:
    /// The template's top down to the messages: the same picture for the same template, so
    /// that a redraw finds it drawn already.
    QImage titleBar() const {
        struct Kept {
            qint64 page = 0;
            QImage top;
        };
        // One slot for each scale from 0 to kMaxScale, indexed directly, so the canvas's scale
        // must stay in that range. Each thread has its own slots and takes no lock for them.
        thread_local Kept kept[kMaxScale + 1];
        const QImage& page = canvas_.templatePicture();
        // cacheKey() differs for another image or changed content, and the slot is then filled
        // anew. The copy is in the template's own pixels: at scale 2 it takes the top 164 rows.
        Kept& mine = kept[canvas_.scale()];
        if (mine.page != page.cacheKey())
            mine = {page.cacheKey(),
                    page.copy(0, 0, page.width(), int(kAreaTop) * canvas_.scale())};
        return mine.top;
    }

    // Works out a message's size without drawing it. Time dividers and notices return early, as
    // they have no avatar or name. For the rest the height is the larger of the avatar and the
    // name plus box, rounded up: without a name, a bubble of 43.2 pixels stands 50 high and one of
    // 61.3 stands 62.
    Placed measure(const ChatMessage& message) {
        Placed placed;
        placed.message = message;
        switch (message.kind) {
        case MessageKind::Time:
            // The pill is the text's width plus 7.3 pixels on either side; drawTime() has to print
            // with the same style and padding.
            placed.box = {canvas_.textWidth(message.text, kTimeStyle) + px(2 * kPillPadX),
                          px(kPillHeight)};
            placed.height = placed.box.height();
            return placed;
        case MessageKind::System:
            placed.lines =
                text_fit::wrapText(canvas_, message.text, kNoticeStyle, px(kMaxNoticeWidth));
            // Rounded up to whole pixels, as for the bubbles below: two lines of 17.4 pixels make
            // 34.8 and stand 35 high.
            placed.height =
                px(std::ceil(double(placed.lines.size()) *
                             text_fit::lineHeight(canvas_, kNoticeStyle) / kTwipsPerPixel));
            return placed;
        case MessageKind::Text: {
            placed.lines = text_fit::wrapText(canvas_, message.text, kBubbleStyle,
                                              px(kMaxBubbleWidth - 2 * kBubblePadX));
            // The bubble follows its longest line and not the wrap width: a longest line of 100
            // pixels gives 124, one of 10 gives the minimum of 40.
            double widest = 0;
            for (const QString& line : placed.lines)
                widest = std::max(widest, canvas_.textWidth(line, kBubbleStyle));
            placed.box = {std::max(px(kMinBubbleWidth), widest + px(2 * kBubblePadX)),
                          double(placed.lines.size()) *
                                  text_fit::lineHeight(canvas_, kBubbleStyle) +
                              px(2 * kBubblePadY)};
            break;
        }
        case MessageKind::Picture:
            // Loaded now because its proportions decide the message's height, which also holds for
            // a message that turns out to be scrolled out of sight.
            placed.picture =
                loadPictureField(input_, messageField(message.index, field("picture")), result_);
            placed.box = thumbnailSize(placed.picture.size());
            break;
        case MessageKind::Voice: {
            // Runs from 0 at one second to 1 at kMaxVoiceSeconds, so the width runs from 76 to 220
            // pixels. With a limit of 60, a message of 30 seconds gets 76 + 144 * 29 / 59, about
            // 147.
            const double grown = double(message.seconds - 1) / (kMaxVoiceSeconds - 1);
            placed.box = {px(kVoiceMinWidth + (kVoiceMaxWidth - kVoiceMinWidth) * grown),
                          text_fit::lineHeight(canvas_, kBubbleStyle) + px(2 * kBubblePadY)};
            break;
        }
        case MessageKind::Transfer:
        case MessageKind::RedPacket:
            placed.box = {px(kCardWidth), px(kCardHeight)};
            break;
        }
        // My own messages and one-to-one chats have no name line. The name pushes the box down but
        // not the avatar, which stays level with the message's top.
        if (group_ && !message.fromMe)
            placed.nameHeight = text_fit::lineHeight(canvas_, kSenderNameStyle) + px(kNameGap);
        // Whole pixels, so that avatars and pictures land on the picture's pixels.
        placed.height = px(std::ceil(
            std::max(px(kAvatarSide), placed.nameHeight + placed.box.height()) / kTwipsPerPixel));
        return placed;
    }

    /// The thumbnail's size: the longer side at the thumbnail size, proportion kept, a very
    /// narrow picture cut to the shortest side allowed.
    static QSizeF thumbnailSize(QSize picture) {
        // A picture that could not be loaded has an empty size. Returning a square for it also
        // keeps the division below from dividing by zero.
        if (picture.isEmpty())
            return {px(kThumbnailSide), px(kThumbnailSide)};
        const double longer = std::max(picture.width(), picture.height());
        const double shorter = std::min(picture.width(), picture.height());
        // A picture of 4000 by 3000 becomes 160 by 120. One of 1000 by 100 would come out 16 high
        // and is raised to 48.
        const double side =
            std::max(kThumbnailMinSide, std::round(kThumbnailSide * shorter / longer));
        return picture.width() >= picture.height() ? QSizeF(px(kThumbnailSide), px(side))
                                                   : QSizeF(px(side), px(kThumbnailSide));
    }

    /// Sets every message's top; returns the page height (twips). The newest message sits just
    /// above the input bar; a long page grows until every message fits.
    double place(QList<Placed>& placed) const {
        double content = 0;
        for (const Placed& message : placed)
            content += message.height;
        // Gaps lie between messages, so n messages have n - 1 of them; the maximum with 0 covers
        // an empty conversation.
        content += double(std::max<qsizetype>(0, placed.size() - 1)) * px(kMessageGap);
        double page = px(kScreenHeight);
        // Besides the messages the page needs 82 + 28 + 52 = 162 pixels. It does not shrink below
        // one screen and stops growing at kMaxPageScreens; past that, the oldest messages run out
        // at the top as they do on a single screen.
        if (isTrueText(input_.text(field("long_screenshot"))))
            page = std::clamp(px(kAreaTop + 2 * kEdgeGap + kInputBarHeight) + content, page,
                              px(kScreenHeight * kMaxPageScreens));
        // Whole pixels, so that every scale draws the same page.
        page = px(std::round(page / kTwipsPerPixel));
        double bottom = page - px(kInputBarHeight + kEdgeGap);
        // Walks from the newest message upwards, so tops may become negative for old ones. On a
        // page grown to fit, the first top is 162 - 52 - 14 = 96 pixels, 14 below the title bar.
        for (qsizetype i = placed.size() - 1; i >= 0; --i) {
            placed[i].top = bottom - placed[i].height;
            bottom = placed[i].top - px(kMessageGap);
        }
        return page;
    }

    // Time dividers and notices are centred on the page and return early. The other kinds share
    // the avatar and the place of the box: its left edge at 72 pixels, or its right edge at 379
    // for mine, so that my card of 272 starts at 107.
    void draw(const Placed& placed) {
        const ChatMessage& message = placed.message;
        switch (message.kind) {
        case MessageKind::Time:
            drawTime(placed);
            return;
        case MessageKind::System:
            drawNotice(placed);
            return;
        default:
            break;
        }
        drawSender(placed);
        const double top = placed.top + placed.nameHeight;
        const double left =
            message.fromMe ? px(kOwnBoxRight) - placed.box.width() : px(kOtherBoxLeft);
        const QRectF box(QPointF(left, top), placed.box);
        switch (message.kind) {
        case MessageKind::Text:
            drawTextBubble(placed, box);
            break;
        case MessageKind::Picture:
            drawPictureMessage(placed, box);
            break;
        case MessageKind::Voice:
            drawVoice(placed, box);
            break;
        case MessageKind::Transfer:
        case MessageKind::RedPacket:
            drawCard(placed, box);
            break;
        // Time and system messages have returned above and do not reach this switch.
        default:
            break;
        }
    }

    // Gives the full name of one part of a message. Besides naming fields it names items:
    // "caption" and "name" are used that way and are not keys of a message.
    QString entry(const ChatMessage& message, const char* part) const {
        return messageField(message.index, field(part));
    }

    /// The bubble's own item: the message's place in the list, and the fields it shows.
    void beginMessage(const ChatMessage& message, QStringList parts) {
        // The parts come without the message's prefix, which is added here. "from" is left out for
        // a message that has no sender.
        QStringList fields;
        if (message.hasSender())
            fields << entry(message, "from");
        fields << entry(message, "kind");
        for (const QString& part : parts)
            fields << messageField(message.index, part);
        canvas_.beginItem(QStringLiteral("message%1").arg(message.index), fields);
    }

    void drawSender(const Placed& placed) {
        const ChatMessage& message = placed.message;
        const QString avatarField = message.avatarField();
        canvas_.beginItem(entry(message, "avatar"), {avatarField});
        const QImage avatar = loadPictureField(input_, avatarField, result_);
        // The avatar is rounded at its output size, 100 pixels a side at scale 2, so that it need
        // not be scaled again when it is painted.
        const int side = int(kAvatarSide) * canvas_.scale();
        canvas_.PaintPicture(roundedPicture(avatar.isNull() ? defaultAvatar() : avatar,
                                            QSize(side, side), kAvatarCorner * canvas_.scale()),
                             px(message.fromMe ? kOwnAvatarX : kOtherAvatarX), placed.top,
                             px(kAvatarSide), px(kAvatarSide));
        // A listed member's name comes from that member's own field. A sender without a member
        // number is the partner, who gets a name line in a group too.
        if (placed.nameHeight > 0 && message.member >= 0) {
            canvas_.beginItem(entry(message, "name"), {memberNameField(message.member)});
            canvas_.print(text_fit::elideText(canvas_, input_.text(memberNameField(message.member)),
                                              kSenderNameStyle, px(kMaxBubbleWidth)),
                          {px(kOtherBoxLeft), placed.top - px(1)}, kSenderNameStyle);
        } else if (placed.nameHeight > 0) {
            canvas_.beginItem(entry(message, "name"), {field("partner")});
            canvas_.print(text_fit::elideText(canvas_, input_.text(field("partner")),
                                              kSenderNameStyle, px(kMaxBubbleWidth)),
                          {px(kOtherBoxLeft), placed.top - px(1)}, kSenderNameStyle);
        }
    }

    /// A bubble or card in `color`, its tail towards the sender.
    void fillBubble(const QRectF& box, bool fromMe, const QColor& color) {
        canvas_.fillPath(roundedBox(box, px(5)), color);
        // The tail is a second path in the same colour, so that it and the box read as one shape.
        canvas_.fillPath(bubbleTail(box, fromMe), color);
    }

    void drawTextBubble(const Placed& placed, const QRectF& box) {
        const ChatMessage& message = placed.message;
        beginMessage(message, {field("text")});
        fillBubble(box, message.fromMe, message.fromMe ? kOwnBubble : kOtherBubble);
        // Opened after the bubble is filled, so that the bubble belongs to the message's item and
        // the words to an item of their own.
        canvas_.beginItem(entry(message, "text"), {entry(message, "text")});
        // This has to be the line height that measure() multiplied by the number of lines; with
        // another step the last line would miss the bottom padding.
        const double step = text_fit::lineHeight(canvas_, kBubbleStyle);
        for (qsizetype i = 0; i < placed.lines.size(); ++i)
            canvas_.print(
                placed.lines[i],
                {box.left() + px(kBubblePadX), box.top() + px(kBubblePadY) + double(i) * step},
                kBubbleStyle);
    }

    void drawPictureMessage(const Placed& placed, const QRectF& box) {
        const ChatMessage& message = placed.message;
        beginMessage(message, {field("picture")});
        const int s = canvas_.scale();
        // The box is a whole number of pixels held in twips. Rounding absorbs the small error that
        // the conversion may leave, where truncation could lose a pixel.
        const QSize size(int(std::lround(box.width() / kTwipsPerPixel)) * s,
                         int(std::lround(box.height() / kTwipsPerPixel)) * s);
        if (placed.picture.isNull()) {
            // An unreadable picture keeps its place, as a blank.
            canvas_.fillPath(roundedBox(box, px(kThumbnailCorner)), QColor(0xDA, 0xDA, 0xDA));
            return;
        }
        canvas_.PaintPicture(roundedPicture(placed.picture, size, kThumbnailCorner * s), box.left(),
                             box.top(), box.width(), box.height());
    }

    void drawVoice(const Placed& placed, const QRectF& box) {
        const ChatMessage& message = placed.message;
        beginMessage(message, {field("seconds"), field("unread")});
        fillBubble(box, message.fromMe, message.fromMe ? kOwnBubble : kOtherBubble);
        // The waves face away from the sender, towards the rest of the bubble.
        const double middle = box.center().y();
        // The waves are anchored 18 pixels in from the edge next to the sender and the seconds
        // begin 14 further on, so the shortest bubble of 76 pixels has 44 left for them.
        const QPointF waves(message.fromMe ? box.right() - px(kBubblePadX + 6)
                                           : box.left() + px(kBubblePadX + 6),
                            middle);
        canvas_.fillPath(voiceWaves(waves, !message.fromMe), kBubbleText);
        if (message.unread) {
            QPainterPath dot;
            // The dot lies outside the bubble, on the side away from the avatar. Its centre is 10
            // pixels off and its radius is 4, which leaves a gap of 6.
            const double x = message.fromMe ? box.left() - px(10) : box.right() + px(10);
            dot.addEllipse(QPointF(x, box.top() + px(8)), px(4), px(4));
            canvas_.beginItem(entry(message, "unread"), {entry(message, "unread")});
            canvas_.fillPath(dot, kUnreadDot);
        }
        const QString seconds = QStringLiteral("%1″").arg(message.seconds);
        // In my bubble the seconds end at a fixed distance from the waves, so their width is
        // needed to find where they start.
        const double width = canvas_.textWidth(seconds, kVoiceStyle);
        const double x = message.fromMe ? waves.x() - px(14) - width : waves.x() + px(14);
        canvas_.beginItem(entry(message, "seconds"), {entry(message, "seconds")});
        canvas_.print(seconds, {x, box.top() + px(kBubblePadY)}, kVoiceStyle);
    }

    QColor cardColor(CardState state) const {
        // Transfers and red packets share these colours. A state that is neither sent nor taken
        // counts as expired, as it does for the transfer's mark.
        return state == CardState::Sent    ? kCardSent
               : state == CardState::Taken ? kCardTaken
                                           : kCardExpired;
    }

    // Paints from back to front: edge, bubble, white footer, rule, mark and texts. The bubble
    // fills the whole card and the footer is laid over its lowest 34 pixels, so filling the bubble
    // later would hide the footer.
    void drawCard(const Placed& placed, const QRectF& card) {
        const ChatMessage& message = placed.message;
        const bool transfer = message.kind == MessageKind::Transfer;
        // A faint edge around the card, as the card screens have; not part of the card's box.
        canvas_.beginItem({});
        canvas_.fillPath(roundedBox(card.adjusted(-px(0.5), -px(0.5), px(0.5), px(0.5)), px(5.5)),
                         kCardShadow);
        beginMessage(message, transfer ? QStringList{field("amount"), field("state"), field("text")}
                                       : QStringList{field("greeting"), field("state")});
        fillBubble(card, message.fromMe, cardColor(message.state));
        canvas_.fillPath(cardFooter(card, card.top() + px(kCardFooterTop)), kWhite);
        // One pixel high and centred on the footer's upper edge, from 90.5 to 91.5 pixels below
        // the card's top. The footer would cover its lower half if it were painted afterwards.
        canvas_.fillPath(
            roundedBox(
                QRectF(card.left(), card.top() + px(kCardFooterTop - 0.5), card.width(), px(1)), 0),
            kFooterRule);
        const QPointF mark = card.topLeft() + QPointF(px(41), px(43));
        if (transfer) {
            canvas_.fillPath(message.state == CardState::Sent    ? transferArrowsMark(mark)
                             : message.state == CardState::Taken ? checkMark(mark)
                                                                 : clockMark(mark),
                             kWhite);
        } else {
            const QPointF envelope = card.topLeft() + QPointF(px(23), px(21));
            // Taken and expired red packets both show the open envelope; the card's colour and the
            // line under the greeting tell them apart.
            const bool opened = message.state != CardState::Sent;
            canvas_.fillPath(envelopeBody(envelope), kEnvelope);
            canvas_.fillPath(envelopeFlap(envelope, opened), kEnvelopeFlap);
            if (!opened)
                canvas_.fillPath(envelopeFlapEdge(envelope), kEnvelopeFlapEdge);
            canvas_.fillPath(envelopeSeal(envelope, opened), kEnvelopeSeal);
            canvas_.fillPath(envelopeSealRing(envelope, opened), kEnvelopeSealRing);
        }
        canvas_.beginItem(entry(message, "caption"));
        canvas_.print(transfer ? QStringLiteral("畅聊转账") : QStringLiteral("畅聊红包"),
                      card.topLeft() + QPointF(px(12), px(kCardFooterTop + 7.5)), kCardFooterStyle);

        // On a card of 272 pixels the texts start 77 in and stop 10 before the right edge, which
        // leaves 185 for a line before it is shortened.
        const double textX = card.left() + px(77), room = card.right() - textX - px(10);
        if (transfer)
            drawTransferTexts(message, textX, card.top(), room);
        else
            drawRedPacketTexts(message, textX, card.top(), room);
    }

    // The upper line is chosen in order: a taken or expired card says so, even if it has a note;
    // then comes the note; then, for my transfer in a one-to-one chat, the partner's name;
    // otherwise a fixed wording. The amount is drawn whatever the choice.
    void drawTransferTexts(const ChatMessage& message, double x, double top, double room) {
        const QString partner = input_.text(field("partner"));
        // Both fields are listed whichever branch follows, so the item names them even while the
        // line shows a fixed wording.
        canvas_.beginItem(entry(message, "text"), {entry(message, "text"), field("partner")});
        if (message.state == CardState::Taken) {
            canvas_.print(QStringLiteral("已收钱"), {x, top + px(17)}, kCardNameStyle);
        } else if (message.state == CardState::Expired) {
            canvas_.print(QStringLiteral("已过期"), {x, top + px(17)}, kCardNameStyle);
        } else if (!message.text.isEmpty()) {
            canvas_.print(text_fit::elideText(canvas_, message.text, kCardNameStyle, room),
                          {x, top + px(17)}, kCardNameStyle);
        } else if (message.fromMe && !group_) {
            // "转账给" and the name run on in one line, the name a size larger.
            const QString to = QStringLiteral("转账给");
            // StayOnLine keeps the print position behind these words, and the name is printed from
            // there. It gets the room that remains: if the words take 45 of the 185 pixels, the
            // name has 140.
            canvas_.print(to, {x, top + px(17)}, kCardCaptionStyle, LineEnd::StayOnLine);
            canvas_.print(text_fit::elideText(canvas_, partner, kCardNameStyle,
                                              room - canvas_.textWidth(to, kCardCaptionStyle)),
                          canvas_.position(), kCardNameStyle);
        } else {
            canvas_.print(message.fromMe ? QStringLiteral("转账") : QStringLiteral("转账给你"),
                          {x, top + px(17)}, kCardNameStyle);
        }
        canvas_.beginItem(entry(message, "amount"), {entry(message, "amount")});
        canvas_.print(text_fit::elideText(canvas_, chat_transfer::amountText(message.amount),
                                          kCardAmountStyle, room),
                      {x, top + px(47)}, kCardAmountStyle);
    }

    void drawRedPacketTexts(const ChatMessage& message, double x, double top, double room) {
        // The stock wish stands in for an empty greeting on the card; the message itself is left
        // unchanged.
        const QString greeting =
            message.greeting.isEmpty() ? QStringLiteral("恭喜发财，大吉大利") : message.greeting;
        canvas_.beginItem(entry(message, "greeting"), {entry(message, "greeting")});
        canvas_.print(text_fit::elideText(canvas_, greeting, kCardNameStyle, room),
                      {x, top + px(18)}, kCardNameStyle);
        canvas_.beginItem(entry(message, "state"), {entry(message, "state")});
        canvas_.print(message.state == CardState::Sent    ? QStringLiteral("查看红包")
                      : message.state == CardState::Taken ? QStringLiteral("已领取")
                                                          : QStringLiteral("已过期"),
                      {x, top + px(48)}, kCardCaptionStyle);
    }

    void drawTime(const Placed& placed) {
        const ChatMessage& message = placed.message;
        // Centred by the width that measure() stored. The text is placed from the pill's left
        // edge, so it ends up centred as well.
        const QRectF pill(QPointF((px(kCanvasWidthPx) - placed.box.width()) / 2, placed.top),
                          placed.box);
        beginMessage(message, {field("text")});
        canvas_.fillPath(roundedBox(pill, px(4)), kPill);
        canvas_.beginItem(entry(message, "text"), {entry(message, "text")});
        canvas_.print(message.text, {pill.left() + px(kPillPadX), pill.top() + px(1)}, kTimeStyle);
    }

    void drawNotice(const Placed& placed) {
        const ChatMessage& message = placed.message;
        beginMessage(message, {field("text")});
        const double step = text_fit::lineHeight(canvas_, kNoticeStyle);
        for (qsizetype i = 0; i < placed.lines.size(); ++i) {
            // Lines are centred one by one, so a short last line sits in the middle under the
            // longer ones.
            const double width = canvas_.textWidth(placed.lines[i], kNoticeStyle);
            canvas_.print(placed.lines[i],
                          {(px(kCanvasWidthPx) - width) / 2, placed.top + double(i) * step},
                          kNoticeStyle);
        }
    }

    void drawTitle() {
        // The title has the space from 77.3 to 400 pixels, which is 322.7 wide.
        const double x = px(77.3), y = px(40), room = px(400 - 77.3);
        // toInt() gives 0 for an empty or unreadable text, so no count is drawn then, nor for a
        // negative number. 99 is shown as it is and 100 becomes "99+".
        const int unread = input_.text(field("unread")).trimmed().toInt();
        if (unread > 0) {
            const QString count = unread > 99 ? QStringLiteral("99+") : QString::number(unread);
            canvas_.beginItem(field("unread"), {field("unread")});
            // Half the text's width is taken off so that one digit and "99+" are both centred on
            // 42.5 pixels.
            canvas_.print(count, {px(42.5) - canvas_.textWidth(count, kUnreadStyle) / 2, px(41.5)},
                          kUnreadStyle);
        }
        QString title;
        QStringList fields;
        // The typing notice takes precedence over the group's and the partner's name, and the
        // title's item then lists that field alone.
        if (isTrueText(input_.text(field("typing")))) {
            title = QStringLiteral("对方正在输入…");
            fields = {field("typing")};
        } else if (group_) {
            title = input_.text(field("group"));
            fields = {field("group"), field("member_count")};
            // The count's width is set aside before the name is shortened, so a long group name
            // loses its own end and not the number. A count of 0 or less is left out together with
            // its brackets.
            if (const int members = memberCount(); members > 0) {
                const QString count = QStringLiteral("(%1)").arg(members);
                title = text_fit::elideText(canvas_, title, kTitleStyle,
                                            room - canvas_.textWidth(count, kTitleStyle)) +
                        count;
            }
        } else {
            title = input_.text(field("partner"));
            fields = {field("partner")};
        }
        canvas_.beginItem(field("title"), fields);
        canvas_.print(text_fit::elideText(canvas_, title, kTitleStyle, room), {x, y}, kTitleStyle);
    }

    /// The member count given, else the members listed and me.
    int memberCount() const {
        bool given = false;
        // A number that was given wins over the list even when it is 0 or negative, which makes
        // drawTitle() show no count.
        const int count = input_.text(field("member_count")).trimmed().toInt(&given);
        if (given)
            return count;
        int listed = 0;
        for (int k = 0; k < kMaxMembers; ++k) {
            // An entry counts when it has a name or an avatar, and the first one with neither ends
            // the count: entries 0, 1 and 3 give two listed, so three with me.
            if (!input_.has(memberNameField(k)) && !input_.has(memberAvatarField(k)))
                break;
            ++listed;
        }
        // With nobody listed the answer is 0 and not 1, so that the title shows no count instead
        // of "(1)".
        return listed > 0 ? listed + 1 : 0;
    }

    // The composer keeps references, so the composition and the canvas must outlive it.
    const Composition& input_;
    Canvas& canvas_;
    // Handed to the picture loads in both passes and returned by run() at the end.
    ComposeResult result_;
    bool group_ = false;
};

} // namespace

// The composer is a temporary, so apart from the title bar pictures kept for the thread, it
// carries nothing over to the next page.
ComposeResult compose(const Composition& input, Canvas& canvas) {
    return ChatComposer(input, canvas).run();
}

} // namespace chat

// Builds the screen's definition: the single fields, the two lists and compose() as the function
// that draws them. The names have to match those that ChatComposer asks for, so a renamed field
// must be changed in both places.
ScreenDef chatScreen() {
    using F = FieldDef;
    // The texts hold Chinese characters, so they are read as UTF-8 and not as Latin-1, which is
    // enough for the names in field().
    const auto str = [](const char* text) { return QString::fromUtf8(text); };
    // The initialisers go by position: name, default, kind, description and, where there is one, a
    // label in the "Window" context. An empty {} in second place means no default.
    // QT_TRANSLATE_NOOP marks a text for the translation tools and passes it on untranslated.
    QList<FieldDef> fields = {
        F{str("partner"), str("小鲸"), FieldKind::Text,
          str(QT_TRANSLATE_NOOP("Screens", "聊天对象的名字，单聊时写在标题栏")),
          QT_TRANSLATE_NOOP("Window", "对   方：")},
        F{str("partner_avatar"),
          {},
          FieldKind::Picture,
          str(QT_TRANSLATE_NOOP("Screens", "聊天对象的头像；不选时画默认头像"))},
        F{str("self_avatar"),
          {},
          FieldKind::Picture,
          str(QT_TRANSLATE_NOOP("Screens", "您的头像；不选时画默认头像"))},
        F{str("group"),
          {},
          FieldKind::Text,
          str(QT_TRANSLATE_NOOP("Screens", "群名称；填了就是群聊，标题栏写群名和人数")),
          QT_TRANSLATE_NOOP("Window", "群   名：")},
        F{str("member_count"),
          {},
          FieldKind::Number,
          str(QT_TRANSLATE_NOOP("Screens", "群人数；不填时为成员数加上您")),
          QT_TRANSLATE_NOOP("Window", "群人数：")},
        F{str("typing"), str("false"), FieldKind::Bool,
          str(QT_TRANSLATE_NOOP("Screens", "标题栏显示“对方正在输入…”")),
          QT_TRANSLATE_NOOP("Window", "对方正在输入…")},
        F{str("unread"),
          {},
          FieldKind::Number,
          str(QT_TRANSLATE_NOOP("Screens", "返回箭头旁的未读消息数；不填或 0 不显示")),
          QT_TRANSLATE_NOOP("Window", "未读数：")},
        F{str("long_screenshot"), str("false"), FieldKind::Bool,
          str(QT_TRANSLATE_NOOP("Screens",
                                "长截图：页面加长到装下全部消息（至多 10 屏）；否则最新的消息"
                                "在输入栏上方，更早的移出标题栏")),
          QT_TRANSLATE_NOOP("Window", "长截图")},
    };

    F members{str("members"),
              {},
              FieldKind::List,
              str(QT_TRANSLATE_NOOP("Screens", "群成员；消息的 from 写成员名字即由其发出")),
              QT_TRANSLATE_NOOP("Window", "群成员：")};
    members.group = {
        F{str("name"),
          {},
          FieldKind::Text,
          str(QT_TRANSLATE_NOOP("Screens", "成员的名字")),
          QT_TRANSLATE_NOOP("Window", "名字")},
        F{str("avatar"), {}, FieldKind::Picture, str(QT_TRANSLATE_NOOP("Screens", "成员的头像"))},
    };
    // The %1 is left in the name as the place for an entry's number, so "avatar" gets the entry
    // name "member%1_avatar".
    for (F& part : members.group)
        part.entryName = QStringLiteral("member%1_") + part.name;
    // The same limit bounds the loop in memberCount(), so the two have to change together.
    members.maxEntries = chat::kMaxMembers;

    F messages{str("messages"),
               {},
               FieldKind::List,
               str(QT_TRANSLATE_NOOP("Screens",
                                     "消息，从早到晚；最多 500 条。每条的 kind 决定它要哪些键")),
               QT_TRANSLATE_NOOP("Window", "消息：")};
    // The kinds of message share this one group, and a key is read where its kind needs it:
    // seconds for voice, amount for a transfer, greeting for a red packet.
    messages.group = {
        F{str("from"), str("partner"), FieldKind::Text,
          str(QT_TRANSLATE_NOOP("Screens", "发送者：me（您）、partner（对方）或群成员的名字；"
                                           "time 和 system 不用")),
          QT_TRANSLATE_NOOP("Window", "发送者")},
        F{str("kind"), str("text"), FieldKind::Text,
          str(QT_TRANSLATE_NOOP("Screens", "种类：text 文字、picture 图片、voice 语音、"
                                           "transfer 转账、redpacket 红包、time 时间、"
                                           "system 系统提示")),
          QT_TRANSLATE_NOOP("Window", "种类")},
        F{str("text"),
          {},
          FieldKind::Text,
          str(QT_TRANSLATE_NOOP("Screens",
                                "text、time、system 的文字；转账卡片上的说明（可不填）")),
          QT_TRANSLATE_NOOP("Window", "文字")},
        F{str("picture"),
          {},
          FieldKind::Picture,
          str(QT_TRANSLATE_NOOP("Screens", "picture 的图片，按比例画成缩略图"))},
        F{str("seconds"),
          {},
          FieldKind::Number,
          str(QT_TRANSLATE_NOOP("Screens", "voice 的秒数，1–60，越长气泡越宽")),
          QT_TRANSLATE_NOOP("Window", "秒数")},
        F{str("unread"), str("false"), FieldKind::Bool,
          str(QT_TRANSLATE_NOOP("Screens", "voice 未听：气泡旁的红点")),
          QT_TRANSLATE_NOOP("Window", "未听")},
        F{str("amount"),
          {},
          FieldKind::Number,
          str(QT_TRANSLATE_NOOP("Screens", "transfer 的金额")),
          QT_TRANSLATE_NOOP("Window", "金额")},
        F{str("state"),
          {},
          FieldKind::Text,
          str(QT_TRANSLATE_NOOP("Screens", "transfer：sent、received（已收钱）、expired；"
                                           "redpacket：sent、opened（已领取）、expired；"
                                           "不填为 sent")),
          QT_TRANSLATE_NOOP("Window", "状态")},
        F{str("greeting"),
          {},
          FieldKind::Text,
          str(QT_TRANSLATE_NOOP("Screens", "redpacket 的祝福语，不填为“恭喜发财，大吉大利”")),
          QT_TRANSLATE_NOOP("Window", "祝福语")},
    };
    for (F& part : messages.group)
        part.entryName = QStringLiteral("message%1_") + part.name;
    messages.maxEntries = chat::kMaxMessages;
    // The list takes copies, so the entry names and limits have to be set before this line.
    fields << members << messages;

    return {str("chat"), str(QT_TRANSLATE_NOOP("Screens", "聊天对话")), str("chat"), fields,
            chat::compose};
}

} // namespace pictavo
