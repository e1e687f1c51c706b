// One composition and one way of setting its fields: JSON numbers as a user would type them,
// unknown fields refused alike on every command-line route, pictures decoded once, and the
// field table in the order the screens check their fields.

#include "artwork.h"
#include "composition.h"
#include "composition_fields.h"
#include "process_run.h"
#include "screen.h"
#include "test_pictures.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pictavo {
namespace {

using ScriptRun = test::ProcessRun;

/// Runs a bash script in `dir` with $CLI naming pictavo-cli; standard output is kept too.
struct ScriptOutput {
    ScriptRun run;
    QString out;
};
ScriptOutput runScript(const QString& dir, const QString& script) {
    QProcess process;
    process.setWorkingDirectory(dir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CLI"), QStringLiteral(PICTAVO_CLI));
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    ScriptOutput output;
    output.run = test::finishRun(process);
    output.out = QString::fromUtf8(process.readAllStandardOutput());
    return output;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(JsonNumbers, BecomeTheShortestDecimalThatReadsBackTheSame) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {12.3, "12.3"},
        {100, "100"},
        {-5.5, "-5.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123456789012, "123456789012"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {0.000001, "0.000001"},
        {1e-7, "1e-07"},
        {-0.0, "0"},
        {0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = jsonNumberText(c.value);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        EXPECT_EQ(text.toDouble(), c.value);
    }
}

TEST(SetField, TakesJsonValuesByTheFieldsKind) {
    const ScreenDef& feed = *findScreen(QStringLiteral("moments-feed"));
    Composition composition(feed.id);
    ASSERT_TRUE(setJsonField(composition, feed, QStringLiteral("name_size"), 12.5).ok());
    ASSERT_TRUE(setJsonField(composition, feed, QStringLiteral("use_default_cover"), true).ok());
    ASSERT_TRUE(setJsonField(composition, feed, QStringLiteral("name"), false).ok());
    EXPECT_EQ(composition.text(QStringLiteral("name_size")), QStringLiteral("12.5"));
    EXPECT_EQ(composition.text(QStringLiteral("use_default_cover")), QStringLiteral("true"));
    EXPECT_EQ(composition.text(QStringLiteral("name")), QStringLiteral("0"));

    const FieldOutcome array =
        setJsonField(composition, feed, QStringLiteral("name"), QJsonArray{QStringLiteral("a")});
    EXPECT_EQ(array.problem, FieldProblem::WrongValue);
    EXPECT_TRUE(array.usageError());
    const FieldOutcome unknown = setField(composition, feed, QStringLiteral("foo"), {});
    EXPECT_EQ(unknown.problem, FieldProblem::UnknownField);
    EXPECT_TRUE(unknown.usageError());
    EXPECT_FALSE(composition.has(QStringLiteral("foo")));
}

TEST(SetField, ReadsAPictureFileIntoTheComposition) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path =
        test::writePicture(dir, QStringLiteral("a.png"), test::solidPicture(Qt::red, 8, 6));
    const QString broken = test::writeBytes(dir, QStringLiteral("b.png"), "not a picture");
    const ScreenDef& card = *findScreen(QStringLiteral("redpacket-card"));
    Composition composition(card.id);
    ASSERT_TRUE(setField(composition, card, QStringLiteral("avatar"), path).ok());
    const PictureSource* source = composition.picture(QStringLiteral("avatar"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->path, path);
    EXPECT_EQ(source->bytes, fileBytes(path));

    // The file is not read again when drawing: gone, it still draws.
    ASSERT_TRUE(QFile::remove(path));
    ComposeResult result;
    EXPECT_EQ(loadPictureField(composition, QStringLiteral("avatar"), result).size(), QSize(8, 6));
    EXPECT_TRUE(result.unreadablePictures.isEmpty());

    const FieldOutcome unreadable = setField(composition, card, QStringLiteral("avatar"), broken);
    EXPECT_EQ(unreadable.problem, FieldProblem::UnreadablePicture);
    EXPECT_FALSE(unreadable.usageError());
    EXPECT_TRUE(unreadable.message.startsWith(QStringLiteral("avatar: ")));
    EXPECT_TRUE(unreadable.message.contains(broken));
    // A failed pick leaves no picture behind, nor does an empty value.
    EXPECT_EQ(composition.picture(QStringLiteral("avatar")), nullptr);
}

TEST(PictureSources, CopiesDecodeTheirSharedBytesOnce) {
    const PictureSource source(QStringLiteral("a.png"),
                               test::encoded(test::solidPicture(Qt::blue, 5, 5), "PNG"));
    const PictureSource copy = source;
    const QImage first = copy.decoded().image;
    ASSERT_EQ(first.size(), QSize(5, 5));
    // The same decoded image, not one decoded again.
    EXPECT_EQ(source.decoded().image.cacheKey(), first.cacheKey());

    // Bytes changed in a copy are that copy's own, decoded afresh; the others keep theirs.
    PictureSource changed = source;
    changed.bytes = test::encoded(test::solidPicture(Qt::green, 3, 2), "PNG");
    EXPECT_EQ(changed.decoded().image.size(), QSize(3, 2));
    EXPECT_EQ(source.decoded().image, first);
    EXPECT_FALSE(changed == source);
}

// A batch line reads its pictures afresh; the same bytes on the next line are not decoded again.
TEST(PictureSources, TheSameBytesReadAgainAreNotDecodedAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path =
        test::writePicture(dir, QStringLiteral("a.png"), test::solidPicture(Qt::red, 7, 7));
    const ScreenDef& card = *findScreen(QStringLiteral("redpacket-card"));
    Composition first(card.id), second(card.id);
    ASSERT_TRUE(setField(first, card, QStringLiteral("avatar"), path).ok());
    ASSERT_TRUE(setField(second, card, QStringLiteral("avatar"), path).ok());
    const QImage one = first.picture(QStringLiteral("avatar"))->decoded().image;
    ASSERT_EQ(one.size(), QSize(7, 7));
    EXPECT_EQ(second.picture(QStringLiteral("avatar"))->decoded().image.cacheKey(), one.cacheKey());

    // Other bytes at the same path are decoded as they are.
    test::writePicture(dir, QStringLiteral("a.png"), test::solidPicture(Qt::blue, 5, 3));
    ASSERT_TRUE(setField(second, card, QStringLiteral("avatar"), path).ok());
    EXPECT_EQ(second.picture(QStringLiteral("avatar"))->decoded().image.size(), QSize(5, 3));
    // An empty file is no picture.
    test::writeBytes(dir, QStringLiteral("empty.png"), {});
    EXPECT_EQ(
        setField(second, card, QStringLiteral("avatar"), dir.filePath(QStringLiteral("empty.png")))
            .problem,
        FieldProblem::UnreadablePicture);
}

/// A screen's default fields with a picture for every picture field and a text for every empty
/// one, so that each screen draws.
Composition drawable(const ScreenDef& screen) {
    Composition composition = screen.withDefaults(Composition(screen.id));
    for (const FieldDef& field : shownFields(screen)) {
        if (field.kind == FieldKind::Picture)
            composition.setPicture(field.name, test::solidPicture(Qt::gray, 20, 20));
        else if (composition.text(field.name).isEmpty())
            composition.set(field.name, field.kind == FieldKind::Number ? QStringLiteral("3000")
                                                                        : QStringLiteral("样例"));
    }
    composition.fields.remove(QStringLiteral("use_default_cover"));
    return composition;
}

/// `composition` with `field` as an empty text and without a picture.
Composition without(Composition composition, const QString& field) {
    composition.removePicture(field);
    composition.set(field, QString());
    return composition;
}

QString promptFor(const ScreenDef& screen, const Composition& composition) {
    Canvas canvas(templatePicture(screen.templateName));
    return renderScreen(screen, composition, canvas).prompt;
}

// Whatever fields are missing, the screen names the first of them in its table's order.
TEST(FieldTables, ScreensCheckTheirFieldsInTheTablesOrder) {
    for (const ScreenDef& screen : allScreens()) {
        SCOPED_TRACE(screen.id.toStdString());
        const Composition full = drawable(screen);
        ASSERT_EQ(promptFor(screen, full), QString());
        QStringList checked;
        QStringList prompts;
        for (const FieldDef& field : shownFields(screen))
            if (QString prompt = promptFor(screen, without(full, field.name)); !prompt.isEmpty()) {
                checked << field.name;
                prompts << prompt;
            }
        ASSERT_FALSE(checked.isEmpty());
        Composition missing = full;
        for (const QString& field : checked)
            missing = without(missing, field);
        for (qsizetype i = 0; i < checked.size(); ++i) {
            EXPECT_EQ(promptFor(screen, missing), prompts[i]) << checked[i].toStdString();
            missing.fields[checked[i]] = full.text(checked[i]);
            if (const PictureSource* picture = full.picture(checked[i]))
                missing.setPicture(checked[i], *picture);
        }
        EXPECT_EQ(promptFor(screen, missing), QString());
    }
}

TEST(FieldTables, LabelsAreTheWindowsTexts) {
    // The window's texts are translated in its own context; a label of the table shows as one.
    const ScreenDef& pay = *findScreen(QStringLiteral("pay-transfer"));
    const FieldDef* partner = findField(pay, QStringLiteral("partner"));
    ASSERT_NE(partner, nullptr);
    EXPECT_STREQ(partner->label, "转账用户：");
    EXPECT_EQ(fieldLabel(*partner), QCoreApplication::translate("Window", "转账用户："));
    EXPECT_TRUE(fieldLabel(*findField(pay, QStringLiteral("avatar"))).isEmpty());
}

/// Every route that sets fields, with an unknown one: a usage error, exit 2, on a single render
/// and on `compose`; a failed line in a batch, which then exits 1. Nothing is written.
TEST(UnknownFields, AreUsageErrorsOnEveryRoute) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(runScript(dir.path(), QStringLiteral("$CLI compose wallet -o w.pictavo && "
                                                   "echo '{\"foo\":1}' > foo.json"))
                  .run.exitCode,
              0);
    const struct {
        const char* route;
        const char* script;
        int exitCode;
    } cases[] = {
        {"render SCREEN --set", "$CLI render wallet --set foo=1 -o out.png", 2},
        {"render FILE --set", "$CLI render w.pictavo --set foo=1 -o out.png", 2},
        {"render SCREEN --fields", "$CLI render wallet --fields foo.json -o out.png", 2},
        {"render FILE --fields", "$CLI render w.pictavo --fields foo.json -o out.png", 2},
        {"compose --set", "$CLI compose wallet --set foo=1 -o out.png", 2},
        {"compose --fields", "$CLI compose wallet --fields foo.json -o out.png", 2},
        {"batch screen line",
         R"(echo '{"screen":"wallet","output":"out.png","foo":1}' | $CLI render --batch -)", 1},
        {"batch composition line",
         R"(echo '{"composition":"w.pictavo","output":"out.png","foo":1}' | )"
         R"($CLI render --batch -)",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        const ScriptRun run = runScript(dir.path(), QString::fromUtf8(c.script)).run;
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.errors.contains(QStringLiteral("画面“wallet”没有字段“foo”")))
            << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.png"))));
    }
}

TEST(BatchLines, ANumberRendersAsTheSameValueTyped) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ScriptOutput batch = runScript(
        dir.path(), QStringLiteral(R"(printf '%s\n' )"
                                   R"('{"screen":"wallet","output":"a.png","amount":12.3}' )"
                                   R"('{"screen":"wallet","output":"b.png","amount":"12.3"}' )"
                                   R"(| $CLI render --batch -)"));
    EXPECT_EQ(batch.run.exitCode, 0) << batch.run.errors.toStdString();
    const QByteArray number = fileBytes(dir.filePath(QStringLiteral("a.png")));
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(number, fileBytes(dir.filePath(QStringLiteral("b.png"))));
}

TEST(ScreensCommand, CallsThePayTransferAvatarTheUsersOwn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ScriptOutput listed =
        runScript(dir.path(), QStringLiteral("LANGUAGE=zh_CN $CLI screens"));
    ASSERT_EQ(listed.run.exitCode, 0);
    // The screen's own lines follow its name, indented.
    const QStringList lines = listed.out.split(u'\n');
    const qsizetype pay = lines.indexOf(QStringLiteral("pay-transfer  (蓝鲸付转账)"));
    ASSERT_GE(pay, 0) << listed.out.toStdString();
    QString avatarLine;
    for (qsizetype i = pay + 1; i < lines.size() && lines[i].startsWith(u' '); ++i)
        if (lines[i].trimmed().startsWith(QStringLiteral("avatar ")))
            avatarLine = lines[i];
    EXPECT_TRUE(avatarLine.contains(QStringLiteral("用户头像"))) << avatarLine.toStdString();
    EXPECT_FALSE(listed.out.contains(QStringLiteral("对方的头像")));
}

} // namespace
} // namespace pictavo
