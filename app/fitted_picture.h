#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

namespace pictavo {

/// A picture shrunk to fit a box, kept up to date by shrinking again only what changed.
///
/// Each output pixel is the area-weighted mean of the source pixels it covers. A redraw of the
/// preview usually changes a few rows of the picture (one text, one moved item), and those
/// change only the output rows they fall in; the rest are kept. Shrinking the whole picture
/// anew on every edit cost more processor time than drawing it.
///
/// Opaque and premultiplied 32-bit pictures shrunk in both directions are handled here; for
/// anything else fitted() gives a null picture and the caller scales it itself.
class FittedPicture {
public:
    /// `picture` shrunk to `size` device pixels, or null where this class does not handle the
    /// case. The picture stays valid until the next call.
    const QImage& fitted(const QImage& picture, QSize size, qreal devicePixelRatio = 1);

    /// Which source pixels one output pixel covers, with weights in 1/4096 that sum to 4096.
    struct Span {
        int first = 0;
        QList<quint16> weights;
    };

private:
    static QList<Span> spans(int from, int to);
    /// Shrinks the output pixels of `box` again.
    void shrink(const QRect& box);

    QImage source_;
    QImage fitted_;
    QList<Span> columns_;
    QList<Span> rows_;
    QList<quint32> sums_; ///< one output row's vertical sums, four channels a pixel
};

} // namespace pictavo
