#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <functional>

namespace pictavo {

/// The colour emoji face. Its pictures are bitmaps, so they are drawn as images, not outlines.
inline constexpr char kEmojiFamily[] = "Noto Color Emoji";

/// A piece of one text line: text drawn in the line's own face, or one emoji (a whole cluster:
/// a ZWJ sequence, a flag, a keycap, a skin tone) drawn as a colour picture.
struct TextRun {
    QString text;
    bool emoji = false;
    bool operator==(const TextRun&) const = default;
};

/// `text` cut into runs for drawing in `face`. A cluster is an emoji when it asks for one
/// (U+FE0F, a joiner, a skin tone, a keycap, a flag, tags) or when `face` lacks its first
/// character and the emoji face has it. Without the emoji face installed, or without emoji,
/// the whole text is one plain run.
QList<TextRun> splitEmojiRuns(const QString& text, const QFont& face);

/// Whether `text` can hold an emoji that can be drawn; when not, it is one plain run.
bool mayHoldEmoji(const QString& text);
/// The font the emoji face is shaped in, or null without the emoji face.
const QFont* emojiShapingFont();
/// splitEmojiRuns with the faces already looked up: `face` the text's own, `emojiFace` that of
/// emojiShapingFont().
QList<TextRun> splitEmojiRuns(const QString& text, const QRawFont& face, const QRawFont& emojiFace);

/// Pixels per em of `font` drawn on `device`.
double emSize(const QFont& font, const QPaintDevice* device);

/// Width in pixels of `text` in `font` on `device`, its emoji included.
double textAdvance(const QString& text, const QFont& font, const QPaintDevice* device);

/// Width in pixels of a text cut into `runs`, in a font of `pixelSize` pixels per em whose plain
/// runs `plainAdvance` measures.
double runsAdvance(const QList<TextRun>& runs, double pixelSize,
                   const std::function<double(const QString&)>& plainAdvance);

/// Width in pixels of the emoji `cluster` beside text of `pixelSize` pixels per em.
double emojiAdvance(const QString& cluster, double pixelSize);

/// Draws the emoji `cluster` in colour onto `picture` with its baseline's start at `pen`, sized
/// for text of `pixelSize` pixels per em. The same cluster, size and pen give the same pixels in
/// every process.
void drawEmoji(QImage& picture, const QString& cluster, QPointF pen, double pixelSize);

} // namespace pictavo
