// The command line and the window render the transfer and red-packet screens alike.

#include "artwork.h"
#include "composer_layout.h"
#include "process_run.h"
#include "screen.h"
#include "test_pictures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pictavo;

namespace {

using CliRun = test::ProcessRun;

// Checks that a picture rendered by a separate process matches one drawn here on a Canvas. The
// parameterised test writes two avatars, turns a case's fields into both a Composition and --set
// arguments, runs the program, then draws the same Composition itself and compares. The two plain
// tests cover refusals: exit code 1, a message, and no output file. runCli passes the arguments
// without a shell, so a value with spaces or emoji needs no quoting.
CliRun runCli(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(PICTAVO_CLI), arguments);
    return test::finishRun(process);
}

// The table is built before any test runs, when no picture path is known yet, so the pictures
// stand in it as markers. The unnamed namespace keeps this type apart from the ParityCase of the
// Moments tests.
struct ParityCase {
    const char* screen;
    QList<QPair<QString, QString>> fields; // pictures named "@red" or "@blue" are written first
};

void PrintTo(const ParityCase& c, std::ostream* out) {
    *out << c.screen;
}

class TransferCliParity : public ::testing::TestWithParam<ParityCase> {};

TEST_P(TransferCliParity, SamePixelsAsInProcess) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The two avatars differ in colour and file format, so swapping self and partner on one side
    // would show in the pixels.
    const QString red =
        test::writePicture(dir, QStringLiteral("red.png"), test::solidPicture(Qt::red, 64, 40));
    const QString blue =
        test::writePicture(dir, QStringLiteral("blue.bmp"), test::solidPicture(Qt::blue));

    const ParityCase& c = GetParam();
    const ScreenDef* screen = findScreen(QString::fromUtf8(c.screen));
    ASSERT_NE(screen, nullptr);
    Composition input;
    QStringList arguments{QStringLiteral("render"), screen->id};
    // Taken by copy, not by reference: the case is const and shared, and value is overwritten when
    // it is a marker. For "@red" both the Composition and the argument then get the path of
    // red.png.
    for (auto [name, value] : c.fields) {
        if (value == QLatin1String("@red"))
            value = red;
        else if (value == QLatin1String("@blue"))
            value = blue;
        input.set(name, value);
        arguments << QStringLiteral("--set") << name + u'=' + value;
    }
    const QString output = dir.filePath(QStringLiteral("out.png"));
    arguments << QStringLiteral("-o") << output;

    const CliRun run = runCli(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage written(output);
    ASSERT_FALSE(written.isNull());

    // The canvas starts as the screen's template and renderScreen draws over it. Defaults are
    // added because the process received just the fields of the case.
    Canvas canvas(templatePicture(screen->templateName));
    ASSERT_TRUE(renderScreen(*screen, screen->withDefaults(input), canvas).ok());
    const QImage inProcess = canvas.Image().convertToFormat(QImage::Format_RGB32);
    const QImage fromCli = written.convertToFormat(QImage::Format_RGB32);
    // Checked first and fatally, so that a wrong size is reported as two sizes and not as a mere
    // difference between pictures.
    ASSERT_EQ(fromCli.size(), inProcess.size());
    EXPECT_EQ(fromCli, inProcess);
}

// A time_y of "abc" is no number, yet the run must still exit with 0. The case therefore checks
// that both sides settle on the same position for a value that can't be read, as well as for the
// fractional 2000.5.
INSTANTIATE_TEST_SUITE_P(
    Screens, TransferCliParity,
    ::testing::Values(ParityCase{"chat-transfer",
                                 {{QStringLiteral("self_avatar"), QStringLiteral("@red")},
                                  {QStringLiteral("partner_avatar"), QStringLiteral("@blue")},
                                  {QStringLiteral("partner"), QStringLiteral("小明 Li")},
                                  {QStringLiteral("amount"), QStringLiteral("1234.5")}}},
                      ParityCase{"pay-transfer",
                                 {{QStringLiteral("avatar"), QStringLiteral("@blue")},
                                  {QStringLiteral("amount"), QStringLiteral("0.5")},
                                  {QStringLiteral("time_x"), QStringLiteral("2000.5")},
                                  {QStringLiteral("time_y"), QStringLiteral("abc")}}},
                      ParityCase{"redpacket-card",
                                 {{QStringLiteral("avatar"), QStringLiteral("@red")},
                                  {QStringLiteral("greeting"), QStringLiteral("新年快乐 🧧")},
                                  {QStringLiteral("greeting_y"), QStringLiteral("2400")}}},
                      ParityCase{"redpacket-detail",
                                 {{QStringLiteral("amount"), QStringLiteral("88.8")},
                                  {QStringLiteral("amount_x"), QStringLiteral("1200")}}}));

// A plain test may share this suite name because the table's cases are registered under
// Screens/TransferCliParity; gtest wants one fixture class per suite.
TEST(TransferCliParity, FailedCheckPrintsPromptExitsOneAndWritesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Pictures are read as they are given, so the checks need one that reads.
    const QString avatar =
        test::writePicture(dir, QStringLiteral("a.png"), test::solidPicture(Qt::red));
    // Each row fails one check. chat-transfer has its own avatar but not the payee's; 10000000000
    // has 11 digits where 10 are allowed; "abc" is answered with the message for an amount below
    // 0.01.
    const std::pair<QStringList, QString> cases[] = {
        {{QStringLiteral("chat-transfer"), QStringLiteral("--set"),
          QStringLiteral("self_avatar=") + avatar},
         QStringLiteral("请选择收款人的头像")},
        {{QStringLiteral("pay-transfer"), QStringLiteral("--set"),
          QStringLiteral("avatar=") + avatar, QStringLiteral("--set"),
          QStringLiteral("amount=10000000000")},
         QStringLiteral("位数不得超过10位")},
        {{QStringLiteral("redpacket-card")}, QStringLiteral("请选择您的头像")},
        {{QStringLiteral("redpacket-detail"), QStringLiteral("--set"),
          QStringLiteral("amount=abc")},
         QStringLiteral("金额不得小于0.01")},
    };
    for (const auto& [arguments, prompt] : cases) {
        // The first argument is the screen's id and also names the output, as in
        // chat-transfer.bmp, so no row can find a file left by another.
        const QString output = dir.filePath(arguments[0] + QStringLiteral(".bmp"));
        const CliRun run = runCli(QStringList{QStringLiteral("render")} + arguments +
                                  QStringList{QStringLiteral("-o"), output});
        EXPECT_EQ(run.exitCode, 1) << arguments[0].toStdString();
        EXPECT_TRUE(run.errors.contains(prompt)) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(output)) << arguments[0].toStdString();
    }
}

TEST(TransferCliParity, UnreadableAvatarIsNamedAndNothingWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The name ends like a picture's but the contents are text, so the refusal has to come from
    // reading the file, not from its extension.
    const QString broken = test::writeBytes(dir, QStringLiteral("text.jpg"), "not a picture");
    const QString output = dir.filePath(QStringLiteral("out.bmp"));
    const CliRun run =
        runCli({QStringLiteral("render"), QStringLiteral("redpacket-card"), QStringLiteral("--set"),
                QStringLiteral("avatar=") + broken, QStringLiteral("-o"), output});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.startsWith(QStringLiteral("avatar: ")) && run.errors.contains(broken))
        << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(output));
}

} // namespace
