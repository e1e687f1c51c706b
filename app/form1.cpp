#include "form1.h"

#include "artwork.h"
#include "chat_page.h"
#include "chat_transfer_page.h"
#include "composition_file.h"
#include "file_drop.h"
#include "font_watch.h"
#include "fonts.h"
#include "moments_detail_page.h"
#include "moments_feed_page.h"
#include "page_layout.h"
#include "pay_transfer_page.h"
#include "project_files.h"
#include "redpacket_card_page.h"
#include "redpacket_detail_page.h"
#include "session.h"
#include "tab_control.h"
#include "tab_order.h"
#include "version.h"
#include "wallet_page.h"
#include "watermark_toggle.h"
#include "window_text.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollArea>
#include <QSet>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

namespace pictavo {

QFont formFont(double points) {
    QFont font(resolveFontFamily(QStringLiteral("微软雅黑")));
    font.setPointSizeF(points);
    return font;
}

QFont buttonFont() {
    // Fully resolved, so that the form font of the button's frame or page does not seep in.
    QFont font = QApplication::font("QPushButton");
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

QUrl MakerPages::firstProduct() {
    return QUrl(QStringLiteral("https://korvane.example/products/notes/"));
}
QUrl MakerPages::secondProduct() {
    return QUrl(QStringLiteral("https://korvane.example/products/icons/"));
}
QUrl MakerPages::forum() {
    return QUrl(QStringLiteral("https://korvane.example/bbs/"));
}
QUrl MakerPages::customerService() {
    return QUrl(QStringLiteral("https://korvane.example/support/"));
}

namespace {

// 15 twips make a pixel here: 11520 / 15 = 768.
constexpr int kClientWidth = 768;    // 11520 twips
constexpr int kClientHeight = 640;   // 9600 twips
constexpr int kTabControlTop = 8;    // 120 twips below the menu
constexpr int kStatusBarHeight = 33; // 495 twips
// The status line's width when the window has the form's own width. With three panels of 96 pixels
// it makes 763 of the 768; resizeEvent() adjusts it from there.
constexpr int kStatusLineWidth = 475;
/// Below this the window gets no smaller; the form scrolls instead.
constexpr QSize kMinimumSize(320, 240);

// Draws the artwork anew for each size instead of scaling one picture. A size that cannot be drawn
// is left out, so the icon may hold fewer sizes, or none.
QIcon makeWindowIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QImage art = renderArtwork(QStringLiteral("icon"), QSize(size, size));
        if (!art.isNull())
            icon.addPixmap(QPixmap::fromImage(art));
    }
    return icon;
}

} // namespace

Form1::Form1(Dialogs& dialogs, Browser& browser, Settings& settings, QNetworkAccessManager& network,
             QWidget* parent)
    : QMainWindow(parent), browser_(browser), network_(network) {
    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(makeWindowIcon());
    context_.dialogs = &dialogs;
    context_.settings = &settings;
    context_.setStatus = [this](const QString& text) { setStatus(text); };
    context_.statusText = [this] { return panels_[1]->text(); };

    buildMenus();
    buildTabs();
    buildStatusBar();
    // A crash loses at most the last seconds: the session is written soon after each change.
    sessionDelay_.setSingleShot(true);
    sessionDelay_.setInterval(std::chrono::seconds(2));
    connect(&sessionDelay_, &QTimer::timeout, this, [this] { saveSession(SessionWrite::Running); });
    for (ScreenPage* page : pages_) {
        page->watchEdits();
        page->setLivePreview(livePreview_->isChecked());
        connect(page, &ScreenPage::changed, this, [this] {
            if (sessionRestored_)
                sessionDelay_.start();
        });
    }
    // Fonts installed, removed or reconfigured while the window runs: every picture shown is
    // drawn again in the faces as they are now.
    fonts_ = new FontWatch(this);
    connect(fonts_, &FontWatch::fontsRetaken, this, [this] {
        for (ScreenPage* page : pages_)
            page->redrawShown();
    });
    // Ctrl+C copies the picture while a preview has the focus; elsewhere it copies text.
    QSet<PreviewBox*> previews;
    for (ScreenPage* page : pages_)
        if (page->preview())
            previews.insert(page->preview());
    for (PreviewBox* preview : previews) {
        auto* copyHere = new QAction(preview);
        copyHere->setObjectName(QStringLiteral("fztpHere"));
        copyHere->setShortcut(QKeySequence::Copy);
        copyHere->setShortcutContext(Qt::WidgetShortcut);
        connect(copyHere, &QAction::triggered, this, &Form1::copyPicture);
        preview->addAction(copyHere);
    }
    connect(tabs_, &QTabWidget::currentChanged, this, &Form1::frontPageChanged);
    connect(innerTabs_, &QTabWidget::currentChanged, this, &Form1::frontPageChanged);
    for (ScreenPage* page : pages_) {
        connect(page, &ScreenPage::documentChanged, this, [this, page] {
            if (page == currentPage())
                showTitle();
        });
        connect(page, &ScreenPage::undoableChanged, this, [this, page] {
            if (page == currentPage())
                updateUndoEntries();
        });
    }
    showTitle();
    updateUndoEntries();
    // Composition files dropped anywhere on the window open.
    setAcceptDrops(true);

    // The version text is in place before the window first paints.
    panels_[2]->setText(VersionText());

    // Set, so that the fixed status panels do not hold the window at the form's width.
    setMinimumSize(kMinimumSize);
    resize(defaultSize());
}

