// The last session while the window runs: written soon after each change and when a logout or
// a closed terminal ends the program, kept by one process at a time, never written over newer
// work, and never made worse by a restore that fell short.
#include "composition_file.h"
#include "moments_detail.h"
#include "session.h"
#include "test_pages_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <csignal>
#include <sys/stat.h>

using namespace pictavo;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The wallet's amount as the composition file at `path` has it; empty when it does not read.
QString walletAmount(const QString& path) {
    const CompositionRead read = readComposition(path);
    return read.ok() ? read.state.text(QStringLiteral("amount")) : QString();
}

class SessionKeepingTest : public test::PagesTest {
protected:
    QString folder() const { return QDir(dir.path()).filePath(QStringLiteral("session")); }
    QString sessionFile(const QString& screen) const {
        return QDir(folder()).filePath(screen + QStringLiteral(".pictavo"));
    }
    std::unique_ptr<Form1> keepingWindow() {
        auto made = std::make_unique<Form1>(dialogs, browser, settings, network);
        made->tabs()->setEnabled(true);
        made->keepSessionIn(folder());
        made->restoreSession();
        return made;
    }
    void reopen() {
        window.reset();
        window = keepingWindow();
    }
};

TEST_F(SessionKeepingTest, AnEditIsWrittenShortlyAfterwardsWithoutAClose) {
    window->keepSessionIn(folder());
    window->restoreSession();
    window->setSessionDelay(std::chrono::milliseconds(200));
    setText(QStringLiteral("Text10"), QStringLiteral("777"));
    // Not with the keystroke: a burst of edits makes one write.
    EXPECT_NE(walletAmount(sessionFile(QStringLiteral("wallet"))), QStringLiteral("777"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return walletAmount(sessionFile(QStringLiteral("wallet"))) == u"777"; }, 5000));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(SessionKeepingTest, ASecondWindowLeavesTheFolderToTheFirst) {
    window->keepSessionIn(folder());
    window->restoreSession();
    setText(QStringLiteral("Text10"), QStringLiteral("111"));
    window->close();
    const QByteArray first = bytesOf(sessionFile(QStringLiteral("wallet")));

    std::unique_ptr<Form1> second = keepingWindow();
    EXPECT_TRUE(second->statusPanel(2)->text().contains(QStringLiteral("另一个窗口")))
        << second->statusPanel(2)->text().toStdString();
    second->findChild<QLineEdit*>(QStringLiteral("Text10"))->setText(QStringLiteral("222"));
    second->close();
    EXPECT_EQ(bytesOf(sessionFile(QStringLiteral("wallet"))), first);

    // Once the first is gone, the folder is free again.
    window.reset();
    second = keepingWindow();
    second->findChild<QLineEdit*>(QStringLiteral("Text10"))->setText(QStringLiteral("333"));
    second->close();
    EXPECT_EQ(walletAmount(sessionFile(QStringLiteral("wallet"))), QStringLiteral("333"));
}

// A lock is taken over only when its process is gone, never for its age: a window that has run
// for hours keeps its folder.
TEST_F(SessionKeepingTest, AnOldLockOfARunningWindowIsNotTakenOver) {
    window->keepSessionIn(folder());
    window->restoreSession();
    {
        QFile lock(QDir(folder()).filePath(QStringLiteral(".lock")));
        ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
        ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                     QFileDevice::FileModificationTime));
    }
    std::unique_ptr<Form1> second = keepingWindow();
    EXPECT_TRUE(second->statusPanel(2)->text().contains(QStringLiteral("另一个窗口")))
        << second->statusPanel(2)->text().toStdString();
}

// A damaged file set aside leaves its name to the tab, which is written there again; and a file
// under a tab's name that holds another screen is not taken for that screen, but set aside.
TEST_F(SessionKeepingTest, WhatIsSetAsideLeavesItsNameToTheTab) {
    Composition transfer(QStringLiteral("chat-transfer"));
    transfer.set(QStringLiteral("amount"), QStringLiteral("9.99"));
    struct Case {
        const char* label;
        QByteArray content;
        const char* reason; // in the status line
    };
    const Case cases[] = {
        {"damaged", "{\"format\": \"pictavo-comp", "wallet.pictavo.damaged"},
        {"another screen's", compositionBytes(transfer), "这是画面“chat-transfer”的工程"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QDir(folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder()));
        test::writeBytes(dir, QStringLiteral("session/wallet.pictavo"), c.content);
        reopen();
        EXPECT_TRUE(status().contains(QString::fromUtf8(c.reason))) << status().toStdString();
        EXPECT_TRUE(
            QFileInfo::exists(sessionFile(QStringLiteral("wallet")) + QStringLiteral(".damaged")));
        setText(QStringLiteral("Text10"), QStringLiteral("444"));
        window->close();
        EXPECT_EQ(walletAmount(sessionFile(QStringLiteral("wallet"))), QStringLiteral("444"));
        window.reset();
        window = std::make_unique<Form1>(dialogs, browser, settings, network);
        window->tabs()->setEnabled(true);
    }
}

