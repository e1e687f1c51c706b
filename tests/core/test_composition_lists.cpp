// Lists of the Moments detail page: likers and comments given as lists or by their entries'
// names draw the same picture, a list given again replaces its entries, and composition files
// keep them as lists while older files still open.

#include "artwork.h"
#include "composition_fields.h"
#include "composition_file.h"
#include "process_run.h"
#include "screen.h"
#include "test_pictures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pictavo {
namespace {

const ScreenDef& detail() {
    return *findScreen(QStringLiteral("moments-detail"));
}

const FieldDef& listOf(const QString& name) {
    for (const FieldDef& field : detail().fields)
        if (field.name == name)
            return field;
    ADD_FAILURE() << name.toStdString();
    return detail().fields.front();
}

QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

TEST(EntryNames, LeadToTheirListEntry) {
    const struct {
        const char* name;
        const char* list; ///< null: no entry
        const char* field;
        int index;
    } cases[] = {
        {"liker0", "likers", "avatar", 0},        {"liker12", "likers", "avatar", 12},
        {"comment3_text", "comments", "text", 3}, {"comment0_avatar", "comments", "avatar", 0},
        {"comment02_name", nullptr, nullptr, 0},  {"liker", nullptr, nullptr, 0},
        {"liker-1", nullptr, nullptr, 0},         {"comment1_colour", nullptr, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<EntryAddress> entry =
            entryAddress(detail(), QString::fromLatin1(c.name));
        ASSERT_EQ(entry.has_value(), c.list != nullptr);
        if (!entry)
            continue;
        EXPECT_EQ(entry->list->name, QString::fromLatin1(c.list));
        EXPECT_EQ(entry->field->name, QString::fromLatin1(c.field));
        EXPECT_EQ(entry->index, c.index);
    }
}

class DetailLists : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        red_ = test::writePicture(dir_, QStringLiteral("red.png"), test::solidPicture(Qt::red));
        blue_ = test::writePicture(dir_, QStringLiteral("blue.png"), test::solidPicture(Qt::blue));
    }

    /// The detail page from JSON fields (with `%1` and `%2` for the red and blue pictures).
    Composition fromJson(const QString& text) const {
        Composition composition(detail().id);
        const FieldOutcome outcome =
            setJsonFields(composition, detail(),
                          QJsonDocument::fromJson(text.arg(red_, blue_).toUtf8()).object());
        EXPECT_TRUE(outcome.ok()) << outcome.message.toStdString();
        return composition;
    }

    QImage rendered(const Composition& composition) const {
        Canvas canvas(templatePicture(detail().templateName));
        const ComposeResult result =
            renderScreen(detail(), detail().withDefaults(composition), canvas);
        EXPECT_TRUE(result.ok()) << result.prompt.toStdString();
        return canvas.Image();
    }

    QTemporaryDir dir_;
    QString red_;
    QString blue_;
};

TEST_F(DetailLists, ListsAndEntryNamesDrawTheSamePicture) {
    const QString post = QStringLiteral(R"("avatar":"%1","text":"晚霞",)");
    const Composition asLists =
        fromJson(u'{' + post +
                 QStringLiteral(R"("likers":["%1","%2",{"avatar":"%1"}],)"
                                R"("comments":[{"name":"Mia","text":"真好看"},)"
                                R"({"avatar":"%2","name":"Leo","time":"刚刚","text":"同感"}]})"));
    const Composition asNames = fromJson(
        u'{' + post +
        QStringLiteral(R"("liker0":"%1","liker1":"%2","liker2":"%1",)"
                       R"("comment0_name":"Mia","comment0_text":"真好看",)"
                       R"("comment1_avatar":"%2","comment1_name":"Leo","comment1_time":"刚刚",)"
                       R"("comment1_text":"同感"})"));
    EXPECT_EQ(asLists, asNames);
    const QImage picture = rendered(asLists);
    EXPECT_EQ(picture, rendered(asNames));
    // The lists are drawn: without them the picture differs.
    EXPECT_NE(picture, rendered(fromJson(u'{' + post.chopped(1) + u'}')));

    const QList<ListEntry> comments = listEntries(asLists, listOf(QStringLiteral("comments")));
    ASSERT_EQ(comments.size(), 2);
    EXPECT_EQ(comments[1].fields.value(QStringLiteral("time")), QStringLiteral("刚刚"));
    EXPECT_EQ(comments[1].pictures.value(QStringLiteral("avatar")).path, blue_);
    EXPECT_EQ(listEntries(asLists, listOf(QStringLiteral("likers"))).size(), 3);
}