Form1::~Form1() = default;

QTabWidget* Form1::tabs() const {
    return tabs_;
}

// The form's 640 pixels leave out the menu bar, which a main window counts in its own height, so
// the bar's height is added.
QSize Form1::defaultSize() const {
    return QSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

void Form1::placeOnScreen(const QRect& available) {
    // The frame is known once the window has been shown; before that it counts as none.
    const QSize frame = frameGeometry().size() - size();
    // Qt moves a restored window back onto a screen when it was left outside every one, but
    // keeps its size: one remembered from a larger screen (or a damaged file) is fitted.
    const QByteArray saved = context_.settings->read(setting::geometry).toByteArray();
    if (!saved.isEmpty() && restoreGeometry(saved)) {
        if (available.contains(frameGeometry()))
            return;
        resize(size().boundedTo(available.size() - frame));
        const QRect placed = frameGeometry();
        // Within the room, its top left corner first when even the smallest window is larger.
        const auto within = [](int at, int length, int from, int room) {
            return std::max(from, std::min(at, from + room - length));
        };
        const QPoint inside(
            within(placed.left(), placed.width(), available.left(), available.width()),
            within(placed.top(), placed.height(), available.top(), available.height()));
        move(pos() + inside - placed.topLeft());
        return;
    }
    resize(defaultSize().boundedTo(available.size() - frame));
    move(available.center() - frameGeometry().center() + frameGeometry().topLeft());
}

// The menu actions ask for the page when they are triggered, so one action serves whichever page
// is in front. Callers have to check for null, which comes back when no page is found there.
ScreenPage* Form1::currentPage() const {
    QWidget* tab = tabs_->currentWidget();
    if (auto* page = qobject_cast<ScreenPage*>(tab))
        return page;
    // "畅聊红包" holds its two screens on the inner tab control.
    if (tab && tab->isAncestorOf(innerTabs_))
        return qobject_cast<ScreenPage*>(innerTabs_->currentWidget());
    return nullptr;
}

void Form1::closeEvent(QCloseEvent* event) {
    context_.settings->write(setting::geometry, saveGeometry());
    saveSession();
    QMainWindow::closeEvent(event);
}

void Form1::keepWorkAndEnd() {
    context_.settings->write(setting::geometry, saveGeometry());
    saveSession(SessionWrite::Ending);
    emit endProgram();
}

// Qt may send a resize before buildStatusBar() has made the panels, hence the check. At a width of
// 1000 the status line gets 475 + 1000 - 768 = 707 pixels; at the minimum of 320 the sum is only
// 27, so it is held at 40.
void Form1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!panels_[1])
        return;
    // The status line takes what the window gains or loses; the other panels keep their width.
    panels_[1]->setFixedWidth(std::max(kStatusLineWidth + width() - kClientWidth, 40));
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabs_ && event->type() == QEvent::EnabledChange) {
        for (QAction* action : pageActions_)
            action->setEnabled(tabs_->isEnabled());
        updateUndoEntries();
        if (tabs_->isEnabled())
            drawLivePreviews();
    } else if (watched == formArea_ && event->type() == QEvent::Resize) {
        tabs_->setGrowth(formArea_->size() - formArea_->minimumSize());
    }
    return QMainWindow::eventFilter(watched, event);
}

// Panels are numbered from 1, as in their object names, while the array starts at 0. Panel 2 is
// the status line; a number outside 1 to 4 gives null.
QLabel* Form1::statusPanel(int number) const {
    return number >= 1 && number <= 4 ? panels_[number - 1] : nullptr;
}

void Form1::setStatus(const QString& text) {
    ui::forgetText(panels_[1]);
    // One line, whatever the names in it hold.
    panels_[1]->setText(ui::controlsShown(text));
}

void Form1::showTitle() {
    ScreenPage* front = currentPage();
    if (!front) {
        setWindowTitle(QStringLiteral("Pictavo"));
        setWindowModified(false);
        return;
    }
    const QString name = front->compositionFile().isEmpty()
                             ? ui::text(QT_TRANSLATE_NOOP("Window", "未命名"))
                             : QFileInfo(front->compositionFile()).fileName();
    // "[*]" is where Qt shows the unsaved mark.
    setWindowTitle(QStringLiteral("%1 - %2[*] - Pictavo").arg(front->caption(), name));
    setWindowModified(front->hasUnsavedChanges());
}

