// pictavo-cli compose and rendering compositions: a composition draws exactly what a direct
// render of the same fields draws, after its pictures are gone and from another folder.

#include "process_run.h"
#include "test_pictures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using pictavo::test::solidPicture;

/// Runs a bash script in `dir` with $CLI naming pictavo-cli.
pictavo::test::ProcessRun runScript(const QString& dir, const QString& script) {
    QProcess process;
    process.setWorkingDirectory(dir);
    // The script inherits the surrounding environment, including PATH, through which bash and its
    // commands are found; CLI is merely added.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CLI"), QStringLiteral(PICTAVO_CLI));
    process.setProcessEnvironment(environment);
    // With an empty standard input a command that tries to read from it meets the end at once
    // instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    // The script travels as a single argument, so no other shell splits or unquotes it before bash
    // does.
    process.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    return pictavo::test::finishRun(process);
}

// A file that cannot be opened gives the same empty result as an empty file. Callers therefore
// check that the reference picture is not empty before they compare; otherwise two missing files
// would count as equal.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ComposeCase {
    // This becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores, and it must be unique in the table.
    const char* name;
    const char* fields; ///< --set arguments; the pictures are a.png and b.jpg
};

// The fields begin with the screen's name and go into the script unquoted, so bash splits them at
// spaces. A value with a space or a shell character would need its own quotes.
const ComposeCase kComposeCases[] = {
    {"chat_transfer", "chat-transfer --set self_avatar=pics/a.png --set partner_avatar=pics/b.jpg "
                      "--set partner=阿强 --set amount=88"},
    {"moments_detail", "moments-detail --set avatar=pics/a.png --set text=晚霞 "
                       "--set attachment=pics/b.jpg --set attachment_width=3000 "
                       "--set attachment_height=2000 --set liker0=pics/a.png "
                       "--set comment1_avatar=pics/b.jpg --set comment1_name=Mia"},
    {"moments_feed", "moments-feed --set avatar=pics/a.png --set name=Vernon --set text=湖边 "
                     "--set cover=pics/b.jpg --set attachment=pics/a.png "
                     "--set attachment_width=3000 --set attachment_height=2000"},
};

void PrintTo(const ComposeCase& c, std::ostream* out) {
    *out << c.fields;
}

class ComposeFiles : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeFiles, MovedCompositionWithoutItsPicturesRendersLikeTheDirectRender) {
    QTemporaryDir dir;
    // The subfolder has to exist before the pictures are written into it.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("pics")));
    pictavo::test::writePicture(dir, QStringLiteral("pics/a.png"), solidPicture(Qt::red, 64, 40));
    pictavo::test::writePicture(dir, QStringLiteral("pics/b.jpg"),
                                solidPicture(QColor(30, 90, 200), 120, 80));
    const QString fields = QString::fromUtf8(GetParam().fields);
    // Both places marked %1 receive the same fields, so the direct render and the composition
    // start from identical input. With set -e the first failing command ends the script, and its
    // exit code reaches the check below.
    const auto run = runScript(dir.path(), QStringLiteral(R"(set -e
"$CLI" render %1 -o direct.png
"$CLI" compose %1 -o made.pictavo
mkdir elsewhere && mv made.pictavo elsewhere/
rm -r pics
"$CLI" render elsewhere/made.pictavo -o from-file.png
)")
                                               .arg(fields));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QByteArray direct = fileBytes(dir.filePath(QStringLiteral("direct.png")));
    ASSERT_FALSE(direct.isEmpty());
    // Whole PNG files are compared, not only their pixels, so size and metadata must agree as
    // well.
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("from-file.png"))), direct);
}

