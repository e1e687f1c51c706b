// Folders made through the file-output layer: every missing folder of a path is made, and a
// synced one reaches the disk through the folder that holds it before anything is put in it.
#include "file_faults.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using pictavo::fileio::Durability;
using pictavo::fileio::makeFolders;
using pictavo::fileio::seam::Call;
using pictavo::test::FileFaults;

namespace {

class MadeFolders : public pictavo::test::ScratchDir {};

TEST_F(MadeFolders, EachFolderMadeIsSyncedIntoItsParentInOrder) {
    const std::vector<Call> madeSynced{Call::MakeFolder, Call::OpenFolder, Call::SyncFolder};
    const auto times = [](std::vector<Call> one, int count) {
        std::vector<Call> all;
        for (int i = 0; i < count; ++i)
            all.insert(all.end(), one.begin(), one.end());
        return all;
    };
    struct Case {
        const char* label;
        std::string path; // under the scratch folder
        Durability durability;
        std::vector<Call> calls;
    };
    const Case cases[] = {
        {"a folder that is there", "", Durability::Synced, {}},
        {"one new folder", "a", Durability::Synced, madeSynced},
        {"three new folders", "p/q/r", Durability::Synced, times(madeSynced, 3)},
        {"below one that is there", "p/q/r/s/", Durability::Synced, madeSynced},
        {"unsynced", "x/y", Durability::Unsynced, {Call::MakeFolder, Call::MakeFolder}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path folder = dir_ / c.path;
        std::vector<Call> calls;
        {
            FileFaults counting;
            EXPECT_EQ(makeFolders(folder, c.durability), 0);
            calls = FileFaults::calls();
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_TRUE(fs::is_directory(folder));
    }
}

TEST_F(MadeFolders, AFolderThatCannotBeMadeIsAnErrorAndNothingBelowItIsMade) {
    write("file", "not a folder");
    EXPECT_EQ(makeFolders(dir_ / "file", Durability::Synced), ENOTDIR);
    EXPECT_EQ(makeFolders(dir_ / "file/below", Durability::Synced), ENOTDIR);
    // The second of two new folders fails: the first stays, the second is not there.
    {
        FileFaults fail(FileFaults::Mode::Fail, 4, EACCES); // MakeFolder of "b"
        EXPECT_EQ(makeFolders(dir_ / "a/b", Durability::Synced), EACCES);
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "a"));
    EXPECT_FALSE(fs::exists(dir_ / "a/b"));
    // A failing sync leaves the folder made: there is nothing to undo.
    {
        FileFaults fail(FileFaults::Mode::Fail, 3, EIO); // the sync of "a", which holds "b"
        EXPECT_EQ(makeFolders(dir_ / "a/b", Durability::Synced), 0);
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "a/b"));
}

} // namespace
