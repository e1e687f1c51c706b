// Temporaries that a run which died left behind are removed by the next write into their folder,
// and only those: one another process is writing right now stays, or its save would fail.
#include "file_faults.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using pictavo::fileio::kTemporaryPrefix;
using pictavo::fileio::writeWholeFile;
using pictavo::fileio::seam::forgetSweptFolders;

namespace {

class StaleTemporaries : public pictavo::test::ScratchDir {};

TEST_F(StaleTemporaries, OnlyThoseLeftAloneForAMinuteAreRemoved) {
    struct Case {
        const char* label;
        std::chrono::seconds age;
        bool removed;
    };
    const Case cases[] = {
        {"being written now", std::chrono::seconds(0), false},
        {"written to half a minute ago", std::chrono::seconds(30), false},
        {"left two minutes ago", std::chrono::seconds(120), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path other = write(std::string(kTemporaryPrefix) + "Ab12Cd", "half a save");
        fs::last_write_time(other, fs::file_time_type::clock::now() - c.age);
        // Another name, so that nothing else leaves the temporary in place or takes it away.
        const fs::path left = write(std::string(kTemporaryPrefix) + "notOurs!", "not one of ours");
        fs::last_write_time(left, fs::file_time_type::clock::now() - std::chrono::hours(1));
        forgetSweptFolders(); // as a process of its own, writing here for the first time
        ASSERT_EQ(writeWholeFile(dir_ / "picture.png", "png", 3), 0);
        EXPECT_EQ(fs::exists(other), !c.removed);
        EXPECT_TRUE(fs::exists(left));
        EXPECT_EQ(read(dir_ / "picture.png"), "png");
        fs::remove(other);
    }
}

} // namespace
