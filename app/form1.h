#pragma once

#include "app_context.h"
#include "version_check.h"

#include <QHash>
#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QNetworkAccessManager;
class QTabWidget;

namespace pictavo {

class ScreenPage;
class PreviewBox;

/// The fixed addresses on the maker's site that the menu opens.
struct MakerPages {
    static QUrl firstProduct();
    static QUrl secondProduct();
    static QUrl forum();
    static QUrl customerService();
};

/// The main window: six tabs of screens, the status bar and the menus.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    Form1(Dialogs& dialogs, Browser& browser, Settings& settings, QNetworkAccessManager& network,
          QWidget* parent = nullptr);
    ~Form1() override;

    /// Fetches the version file and enables the tabs, warns, or announces a newer version
    /// (then asks the program to end). Runs once, after the window is shown.
    VersionVerdict::Kind runVersionCheck();

    QTabWidget* tabs() const { return tabs_; }
    QLabel* statusPanel(int number) const; ///< 1 to 4
    ScreenPage* page(const QString& screenId) const { return pages_.value(screenId); }
    /// The screen in front: the current tab's, or its inner tab's.
    ScreenPage* currentPage() const;
    AppContext& context() { return context_; }

signals:
    /// The newer-version path: the program ends at once.
    void endProgram();

private:
    void buildMenus();
    /// Live preview, zoom, undo and redo in the program menu.
    void buildEditingEntries(QMenu* program);
    void buildStatusBar();
    void buildTabs();
    void clearCurrentTab();
    void showInstructions();
    void showCoordinateHelp();
    void setStatus(const QString& text);

    AppContext context_;
    Browser& browser_;
    QNetworkAccessManager& network_;
    QTabWidget* tabs_ = nullptr;
    QAction* livePreview_ = nullptr;
    QLabel* panels_[4] = {};
    QHash<QString, ScreenPage*> pages_;
    /// Pages on each top-level tab, for "清空内容".
    QHash<QWidget*, QList<ScreenPage*>> pagesOfTab_;
};

} // namespace pictavo