TEST_F(SessionKeepingTest, AFileWrittenByAnotherProgramMeanwhileIsNotReplaced) {
    window->keepSessionIn(folder());
    window->restoreSession();
    setText(QStringLiteral("Text10"), QStringLiteral("111"));
    window->close();
    reopen();
    // Newer work than this window knows of, from a program that kept no lock.
    Composition newer(QStringLiteral("wallet"));
    newer.set(QStringLiteral("amount"), QStringLiteral("999"));
    ASSERT_TRUE(writeComposition(newer, sessionFile(QStringLiteral("wallet"))).ok);
    const QByteArray newerBytes = bytesOf(sessionFile(QStringLiteral("wallet")));
    setText(QStringLiteral("Text10"), QStringLiteral("222"));
    window->close();

    EXPECT_EQ(bytesOf(sessionFile(QStringLiteral("wallet"))), newerBytes);
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("wallet.pictavo")))
        << dialogs.boxes[0].text.toStdString();
    // The other tabs were written all the same.
    EXPECT_TRUE(readComposition(sessionFile(QStringLiteral("chat-transfer"))).ok());
}

TEST_F(SessionKeepingTest, EachDamagedFileIsKeptBesideTheOthers) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QByteArray damaged[] = {"{\"format\": \"pictavo-comp", "not json at all", "{}"};
    for (const QByteArray& bytes : damaged) {
        test::writeBytes(dir, QStringLiteral("session/wallet.pictavo"), bytes);
        reopen();
    }
    const QStringList names = {QStringLiteral("wallet.pictavo.damaged"),
                               QStringLiteral("wallet.pictavo.damaged.2"),
                               QStringLiteral("wallet.pictavo.damaged.3")};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bytesOf(QDir(folder()).filePath(names[i])), damaged[i]) << names[i].toStdString();
    EXPECT_TRUE(status().contains(names[2])) << status().toStdString();
}

// A picture that does not decode at the restore (too little memory, or bytes gone bad) leaves its
// tab's file as it was, whatever this run does, and the user is told.
TEST_F(SessionKeepingTest, AFileWithAPictureThatDoesNotComeBackIsKeptAsItWas) {
    window->keepSessionIn(folder());
    window->restoreSession();
    window->tabs()->setCurrentIndex(3);
    pickAvatar(QStringLiteral("Image2"), sample(QStringLiteral("avatar1")));
    pickAvatar(QStringLiteral("Image14"), sample(QStringLiteral("avatar2")));
    setText(QStringLiteral("Text23"), QStringLiteral("阿强"));
    window->close();
    const QString transfer = sessionFile(QStringLiteral("chat-transfer"));
    QJsonObject root = QJsonDocument::fromJson(bytesOf(transfer)).object();
    QJsonObject pictures = root.value(QStringLiteral("pictures")).toObject();
    ASSERT_EQ(pictures.size(), 2);
    QJsonObject picture = pictures.begin()->toObject();
    picture.insert(QStringLiteral("data"), QString::fromLatin1(QByteArray("no pixels").toBase64()));
    pictures.insert(pictures.begin().key(), picture);
    root.insert(QStringLiteral("pictures"), pictures);
    test::writeBytes(dir, QStringLiteral("session/chat-transfer.pictavo"),
                     QJsonDocument(root).toJson());
    const QByteArray kept = bytesOf(transfer);

    reopen();
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("warning"));
    EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("chat-transfer.pictavo")))
        << dialogs.boxes[0].text.toStdString();
    EXPECT_TRUE(status().contains(QStringLiteral("chat-transfer.pictavo")))
        << status().toStdString();
    // Neither a write while the window runs nor the close replaces it.
    window->setSessionDelay(std::chrono::milliseconds(1));
    window->tabs()->setCurrentIndex(3);
    setText(QStringLiteral("Text23"), QStringLiteral("阿珍"));
    setText(QStringLiteral("Text10"), QStringLiteral("555"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return walletAmount(sessionFile(QStringLiteral("wallet"))) == u"555"; }, 5000));
    EXPECT_FALSE(status().contains(QStringLiteral("未能"))) << status().toStdString();
    window->close();
    EXPECT_EQ(bytesOf(transfer), kept);
    EXPECT_FALSE(QFileInfo::exists(transfer + QStringLiteral(".damaged")));
    // What was done on that tab is not kept, and leaving says so.
    ASSERT_EQ(dialogs.boxes.size(), 2);
    EXPECT_EQ(dialogs.boxes[1].kind, QStringLiteral("error"));
    EXPECT_TRUE(dialogs.boxes[1].text.contains(page(QStringLiteral("chat-transfer"))->caption()))
        << dialogs.boxes[1].text.toStdString();
    EXPECT_FALSE(dialogs.boxes[1].text.contains(QStringLiteral("wallet")))
        << dialogs.boxes[1].text.toStdString();
}

