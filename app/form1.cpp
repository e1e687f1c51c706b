#include "form1.h"

#include "artwork.h"
#include "chat_transfer_page.h"
#include "fonts.h"
#include "moments_detail_page.h"
#include "moments_feed_page.h"
#include "pay_transfer_page.h"
#include "redpacket_card_page.h"
#include "redpacket_detail_page.h"
#include "tab_control.h"
#include "version.h"
#include "wallet_page.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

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

constexpr int kClientWidth = 768;  // 11520 twips
constexpr int kClientHeight = 640; // 9600 twips
constexpr int kTabControlTop = 8;  // 120 twips below the menu

QIcon makeWindowIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QImage art = renderArtwork(QStringLiteral("icon"), QSize(size, size));
        if (!art.isNull())
            icon.addPixmap(QPixmap::fromImage(art));
    }
    return icon;
}

const QString kLivePreviewKey = QStringLiteral("livePreview");

} // namespace

Form1::Form1(Dialogs& dialogs, Browser& browser, Settings& settings, QNetworkAccessManager& network,
             QWidget* parent)
    : QMainWindow(parent), browser_(browser), network_(network) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Pictavo"));
    setWindowIcon(makeWindowIcon());
    context_.dialogs = &dialogs;
    context_.settings = &settings;
    context_.setStatus = [this](const QString& text) { setStatus(text); };

    buildMenus();
    buildTabs();
    buildStatusBar();
    for (ScreenPage* page : pages_) {
        page->watchEdits();
        page->setLivePreview(livePreview_->isChecked());
    }

    // The version text is in place before the window first paints.
    panels_[2]->setText(VersionText());

    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

Form1::~Form1() = default;

QLabel* Form1::statusPanel(int number) const {
    return number >= 1 && number <= 4 ? panels_[number - 1] : nullptr;
}

void Form1::setStatus(const QString& text) {
    panels_[1]->setText(text);
}

void Form1::buildMenus() {
    const auto addAction = [this](QMenu* menu, const char* name, const QString& caption,
                                  auto slot) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    const auto addSeparator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    QMenu* program = menuBar()->addMenu(QStringLiteral("程序菜单"));
    program->setObjectName(QStringLiteral("menu"));
    addAction(program, "qk", QStringLiteral("清空内容"), &Form1::clearCurrentTab);
    buildEditingEntries(program);
    addSeparator(program, "x1");
    addAction(program, "sm", QStringLiteral("软件说明"), &Form1::showInstructions);
    addSeparator(program, "x2");
    addAction(program, "zbsm", QStringLiteral("坐标说明"), &Form1::showCoordinateHelp);
    addSeparator(program, "x6");
    addAction(program, "tuichu", QStringLiteral("退出软件"), &Form1::close);

    QMenu* recommended = menuBar()->addMenu(QStringLiteral("热门推荐"));
    recommended->setObjectName(QStringLiteral("rm"));
    addAction(recommended, "cp1", QStringLiteral("Korvane便签助手"),
              [this] { browser_.open(MakerPages::firstProduct()); });
    addSeparator(recommended, "x3");
    addAction(recommended, "cp2", QStringLiteral("Korvane图标工坊"),
              [this] { browser_.open(MakerPages::secondProduct()); });
    addAction(recommended, "bbs", QStringLiteral("官方论坛"),
              [this] { browser_.open(MakerPages::forum()); });
    addAction(recommended, "kf", QStringLiteral("客服中心"),
              [this] { browser_.open(MakerPages::customerService()); });
}

void Form1::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("S1"));
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(33); // 495 twips
    const struct {
        int width;
        const char16_t* text;
    } panels[4] = {
        {96, u"运行提示："}, {475, u"正在检测是否有最新版本.."}, {96, u""}, {96, u"Korvane出品"}};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromUtf16(panels[i].text), bar);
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
    auto* tabs = new TabControl(this);
    tabs_ = tabs;
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->setFont(formFont());
    tabs_->tabBar()->setCursor(Qt::PointingHandCursor);
    tabs_->setDocumentMode(false);

    const auto addTab = [this](QWidget* tab, const QString& caption,
                               std::initializer_list<ScreenPage*> pages) {
        tabs_->addTab(tab, caption);
        for (ScreenPage* page : pages) {
            pages_.insert(page->screen().id, page);
            pagesOfTab_[tab].append(page);
        }
    };

    auto* feed = new MomentsFeedPage(context_);
    addTab(feed, QStringLiteral("朋友圈首页"), {feed});

    auto* detail = new MomentsDetailPage(context_);
    addTab(detail, QStringLiteral("单条朋友圈"), {detail});

    auto* wallet = new WalletPage(context_);
    addTab(wallet, QStringLiteral("畅聊钱包"), {wallet});

    auto* transfer = new ChatTransferPage(context_);
    addTab(transfer, QStringLiteral("畅聊转账"), {transfer});

    // "畅聊红包" holds two screens on an inner tab control and one preview that both share.
    auto* redPacket = new QWidget;
    auto* inner = new QTabWidget(redPacket);
    inner->setObjectName(QStringLiteral("SSTab2"));
    inner->tabBar()->setCursor(Qt::PointingHandCursor);
    placeOnTabControl(inner, 120, 480, 6480, 8160);
    auto* shared = new PreviewBox(redPacket);
    shared->setObjectName(QStringLiteral("Image9"));
    placeOnTabControl(shared, 6720, 480, 4575, 8160);
    auto* card = new RedPacketCardPage(context_, shared);
    auto* opened = new RedPacketDetailPage(context_, shared);
    inner->addTab(card, QStringLiteral("对话框"));
    inner->addTab(opened, QStringLiteral("打开红包"));
    addTab(redPacket, QStringLiteral("畅聊红包"), {card, opened});

    auto* pay = new PayTransferPage(context_);
    addTab(pay, QStringLiteral("蓝鲸付转账"), {pay});

    tabs_->setCurrentIndex(0);
    // Nothing on the tabs works until the version check has run.
    tabs_->setEnabled(false);

    // The control's full 11655 x 9135 twips would reach past the client area; it keeps its
    // place and is cut to what the window holds, so its frame stays visible.
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, kTabControlTop, 0, 0);
    layout->addWidget(tabs_);
    setCentralWidget(area);
    tabs->alignPages();
}

