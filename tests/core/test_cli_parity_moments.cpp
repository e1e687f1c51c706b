// The command line draws the Moments pages exactly as the window's composer does, and refuses
// fields that fail a check the way the window's status line does.

#include "process_run.h"
#include "test_moments_fixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace pictavo;
using namespace pictavo::test;
using namespace pictavo::test::moments;

namespace {

using CliRun = pictavo::test::ProcessRun;

// Draws the same fields twice, once in a separate process and once by calling the renderer here,
// and compares the pixels. The builder functions make the fields; setArguments or writeFieldsJson
// carries them to the process, which writes a picture that the test loads back. The prompt tests
// use the same builders, spoil one field and expect a message and no file. runCli starts the
// program without a shell, so spaces, line breaks and emoji in a value arrive as they are and need
// no quoting.
CliRun runCli(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(PICTAVO_CLI), arguments);
    return pictavo::test::finishRun(process);
}

// The sums bind tighter than the stream operator, so a field adds two arguments: --set and one
// name=value string. An empty value becomes "name=" with nothing after the sign.
QStringList setArguments(const Composition& input) {
    QStringList arguments;
    for (auto it = input.fields.begin(); it != input.fields.end(); ++it)
        arguments << QStringLiteral("--set") << it.key() + u'=' + it.value();
    return arguments;
}

// Values go in as JSON strings, numbers too: name_size is "16", not 16. Returns the path to hand
// to --fields.
QString writeFieldsJson(const QTemporaryDir& dir, const Composition& input) {
    QJsonObject object;
    for (auto it = input.fields.begin(); it != input.fields.end(); ++it)
        object.insert(it.key(), it.value());
    return writeBytes(dir, QStringLiteral("fields.json"), QJsonDocument(object).toJson());
}

// QImage equality also compares the pixel format, and a picture loaded from PNG or BMP need not
// have the format of one drawn in memory. Converting both leaves just the colours to compare.
QImage rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

/// Fields that exercise every part of each page: typed breaks, emoji, likers, comments.
Composition fullFeed(const PictureFiles& files) {
    Composition input = validFeedInput(files);
    input.set(QStringLiteral("cover"), files.cover);
    input.set(QStringLiteral("text"),
              QStringLiteral("今天天气真好，和朋友们一起去公园散步，看到了很多花 🌸🌼\r\n第二段"));
    input.set(QStringLiteral("name_size"), QStringLiteral("16"));
    return input;
}

// The prompt tests start from these fields as well: one empties attachment_height while the width
// stays set, the other swaps the picture in liker3. Both fields must stay filled here for those
// tests to mean anything.
Composition fullDetail(const PictureFiles& files) {
    Composition input = validDetailInput(files);
    input.set(QStringLiteral("text"),
              QStringLiteral("周末去爬山，山顶的风景太美了，推荐大家有空也去看看。\n😀"));
    input.set(QStringLiteral("attachment"), files.attachment);
    input.set(QStringLiteral("attachment_width"), QStringLiteral("2600"));
    input.set(QStringLiteral("attachment_height"), QStringLiteral("2600"));
    // The slots have gaps on purpose for the page to cope with: likers 2, 4 and 5 are left unset,
    // and so is comment 1 below.
    for (int k : {0, 1, 3, 6})
        input.set(QStringLiteral("liker%1").arg(k), files.boxes[k]);
    for (int k : {0, 2}) {
        // With k being 0 and 2 the avatars are boxes[4] and boxes[6], so boxes needs at least
        // seven entries; the times come out as 16:00 and 16:02.
        input.set(QStringLiteral("comment%1_avatar").arg(k), files.boxes[k + 4]);
        input.set(QStringLiteral("comment%1_name").arg(k), QStringLiteral("评论人%1").arg(k));
        input.set(QStringLiteral("comment%1_time").arg(k), QStringLiteral("9月3日 16:0%1").arg(k));
        input.set(QStringLiteral("comment%1_text").arg(k), QStringLiteral("说得好"));
    }
    return input;
}

/// Emoji of every kind in the name, the post and a comment: colour pictures, not outlines.
Composition emojiDetail(const PictureFiles& files) {
    Composition input = validDetailInput(files);
    input.set(QStringLiteral("name"), QStringLiteral("小明🇨🇳"));
    // Several of these are made of more than one code point (skin tone, joined family, keycap,
    // flag), so text handled one code point at a time would draw them in pieces.
    input.set(QStringLiteral("text"), QStringLiteral("爬山👍🏽👨‍👩‍👧，风景太美了❤️ #️⃣ "
                                                     "🏴󠁧󠁢󠁳󠁣󠁴󠁿 "
                                                     "☺ ★ 😂😂😂😂😂😂😂😂😂😂😂😂"));
    input.set(QStringLiteral("comment0_text"), QStringLiteral("说得好👩🏽‍💻"));
    return input;
}