// A drawing that would keep the painter busy for a minute does not hold up the start: it is
// refused before it is painted, and its file is kept for a later version to draw.
TEST_F(SessionKeepingTest, ADrawingTooCostlyToPaintDoesNotHoldUpTheStart) {
    QString layers = QStringLiteral(R"(<defs><rect id="r" width="4096" height="4096" fill="red" )"
                                    R"(fill-opacity="0.5"/><g id="hundred">)");
    for (int i = 0; i < 100; ++i)
        layers += QStringLiteral(R"(<use xlink:href="#r"/>)");
    layers += QStringLiteral("</g></defs>");
    for (int i = 0; i < 100; ++i)
        layers += QStringLiteral(R"(<use xlink:href="#hundred"/>)");
    const QByteArray slow = QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                                           R"(xmlns:xlink="http://www.w3.org/1999/xlink" )"
                                           R"(width="4096" height="4096">%1</svg>)")
                                .arg(layers)
                                .toUtf8();
    window->keepSessionIn(folder());
    Composition transfer(QStringLiteral("chat-transfer"));
    transfer.setPicture(QStringLiteral("self_avatar"),
                        PictureSource(QStringLiteral("/pictures/slow.svg"), slow));
    const QString file = sessionFile(QStringLiteral("chat-transfer"));
    test::writeBytes(dir, QStringLiteral("session/chat-transfer.pictavo"),
                     compositionBytes(transfer));
    const QByteArray kept = bytesOf(file);

    reopen();
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("chat-transfer.pictavo")) &&
                dialogs.boxes[0].text.contains(QStringLiteral("SVG 图片绘制起来费时过多")))
        << dialogs.boxes[0].text.toStdString();
    window->close();
    EXPECT_EQ(bytesOf(file), kept);
}

// A box picture that does not show when its tab is restored (a file that is gone, bytes that do
// not decode now) shows the default avatar, but the tab keeps the picture it was given.
TEST_F(SessionKeepingTest, ABoxPictureThatDoesNotShowIsKeptWithItsTab) {
    const QString field = moments_detail::likerField(0);
    const PictureSource cases[] = {
        PictureSource(QStringLiteral("/nonexistent/liker.png")),
        PictureSource(QStringLiteral("liker.png"), QByteArray("no pixels")),
    };
    ScreenPage* detail = page(QStringLiteral("moments-detail"));
    for (const PictureSource& given : cases) {
        SCOPED_TRACE(given.path.toStdString());
        Composition state = detail->state();
        state.pictures.insert(field, given);
        detail->setState(state);
        ASSERT_NE(detail->state().picture(field), nullptr);
        EXPECT_EQ(*detail->state().picture(field), given);
    }
}

/// The window program in a home of its own, ended by a signal as a logout or a closed terminal
/// ends it.
class EndingSignalTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("run"))));
        ::chmod(QFile::encodeName(home.filePath(QStringLiteral("run"))).constData(), 0700);
        environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("PICTAVO_UPDATE_URL")); // no check at start
        for (const char* name : {"data", "config", "cache", "run"})
            environment.insert(
                QStringLiteral("XDG_%1_HOME").arg(QString::fromLatin1(name).toUpper()),
                home.filePath(QString::fromLatin1(name)));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    QString sessionFolder() const { return home.filePath(QStringLiteral("data/Pictavo/session")); }
    QString sessionWallet() const {
        return QDir(sessionFolder()).filePath(QStringLiteral("wallet.pictavo"));
    }
    QString walletFile(const QString& name, const QString& amount) const {
        Composition wallet(QStringLiteral("wallet"));
        wallet.set(QStringLiteral("amount"), amount);
        const QString path = home.filePath(name);
        EXPECT_TRUE(writeComposition(wallet, path).ok);
        return path;
    }
    void start(QProcess& program, const QStringList& files) const {
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(PICTAVO_WINDOW), files);
    }

    QTemporaryDir home;
    QProcessEnvironment environment;
};

