#include "project_files.h"

#include "composition_file.h"
#include "form1.h"
#include "screen_page.h"
#include "window_text.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>

namespace pictavo {

namespace {

const QString kRecentKey = QStringLiteral("projects/recent");

// Looks at the last suffix only and ignores case: "a.PICTAVO" passes, "a.pictavo.bak" does not.
bool hasCompositionSuffix(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String(kCompositionSuffix),
                                            Qt::CaseInsensitive) == 0;
}

} // namespace

QString compositionFolder(const Settings& settings) {
    const QString remembered = settings.read(setting::compositionFolder).toString();
    if (!remembered.isEmpty() && QDir(remembered).exists())
        return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    return QDir::homePath();
}

QString compositionDialogFilters() {
    return ui::text(QT_TRANSLATE_NOOP("Window", "Pictavo工程文件 (*.%1)"))
        .arg(QLatin1String(kCompositionSuffix));
}

ProjectFiles::ProjectFiles(Form1& window, AppContext& context)
    : QObject(&window), window_(window), context_(context) {}

void ProjectFiles::addMenuEntries(QMenu* menu) {
    QAction* save = menu->addAction(QString());
    ui::setText(save, QT_TRANSLATE_NOOP("Window", "保存工程"));
    save->setObjectName(QStringLiteral("bcgc"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(save, &QAction::triggered, this, &ProjectFiles::saveCurrent);
    QAction* open = menu->addAction(QString());
    ui::setText(open, QT_TRANSLATE_NOOP("Window", "打开工程"));
    open->setObjectName(QStringLiteral("dkgc"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, &ProjectFiles::openWithDialog);
    recentMenu_ = menu->addMenu(QString());
    ui::setText(recentMenu_, QT_TRANSLATE_NOOP("Window", "最近打开"));
    recentMenu_->setObjectName(QStringLiteral("zjdk"));
    fillRecentMenu();
}

void ProjectFiles::saveCurrent() {
    ScreenPage* page = window_.currentPage();
    if (!page)
        return;
    // The tab's own file when it has one, else a name after its screen in the folder used last.
    const QString start =
        !page->compositionFile().isEmpty()
            ? page->compositionFile()
            : QDir(compositionFolder(*context_.settings))
                  .filePath(page->screen().id + u'.' + QLatin1String(kCompositionSuffix));
    QString fileName =
        context_.dialogs->saveFile(&window_, ui::text(QT_TRANSLATE_NOOP("Window", "保存工程")),
                                   start, compositionDialogFilters());
    if (fileName.isEmpty())
        return;
    // A name typed without any extension gets the composition's, so that it opens again.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += u'.' + QLatin1String(kCompositionSuffix);
    rememberFolder(fileName);
    const SaveOutcome outcome = writeComposition(page->state(), fileName);
    if (!outcome.ok) {
        context_.dialogs->error(&window_, context_.messageTitle(),
                                ui::text(QT_TRANSLATE_NOOP("Window", "工程保存失败：%1\n%2"))
                                    .arg(fileName, outcome.error));
        return;
    }
    remember(fileName);
    page->markSavedAs(fileName);
    context_.setStatus(ui::text(QT_TRANSLATE_NOOP("Window", "工程已保存：%1"))
                           .arg(QFileInfo(fileName).fileName()));
}

void ProjectFiles::openWithDialog() {
    const QString fileName = context_.dialogs->openFile(
        &window_, ui::text(QT_TRANSLATE_NOOP("Window", "打开工程")),
        compositionFolder(*context_.settings), compositionDialogFilters());
    if (!fileName.isEmpty())
        open(fileName);
}

bool ProjectFiles::open(const QString& path) {
    const CompositionRead read = readComposition(path);
    ScreenPage* page = read.ok() ? window_.page(read.state.screenId) : nullptr;
    if (!page) {
        context_.dialogs->error(
            &window_, context_.messageTitle(),
            ui::text(QT_TRANSLATE_NOOP("Window", "无法打开工程：%1\n%2")).arg(path, read.error));
        return false;
    }
    rememberFolder(path);
    page->setState(read.state);
    // What was read is what the file holds: nothing unsaved yet.
    page->markSavedAs(path);
    window_.showPage(page);
    remember(path);
    context_.setStatus(
        ui::text(QT_TRANSLATE_NOOP("Window", "已打开工程：%1")).arg(QFileInfo(path).fileName()));
    return true;
}

// Empty entries are dropped and the limit is applied on reading too, so a longer stored list never
// reaches the menu.
QStringList ProjectFiles::recentFiles() const {
    if (!context_.settings)
        return {};
    QStringList files = context_.settings->value(kRecentKey).toStringList();
    files.removeAll(QString());
    return files.mid(0, kRecentCount);
}

// The path is made absolute first, so a file given once by a relative and once by a full path is
// one entry. Removing before prepending moves a known file to the front: with A, B, C stored,
// remembering C gives C, A, B. Once the list is full, a new file pushes out the oldest.
void ProjectFiles::remember(const QString& path) {
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList files = recentFiles();
    files.removeAll(full);
    files.prepend(full);
    if (context_.settings)
        context_.settings->setValue(kRecentKey, files.mid(0, kRecentCount));
    fillRecentMenu();
}

void ProjectFiles::rememberFolder(const QString& path) {
    context_.settings->write(setting::compositionFolder, QFileInfo(path).absolutePath());
}

// Compares the text exactly, so `path` must be spelled as in the list; the recent menu passes back
// the entry it was built from.
void ProjectFiles::forget(const QString& path) {
    QStringList files = recentFiles();
    files.removeAll(path);
    if (context_.settings)
        context_.settings->setValue(kRecentKey, files);
    fillRecentMenu();
}

void ProjectFiles::fillRecentMenu() {
    if (!recentMenu_)
        return;
    recentMenu_->clear();
    const QStringList files = recentFiles();
    recentMenu_->setEnabled(!files.isEmpty());
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QAction* action = recentMenu_->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(ui::controlsShown(QFileInfo(path).fileName())));
        action->setObjectName(QStringLiteral("zjdk%1").arg(i));
        action->setToolTip(ui::controlsShown(path));
        action->setData(path);
        // Queued: opening rebuilds this menu, which must not happen inside its own signal.
        connect(
            action, &QAction::triggered, this,
            [this, path] {
                if (!open(path))
                    forget(path);
            },
            Qt::QueuedConnection);
    }
}

QString ProjectFiles::droppedComposition(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && hasCompositionSuffix(url.toLocalFile()))
            return url.toLocalFile();
    return {};
}

} // namespace pictavo
