#pragma once

#include <QTabWidget>

namespace pictavo {

/// The window's tab control. The form gives its pages' controls in twips from the control's own
/// top-left corner, while Qt puts each page below the tab strip; where that page area starts
/// depends on the style and the font, so the control moves such controls once it knows.
class TabControl : public QTabWidget {
    Q_OBJECT
public:
    using QTabWidget::QTabWidget;

    /// Top-left corner of the page area, in the control's coordinates.
    QPoint pageOrigin() const;
    /// Moves every control placed with placeOnTabControl to where its twips say.
    void alignPages();
    /// How much larger than its form size the window is; controls made to grow with
    /// growWithTabControl take the room.
    void setGrowth(QSize extra);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QSize growth_{0, 0};
};

/// Places `widget`, a direct child of a page of a TabControl, at the twips rectangle given from
/// the tab control's top-left corner (15 twips a pixel).
void placeOnTabControl(QWidget* widget, int x, int y, int width, int height);
/// Lets a control placed with placeOnTabControl grow into the tab control's growth, keeping the
/// 450 : 800 proportion of a picture; it never gets smaller than its twips say.
void growWithTabControl(QWidget* widget);
/// `base` grown into `base + extra`, as growWithTabControl's controls grow.
QSize grownPictureSize(QSize base, QSize extra);

} // namespace pictavo
