// The window's save through every failure and crash of the file-output layer: the box says what
// happened, and the old picture stays until a new one is whole.
#include "file_faults.h"
#include "saving.h"
#include "window_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <filesystem>

using namespace pictavo;
using pictavo::test::WindowTest;
namespace fs = std::filesystem;

namespace {

// Uses the plain window fixture; the failures come from the Writer that the test hands to the
// walker.
class WindowSaveFaults : public WindowTest {};

TEST_F(WindowSaveFaults, EveryFailureAndCrashOfASaveKeepsTheOldPictureAndSaysSo) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("wallet.png"));
    click("Command2");
    ScreenPage& wallet = *window->page("wallet");
    const std::string expected = encodePicture(wallet.canvas().Image(), PictureFormat::Png, nullptr,
                                               {wallet.screen().id, wallet.screen().title})
                                     .toStdString();

    test::Writer writer;
    writer.folder = dir.path().toStdString();
    writer.target = target.toStdString();
    writer.oldBytes = "an older picture";
    writer.isNew = [&](const std::string& bytes) { return bytes == expected; };
    writer.reset = [&] {
        for (const std::string& name : test::temporariesIn(writer.folder))
            fs::remove(writer.folder / name);
        QFile file(target);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(writer.oldBytes.data(), qint64(writer.oldBytes.size()));
    };
    writer.write = [&]() -> std::optional<std::string> {
        dialogs.boxes.clear();
        dialogs.fileAnswers = {target};
        click("Command9");
        EXPECT_EQ(dialogs.boxes.size(), 1);
        if (dialogs.boxes.isEmpty())
            return std::string("no box");
        const auto& box = dialogs.boxes.last();
        if (box.kind == QStringLiteral("information") && box.text == QStringLiteral("图片保存成功"))
            return std::nullopt;
        EXPECT_EQ(box.kind, QStringLiteral("error"));
        EXPECT_TRUE(box.text.contains(target)) << box.text.toStdString();
        return box.text.toStdString();
    };
    const auto counts = test::walkFailuresAndCrashes(writer);
    std::printf("[ walked   ] window save: %u failure points x %zu errors, %u crash points\n",
                counts.failurePoints, std::size(test::kDiskErrors), counts.crashPoints);
}

} // namespace
