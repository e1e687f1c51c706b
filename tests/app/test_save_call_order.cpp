// The system calls each of the window's saves makes, in order: a picture, a composition and the
// session each reach the disk before they replace the old file, and the rename reaches it too.
#include "file_faults.h"
#include "test_pages_fixture.h"

#include <QAction>
#include <QDir>

#include <algorithm>

using namespace pictavo;
using fileio::seam::Call;

namespace {

/// The calls as a word each, a run of writes as one "Write": how many depends on the size.
std::vector<std::string> namesOf(const std::vector<Call>& calls) {
    static const char* const kNames[] = {"Open",       "Chmod",     "Write",  "Sync",
                                         "Close",      "Rename",    "Unlink", "OpenFolder",
                                         "SyncFolder", "MakeFolder"};
    std::vector<std::string> names;
    for (Call call : calls)
        if (call != Call::Write || names.empty() || names.back() != "Write")
            names.emplace_back(kNames[static_cast<int>(call)]);
    return names;
}

/// A synced save over a new name or, with `existing`, over a file whose mode it keeps.
std::vector<std::string> syncedSave(bool existing) {
    std::vector<std::string> calls{"Open"};
    if (existing)
        calls.emplace_back("Chmod");
    for (const char* call : {"Write", "Sync", "Close", "Rename", "OpenFolder", "SyncFolder"})
        calls.emplace_back(call);
    return calls;
}

class SaveCallOrder : public test::PagesTest {
protected:
    /// The calls `save` makes through the file-output layer.
    std::vector<std::string> callsOf(const std::function<void()>& save) {
        test::FileFaults counting;
        save();
        return namesOf(test::FileFaults::calls());
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
};

TEST_F(SaveCallOrder, PicturesAndCompositionsAreOnTheDiskBeforeTheyReplaceTheOldFile) {
    click(QStringLiteral("Command2")); // the wallet's picture
    const auto savePicture = [&](const QString& name) {
        dialogs.fileAnswers << path(name);
        click(QStringLiteral("Command9"));
    };
    const auto saveComposition = [&](const QString& name) {
        dialogs.fileAnswers << path(name);
        find<QAction>(QStringLiteral("bcgc"))->trigger();
    };
    struct Case {
        const char* label;
        std::function<void(const QString&)> save;
        QString name;
    };
    const Case cases[] = {
        {"picture", savePicture, QStringLiteral("wallet.png")},
        {"composition", saveComposition, QStringLiteral("wallet.pictavo")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(existing ? "over an existing file" : "under a new name");
            ASSERT_EQ(QFileInfo::exists(path(c.name)), existing);
            dialogs.boxes.clear();
            EXPECT_EQ(callsOf([&] { c.save(c.name); }), syncedSave(existing));
            EXPECT_TRUE(QFileInfo::exists(path(c.name)));
            for (const auto& box : dialogs.boxes)
                EXPECT_NE(box.kind, QStringLiteral("error")) << box.text.toStdString();
        }
    }
}

TEST_F(SaveCallOrder, EverySessionFileIsOnTheDiskBeforeItReplacesTheLastOne) {
    const QString folder = path(QStringLiteral("session"));
    window->keepSessionIn(folder);
    window->restoreSession();
    setText(QStringLiteral("Text10"), QStringLiteral("777"));
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over the last session" : "the first session");
        const std::vector<std::string> calls = callsOf([&] { window->close(); });
        const qsizetype files = QDir(folder).entryList(QDir::Files).size();
        ASSERT_GT(files, 0);
        std::vector<std::string> expected;
        for (qsizetype i = 0; i < files; ++i) {
            const std::vector<std::string> one = syncedSave(existing);
            expected.insert(expected.end(), one.begin(), one.end());
        }
        EXPECT_EQ(calls, expected);
        window.reset();
        window = std::make_unique<Form1>(dialogs, browser, settings, network);
        window->tabs()->setEnabled(true);
        window->keepSessionIn(folder);
        window->restoreSession();
    }
}

TEST_F(SaveCallOrder, TheFirstSessionFolderIsOnTheDiskBeforeAnythingIsPutInIt) {
    // Two folders above the session's are missing too, as for a user's very first start.
    const QString folder = path(QStringLiteral("data/pictavo/session"));
    const std::vector<std::string> calls = callsOf([&] {
        window->keepSessionIn(folder);
        window->restoreSession();
    });
    std::vector<std::string> expected;
    for (int made = 0; made < 3; ++made)
        expected.insert(expected.end(), {"MakeFolder", "OpenFolder", "SyncFolder"});
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Once there, it is not made again.
    setText(QStringLiteral("Text10"), QStringLiteral("777"));
    const std::vector<std::string> closing = callsOf([&] { window->close(); });
    EXPECT_EQ(std::count(closing.begin(), closing.end(), "MakeFolder"), 0);
    EXPECT_FALSE(closing.empty());
}

} // namespace
