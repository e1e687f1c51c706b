#pragma once

#include "app_context.h"

#include <QObject>
#include <QStringList>

class QMenu;
class QMimeData;

namespace pictavo {

class Form1;

/// The window's composition files: saving and opening a tab as a ".pictavo" file, the recently
/// opened files, and files dropped onto the window.
class ProjectFiles : public QObject {
    Q_OBJECT
public:
    /// How many files "最近打开" lists.
    static constexpr int kRecentCount = 8;

    ProjectFiles(Form1& window, AppContext& context);

    /// "保存工程", "打开工程" and the "最近打开" submenu.
    void addMenuEntries(QMenu* menu);

    /// Saves the current tab's screen to a file the user names.
    void saveCurrent();
    /// Opens a file the user picks.
    void openWithDialog();
    /// Opens `path` into its screen's tab and shows that tab; a file that can't be read gets
    /// a message and changes nothing. Returns whether it opened.
    bool open(const QString& path);

    /// Newest first.
    QStringList recentFiles() const;
    /// The composition file among dropped data, if any: the first local file named *.pictavo.
    static QString droppedComposition(const QMimeData* data);

private:
    void remember(const QString& path);
    /// The folder of `path` is where the next composition dialog opens.
    void rememberFolder(const QString& path);
    void forget(const QString& path);
    void fillRecentMenu();

    Form1& window_;
    AppContext& context_;
    QMenu* recentMenu_ = nullptr;
};

/// Where the composition dialogs open: the folder used last, else the user's Documents folder,
/// else the home folder.
QString compositionFolder(const Settings& settings);

/// The file dialogs' entry for composition files.
QString compositionDialogFilters();

} // namespace pictavo