TEST_P(EndingSignalTest, TheWindowKeepsItsLastEditsAndEndsCleanly) {
    QProcess window;
    start(window, {walletFile(QStringLiteral("first.pictavo"), QStringLiteral("321"))});
    // The opened file reaches the session a short while later, with no close.
    ASSERT_TRUE(QTest::qWaitFor([&] { return walletAmount(sessionWallet()) == u"321"; }, 30000))
        << window.readAllStandardError().toStdString();
    // The running window keeps the folder from every other process.
    SessionFolder other(sessionFolder());
    EXPECT_FALSE(other.claim());
    EXPECT_TRUE(other.claimFailure().contains(QString::number(window.processId())))
        << other.claimFailure().toStdString();
    // A second start hands its file over; once it has ended, the window holds the file.
    QProcess second;
    start(second, {walletFile(QStringLiteral("second.pictavo"), QStringLiteral("654"))});
    ASSERT_TRUE(second.waitForFinished(30000));
    ASSERT_EQ(second.exitCode(), 0);
    ASSERT_EQ(::kill(pid_t(window.processId()), GetParam()), 0);
    ASSERT_TRUE(window.waitForFinished(30000));
    EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(window.exitCode(), 0);
    EXPECT_EQ(walletAmount(sessionWallet()), QStringLiteral("654"));
    EXPECT_TRUE(other.claim()) << other.claimFailure().toStdString();
}

// No one may be there to answer a box at a logout: what could not be kept goes to stderr.
TEST_F(EndingSignalTest, WhatCouldNotBeKeptAtTheEndIsToldWithoutABox) {
    QProcess window;
    start(window, {walletFile(QStringLiteral("first.pictavo"), QStringLiteral("321"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return walletAmount(sessionWallet()) == u"321"; }, 30000))
        << window.readAllStandardError().toStdString();
    // Another program writes the file meanwhile: the window must leave it.
    walletFile(QStringLiteral("data/Pictavo/session/wallet.pictavo"), QStringLiteral("999"));
    ASSERT_EQ(::kill(pid_t(window.processId()), SIGTERM), 0);
    ASSERT_TRUE(window.waitForFinished(10000));
    EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(window.exitCode(), 0);
    EXPECT_EQ(walletAmount(sessionWallet()), QStringLiteral("999"));
    EXPECT_TRUE(window.readAllStandardError().contains("wallet.pictavo"));
}

// Started through nohup, the window does not end when its terminal closes.
TEST_F(EndingSignalTest, AHangupIgnoredAtTheStartStaysIgnored) {
    QProcess window;
    window.setProcessEnvironment(environment);
    window.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("trap '' HUP; exec \"$0\" \"$1\""),
                  QStringLiteral(PICTAVO_WINDOW),
                  walletFile(QStringLiteral("first.pictavo"), QStringLiteral("321"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return walletAmount(sessionWallet()) == u"321"; }, 30000))
        << window.readAllStandardError().toStdString();
    ASSERT_EQ(::kill(pid_t(window.processId()), SIGHUP), 0);
    EXPECT_FALSE(window.waitForFinished(500));
    ASSERT_EQ(::kill(pid_t(window.processId()), SIGTERM), 0);
    ASSERT_TRUE(window.waitForFinished(30000));
    EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(window.exitCode(), 0);
}

// A window that gets no chance to keep anything loses only the seconds before its end, and the
// folder it held is free for the next start.
TEST_F(EndingSignalTest, AKilledWindowLosesOnlyTheLastSecondsAndLeavesTheFolderFree) {
    QProcess window;
    start(window, {walletFile(QStringLiteral("first.pictavo"), QStringLiteral("321"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return walletAmount(sessionWallet()) == u"321"; }, 30000))
        << window.readAllStandardError().toStdString();
    ASSERT_EQ(::kill(pid_t(window.processId()), SIGKILL), 0);
    ASSERT_TRUE(window.waitForFinished(30000));
    EXPECT_EQ(walletAmount(sessionWallet()), QStringLiteral("321"));
    SessionFolder next(sessionFolder());
    EXPECT_TRUE(next.claim()) << next.claimFailure().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "Term" : "Hangup");
                         });

} // namespace
