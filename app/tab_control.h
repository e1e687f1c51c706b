#pragma once

#include <QTabWidget>

namespace pictavo {

/// The window's tab control. The form gives some of its pages' controls in twips from the
/// control's own top-left corner, while Qt puts each page below the tab strip; where that page
/// area starts depends on the style and the font, so the control tells each page's layout.
class TabControl : public QTabWidget {
    Q_OBJECT
public:
    using QTabWidget::QTabWidget;

    /// Top-left corner of the page area, in the control's coordinates.
    QPoint pageOrigin() const;
    /// Tells every page laid out by a PageLayout where the page area starts and how much room
    /// the window gives.
    void alignPages();
    /// How much larger than its form size the window is; the pages' layouts share it out.
    void setGrowth(QSize extra);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QSize growth_{0, 0};
};

/// `base` grown into `base + extra` keeping the 450 : 800 proportion of a picture; never
/// smaller than `base`, and only larger when there is room on both sides.
QSize grownPictureSize(QSize base, QSize extra);

} // namespace pictavo
