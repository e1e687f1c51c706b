#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

#include "drawn_pictures.h"
#include "text_coverage.h"
#include "text_shaper.h"

namespace pictavo {

/// Twips per pixel on the 96 dpi canvas.
inline constexpr double kTwipsPerPixel = 15.0;
/// Canvas picture size in pixels.
inline constexpr int kCanvasWidthPx = 450;
inline constexpr int kCanvasHeightPx = 800;
/// 96 dpi, as QImage records it.
inline constexpr int kDotsPerMeter96Dpi = 3780;
/// Outer width in twips that composers centre their texts on (drawing area plus a 1 px border).
inline constexpr double kCanvasOuterWidthTwips = 6780.0;
/// Pictures are made at 1, 2 or 3 pixels per canvas pixel; twips stay the layout's unit.
inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 3;
inline constexpr bool isValidScale(int scale) {
    return scale >= kMinScale && scale <= kMaxScale;
}
/// The picture size in pixels at `scale`.
inline QSize canvasSizePx(int scale) {
    return {kCanvasWidthPx * scale, kCanvasHeightPx * scale};
}
/// The scale whose picture has `size`, or 0 when none has.
int scaleOfPictureSize(QSize size);
/// The scale of a canvas picture of `size`: a screen's size or a page lengthened downwards
/// (setPageHeight); 0 when none.
int scaleOfPageSize(QSize size);

/// One thing a composer drew: a text (all the lines printed under one name), a picture or a
/// filled box (a rule).
struct LayoutItem {
    enum class Kind { Text, Picture, Fill };

    QString name; ///< what it shows, e.g. "name" or "liker3"; empty when not named
    Kind kind = Kind::Text;
    QStringList fields; ///< the fields its content comes from
    QString xField;     ///< the coordinate fields that place it; empty where its place is fixed
    QString yField;
    /// Twips from the place its coordinate fields give to the box's corner: non-zero for an
    /// item that keeps its distance from another one placed by the same fields.
    QPointF fieldOffset;
    QRectF twips; ///< where it landed, drawing area twips, not clipped to the picture
    QString text; ///< a text's lines, joined by line breaks
    /// A text's 1x font at 96 dpi and its colour, as its first line was drawn: what an editor
    /// over it shows.
    QFont font;
    QColor color;

    /// The box in pixels of the canvas picture.
    QRectF pixelBox() const {
        return {twips.x() / kTwipsPerPixel, twips.y() / kTwipsPerPixel,
                twips.width() / kTwipsPerPixel, twips.height() / kTwipsPerPixel};
    }
    bool movable() const { return !xField.isEmpty() || !yField.isEmpty(); }
};

/// How a text looks: face, size, weight and colour. The defaults are a new canvas's.
struct TextStyle {
    /// Face name as the composers know it; mapped to an installed face when drawing.
    QString font = QStringLiteral("微软雅黑");
    /// Points on the 96 dpi canvas. Without one the text keeps the size the canvas has, the
    /// size of the text before it: what a size field that does not read as a number gives.
    std::optional<double> pointSize = 9;
    bool bold = false;
    QColor color = Qt::black;

    /// This style in another size (none: the canvas's size, as above).
    TextStyle withPointSize(std::optional<double> points) const {
        TextStyle sized = *this;
        sized.pointSize = points;
        return sized;
    }
};

/// Where print() leaves the drawing position: at the start of the next line, or right after
/// the text, for a text that runs on in another style.
enum class LineEnd { NextLine, StayOnLine };

/// A drawing surface holding one screen's template, addressed in twips.
///
/// At scale s its picture has s pixels for every canvas pixel: positions and sizes scale
/// exactly, texts and pictures are drawn at that resolution. Texts are measured (TextWidth,
/// TextHeight, the position a Print leaves) in the 1x font whatever the scale, so a layout
/// that depends on measured texts lands in the same twips at every scale.
///
/// It keeps its drawing state (position, font, colour) between runs the way a persistent
/// picture box does: Cls() restores only the picture and the position.
class Canvas {
public:
    /// `templatePicture` should already be drawn at `scale`; any other size is stretched to it.
    explicit Canvas(QImage templatePicture = {}, int scale = 1);

    int scale() const { return scale_; }
    /// A position or size in twips as pixels of this canvas's picture.
    double toPixels(double twips) const { return twips * scale_ / kTwipsPerPixel; }

    /// Back to the template picture; position to (0, 0). Font and colour stay.
    void Cls();
    /// Position, font and colour as a new canvas has them, so that a run does not depend on
    /// the runs before it.
    void resetDrawingState();

    double CurrentX = 0;
    double CurrentY = 0;
    QColor ForeColor = Qt::black;
    double FontSize = 9;
    bool FontBold = false;
    /// Face name as the composers know it; mapped to an installed face when drawing.
    QString FontName = QStringLiteral("微软雅黑");

