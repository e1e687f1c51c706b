#pragma once

#include "app_context.h"
#include "version_check.h"

#include <QHash>
#include <QMainWindow>
#include <QTimer>
#include <chrono>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QNetworkAccessManager;
class QTabWidget;

namespace pictavo {

class ProjectFiles;
class ScreenPage;
class SessionFolder;
class FontWatch;
class PreviewBox;
class TabControl;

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
    /// (then asks the program to end). Runs once, after the window is shown. Switched off in
    /// the menu, or with no address to ask, it asks nothing and enables the tabs.
    VersionVerdict::Kind runVersionCheck();

    /// The size the form is laid out for: 768 x 640 below the menu bar.
    QSize defaultSize() const;
    /// Where the window first shows: where it was left last time, else at its default size, cut
    /// to `available` (a screen's free area) and centred in it, frame included.
    void placeOnScreen(const QRect& available);
    /// The screen page whose picture the keyboard's generate and save mean.
    ScreenPage* currentPage() const;

    QTabWidget* tabs() const;
    QLabel* statusPanel(int number) const; ///< 1 to 4
    ScreenPage* page(const QString& screenId) const { return pages_.value(screenId); }
    AppContext& context() { return context_; }
    /// The language a window starts in: the one chosen last, else the system's.
    static Language startLanguage(const Settings& settings);
    /// The translations the language menu installs; the window shows their language already.
    void useTranslations(Translations* translations);
    /// The language the window shows: the installed translations' (Chinese without any).
    Language language() const;
    /// Shows the window in `language` at once, through the context's translations, and
    /// remembers the choice.
    void chooseLanguage(Language language);

    /// Brings the tab (and inner tab) of `page` to the front.
    void showPage(ScreenPage* page);
    ProjectFiles* projects() const { return projects_; }

    /// Keeps the tabs in `folder` between runs, once restoreSession has run: saved a short while
    /// after each change and when the window closes. Empty, as at construction: nothing is kept.
    /// Another process keeping the folder already leaves this window without a session.
    void keepSessionIn(const QString& folder);
    /// Gives every tab the state it was left in; after start-up, once.
    void restoreSession();
    /// How long after the last change the session is written.
    void setSessionDelay(std::chrono::milliseconds delay) { sessionDelay_.setInterval(delay); }
    /// What closing keeps (the window's place, the session), then the program ends: for a
    /// logout or a closed terminal.
    void keepWorkAndEnd();
    /// The version check, then (unless it ends the program) the last session, then the files
    /// that takeFiles was given meanwhile.
    VersionVerdict::Kind startUp();
    /// Brings the window to the front and opens `files`: compositions into their tabs, pictures
    /// as if dropped on the front tab's first picture. Until startUp is through they wait.
    void takeFiles(const QStringList& files);

signals:
    /// The newer-version path: the program ends at once.
    void endProgram();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    /// A box tells of files not written when the window closes; a write while it runs says so
    /// on the status line; one as a signal ends the program, on stderr, since no one may be
    /// there to answer a box.
    enum class SessionWrite { Closing, Running, Ending };
    void saveSession(SessionWrite when = SessionWrite::Closing);
    void buildMenus();
    void buildPageActions(QMenu* menu);
    void buildUpdateCheckToggle(QMenu* menu);
    /// "图片尺寸": the scale that copying takes and the save dialog starts on.
    void buildExportSizeMenu(QMenu* menu);
    /// Its entries' texts in the language shown, the chosen one ticked.
    void showExportSizes();
    /// The front page's shown picture onto the clipboard, at the export size.
    void copyPicture();
    void connectKeyboard(ScreenPage* page);
    void buildLanguageMenu(QMenu* program);
    void checkLanguageEntry();
    /// Live preview and zoom in the program menu.
    void buildEditingEntries(QMenu* program);
    /// Undo and redo of the page in front.
    void buildUndoEntries(QMenu* program);
    /// With the live preview on, every page's preview shows its fields as they stand.
    void drawLivePreviews();
    /// Another tab or inner tab came to the front.
    void frontPageChanged();
    /// 撤销 and 重做 usable only when the tab in front has something to take back or bring back.
    void updateUndoEntries();
    void buildStatusBar();
    void buildTabs();
    void clearCurrentTab();
    void showInstructions();
    void showCoordinateHelp();
    void setStatus(const QString& text);
    /// The title bar: the tab in front, its composition's name, and "*" while it is unsaved.
    void showTitle();
    void bringForward();
    void openFile(const QString& path);

    AppContext context_;
    Browser& browser_;
    QNetworkAccessManager& network_;
    TabControl* tabs_ = nullptr;
    QTabWidget* innerTabs_ = nullptr;
    /// Holds the tab control; scrolls it when the window is smaller than the form.
    QWidget* formArea_ = nullptr;
    QList<QAction*> pageActions_; ///< work on the current page, so only while the tabs do
    QActionGroup* languageActions_ = nullptr;
    QMenu* exportSizes_ = nullptr;
    QAction* livePreview_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QLabel* panels_[4] = {};
    QHash<QString, ScreenPage*> pages_;
    /// Pages on each top-level tab, for "清空内容".
    QHash<QWidget*, QList<ScreenPage*>> pagesOfTab_;
    ProjectFiles* projects_ = nullptr;
    std::unique_ptr<SessionFolder> session_;
    bool sessionRestored_ = false;
    QTimer sessionDelay_;
    bool startedUp_ = false;
    QStringList waitingFiles_; ///< given before start-up was through
    FontWatch* fonts_ = nullptr;
};

} // namespace pictavo
