#include "composition_file.h"
#include "session.h"
#include "single_instance.h"
#include "test_pages_fixture.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace pictavo;

namespace {

using Role = SingleInstance::Role;

QMap<QString, QByteArray> folderBytes(const QString& path) {
    QMap<QString, QByteArray> files;
    for (const QFileInfo& info : QDir(path).entryInfoList(QDir::Files)) {
        QFile file(info.filePath());
        files.insert(info.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
    }
    return files;
}

/// The window of the first start, in a data folder of its own, and the window program started
/// again there as the user would.
class SingleInstanceTest : public test::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        ASSERT_TRUE(home.isValid());
        window->tabs()->setEnabled(false); // as before start-up
        window->keepSessionIn(sessionFolder());
        // Start-up asks no server, whatever the build was configured with.
        qputenv("PICTAVO_UPDATE_URL", "https://updates.invalid/version/main.txt");
    }
    void TearDown() override { qunsetenv("PICTAVO_UPDATE_URL"); }
    /// Where the window program keeps its session with XDG_DATA_HOME in `home`.
    QString sessionFolder() const { return home.filePath(QStringLiteral("data/Pictavo/session")); }
    QString name() const { return SingleInstance::nameFor(sessionFolder()); }

    /// The second start's exit code; -1 when it did not end within 10 s, as when it opened a
    /// window of its own.
    int startAgain(const QStringList& files) {
        QProcess start;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        start.setProcessEnvironment(environment);
        start.start(QStringLiteral(PICTAVO_WINDOW), files);
        // The first window answers from this event loop.
        if (!QTest::qWaitFor([&] { return start.state() == QProcess::NotRunning; }, 10000)) {
            start.kill();
            start.waitForFinished();
            return -1;
        }
        return start.exitStatus() == QProcess::NormalExit ? start.exitCode() : -1;
    }

    QTemporaryDir home;
};

TEST_F(SingleInstanceTest, ASecondStartHandsItsFilesToTheFirstAndNoSessionIsLost) {
    // The last run's session, which the first window takes up.
    Composition last = page(QStringLiteral("wallet"))->state();
    last.fields[QStringLiteral("amount")] = QStringLiteral("321");
    ASSERT_TRUE(SessionFolder(sessionFolder()).save({last}).isEmpty());

    SingleInstance first(name());
    ASSERT_EQ(first.start({}), Role::First);
    QObject::connect(&first, &SingleInstance::filesArrived, window.get(), &Form1::takeFiles);
    QSignalSpy arrived(&first, &SingleInstance::filesArrived);
    window->startUp();
    ASSERT_TRUE(window->tabs()->isEnabled());
    EXPECT_EQ(text(QStringLiteral("Text10")), QStringLiteral("321"));
    setText(QStringLiteral("Text10"), QStringLiteral("654")); // this run's own work
    const QMap<QString, QByteArray> before = folderBytes(sessionFolder());

    // Without files the first window only comes forward.
    EXPECT_EQ(startAgain({}), 0);
    ASSERT_EQ(arrived.size(), 1);
    EXPECT_EQ(arrived[0][0].toStringList(), QStringList());

    Composition handed = page(QStringLiteral("pay-transfer"))->state();
    handed.fields[QStringLiteral("partner")] = QStringLiteral("阿明");
    const QString composition = dir.filePath(QStringLiteral("handed.pictavo"));
    ASSERT_TRUE(writeComposition(handed, composition).ok);
    const QString picture = sample(QStringLiteral("avatar3"));
    EXPECT_EQ(startAgain({composition, picture}), 0);

    // The composition opened in its tab, and the picture went to that tab's avatar.
    ASSERT_EQ(arrived.size(), 2);
    EXPECT_EQ(arrived[1][0].toStringList(), QStringList({composition, picture}));
    EXPECT_EQ(window->currentPage(), page(QStringLiteral("pay-transfer")));
    EXPECT_EQ(text(QStringLiteral("Text57")), QStringLiteral("阿明"));
    const Composition shown = page(QStringLiteral("pay-transfer"))->state();
    EXPECT_EQ(shown.pictures.value(QStringLiteral("avatar")).path, picture);
    EXPECT_EQ(text(QStringLiteral("Text10")), QStringLiteral("654"));
    // The second starts wrote nothing of theirs.
    EXPECT_EQ(folderBytes(sessionFolder()), before);

    // The first window keeps all of it when it closes.
    window->close();
    QMap<QString, Composition> kept;
    for (const Composition& state : SessionFolder(sessionFolder()).load().states)
        kept.insert(state.screenId, state);
    EXPECT_EQ(kept.value(QStringLiteral("wallet")).fields.value(QStringLiteral("amount")),
              QStringLiteral("654"));
    EXPECT_EQ(kept.value(QStringLiteral("pay-transfer")).fields.value(QStringLiteral("partner")),
              QStringLiteral("阿明"));
    EXPECT_EQ(kept.value(QStringLiteral("pay-transfer")).pictures.value(QStringLiteral("avatar")),
              shown.pictures.value(QStringLiteral("avatar")));
}

TEST_F(SingleInstanceTest, TheWindowComesForwardAndFilesGivenBeforeStartUpWaitForTheSession) {
    Composition last = page(QStringLiteral("pay-transfer"))->state();
    last.fields[QStringLiteral("partner")] = QStringLiteral("上次");
    ASSERT_TRUE(SessionFolder(sessionFolder()).save({last}).isEmpty());
    Composition handed = last;
    handed.fields[QStringLiteral("partner")] = QStringLiteral("这次");
    const QString composition = dir.filePath(QStringLiteral("handed.pictavo"));
    ASSERT_TRUE(writeComposition(handed, composition).ok);

    window->showMinimized();
    window->takeFiles({composition});
    EXPECT_FALSE(window->isMinimized());
    EXPECT_NE(text(QStringLiteral("Text57")), QStringLiteral("这次"));
    window->startUp();
    EXPECT_EQ(text(QStringLiteral("Text57")), QStringLiteral("这次"));
}

TEST_F(SingleInstanceTest, TheSocketOfACrashedWindowIsTakenOver) {
    // What a killed window leaves: a socket file that nobody listens on.
    const QString path = name();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    ASSERT_LT(size_t(native.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, native.constData(), native.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));

    SingleInstance first(name());
    ASSERT_EQ(first.start({}), Role::First);
    QSignalSpy arrived(&first, &SingleInstance::filesArrived);
    const QString picture = sample(QStringLiteral("avatar1"));
    EXPECT_EQ(startAgain({picture}), 0);
    ASSERT_EQ(arrived.size(), 1);
    EXPECT_EQ(arrived[0][0].toStringList(), QStringList{picture});
}

TEST_F(SingleInstanceTest, AWindowThatDoesNotAnswerKeepsItsSocketAndTheNewOneKeepsNoSession) {
    // Listening, but its thread is busy: connections wait unanswered.
    QLocalServer stuck;
    ASSERT_TRUE(stuck.listen(name()));
    SingleInstance later(name());
    EXPECT_EQ(later.start({}, 300), Role::Alone);
    EXPECT_EQ(later.failure(), QStringLiteral("正在运行的窗口没有应答"));
    QLocalSocket probe;
    probe.connectToServer(name());
    EXPECT_TRUE(probe.waitForConnected(1000));
    EXPECT_TRUE(stuck.isListening());
}

} // namespace