void Form1::buildMenus() {
    const auto addAction = [this](QMenu* menu, const char* name, const char* caption, auto slot) {
        QAction* action = menu->addAction(QString());
        ui::setText(action, caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    const auto addSeparator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    QMenu* program = menuBar()->addMenu(QString());
    ui::setText(program, QT_TRANSLATE_NOOP("Window", "程序菜单"));
    program->setObjectName(QStringLiteral("menu"));
    buildPageActions(program);
    buildUndoEntries(program);
    addAction(program, "qk", QT_TRANSLATE_NOOP("Window", "清空内容"), &Form1::clearCurrentTab);
    buildEditingEntries(program);
    new WatermarkToggle(this, program, context_, pages_); // owned by the window
    addSeparator(program, "x1");
    projects_ = new ProjectFiles(*this, context_);
    projects_->addMenuEntries(program);
    addSeparator(program, "x7");
    addAction(program, "sm", QT_TRANSLATE_NOOP("Window", "软件说明"), &Form1::showInstructions)
        ->setShortcut(QKeySequence::HelpContents);
    addSeparator(program, "x2");
    addAction(program, "zbsm", QT_TRANSLATE_NOOP("Window", "坐标说明"), &Form1::showCoordinateHelp);
    buildUpdateCheckToggle(program);
    buildLanguageMenu(program);
    addSeparator(program, "x6");
    addAction(program, "tuichu", QT_TRANSLATE_NOOP("Window", "退出软件"), &Form1::close)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* recommended = menuBar()->addMenu(QString());
    ui::setText(recommended, QT_TRANSLATE_NOOP("Window", "热门推荐"));
    recommended->setObjectName(QStringLiteral("rm"));
    addAction(recommended, "cp1", QT_TRANSLATE_NOOP("Window", "Korvane便签助手"),
              [this] { browser_.open(MakerPages::firstProduct()); });
    addSeparator(recommended, "x3");
    addAction(recommended, "cp2", QT_TRANSLATE_NOOP("Window", "Korvane图标工坊"),
              [this] { browser_.open(MakerPages::secondProduct()); });
    addAction(recommended, "bbs", QT_TRANSLATE_NOOP("Window", "官方论坛"),
              [this] { browser_.open(MakerPages::forum()); });
    addAction(recommended, "kf", QT_TRANSLATE_NOOP("Window", "客服中心"),
              [this] { browser_.open(MakerPages::customerService()); });
}

void Form1::buildPageActions(QMenu* menu) {
    // The current page's buttons, pressed from the keyboard.
    QAction* generate = menu->addAction(QString());
    ui::setText(generate, QT_TRANSLATE_NOOP("Window", "生成图片"));
    generate->setObjectName(QStringLiteral("sctp"));
    generate->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    connect(generate, &QAction::triggered, this, [this] {
        if (ScreenPage* page = currentPage())
            page->generateButton()->click();
    });
    QAction* save = menu->addAction(QString());
    ui::setText(save, QT_TRANSLATE_NOOP("Window", "保存图片"));
    save->setObjectName(QStringLiteral("bctp"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, [this] {
        if (ScreenPage* page = currentPage())
            page->saveButton()->click();
    });
    QAction* copy = menu->addAction(QString());
    ui::setText(copy, QT_TRANSLATE_NOOP("Window", "复制图片"));
    copy->setObjectName(QStringLiteral("fztp"));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(copy, &QAction::triggered, this, &Form1::copyPicture);
    buildExportSizeMenu(menu);
    menu->addSeparator()->setObjectName(QStringLiteral("x7"));
    pageActions_ = {generate, save, copy};
}

void Form1::buildExportSizeMenu(QMenu* menu) {
    QMenu* sizes = menu->addMenu(QString());
    ui::setText(sizes, QT_TRANSLATE_NOOP("Window", "图片尺寸"));
    sizes->setObjectName(QStringLiteral("tpcc"));
    auto* group = new QActionGroup(sizes);
    for (int scale = kMinScale; scale <= kMaxScale; ++scale) {
        QAction* entry = sizes->addAction(QString());
        entry->setObjectName(QStringLiteral("tpcc%1").arg(scale));
        entry->setCheckable(true);
        entry->setData(scale);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this,
                [this, scale] { context_.settings->write(setting::exportScale, scale); });
    }
    exportSizes_ = sizes;
    showExportSizes();
    // A save chooses the size too.
    connect(sizes, &QMenu::aboutToShow, this, &Form1::showExportSizes);
}

void Form1::showExportSizes() {
    if (!exportSizes_)
        return; // a language change before the menus are made
    const int chosen = context_.settings->read(setting::exportScale).toInt();
    for (QAction* entry : exportSizes_->actions()) {
        const int scale = entry->data().toInt();
        const QSize size = canvasSizePx(scale);
        entry->setText(ui::text(QT_TRANSLATE_NOOP("Window", "%1 倍 %2×%3"))
                           .arg(scale)
                           .arg(size.width())
                           .arg(size.height()));
        entry->setChecked(scale == chosen);
    }
}

void Form1::copyPicture() {
    ScreenPage* page = currentPage();
    if (!page || !page->readyToExport())
        return;
    const int remembered = context_.settings->read(setting::exportScale).toInt();
    const QImage picture = page->pictureAt(isValidScale(remembered) ? remembered : 1);
    if (picture.isNull()) {
        setStatus(ui::text(QT_TRANSLATE_NOOP("Window", "图片未能复制")));
        return;
    }
    // As an image, so that chat and office programs paste a picture, not a file name.
    QGuiApplication::clipboard()->setImage(picture);
    setStatus(ui::text(QT_TRANSLATE_NOOP("Window", "图片已复制（%1×%2 像素）"))
                  .arg(picture.width())
                  .arg(picture.height()));
}

void Form1::buildUpdateCheckToggle(QMenu* menu) {
    menu->addSeparator()->setObjectName(QStringLiteral("x8"));
    QAction* toggle = menu->addAction(QString());
    ui::setText(toggle, QT_TRANSLATE_NOOP("Window", "启动时检查更新"));
    toggle->setObjectName(QStringLiteral("gxjc"));
    toggle->setCheckable(true);
    toggle->setChecked(context_.settings->read(setting::checkForUpdates).toBool());
    connect(toggle, &QAction::toggled, this,
            [this](bool on) { context_.settings->write(setting::checkForUpdates, on); });

    // The way back after "不再提示" in the save box.
    QAction* saveBox = menu->addAction(QString());
    ui::setText(saveBox, QT_TRANSLATE_NOOP("Window", "保存后弹出提示框"));
    saveBox->setObjectName(QStringLiteral("bcts"));
    saveBox->setCheckable(true);
    connect(saveBox, &QAction::toggled, this,
            [this](bool on) { context_.settings->write(setting::confirmSaves, on); });
    const auto show = [this, saveBox] {
        saveBox->setChecked(context_.settings->read(setting::confirmSaves).toBool());
    };
    show();
    connect(menu, &QMenu::aboutToShow, this, show);
}

// Finds the fields the page has at this moment, so it has to run after the page has built its
// form; a field added later would not be connected.
void Form1::connectKeyboard(ScreenPage* page) {
    // Return in a one-line field generates, as the page's button would.
    for (QLineEdit* field : page->findChildren<QLineEdit*>())
        connect(field, &QLineEdit::returnPressed, page->generateButton(), &QPushButton::click);
}

void Form1::buildLanguageMenu(QMenu* program) {
    program->addSeparator()->setObjectName(QStringLiteral("x9"));
    // The menu and its entries read the same in every language, so that a user who cannot
    // read what the window shows still finds their own.
    QMenu* menu = program->addMenu(QStringLiteral("语言 / Language"));
    menu->setObjectName(QStringLiteral("yuyan"));
    // An action group is exclusive unless told otherwise, so ticking one language takes the tick
    // off the other.
    auto* group = new QActionGroup(menu);
    const struct {
        Language language;
        const char* name;
        const char16_t* caption;
    } entries[] = {{Language::Chinese, "yuyanZh", u"中文"},
                   {Language::English, "yuyanEn", u"English"}};
    for (const auto& entry : entries) {
        QAction* action = menu->addAction(QString::fromUtf16(entry.caption));
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setCheckable(true);
        // checkLanguageEntry() compares this number with the language in use to find the entry to
        // tick.
        action->setData(static_cast<int>(entry.language));
        group->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, language = entry.language] { chooseLanguage(language); });
    }
    languageActions_ = group;
}