TEST_F(DetailLists, AListGivenAgainReplacesItsEntriesAndANameChangesOne) {
    Composition composition = fromJson(QStringLiteral(R"({"likers":["%1","%2","%1"]})"));
    ASSERT_TRUE(setJsonField(composition, detail(), QStringLiteral("likers"), QJsonArray{}).ok());
    EXPECT_TRUE(listEntries(composition, listOf(QStringLiteral("likers"))).isEmpty());

    composition = fromJson(QStringLiteral(R"({"likers":["%1","%2","%1"]})"));
    ASSERT_TRUE(setField(composition, detail(), QStringLiteral("liker1"), red_).ok());
    ASSERT_TRUE(setField(composition, detail(), QStringLiteral("liker2"), QString()).ok());
    const QList<ListEntry> likers = listEntries(composition, listOf(QStringLiteral("likers")));
    ASSERT_EQ(likers.size(), 2);
    EXPECT_EQ(likers[1].pictures.value(QStringLiteral("avatar")).path, red_);
}

TEST_F(DetailLists, BadListValuesAreRefused) {
    const struct {
        const char* json;
        FieldProblem problem;
        const char* message;
    } cases[] = {
        {R"({"likers":"a.png"})", FieldProblem::WrongValue, "只能是 JSON 数组"},
        {R"({"comments":["Mia"]})", FieldProblem::WrongValue, "第 1 项不是对象"},
        {R"({"comments":[{"colour":"red"}]})", FieldProblem::UnknownField, "没有字段“colour”"},
        {R"({"comments":[{"text":["a"]}]})", FieldProblem::WrongValue, "只能是字符串或数字"},
        {R"({"likers":["/no/such.png"]})", FieldProblem::UnreadablePicture, "liker0: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Composition composition(detail().id);
        const FieldOutcome outcome = setJsonFields(composition, detail(), json(c.json));
        EXPECT_EQ(outcome.problem, c.problem);
        EXPECT_TRUE(outcome.message.contains(QString::fromUtf8(c.message)))
            << outcome.message.toStdString();
    }
    Composition composition(detail().id);
    EXPECT_EQ(
        setField(composition, detail(), QStringLiteral("comments"), QStringLiteral("x")).problem,
        FieldProblem::WrongValue);
}

TEST_F(DetailLists, FilesKeepListsAndOlderFilesStillOpen) {
    const Composition composition =
        fromJson(QStringLiteral(R"({"avatar":"%1","likers":["%2"],"comments":[{"name":"Mia"},{}, )"
                                R"({"avatar":"%1","text":"三"}]})"));
    const QByteArray bytes = compositionBytes(composition);
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    const QJsonArray comments = root.value("lists").toObject().value("comments").toArray();
    ASSERT_EQ(comments.size(), 3);
    EXPECT_EQ(comments[0].toObject().value("fields").toObject().value("name").toString(),
              QStringLiteral("Mia"));
    EXPECT_TRUE(comments[2].toObject().value("pictures").toObject().contains("avatar"));
    // Entries are kept only in the lists.
    EXPECT_FALSE(root.value("fields").toObject().contains("comment0_name"));
    EXPECT_FALSE(root.value("pictures").toObject().contains("liker0"));
    EXPECT_TRUE(root.value("pictures").toObject().contains("avatar"));

    const CompositionRead read = parseComposition(bytes);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.state, composition);

    // The same entries under their own names, as files before lists (version 1 and 2) kept them.
    for (const int version : {1, 2}) {
        QJsonObject older = root;
        older.remove("lists");
        older.insert("version", version);
        QJsonObject fields = older.value("fields").toObject();
        fields.insert("comment0_name", "Mia");
        fields.insert("comment2_text", "三");
        older.insert("fields", fields);
        QJsonObject pictures = older.value("pictures").toObject();
        pictures.insert("liker0", root.value("lists")
                                      .toObject()
                                      .value("likers")
                                      .toArray()[0]
                                      .toObject()
                                      .value("pictures")
                                      .toObject()
                                      .value("avatar"));
        pictures.insert("comment2_avatar",
                        comments[2].toObject().value("pictures").toObject().value("avatar"));
        older.insert("pictures", pictures);
        const CompositionRead old = parseComposition(QJsonDocument(older).toJson());
        ASSERT_TRUE(old.ok()) << version << old.error.toStdString();
        // Older files were made for the fixed places.
        Composition fixed = composition;
        fixed.set(kPlacementField, kFixedPlacement);
        EXPECT_EQ(old.state, fixed) << version;
    }
}