void Form1::buildEditingEntries(QMenu* program) {
    program->addSeparator()->setObjectName(QStringLiteral("x7"));
    livePreview_ = program->addAction(QStringLiteral("实时预览"));
    livePreview_->setObjectName(QStringLiteral("ssyl"));
    livePreview_->setCheckable(true);
    livePreview_->setChecked(context_.settings->value(kLivePreviewKey, true).toBool());
    connect(livePreview_, &QAction::toggled, this, [this](bool on) {
        context_.settings->setValue(kLivePreviewKey, on);
        for (ScreenPage* page : pages_)
            page->setLivePreview(on);
    });

    // Zoom acts on the preview of the page in front.
    const auto zoomEntry = [this, program](const char* name, const QString& caption,
                                           QList<QKeySequence> keys, auto change) {
        QAction* action = program->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, [this, change] {
            if (ScreenPage* page = currentPage(); page && page->preview())
                change(*page->preview());
        });
    };
    zoomEntry("fdyl", QStringLiteral("放大预览"),
              {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
              [](PreviewBox& box) { box.zoomIn(); });
    zoomEntry("sxyl", QStringLiteral("缩小预览"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
              [](PreviewBox& box) { box.zoomOut(); });
    zoomEntry("shyl", QStringLiteral("预览适合窗口"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
              [](PreviewBox& box) { box.setZoom(PreviewBox::Zoom::Fit); });
}

ScreenPage* Form1::currentPage() const {
    const QList<ScreenPage*> pages = pagesOfTab_.value(tabs_->currentWidget());
    for (ScreenPage* page : pages)
        if (page->isVisible())
            return page;
    return pages.value(0);
}

void Form1::clearCurrentTab() {
    for (ScreenPage* page : pagesOfTab_.value(tabs_->currentWidget()))
        page->reset();
}

void Form1::showInstructions() {
    context_.dialogs->information(
        this, context_.messageTitle(),
        QStringLiteral("本软件可帮助您快速生成各类畅聊界面截图\r\n\r\n"
                       "请合理使用本软件，切勿用于非法用途，否则后果自负。"));
}

void Form1::showCoordinateHelp() {
    context_.dialogs->information(this, context_.messageTitle(),
                                  QStringLiteral("只需输入对应的栏目，点击生成即可\r\n\r\n"
                                                 "坐标说明：\r\n"
                                                 "横坐标即X轴，数值越大越靠右\r\n"
                                                 "纵坐标即Y轴，数值越大越靠下"));
}

VersionVerdict::Kind Form1::runVersionCheck() {
    const FetchedText fetched = HttpGetText(network_, versionFileAddress());
    if (fetched.interrupted)
        return VersionVerdict::Kind::NoAnswer; // the program is closing
    const VersionVerdict verdict =
        decideVersion(fetched.answered, fetched.httpStatus, fetched.text);
    const QString title = QString::fromUtf16(kVersionCheckTitle);
    switch (verdict.kind) {
    case VersionVerdict::Kind::Current:
        tabs_->setEnabled(true);
        setStatus(QStringLiteral("欢迎使用Korvane系列软件.."));
        break;
    case VersionVerdict::Kind::NoAnswer:
        context_.dialogs->warning(this, title,
                                  QStringLiteral("检测更新失败!请您稍后再试,暂时使用原版"));
        // The warning tells the user to go on with this version, so the tabs work.
        tabs_->setEnabled(true);
        setStatus(QStringLiteral("检测更新失败，暂时使用当前版本.."));
        break;
    case VersionVerdict::Kind::Newer:
        context_.dialogs->information(
            this, title,
            QStringLiteral("发现最新版本![%1]\r\n \r\n确定后自动打开官方论坛!").arg(verdict.token));
        browser_.open(MakerPages::forum());
        emit endProgram();
        break;
    }
    return verdict.kind;
}

} // namespace pictavo