Language Form1::startLanguage(const Settings& settings) {
    return languageFromCode(settings.read(setting::language).toString()).value_or(systemLanguage());
}

Language Form1::language() const {
    return context_.translations ? context_.translations->current() : Language::Chinese;
}

// Only the pointer is kept, so the translations have to outlive the window or be replaced here
// first. The tick is set again because language() may now answer differently.
void Form1::useTranslations(Translations* translations) {
    context_.translations = translations;
    checkLanguageEntry();
}

void Form1::checkLanguageEntry() {
    for (QAction* action : languageActions_->actions())
        action->setChecked(action->data().toInt() == static_cast<int>(language()));
}

void Form1::chooseLanguage(Language language) {
    if (!context_.translations)
        return;
    if (context_.translations->install(language))
        context_.settings->write(setting::language, languageCode(language));
    else
        setStatus(ui::text(QT_TRANSLATE_NOOP("Window", "找不到英文翻译文件，界面仍为中文")));
    checkLanguageEntry();
}

void Form1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui::retranslate(this);
        showExportSizes();
        showTitle();
        // A message the window showed stays in the language it was shown in; the status line
        // says what changed instead.
        if (!ui::hasTextSource(panels_[1]))
            setStatus(ui::text(QT_TRANSLATE_NOOP("Window", "界面语言：%1"))
                          .arg(language() == Language::Chinese ? QStringLiteral("中文")
                                                               : QStringLiteral("English")));
    }
    QMainWindow::changeEvent(event);
}