INSTANTIATE_TEST_SUITE_P(Screens, ComposeFiles, ::testing::ValuesIn(kComposeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComposeCommand, OverridesBatchLinesAndRefusals) {
    QTemporaryDir dir;
    pictavo::test::writePicture(dir, QStringLiteral("a.png"), solidPicture(Qt::red, 64, 40));
    // The composition is made without an amount, and 66 is then supplied in two ways, by --set and
    // by a batch line that names the composition. For the refusals, || status=$? keeps set -e from
    // ending the script at a failure that is expected and saves the exit code for the test after
    // it.
    const auto run = runScript(dir.path(), QStringLiteral(R"(set -e
"$CLI" compose pay-transfer --set avatar=a.png --set partner=Mia -o pay.pictavo
"$CLI" render pay-transfer --set avatar=a.png --set partner=Mia --set amount=66 -o direct.png
"$CLI" render pay.pictavo --set amount=66 -o set.png
printf '{"composition": "pay.pictavo", "amount": "66", "output": "batch.png"}\n' > jobs.jsonl
"$CLI" render --batch jobs.jsonl
# Refused: a picture that can't be read, a file that is no composition, a field of another screen.
status=0; "$CLI" compose wallet --set amount=5 --set nothing=1 -o bad1.pictavo 2>err1 || status=$?
[ $status = 2 ] || [ $status = 1 ]
status=0; "$CLI" compose pay-transfer --set avatar=missing.png -o bad2.pictavo 2>err2 || status=$?
[ $status = 1 ] && [ ! -e bad2.pictavo ]
echo 'not json' > bad.pictavo
status=0; "$CLI" render bad.pictavo -o bad.png 2>err3 || status=$?
[ $status = 1 ] && [ ! -e bad.png ]
grep -q 'JSON' err3
)"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QByteArray direct = fileBytes(dir.filePath(QStringLiteral("direct.png")));
    ASSERT_FALSE(direct.isEmpty());
    // Both ways of overriding a field must give the very file that a direct render with that
    // amount gives.
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("set.png"))), direct);
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("batch.png"))), direct);
}

// The "使用默认背景图" choice is decided by the page alone, so a direct render, a composition
// and a batch line give one verdict: unticked without a cover is refused with the page's own
// prompt, ticked draws the built-in cover whatever cover is kept.
TEST(ComposeCommand, CoverChoiceGivesOneVerdictOnEveryRoute) {
    QTemporaryDir dir;
    pictavo::test::writePicture(dir, QStringLiteral("a.png"), solidPicture(Qt::red, 64, 40));
    pictavo::test::writePicture(dir, QStringLiteral("c.png"), solidPicture(Qt::blue, 64, 40));
    const auto run = runScript(dir.path(), QStringLiteral(R"(set -e
feed="moments-feed --set avatar=a.png --set name=Lin --set text=湖边 --set attachment=a.png
      --set attachment_width=3000 --set attachment_height=2000"
refused() { status=0; "$@" 2>err || status=$?; [ $status = 1 ] && grep -q '请选择朋友圈背景图' err; }
refused "$CLI" render $feed --set use_default_cover=false -o no1.png
"$CLI" compose $feed --set use_default_cover=false -o unticked.pictavo
refused "$CLI" render unticked.pictavo -o no2.png
printf '{"composition": "unticked.pictavo", "output": "no3.png"}\n' > jobs.jsonl
refused "$CLI" render --batch jobs.jsonl
[ ! -e no1.png ] && [ ! -e no2.png ] && [ ! -e no3.png ]
"$CLI" render $feed -o built-in.png
"$CLI" render $feed --set cover=c.png --set use_default_cover=true -o ticked.png
"$CLI" render unticked.pictavo --set cover=c.png -o picked.png
"$CLI" render $feed --set cover=c.png -o given.png
)"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QByteArray builtIn = fileBytes(dir.filePath(QStringLiteral("built-in.png")));
    ASSERT_FALSE(builtIn.isEmpty());
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("ticked.png"))), builtIn);
    const QByteArray picked = fileBytes(dir.filePath(QStringLiteral("picked.png")));
    EXPECT_NE(picked, builtIn);
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("given.png"))), picked);
}

} // namespace