    /// Width in twips of `text` in the current font.
    double TextWidth(const QString& text) const;
    /// Height in twips of one line in the current font.
    double TextHeight() const;

    /// Draws `text` with its line's top-left corner at the drawing position. Afterwards the
    /// position moves to the start of the next line, or, with `stayOnLine`, to the text's end.
    void Print(const QString& text, bool stayOnLine = false);

    /// Takes `style` as the canvas's font and colour, then draws `text` with its line's top-left
    /// corner at `at` (twips), leaving the position as `end` says. The style stays the canvas's
    /// afterwards, as if each property had been set.
    void print(const QString& text, QPointF at, const TextStyle& style,
               LineEnd end = LineEnd::NextLine);
    /// Takes `style` as the canvas's font and colour, for measuring and printing after it.
    void setTextStyle(const TextStyle& style);
    /// Width in twips of `text` in `style`, as print() would lay it out; the canvas's font
    /// stays.
    double textWidth(const QString& text, const TextStyle& style) const;
    /// Height in twips of one line in `style`, as print() advances it; the canvas's font stays.
    double textHeight(const TextStyle& style) const;
    /// The drawing position that the last print left, in twips.
    QPointF position() const { return {CurrentX, CurrentY}; }

    /// Draws `picture` stretched to the given box (twips). The drawing position stays.
    void PaintPicture(const QImage& picture, double x, double y, double width, double height);

    /// Fills the box (twips) with `color`, without anti-aliasing: rules and separators.
    void FillBox(double x, double y, double width, double height, const QColor& color);
    /// Fills `outline` (twips) with `color`, anti-aliased: bubbles, cards and their marks.
    void fillPath(const QPainterPath& outline, const QColor& color);

    /// Makes the page `heightTwips` tall, at least a screen: the template's rows from
    /// `fromTwips` down move to the new bottom and the row at `fromTwips` repeats in the gap.
    /// The next Cls() shows it; a screen's height gives back the template as it was made.
    void setPageHeight(double heightTwips, double fromTwips);
    /// Names what the next texts and pictures draw, until the next beginItem() or endItem().
    /// Texts printed under one name make one item whose box holds them all; a draw of another
    /// kind than the item's first (a rule after a text) is an unnamed item of its own.
    void beginItem(const QString& name, const QStringList& fields = {}, const QString& xField = {},
                   const QString& yField = {}, QPointF fieldOffset = {});
    void endItem();
    /// Ends every box drawn so far at `bottomTwips`: what a bar painted over them (or the foot of
    /// the picture) hides is no longer part of them, and an item wholly below it is dropped.
    void cutLayoutAt(double bottomTwips);
    /// Draws `text` across the whole picture as a mock-up's mark (drawWatermark), over
    /// everything drawn; not an item of the layout.
    void drawMark(const QString& text);
    /// What was drawn since the last Cls(), in drawing order.
    const QList<LayoutItem>& layout() const { return layout_; }

    /// The current canvas picture.
    const QImage& Image() const { return image_; }
    /// The template picture that Cls returns to.
    const QImage& templatePicture() const { return template_; }

    /// The font that the current state measures with: the 1x font, at 96 dpi.
    QFont currentFont() const;

private:
    /// The 1x font of a face, size and weight, at 96 dpi.
    static QFont fontOf(const QString& name, double pointSize, bool bold);
    double lineHeightPx(const QFont& font) const;
    void drawTextLine(const QString& text, const QFont& font, QPointF baseline);
    void drawTextOutline(const QString& text, const QFont& font, QPointF baseline);
    /// The outline of one line of text in picture pixels, its baseline starting at `baseline`
    /// (1x pixels).
    QPainterPath textOutline(const QString& text, const QFont& font, QPointF baseline) const;
    /// Adds a drawn box to the open item, or as an unnamed item of its own.
    void record(LayoutItem::Kind kind, const QRectF& twips, const QString& text = {},
                const QFont& font = {});

    int scale_ = 1;
    /// The template as made; template_ is it or a lengthened copy.
    QImage screenTemplate_;
    QImage template_;
    QImage image_;
    QList<LayoutItem> layout_;
    /// What the texts of the last run and this one covered, for drawing them again.
    TextCoverageStore keptText_;
    /// The texts of the last run and this one laid out, and the faces of their fonts; measuring
    /// keeps them too.
    mutable TextShaper shaper_;
    /// What the pictures of the last run and this one did, for drawing them again.
    DrawnPictureStore keptPictures_;
    /// Index into layout_ of the item that draws go to; -1: none.
    qsizetype openItem_ = -1;
    /// The open item's name and fields, kept until it draws something.
    LayoutItem pending_;
    bool pendingOpen_ = false;
};

} // namespace pictavo
