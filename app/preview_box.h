#pragma once

#include <QImage>
#include <QWidget>

namespace pictavo {

/// Shows a picture stretched to the box's size; empty until a picture is set.
class PreviewBox : public QWidget {
    Q_OBJECT
public:
    explicit PreviewBox(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    /// What the box says while it holds no picture (a window text's source); nullptr: just the
    /// dashed frame.
    void setEmptyText(const char* source);
    void clear() { setPicture({}); }
    const QImage& picture() const { return picture_; }
    bool isEmpty() const { return picture_.isNull(); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const char* emptyText_; ///< a window text's source; none for nullptr
    QImage picture_;
    QImage scaled_; ///< the picture scaled to the widget, made once per picture and size
};

} // namespace pictavo