// fields is a function rather than ready values because the table is built before any test runs,
// while the picture files exist only once the test has made its PictureFiles.
struct ParityCase {
    const char* screen;
    Composition (*fields)(const PictureFiles&);
    bool viaJson;
    const char* output;
};

class MomentsCliParity : public ::testing::TestWithParam<ParityCase> {};

// gtest finds this through the namespace of ParityCase, so it must stay beside it; without it a
// failing case would be shown as raw bytes.
void PrintTo(const ParityCase& c, std::ostream* os) {
    *os << c.screen << " -> " << c.output;
}

TEST_P(MomentsCliParity, SamePixelsAsInProcess) {
    const ParityCase c = GetParam();
    PictureFiles files;
    const Composition input = c.fields(files);
    const QString output = files.dir.filePath(QString::fromLatin1(c.output));

    QStringList arguments{QStringLiteral("render"), QString::fromLatin1(c.screen)};
    if (c.viaJson)
        arguments << QStringLiteral("--fields") << writeFieldsJson(files.dir, input);
    else
        arguments << setArguments(input);
    arguments << QStringLiteral("-o") << output;
    const CliRun run = runCli(arguments);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.errors);

    const QImage fromCli(output);
    ASSERT_FALSE(fromCli.isNull());
    const ScreenDef& def = screen(c.screen);
    ComposeResult result;
    // The process was given the bare input, so the defaults are filled in here to match what it
    // must do by itself.
    const QImage inProcess = render(c.screen, def.withDefaults(input), &result);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(rgb(fromCli), rgb(inProcess));
    // If both sides drew nothing, they would agree on the bare template and the check above would
    // pass; this rules that out.
    EXPECT_NE(rgb(inProcess), rgb(templatePicture(def.templateName)));
}

// The first four cases pair both ways of passing fields with both file formats. PNG and BMP keep
// pixels exactly; a lossy format such as JPEG would break the comparison.
INSTANTIATE_TEST_SUITE_P(
    Moments, MomentsCliParity,
    ::testing::Values(ParityCase{"moments-feed", fullFeed, false, "feed.png"},
                      ParityCase{"moments-feed", fullFeed, true, "feed.bmp"},
                      ParityCase{"moments-detail", fullDetail, true, "detail.png"},
                      ParityCase{"moments-detail", fullDetail, false, "detail.bmp"},
                      ParityCase{"moments-detail", emojiDetail, false, "emoji.png"}));

TEST(MomentsCliPrompts, FailedCheckPrintsThePromptExitsOneAndWritesNothing) {
    PictureFiles files;
    Composition feed = fullFeed(files);
    feed.set(QStringLiteral("avatar"), QString());
    Composition detail = fullDetail(files);
    detail.set(QStringLiteral("attachment_height"), QString());
    const std::tuple<const char*, Composition, const char*> cases[] = {
        {"moments-feed", feed, "请选择您的头像"},
        {"moments-detail", detail, "您已选择图片附件但未填写宽度或高度"},
    };
    for (const auto& [id, input, prompt] : cases) {
        const QString output = files.dir.filePath(QStringLiteral("%1.png").arg(id));
        const CliRun run = runCli(QStringList{QStringLiteral("render"), QString::fromLatin1(id)}
                                  << setArguments(input) << QStringLiteral("-o") << output);
        EXPECT_EQ(run.exitCode, 1) << id;
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(prompt))) << qPrintable(run.errors);
        EXPECT_FALSE(QFile::exists(output)) << id;
    }
}

TEST(MomentsCliPrompts, UnreadablePictureIsNamedAndNothingIsSaved) {
    PictureFiles files;
    Composition input = fullDetail(files);
    input.set(QStringLiteral("liker3"), files.notAPicture);
    const QString output = files.dir.filePath(QStringLiteral("detail.png"));
    const CliRun run =
        runCli(QStringList{QStringLiteral("render"), QStringLiteral("moments-detail")}
               << setArguments(input) << QStringLiteral("-o") << output);
    EXPECT_EQ(run.exitCode, 1);
    // The message must open with the field's key, not just mention the file, since several fields
    // of this page take pictures.
    EXPECT_TRUE(run.errors.startsWith(QStringLiteral("liker3: ")) &&
                run.errors.contains(files.notAPicture))
        << qPrintable(run.errors);
    EXPECT_FALSE(QFile::exists(output));
}

} // namespace
