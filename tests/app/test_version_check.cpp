#include "local_http_server.h"
#include "version_check.h"
#include "window_fixture.h"

#include <QSignalSpy>
#include <QTabWidget>

using namespace pictavo;
using pictavo::test::LocalHttpServer;

namespace {

struct Row {
    const char* name;
    int status;
    const char* body;
    VersionVerdict::Kind kind;
    const char* token;
};

const Row kRows[] = {
    {"current", 200, "qzpix:V1.1|", VersionVerdict::Kind::Current, "V1.1"},
    {"current among other products", 200, "abc:V3|\nqzpix:V1.1|\nxyz:V2|",
     VersionVerdict::Kind::Current, "V1.1"},
    {"newer", 200, "qzpix:V1.2|", VersionVerdict::Kind::Newer, "V1.2"},
    {"first marker wins", 200, "qzpix:V1.1|qzpix:V9|", VersionVerdict::Kind::Current, "V1.1"},
    {"first marker wins, newer", 200, "qzpix:V9|qzpix:V1.1|", VersionVerdict::Kind::Newer, "V9"},
    {"lower-case v", 200, "qzpix:v1.1|", VersionVerdict::Kind::Newer, "v1.1"},
    {"no bar", 200, "qzpix:V1.1", VersionVerdict::Kind::Newer, ""},
    {"no marker", 200, "<html>Welcome to the hotel network</html>", VersionVerdict::Kind::NoAnswer,
     ""},
    {"error status with marker", 404, "qzpix:V1.2|", VersionVerdict::Kind::NoAnswer, ""},
    {"server error", 500, "qzpix:V1.1|", VersionVerdict::Kind::NoAnswer, ""},
    {"empty body", 200, "", VersionVerdict::Kind::NoAnswer, ""},
};

class VersionCheckTable : public ::testing::TestWithParam<Row> {};

TEST_P(VersionCheckTable, DecidesFromTheServersReply) {
    const Row row = GetParam();
    LocalHttpServer server(row.status, row.body);
    QNetworkAccessManager network;
    const FetchedText fetched = HttpGetText(network, server.url());
    const VersionVerdict verdict =
        decideVersion(fetched.answered, fetched.httpStatus, fetched.text);
    EXPECT_EQ(verdict.kind, row.kind);
    if (row.kind == VersionVerdict::Kind::Newer)
        EXPECT_EQ(verdict.token, QString::fromUtf8(row.token));
    EXPECT_TRUE(server.lastRequest().startsWith("GET /version/main.txt"));
    EXPECT_TRUE(server.lastRequest().contains("If-Modified-Since: 0"));
}

INSTANTIATE_TEST_SUITE_P(Rows, VersionCheckTable, ::testing::ValuesIn(kRows), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

TEST(VersionFetch, ClosedPortAndSilentServerGiveNoAnswer) {
    QNetworkAccessManager network;
    FetchedText refused = HttpGetText(network, LocalHttpServer::closedPortUrl());
    EXPECT_FALSE(refused.answered);

    LocalHttpServer silent(200, "qzpix:V1.1|", /*silent=*/true);
    FetchedText timedOut = HttpGetText(network, silent.url(), 300);
    EXPECT_FALSE(timedOut.answered);
}

TEST(VersionVerdictToken, LongTokenIsCutForDisplay) {
    const QString longToken(500, u'9');
    const VersionVerdict verdict = decideVersion(true, 200, "qzpix:" + longToken + "|");
    EXPECT_EQ(verdict.kind, VersionVerdict::Kind::Newer);
    EXPECT_EQ(verdict.token.size(), kMaxShownTokenLength);
}

/// The window's reaction to each kind of answer, through PICTAVO_UPDATE_URL.
class WindowVersionCheck : public ::testing::Test {
protected:
    void TearDown() override { qunsetenv("PICTAVO_UPDATE_URL"); }
    void pointAt(const QUrl& url) { qputenv("PICTAVO_UPDATE_URL", url.toString().toUtf8()); }

    test::ScriptedDialogs dialogs;
    test::RecordingBrowser browser;
    QNetworkAccessManager network;
};

TEST_F(WindowVersionCheck, CurrentEnablesTabsAndGreets) {
    LocalHttpServer server(200, "qzpix:V1.1|");
    pointAt(server.url());
    Form1 window(dialogs, browser, network);
    EXPECT_EQ(window.runVersionCheck(), VersionVerdict::Kind::Current);
    EXPECT_TRUE(window.tabs()->isEnabled());
    EXPECT_EQ(window.statusPanel(2)->text(), QStringLiteral("欢迎使用Korvane系列软件.."));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(WindowVersionCheck, NoAnswerWarnsThenEnablesTabs) {
    pointAt(LocalHttpServer::closedPortUrl());
    Form1 window(dialogs, browser, network);
    QSignalSpy ended(&window, &Form1::endProgram);
    EXPECT_EQ(window.runVersionCheck(), VersionVerdict::Kind::NoAnswer);
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Korvane系列软件"));
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("检测更新失败!请您稍后再试,暂时使用原版"));
    EXPECT_TRUE(window.tabs()->isEnabled());
    EXPECT_TRUE(browser.opened.isEmpty());
    EXPECT_EQ(ended.count(), 0);
}

TEST_F(WindowVersionCheck, NewerAnnouncesOpensForumAndEnds) {
    LocalHttpServer server(200, "qzpix:<b>V2.0</b>|");
    pointAt(server.url());
    Form1 window(dialogs, browser, network);
    QSignalSpy ended(&window, &Form1::endProgram);
    EXPECT_EQ(window.runVersionCheck(), VersionVerdict::Kind::Newer);
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("information"));
    // The token is shown as it came, as plain text (the box never reads rich text).
    EXPECT_EQ(dialogs.boxes[0].text,
              QStringLiteral("发现最新版本![<b>V2.0</b>]\r\n \r\n确定后自动打开官方论坛!"));
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened[0], MakerPages::forum());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(window.tabs()->isEnabled());
}

TEST(VersionAddress, DefaultsToTheMakersSiteAndFollowsTheEnvironment) {
    qunsetenv("PICTAVO_UPDATE_URL");
    EXPECT_EQ(versionFileAddress(), QUrl("https://korvane.example/version/main.txt"));
    qputenv("PICTAVO_UPDATE_URL", "http://127.0.0.1:9/v.txt");
    EXPECT_EQ(versionFileAddress(), QUrl("http://127.0.0.1:9/v.txt"));
    qunsetenv("PICTAVO_UPDATE_URL");
}

} // namespace