void Form1::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("S1"));
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(kStatusBarHeight);
    const struct {
        int width;
        const char* text;
    } panels[4] = {{96, QT_TRANSLATE_NOOP("Window", "运行提示：")},
                   {kStatusLineWidth, QT_TRANSLATE_NOOP("Window", "正在检测是否有最新版本..")},
                   {96, nullptr},
                   {96, QT_TRANSLATE_NOOP("Window", "Korvane出品")}};
    // Only the second panel stretches. The third gets no text here because the constructor puts
    // the version text there.
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(bar);
        if (panels[i].text)
            ui::setText(label, panels[i].text);
        label->setObjectName(QStringLiteral("S1Panel%1").arg(i + 1));
        label->setFont(formFont(9));
        label->setFixedWidth(panels[i].width);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        bar->addWidget(label, i == 1 ? 1 : 0);
        panels_[i] = label;
    }
}

void Form1::buildTabs() {
    tabs_ = new TabControl(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->setFont(formFont());
    tabs_->tabBar()->setCursor(Qt::PointingHandCursor);
    tabs_->setDocumentMode(false);

    const auto addTab = [this](QWidget* tab, const char* caption,
                               std::initializer_list<ScreenPage*> pages) {
        ui::setTabText(tabs_, tabs_->addTab(tab, QString()), caption);
        for (ScreenPage* page : pages) {
            pages_.insert(page->screen().id, page);
            pagesOfTab_[tab].append(page);
            page->setCaption({caption});
            connectKeyboard(page);
        }
        orderTabsVisually(tab);
    };

    auto* feed = new MomentsFeedPage(context_);
    addTab(feed, QT_TRANSLATE_NOOP("Window", "朋友圈首页"), {feed});

    auto* detail = new MomentsDetailPage(context_);
    addTab(detail, QT_TRANSLATE_NOOP("Window", "单条朋友圈"), {detail});

    auto* wallet = new WalletPage(context_);
    addTab(wallet, QT_TRANSLATE_NOOP("Window", "畅聊钱包"), {wallet});

    auto* transfer = new ChatTransferPage(context_);
    addTab(transfer, QT_TRANSLATE_NOOP("Window", "畅聊转账"), {transfer});

    // "畅聊红包" holds two screens on an inner tab control and one preview that both share.
    auto* redPacket = new QWidget;
    auto* inner = new QTabWidget(redPacket);
    innerTabs_ = inner;
    inner->setObjectName(QStringLiteral("SSTab2"));
    inner->tabBar()->setCursor(Qt::PointingHandCursor);
    auto* shared = new PreviewBox(redPacket);
    shared->setObjectName(QStringLiteral("Image9"));
    auto* redPacketLayout = new PageLayout(redPacket);
    redPacketLayout->setForm(inner, QRect(120, 480, 6480, 8160));
    redPacketLayout->setPicture(shared, QRect(6720, 480, 4575, 8160));
    auto* card = new RedPacketCardPage(context_, shared);
    auto* opened = new RedPacketDetailPage(context_, shared);
    ui::setTabText(inner, inner->addTab(card, QString()), QT_TRANSLATE_NOOP("Window", "对话框"));
    ui::setTabText(inner, inner->addTab(opened, QString()),
                   QT_TRANSLATE_NOOP("Window", "打开红包"));
    addTab(redPacket, QT_TRANSLATE_NOOP("Window", "畅聊红包"), {card, opened});
    card->setCaption(
        {QT_TRANSLATE_NOOP("Window", "畅聊红包"), QT_TRANSLATE_NOOP("Window", "对话框")});
    opened->setCaption(
        {QT_TRANSLATE_NOOP("Window", "畅聊红包"), QT_TRANSLATE_NOOP("Window", "打开红包")});

    auto* pay = new PayTransferPage(context_);
    addTab(pay, QT_TRANSLATE_NOOP("Window", "蓝鲸付转账"), {pay});

    auto* chat = new ChatPage(context_);
    addTab(chat, QT_TRANSLATE_NOOP("Window", "聊天对话"), {chat});

    tabs_->setCurrentIndex(0);
    // Nothing on the tabs works until the version check has run.
    tabs_->setEnabled(false);

    // The control's full 11655 x 9135 twips would reach past the client area; it keeps its
    // place and is cut to what the window holds, so its frame stays visible.
    formArea_ = new QWidget;
    auto* layout = new QVBoxLayout(formArea_);
    layout->setContentsMargins(0, kTabControlTop, 0, 0);
    layout->addWidget(tabs_);
    // A window smaller than the form scrolls it; a larger one gives the previews room.
    formArea_->setMinimumSize(kClientWidth, kClientHeight - kStatusBarHeight);
    formArea_->installEventFilter(this);
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("FormScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(formArea_);
    setCentralWidget(scroller);
    tabs_->alignPages();

    tabs_->installEventFilter(this);
    for (QAction* action : pageActions_)
        action->setEnabled(false);
}

void Form1::showPage(ScreenPage* page) {
    // Each tab control on the way up shows the page (or the tab that holds it).
    for (QWidget* widget = page; widget && widget != this; widget = widget->parentWidget()) {
        // A QTabWidget keeps its pages in a stacked widget, so the tab control is a page's
        // grandparent. From the red packet card the walk first sets innerTabs_ to the card and,
        // further up, tabs_ to the tab that holds it.
        QWidget* stack = widget->parentWidget();
        if (auto* tabs = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr))
            tabs->setCurrentWidget(widget);
    }
}

void Form1::keepSessionIn(const QString& folder) {
    // The folder's lock goes before a new one is asked for, so that the same folder is taken again.
    session_.reset();
    sessionRestored_ = false;
    if (folder.isEmpty())
        return;
    session_ = std::make_unique<SessionFolder>(folder);
    session_->claim();
}

void Form1::restoreSession() {
    if (!session_ || sessionRestored_)
        return;
    sessionRestored_ = true;
    if (!session_->claim()) {
        setStatus(ui::text(QT_TRANSLATE_NOOP("Window", "%1，本窗口关闭时不保存内容"))
                      .arg(session_->claimFailure()));
        session_.reset();
        return;
    }
    const SessionFolder::Loaded loaded = session_->load();
    for (const Composition& state : loaded.states)
        if (ScreenPage* screen = page(state.screenId)) {
            screen->setState(state);
            // The last session is where this run's changes start, not one of them.
            screen->forgetHistory();
        }
    const QVariantMap files = context_.settings->read(setting::sessionFiles).toMap();
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        if (ScreenPage* screen = page(it.key())) {
            const QVariantMap kept = it.value().toMap();
            screen->restoreDocument(kept.value(QStringLiteral("file")).toString(),
                                    kept.value(QStringLiteral("unsaved")).toBool());
        }
    // Back on the tab the user left in front.
    if (ScreenPage* front = page(context_.settings->read(setting::frontScreen).toString()))
        showPage(front);
    QStringList problems;
    if (!loaded.setAside.isEmpty())
        problems << ui::text(QT_TRANSLATE_NOOP("Window", "上次的内容无法恢复，文件已改名保留：%1"))
                        .arg(loaded.setAside.join(u'、'));
    // Said in a box: the tab comes back empty, and its file is not written again this run.
    if (!loaded.held.isEmpty())
        context_.dialogs->warning(
            this, context_.messageTitle(),
            ui::text(QT_TRANSLATE_NOOP("Window",
                                       "上次的图片未能恢复，这些文件保持原样，本次运行不会"
                                       "覆盖它们：\n%1"))
                .arg(loaded.held.join(u'\n')));
    if (!loaded.held.isEmpty())
        problems << ui::text(QT_TRANSLATE_NOOP("Window", "上次的图片未能恢复，文件保持原样：%1"))
                        .arg(loaded.held.join(u'、'));
    if (!problems.isEmpty())
        setStatus(problems.join(u'；'));
}

VersionVerdict::Kind Form1::startUp() {
    const VersionVerdict::Kind verdict = runVersionCheck();
    if (verdict == VersionVerdict::Kind::Newer)
        return verdict;
    restoreSession();
    startedUp_ = true;
    // Opened over the last session, not overwritten by it.
    for (const QString& file : std::exchange(waitingFiles_, {}))
        openFile(file);
    return verdict;
}

void Form1::takeFiles(const QStringList& files) {
    bringForward();
    if (!startedUp_) {
        waitingFiles_ << files;
        return;
    }
    for (const QString& file : files)
        openFile(file);
}

void Form1::bringForward() {
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void Form1::openFile(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        setStatus(ui::text(QT_TRANSLATE_NOOP("Window", "找不到文件：%1"))
                      .arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (QFileInfo(path).suffix().compare(QLatin1String(kCompositionSuffix), Qt::CaseInsensitive) ==
        0) {
        projects_->open(path);
        return;
    }
    ScreenPage* front = currentPage();
    if (!front || !FileDrop::deliver(front, {path}))
        setStatus(ui::text(QT_TRANSLATE_NOOP("Window", "这一页没有放图片的地方：%1"))
                      .arg(QFileInfo(path).fileName()));
}

void Form1::saveSession(SessionWrite when) {
    sessionDelay_.stop();
    // Before the tabs got their last session back there is nothing of this run's to keep, and
    // writing would lose that session.
    if (!session_ || !sessionRestored_)
        return;
    if (ScreenPage* front = currentPage())
        context_.settings->write(setting::frontScreen, front->screen().id);
    QVariantMap files;
    for (ScreenPage* screen : pages_)
        if (!screen->compositionFile().isEmpty())
            files.insert(screen->screen().id,
                         QVariantMap{{QStringLiteral("file"), screen->compositionFile()},
                                     {QStringLiteral("unsaved"), screen->hasUnsavedChanges()}});
    context_.settings->write(setting::sessionFiles, files);
    QList<Composition> states;
    QStringList failures;
    for (ScreenPage* screen : pages_) {
        states << screen->state();
        // Its file stays as it was: what the user did on the tab is not kept, and they are told
        // when they leave.
        if (when != SessionWrite::Running && session_->holds(screen->screen().id) &&
            screen->history() && screen->history()->stack().index() > 0)
            failures << ui::text(QT_TRANSLATE_NOOP("Window", "%1：有图片未能恢复，文件保持原样"))
                            .arg(screen->caption());
    }
    failures << session_->save(states);
    if (failures.isEmpty())
        return;
    if (when == SessionWrite::Running)
        setStatus(ui::text(QT_TRANSLATE_NOOP("Window", "本次内容未能全部保存：%1"))
                      .arg(failures.join(u'；')));
    else if (when == SessionWrite::Ending)
        std::fprintf(
            stderr, "pictavo: %s\n",
            qPrintable(ui::controlsShown(
                ui::text(QT_TRANSLATE_NOOP("Window", "本次内容未能保存，下次启动时无法恢复：\n%1"))
                    .arg(failures.join(u'\n')),
                true)));
    else
        context_.dialogs->error(
            this, context_.messageTitle(),
            ui::text(QT_TRANSLATE_NOOP("Window", "本次内容未能保存，下次启动时无法恢复：\n%1"))
                .arg(failures.join(u'\n')));
}

// A drag without a composition is left unaccepted, so Qt shows that the window does not take it.
void Form1::dragEnterEvent(QDragEnterEvent* event) {
    if (!ProjectFiles::droppedComposition(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event) {
    // The path is read again from the drop's own data, as nothing is kept from the drag that came
    // before it.
    const QString file = ProjectFiles::droppedComposition(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    projects_->open(file);
}

void Form1::buildEditingEntries(QMenu* program) {
    program->addSeparator()->setObjectName(QStringLiteral("x10"));
    livePreview_ = program->addAction(QString());
    ui::setText(livePreview_, QT_TRANSLATE_NOOP("Window", "实时预览"));
    livePreview_->setObjectName(QStringLiteral("ssyl"));
    livePreview_->setCheckable(true);
    livePreview_->setChecked(context_.settings->read(setting::livePreview).toBool());
    connect(livePreview_, &QAction::toggled, this, [this](bool on) {
        context_.settings->write(setting::livePreview, on);
        for (ScreenPage* page : pages_)
            page->setLivePreview(on);
        if (tabs_->isEnabled())
            drawLivePreviews();
    });

    // Zoom acts on the preview of the page in front.
    const auto zoomEntry = [this, program](const char* name, const char* caption,
                                           QList<QKeySequence> keys, auto change) {
        QAction* action = program->addAction(QString());
        ui::setText(action, caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, [this, change] {
            if (ScreenPage* page = currentPage(); page && page->preview())
                change(*page->preview());
        });
    };
    zoomEntry("fdyl", QT_TRANSLATE_NOOP("Window", "放大预览"),
              {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
              [](PreviewBox& box) { box.zoomIn(); });
    zoomEntry("sxyl", QT_TRANSLATE_NOOP("Window", "缩小预览"),
              {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [](PreviewBox& box) { box.zoomOut(); });
    zoomEntry("shyl", QT_TRANSLATE_NOOP("Window", "预览适合窗口"),
              {QKeySequence(Qt::CTRL | Qt::Key_0)},
              [](PreviewBox& box) { box.setZoom(PreviewBox::Zoom::Fit); });
}

void Form1::buildUndoEntries(QMenu* program) {
    undo_ = program->addAction(QString());
    ui::setText(undo_, QT_TRANSLATE_NOOP("Window", "撤销"));
    undo_->setObjectName(QStringLiteral("chexiao"));
    undo_->setShortcut(QKeySequence::Undo);
    connect(undo_, &QAction::triggered, this, [this] {
        if (ScreenPage* page = currentPage())
            page->undo();
    });
    redo_ = program->addAction(QString());
    ui::setText(redo_, QT_TRANSLATE_NOOP("Window", "重做"));
    redo_->setObjectName(QStringLiteral("chongzuo"));
    // Not every desktop's redo key is Ctrl+Shift+Z; it and Ctrl+Y work everywhere.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    // A key the platform already uses for redo is not listed a second time.
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!redoKeys.contains(key))
            redoKeys << key;
    redo_->setShortcuts(redoKeys);
    connect(redo_, &QAction::triggered, this, [this] {
        if (ScreenPage* page = currentPage())
            page->redo();
    });
    // Undo and redo join the actions that eventFilter() enables and disables along with the tabs.
    pageActions_ << undo_ << redo_;
}

// Called when the tabs become enabled and when the user turns the live preview on; with the live
// preview off it leaves the previews as they are.
void Form1::drawLivePreviews() {
    if (!livePreview_->isChecked())
        return;
    for (ScreenPage* page : pages_)
        page->refreshPreview(ScreenPage::Draw::Quiet);
    // The shared preview shows the inner tab in front, whichever of the two drew last.
    if (auto* front = qobject_cast<ScreenPage*>(innerTabs_->currentWidget()))
        front->showInPreview();
}

void Form1::updateUndoEntries() {
    if (!undo_ || !redo_)
        return;
    const ScreenPage* front = currentPage();
    const bool usable = tabs_->isEnabled() && front;
    undo_->setEnabled(usable && front->canUndo());
    redo_->setEnabled(usable && front->canRedo());
}

void Form1::frontPageChanged() {
    showTitle();
    updateUndoEntries();
    // The status line speaks of the page the user looks at only.
    ScreenPage* front = currentPage();
    for (ScreenPage* page : pages_)
        if (page != front)
            page->withdrawPrompt();
    // With the live preview on, a shared preview shows, and its drags move, the page in front;
    // off, it keeps the picture generated last.
    if (front && livePreview_->isChecked() && front->preview() &&
        front->preview()->source() != front)
        front->showInPreview();
    if (front)
        front->announceDraft();
}

// Resets both screens of the red packet tab, not just the inner one in front. A tab that holds no
// known pages gives an empty list, and nothing is reset.
void Form1::clearCurrentTab() {
    for (ScreenPage* page : pagesOfTab_.value(tabs_->currentWidget()))
        page->reset();
}

void Form1::showInstructions() {
    context_.dialogs->information(
        this, context_.messageTitle(),
        ui::text(QT_TRANSLATE_NOOP("Window",
                                   "本软件可帮助您快速生成各类畅聊界面截图\r\n\r\n"
                                   "请合理使用本软件，切勿用于非法用途，否则后果自负。")));
}

void Form1::showCoordinateHelp() {
    context_.dialogs->information(
        this, context_.messageTitle(),
        ui::text(QT_TRANSLATE_NOOP("Window", "只需输入对应的栏目，点击生成即可\r\n\r\n"
                                             "坐标说明：\r\n"
                                             "横坐标即X轴，数值越大越靠右\r\n"
                                             "纵坐标即Y轴，数值越大越靠下")));
}

VersionVerdict::Kind Form1::runVersionCheck() {
    const QUrl address = versionFileAddress();
    if (address.isEmpty()) {
        tabs_->setEnabled(true);
        setStatus(ui::text(QT_TRANSLATE_NOOP("Window", "未设置更新地址，启动时不检查更新")));
        return VersionVerdict::Kind::NoAddress;
    }
    if (!context_.settings->read(setting::checkForUpdates).toBool()) {
        tabs_->setEnabled(true);
        setStatus(ui::text(QT_TRANSLATE_NOOP("Window", "启动时检查更新已关闭")));
        return VersionVerdict::Kind::Off;
    }
    const FetchedText fetched = HttpGetText(network_, address);
    if (fetched.interrupted)
        return VersionVerdict::Kind::NoAnswer; // the program is closing
    const VersionVerdict verdict =
        decideVersion(fetched.answered, fetched.httpStatus, fetched.text);
    const QString title = ui::text(kVersionCheckTitle);
    switch (verdict.kind) {
    case VersionVerdict::Kind::Current:
        tabs_->setEnabled(true);
        setStatus(ui::text(QT_TRANSLATE_NOOP("Window", "欢迎使用Korvane系列软件..")));
        break;
    case VersionVerdict::Kind::NoAnswer:
        context_.dialogs->warning(
            this, title,
            ui::text(QT_TRANSLATE_NOOP("Window", "检测更新失败!请您稍后再试,暂时使用原版")));
        // The warning tells the user to go on with this version, so the tabs work.
        tabs_->setEnabled(true);
        setStatus(ui::text(QT_TRANSLATE_NOOP("Window", "检测更新失败，暂时使用当前版本..")));
        break;
    case VersionVerdict::Kind::Newer:
        context_.dialogs->information(
            this, title,
            ui::text(
                QT_TRANSLATE_NOOP("Window", "发现最新版本![%1]\r\n \r\n确定后自动打开官方论坛!"))
                .arg(verdict.token));
        browser_.open(MakerPages::forum());
        emit endProgram();
        break;
    case VersionVerdict::Kind::Off:
    case VersionVerdict::Kind::NoAddress:
        break; // decided above, before anything was asked
    }
    return verdict.kind;
}

} // namespace pictavo
