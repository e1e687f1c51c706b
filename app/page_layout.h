#pragma once

#include <QLayout>
#include <QPointer>

namespace pictavo {

/// A tab's page: the form on the left and the picture on the right. The picture sits where its
/// twips put it, from the tab control's top-left corner, and grows with the window keeping its
/// 450 : 800 proportion; the form takes the page's height and all the width the picture leaves.
/// At the form size everything is where the twips and page positions say.
class PageLayout : public QLayout {
public:
    explicit PageLayout(QWidget* page);
    ~PageLayout() override;

    /// The form, `topLeft` on the page and `width` wide at the form size.
    void setForm(QLayout* form, QPoint topLeft, int width);
    /// The same with the form's top-left corner and width at the form size in twips from the
    /// tab control's top-left corner.
    void setFormInTwips(QLayout* form, QPoint twips, int widthTwips);
    /// The same for a widget, with its place in twips from the tab control's top-left corner; it
    /// grows by what the window grows.
    void setForm(QWidget* form, QRect twips);
    void setPicture(QWidget* picture, QRect twips);

    /// Where the tab control's page area starts, in the control's coordinates, and how much
    /// larger than the form size the window is.
    void setFrame(QPoint pageOrigin, QSize growth);

    /// The form's and the picture's places in a page rectangle.
    QRect formRect(const QRect& page) const;
    QRect pictureRect(const QRect& page) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }

private:
    QRect pictureBase() const;
    QPoint formTopLeft() const;

    QLayoutItem* form_ = nullptr;
    QLayoutItem* picture_ = nullptr;
    /// The form's place: on the page, or in twips of the tab control when formOnTabControl_.
    QPoint formPlace_;
    bool formOnTabControl_ = false;
    int formWidth_ = 0;
    /// The height of a form placed in twips at the form size; 0: down to the page's foot.
    int formHeight_ = 0;
    QRect pictureTwips_;
    QPoint origin_;
    QSize growth_{0, 0};
};

} // namespace pictavo
