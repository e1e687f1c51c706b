#pragma once

#include "app_context.h"

#include <QHash>
#include <QObject>

class QAction;
class QMenu;

namespace pictavo {

class ScreenPage;

/// The menu entry that draws a mock-up's mark ("示例", in English "MOCK-UP") across every
/// picture the window shows, saves and copies. Off by default; the choice is remembered. The
/// mark follows the window's language.
class WatermarkToggle : public QObject {
    Q_OBJECT
public:
    /// Adds the entry to `menu`; `window` is watched for language changes.
    WatermarkToggle(QWidget* window, QMenu* menu, AppContext& context,
                    const QHash<QString, ScreenPage*>& pages);

    QAction* action() const { return action_; }
    /// The mark's text in the current language.
    static QString markText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Gives the render session the mark as chosen and draws the shown pictures again with it.
    void apply();

    AppContext& context_;
    const QHash<QString, ScreenPage*>& pages_;
    QAction* action_;
};

} // namespace pictavo
