/*
 * Checks the start-up version check in three layers: the reply fetched over HTTP, the verdict
 * drawn from it, and what the window does with that verdict. The table and the fetch tests run
 * HttpGetText against a local server that can also stall, cut, reset or never end its reply, and
 * the table hands the result to decideVersion. The window tests point PICTAVO_UPDATE_URL at such a
 * server or at a placeholder. The variable belongs to the whole process, so it has to be set
 * before the check runs and cleared afterwards.
 */
#include "local_http_server.h"
#include "version_check.h"
#include "window_fixture.h"

#include <QAction>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <ostream>

using namespace pictavo;
using pictavo::test::LocalHttpServer;

namespace {

using Mode = LocalHttpServer::Mode;
using Kind = VersionVerdict::Kind;

// One server reply and the verdict it must lead to. The mode comes last and has a default, so rows
// with a complete reply leave it out.
struct Row {
    const char* name;
    int status;
    QByteArray body;
    Kind kind;
    QString token; ///< as the newer-version box shows it
    Mode mode = Mode::Whole;
};

// Builds an entry whose token is `units` nines followed by the tail. Lengths count UTF-16 units:
// 62 nines and an emoji of two units make 64, which is still shown whole, while 63 nines and the
// same emoji make 65, so the emoji is dropped whole and 63 nines remain.
QByteArray longToken(qsizetype units, const QString& tail) {
    return ("qzpix:" + QString(units, u'9') + tail + "|").toUtf8();
}

// The verdict hangs on the first marker alone, and only the exact token V1.1 counts as current: a
// lower-case v is already newer, and so is an entry without its closing bar, with an empty token.
// A 404 or 500 gives no answer even when its body holds a valid entry.
const Row kRows[] = {
    {"current", 200, "qzpix:V1.1|", Kind::Current, "V1.1"},
    {"current among other products", 200, "abc:V3|\nqzpix:V1.1|\nxyz:V2|", Kind::Current, "V1.1"},
    {"newer", 200, "qzpix:V1.2|", Kind::Newer, "V1.2"},
    {"first marker wins", 200, "qzpix:V1.1|qzpix:V9|", Kind::Current, "V1.1"},
    {"first marker wins, newer", 200, "qzpix:V9|qzpix:V1.1|", Kind::Newer, "V9"},
    {"lower-case v", 200, "qzpix:v1.1|", Kind::Newer, "v1.1"},
    {"no bar", 200, "qzpix:V1.1", Kind::Newer, ""},
    {"no marker", 200, "<html>Welcome to the hotel network</html>", Kind::NoAnswer, ""},
    {"error status with marker", 404, "qzpix:V1.2|", Kind::NoAnswer, ""},
    {"server error", 500, "qzpix:V1.1|", Kind::NoAnswer, ""},
    {"empty body", 200, "", Kind::NoAnswer, ""},
    // Replies that the network cut short are fragments, whatever they hold so far.
    {"cut before its length", 200, "qzpix:V1", Kind::NoAnswer, "", Mode::CutShort},
    {"cut after a whole entry", 200, "qzpix:V1.1|", Kind::NoAnswer, "", Mode::CutShort},
    {"reset", 200, "qzpix:V1", Kind::NoAnswer, "", Mode::Reset},
    {"declared longer than a version file", 200, QByteArray(2 << 20, 'x').prepend("qzpix:V1.2|"),
     Kind::NoAnswer, ""},
    // The token is shown on one line and cut between characters.
    {"line breaks and controls", 200, "qzpix:V1.2\r\n\r\n请立即\x01\x1b[31m下载\u2028\u202e!|",
     Kind::Newer, QStringLiteral("V1.2请立即[31m下载!")},
    {"tabs and DEL", 200,
     "qzpix:V\t1.\x7f"
     "2|",
     Kind::Newer, "V1.2"},
    {"emoji at the cut", 200, longToken(63, QStringLiteral("😀tail")), Kind::Newer,
     QString(63, u'9')},
    {"accent at the cut", 200, longToken(63, QStringLiteral("e\u0301tail")), Kind::Newer,
     QString(63, u'9')},
    {"emoji just inside the cut", 200, longToken(62, QStringLiteral("😀tail")), Kind::Newer,
     QString(62, u'9') + QStringLiteral("😀")},
    {"family emoji across the cut", 200,
     longToken(58, QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467tail")), Kind::Newer,
     QString(58, u'9')},
    {"long token", 200, longToken(500, {}), Kind::Newer, QString(kMaxShownTokenLength, u'9')},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Row.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class VersionCheckTable : public ::testing::TestWithParam<Row> {};

// Takes each row through the real fetch and then the decision, so a cut or reset connection is
// judged as the network code reports it.
TEST_P(VersionCheckTable, DecidesFromTheServersReply) {
    const Row& row = GetParam();
    LocalHttpServer server(row.status, row.body, row.mode);
    QNetworkAccessManager network;
    const FetchedText fetched = HttpGetText(network, server.url());
    const VersionVerdict verdict =
        decideVersion(fetched.answered, fetched.httpStatus, fetched.text);
    EXPECT_EQ(verdict.kind, row.kind);
    // The token is compared for newer versions only; what the other rows list there is not
    // checked.
    if (row.kind == Kind::Newer)
        EXPECT_EQ(verdict.token, row.token);
    EXPECT_TRUE(server.lastRequest().startsWith("GET /version/main.txt"));
    // Zero is not a valid HTTP date, so a server that follows the standard ignores the condition
    // and sends the full text.
    EXPECT_TRUE(server.lastRequest().contains("If-Modified-Since: 0"));
}

// GoogleTest accepts only letters, digits and underscores here, and names must be unique.
// "lower-case v" becomes "lower_case_v", so two row names must differ in more than their
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, VersionCheckTable, ::testing::ValuesIn(kRows), [](const auto& info) {
    std::string name = info.param.name;
    // The cast matters because std::isalnum is undefined for negative char values.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

TEST(VersionFetch, AnEndlessReplyIsDroppedOnceItPassesTheLimit) {
    // Without a length, the reply's size shows only as it arrives.
    LocalHttpServer server(200, QByteArray(64 * 1024, 'x').prepend("qzpix:V1.1|"), Mode::Endless);
    QNetworkAccessManager network;
    // A full minute is allowed so that the size limit, not the timeout, is what ends the transfer.
    const FetchedText fetched = HttpGetText(network, server.url(), 60000);
    EXPECT_FALSE(fetched.answered);
    // Dropping the reply ourselves is reported differently from a connection that the network
    // broke.
    EXPECT_FALSE(fetched.interrupted);
    EXPECT_TRUE(fetched.text.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.clientLeftMidStream(); }, 5000));
    // What the client took plus what the sockets buffer, not a stream of the whole minute.
    EXPECT_LT(server.bodyBytesSent(), 32 << 20);
}

TEST(VersionFetch, TheLimitCountsTheBodyExactly) {
    QNetworkAccessManager network;
    // The entry takes 11 bytes and 53 spaces fill it up to 64, exactly the limit passed below; one
    // more space makes 65 and must be refused.
    const QByteArray atLimit = QByteArray("qzpix:V1.1|").leftJustified(64, ' ');
    LocalHttpServer fits(200, atLimit);
    EXPECT_TRUE(HttpGetText(network, fits.url(), kVersionCheckTimeoutMs, 64).answered);
    // The excess has to be noticed both in a complete reply and in one that shows its size only as
    // it arrives.
    for (const Mode mode : {Mode::Whole, Mode::Endless}) {
        LocalHttpServer over(200, atLimit + ' ', mode);
        EXPECT_FALSE(HttpGetText(network, over.url(), kVersionCheckTimeoutMs, 64).answered);
    }
}

TEST(VersionFetch, ClosedPortAndSilentServerGiveNoAnswer) {
    QNetworkAccessManager network;
    FetchedText refused = HttpGetText(network, LocalHttpServer::closedPortUrl());
    EXPECT_FALSE(refused.answered);

    LocalHttpServer silent(200, "qzpix:V1.1|", Mode::Silent);
    // The server never replies, so the 300 ms timeout is what ends this call.
    FetchedText timedOut = HttpGetText(network, silent.url(), 300);
    EXPECT_FALSE(timedOut.answered);
}

/// The window's reaction to each kind of answer, through PICTAVO_UPDATE_URL.
class WindowVersionCheck : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so no address leaks into the next test.
    void TearDown() override { qunsetenv("PICTAVO_UPDATE_URL"); }
    void pointAt(const QUrl& url) { qputenv("PICTAVO_UPDATE_URL", url.toString().toUtf8()); }

    test::ScriptedDialogs dialogs;
    test::RecordingBrowser browser;
    MemorySettings settings;
    QNetworkAccessManager network;
};

TEST_F(WindowVersionCheck, CurrentEnablesTabsAndGreets) {
    LocalHttpServer server(200, "qzpix:V1.1|");
    pointAt(server.url());
    Form1 window(dialogs, browser, settings, network);
    EXPECT_EQ(window.runVersionCheck(), VersionVerdict::Kind::Current);
    EXPECT_TRUE(window.tabs()->isEnabled());
    EXPECT_EQ(window.statusPanel(2)->text(), QStringLiteral("欢迎使用Korvane系列软件.."));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(WindowVersionCheck, NoAnswerWarnsThenEnablesTabs) {
    // A closed port, and replies that the network cut before their "|".
    LocalHttpServer cutShort(200, "qzpix:V1", Mode::CutShort);
    // Both servers live outside the loop because their addresses must still answer when their turn
    // comes.
    LocalHttpServer reset(200, "qzpix:V1", Mode::Reset);
    for (const QUrl& url : {LocalHttpServer::closedPortUrl(), cutShort.url(), reset.url()}) {
        SCOPED_TRACE(url.toString().toStdString());
        pointAt(url);
        // The dialogs are shared by all rounds; without clearing, the second round would count two
        // boxes.
        dialogs.boxes.clear();
        Form1 window(dialogs, browser, settings, network);
        QSignalSpy ended(&window, &Form1::endProgram);
        EXPECT_EQ(window.runVersionCheck(), VersionVerdict::Kind::NoAnswer);
        ASSERT_EQ(dialogs.boxes.size(), 1);
        EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("warning"));
        EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Korvane系列软件"));
        EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("检测更新失败!请您稍后再试,暂时使用原版"));
        // A failed check must not lock the user out: the tabs work and the program goes on.
        EXPECT_TRUE(window.tabs()->isEnabled());
        EXPECT_TRUE(browser.opened.isEmpty());
        EXPECT_EQ(ended.count(), 0);
    }
}