TEST_F(DetailLists, BatchLinesAndSetTakeListsAndEntryNamesAlike) {
    QProcess process;
    process.setWorkingDirectory(dir_.path());
    const QString script =
        QStringLiteral(
            R"(printf '%s\n' '{"screen":"moments-detail","output":"lists.png","avatar":"%1",)"
            R"("text":"湖","likers":["%2","%1"],"comments":[{"name":"Mia"},{"avatar":"%1"}]}' )"
            R"('{"screen":"moments-detail","output":"names.png","avatar":"%1","text":"湖",)"
            R"("liker0":"%2","liker1":"%1","comment0_name":"Mia","comment1_avatar":"%1"}' )"
            R"(| "$0" render --batch - && )"
            R"("$0" render moments-detail --set avatar=%1 --set text=湖 --set liker0=%2 )"
            R"(--set liker1=%1 --set comment0_name=Mia --set comment1_avatar=%1 -o set.png)")
            .arg(red_, blue_);
    process.start(QStringLiteral("bash"),
                  {QStringLiteral("-c"), script, QStringLiteral(PICTAVO_CLI)});
    const test::ProcessRun run = test::finishRun(process);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const auto bytes = [&](const char* name) {
        QFile file(dir_.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ASSERT_FALSE(bytes("lists.png").isEmpty());
    EXPECT_EQ(bytes("lists.png"), bytes("names.png"));
    EXPECT_EQ(bytes("lists.png"), bytes("set.png"));
}

TEST(CompositionFileLists, BadListsAreRefusedWithTheirReason) {
    const struct {
        const char* lists;
        const char* message;
    } cases[] = {
        {R"("x")", "“lists”不是对象"},
        {R"({"followers":[]})", "没有列表“followers”"},
        {R"({"likers":{}})", "列表“likers”不是数组"},
        {R"({"comments":["Mia"]})", "列表“comments”的第 1 项不是对象"},
        {R"({"comments":[{"fields":{"colour":"red"}}]})", "没有文字字段“colour”"},
        {R"({"comments":[{"fields":{"avatar":"a.png"}}]})", "没有文字字段“avatar”"},
        {R"({"comments":[{"pictures":{"name":{"default_avatar":true}}}]})", "没有图片字段“name”"},
        {R"({"likers":[{"pictures":{"avatar":{"path":"a.png","data":"bm90IGEgcGljdHVyZQ=="}}}]})",
         "“liker0”（a.png）已损坏"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lists);
        const QByteArray file = QByteArray(R"({"format":"pictavo-composition","version":2,)"
                                           R"("screen":"moments-detail","lists":)") +
                                c.lists + "}";
        const CompositionRead read = parseComposition(file);
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.error.contains(QString::fromUtf8(c.message))) << read.error.toStdString();
        EXPECT_EQ(read.state, Composition());
    }
}

TEST(ScreensCommand, ShowsTheListsWithTheirEntriesFields) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("zh_CN"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PICTAVO_CLI), {QStringLiteral("screens")});
    ASSERT_EQ(test::finishRun(process).exitCode, 0);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(out.contains(
        QStringLiteral("    likers  [列表]  自动排版时全部画出，placement=fixed 时画出前 8 项")));
    EXPECT_TRUE(out.contains(
        QStringLiteral("    comments  [列表]  自动排版时全部画出，placement=fixed 时画出前 4 项")));
    EXPECT_TRUE(out.contains(QStringLiteral("        text  [文字]  默认值：“评论内容”")));
    EXPECT_TRUE(out.contains(QStringLiteral("commentN_text")));
    // The entries are no fields of their own any more.
    EXPECT_FALSE(out.contains(QStringLiteral("    comment0_name ")));
}

} // namespace
} // namespace pictavo
