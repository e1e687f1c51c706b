// pictavo-cli refuses to write an output over a file it reads (a composition, a fields file, a
// picture, the batch itself) or over another of its outputs: exit 2, a message naming both, and
// every file as it was.

#include "process_run.h"
#include "test_pictures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using pictavo::test::ProcessRun;

// Runs a table of bash commands against the command-line program in one temporary folder and
// compares exit code, stderr and files with what each row expects. SetUp fills the folder first;
// the rows then follow one another in it, so a file one command writes is there for the next
// unless the loop removes it. fileBytes takes a file's contents before and after a command. It
// gives an empty array when the file can't be opened, so a caller must itself tell a missing file
// from an unchanged one.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One row of the table. The loop looks at the first character of message, kept and absent, so an
// unused one must be an empty string, not a null pointer.
struct ClashCase {
    const char* name;
    const char* command; ///< bash, in a folder holding the fixture's files; $CLI is pictavo-cli
    int exitCode;
    const char* message; ///< a part of stderr; empty: stderr is empty
    const char* kept;    ///< a file whose bytes stay as they were; empty: none
    const char* absent;  ///< a file that must not be written; empty: none
};

// Holds the folder and the way to run commands in it. A fatal failure in SetUp keeps the test body
// from running, so the table never starts on a half-filled folder.
class OutputClash : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        pictavo::test::writePicture(dir_, QStringLiteral("photo.png"),
                                    pictavo::test::solidPicture(Qt::red, 24, 16));
        // set -e ends the script at the first failing command with that command's status, so one
        // exit code vouches for the whole setup. The order matters: compose is given old.png,
        // which the render before it makes. self.jsonl and stdin.jsonl each hold a line naming
        // their own file, one as the picture, the other as the layout.
        const ProcessRun setUp = run(QStringLiteral(
            "set -e; ln -s photo.png link.png; echo '{\"amount\":\"5\"}' > f.json\n"
            "$CLI render wallet -o old.png\n"
            "$CLI compose chat-transfer --set self_avatar=photo.png --set partner_avatar=old.png "
            "-o x.pictavo\n"
            "echo '{\"screen\":\"wallet\",\"output\":\"self.jsonl\"}' > self.jsonl\n"
            "echo '{\"screen\":\"wallet\",\"layout\":\"stdin.jsonl\",\"output\":\"s.png\"}' "
            "> stdin.jsonl"));
        ASSERT_EQ(setUp.exitCode, 0) << setUp.errors.toStdString();
    }

    // The script goes to bash as a single argument, so its quotes, pipes and redirections reach
    // the shell untouched. Relative names resolve in the temporary folder.
    ProcessRun run(const QString& script) const {
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CLI"), QStringLiteral(PICTAVO_CLI));
        // An empty value turns the template cache off, so a result can't depend on a cache that
        // earlier runs left.
        environment.insert(QStringLiteral("PICTAVO_CACHE_DIR"), QString());
        process.setProcessEnvironment(environment);
        // A command that reads standard input without a pipe or redirection of its own gets end of
        // file at once instead of waiting on a terminal.
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
        return pictavo::test::finishRun(process);
    }

    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir_;
};