TEST_F(WindowVersionCheck, NewerAnnouncesOpensForumAndEnds) {
    LocalHttpServer server(200, "qzpix:<b>V2.0</b>\r\n\r\n请点击|");
    pointAt(server.url());
    Form1 window(dialogs, browser, settings, network);
    // The spy has to be connected before the check, since the signal is expected by the time that
    // call returns.
    QSignalSpy ended(&window, &Form1::endProgram);
    EXPECT_EQ(window.runVersionCheck(), VersionVerdict::Kind::Newer);
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("information"));
    // The token is shown as plain text (the box never reads rich text) on its one line.
    EXPECT_EQ(dialogs.boxes[0].text,
              QStringLiteral("发现最新版本![<b>V2.0</b>请点击]\r\n \r\n确定后自动打开官方论坛!"));
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened[0], MakerPages::forum());
    EXPECT_EQ(ended.count(), 1);
    // Unlike the other verdicts, a newer version leaves the tabs disabled.
    EXPECT_FALSE(window.tabs()->isEnabled());
}

TEST_F(WindowVersionCheck, WithoutAnAddressTheTabsWorkAtOnceAndNothingIsAsked) {
    // Unset: the build's own address, which a default build leaves empty (older build trees
    // keep the placeholder in their cache).
    const QUrl built(QStringLiteral(PICTAVO_UPDATE_URL_DEFAULT));
    // The unset case is tried only when the build has no real address; otherwise the window would
    // ask that server during the test.
    const bool defaultBuild = built.isEmpty() || built.host() == QStringLiteral("korvane.example");
    const char* const placeholders[] = {"https://korvane.example/version/main.txt",
                                        "http://updates.Invalid:8080/version/main.txt"};
    // A null entry stands for the unset variable, and the loop below removes the variable for it.
    QList<const char*> addresses(std::begin(placeholders), std::end(placeholders));
    if (defaultBuild)
        addresses.prepend(nullptr);
    for (const char* address : addresses) {
        SCOPED_TRACE(address ? address : "unset");
        if (address)
            qputenv("PICTAVO_UPDATE_URL", address);
        else
            qunsetenv("PICTAVO_UPDATE_URL");
        EXPECT_TRUE(versionFileAddress().isEmpty());
        dialogs.boxes.clear();
        Form1 window(dialogs, browser, settings, network);
        QSignalSpy ended(&window, &Form1::endProgram);
        // This verdict is separate from NoAnswer: a missing address is no failure, so it shows a
        // status text and no warning box.
        EXPECT_EQ(window.runVersionCheck(), VersionVerdict::Kind::NoAddress);
        EXPECT_TRUE(window.tabs()->isEnabled());
        EXPECT_EQ(window.statusPanel(2)->text(),
                  QStringLiteral("未设置更新地址，启动时不检查更新"));
        EXPECT_TRUE(dialogs.boxes.isEmpty());
        EXPECT_TRUE(browser.opened.isEmpty());
        EXPECT_EQ(ended.count(), 0);
        // The menu entry stays, for a build that has an address.
        EXPECT_NE(window.findChild<QAction*>(QStringLiteral("gxjc")), nullptr);
    }
}

// Hosts ending in .example or .invalid, in any letter case, give an empty address. The match is on
// the last label, so example.com is used as it stands.
TEST(VersionAddress, FollowsTheEnvironmentAndIgnoresOnlyReservedNames) {
    const struct {
        const char* set;
        QUrl expected;
    } rows[] = {
        {"http://127.0.0.1:9/v.txt", QUrl("http://127.0.0.1:9/v.txt")},
        {"https://updates.korvane.net/version/main.txt",
         QUrl("https://updates.korvane.net/version/main.txt")},
        {"https://example.com/version/main.txt", QUrl("https://example.com/version/main.txt")},
        {"https://korvane.example/version/main.txt", QUrl()},
        {"https://a.b.INVALID/version/main.txt", QUrl()},
    };
    for (const auto& row : rows) {
        qputenv("PICTAVO_UPDATE_URL", row.set);
        EXPECT_EQ(versionFileAddress(), row.expected) << row.set;
    }
    // There is no fixture here to clear the variable, so the test does it itself.
    qunsetenv("PICTAVO_UPDATE_URL");
}

} // namespace