TEST_F(OutputClash, AnOutputThatIsAnInputOrAnotherOutputIsRefusedAndNothingTouched) {
    // Rows run in this order. link.png points at photo.png, so comparing names alone would miss
    // that clash, and new.png and ./new.png must count as one file before either exists. In the
    // stdin.jsonl row the command line passes just a dash, yet the layout is the file behind
    // standard input. The last row succeeds and replaces photo.png, so a row that needs the red
    // picture belongs before it.
    const ClashCase cases[] = {
        {"composition as its own picture", "$CLI render x.pictavo -o x.pictavo", 2,
         "输出 x.pictavo 就是要读的 x.pictavo", "x.pictavo", ""},
        {"layout over the composition", "$CLI render x.pictavo -o new.png --layout x.pictavo", 2,
         "输出 x.pictavo 就是要读的 x.pictavo", "x.pictavo", "new.png"},
        {"picture over the picture it draws",
         "$CLI render chat-transfer --set partner_avatar=old.png --set self_avatar=photo.png -o "
         "photo.png",
         2, "输出 photo.png 就是要读的 photo.png", "photo.png", ""},
        {"picture over its picture through a link",
         "$CLI render chat-transfer --set partner_avatar=old.png --set self_avatar=link.png -o "
         "photo.png",
         2, "输出 photo.png 就是要读的 link.png", "photo.png", ""},
        {"layout over the fields file",
         "$CLI render wallet --fields f.json -o new.png --layout f.json", 2,
         "输出 f.json 就是要读的 f.json", "f.json", "new.png"},
        {"layout over the picture just written", "$CLI render wallet -o old.png --layout old.png",
         2, "输出 old.png 和 old.png 是同一个文件", "old.png", ""},
        {"picture and layout one new file", "$CLI render wallet -o new.png --layout ./new.png", 2,
         "输出 new.png 和 ./new.png 是同一个文件", "", "new.png"},
        {"composition over its picture",
         "$CLI compose chat-transfer --set self_avatar=photo.png -o photo.png", 2,
         "输出 photo.png 就是要读的 photo.png", "photo.png", ""},
        {"batch line over the batch", "$CLI render --batch self.jsonl", 2,
         "self.jsonl:1: 输出 self.jsonl 就是要读的 self.jsonl", "self.jsonl", ""},
        {"batch line over standard input's file", "$CLI render --batch - < stdin.jsonl", 2,
         "stdin:1: 输出 stdin.jsonl 就是要读的", "stdin.jsonl", "s.png"},
        {"batch line over its picture",
         R"(echo '{"screen":"chat-transfer","self_avatar":"photo.png","output":"photo.png"}' |)"
         " $CLI render --batch - --jobs 4",
         2, "stdin:1: 输出 photo.png 就是要读的 photo.png", "photo.png", ""},
        {"batch line over its composition",
         R"(echo '{"composition":"x.pictavo","layout":"x.pictavo","output":"new.png"}' |)"
         " $CLI render --batch - --jobs 1",
         2, "stdin:1: 输出 x.pictavo 就是要读的 x.pictavo", "x.pictavo", "new.png"},
        {"batch line whose picture and layout are one file",
         R"(echo '{"screen":"wallet","layout":"new.png","output":"new.png"}' |)"
         " $CLI render --batch -",
         2, "stdin:1: 输出 new.png 和 new.png 是同一个文件", "", "new.png"},
        {"later batch line over a picture an earlier line read",
         R"(printf '%s\n' '{"screen":"chat-transfer","self_avatar":"photo.png",)"
         R"("partner_avatar":"old.png","output":"new.png"}' '{"screen":"wallet","output":"photo.png"}')"
         " | $CLI render --batch - --jobs 4",
         2, "stdin:2: 输出 photo.png 就是第 1 行读过的 photo.png", "photo.png", ""},
        // What stays allowed: outputs apart from the inputs, and a composition whose recorded
        // picture name is not read again.
        {"batch lines drawing and writing again what an earlier line wrote",
         R"(printf '%s\n' '{"screen":"wallet","output":"new.png"}' '{"screen":"chat-transfer",)"
         R"("self_avatar":"new.png","partner_avatar":"old.png","output":"chain.png"}')"
         R"( '{"screen":"wallet","output":"new.png","amount":"3"}')"
         " | $CLI render --batch - --jobs 4",
         0, "", "", ""},
        {"outputs of their own", "$CLI render x.pictavo -o new.png --layout new.json", 0, "",
         "x.pictavo", ""},
        {"over the picture a composition recorded", "$CLI render x.pictavo -o photo.png", 0, "",
         "x.pictavo", ""},
    };
    for (const ClashCase& c : cases) {
        const QByteArray kept = *c.kept ? fileBytes(path(c.kept)) : QByteArray();
        // A missing file reads as empty, and empty would equal empty after the command. This stops
        // a row from passing with nothing there to protect.
        ASSERT_TRUE(!*c.kept || !kept.isEmpty()) << c.name;
        const ProcessRun result = run(QString::fromUtf8(c.command));
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.errors.toStdString();
        if (*c.message)
            EXPECT_TRUE(result.errors.contains(QString::fromUtf8(c.message)))
                << c.name << ": " << result.errors.toStdString();
        else
            EXPECT_EQ(result.errors, QString()) << c.name;
        if (*c.kept)
            EXPECT_EQ(fileBytes(path(c.kept)), kept) << c.name;
        // Relies on the removals at the end of the loop: a new.png left by an earlier row would be
        // taken for this row's output.
        if (*c.absent)
            EXPECT_FALSE(QFile::exists(path(c.absent))) << c.name;
        // No file set aside to be renamed over its target remains either.
        for (const QString& name : QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(name.startsWith(u'.')) << c.name << ": " << name.toStdString();
        QFile::remove(path("new.png"));
        QFile::remove(path("new.json"));
        QFile::remove(path("chain.png"));
    }
}

} // namespace
