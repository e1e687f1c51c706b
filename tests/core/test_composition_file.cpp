// Composition files: what is written reads back the same, and every kind of bad file is refused
// with its own message and no state.

#include "artwork.h"
#include "composition_file.h"
#include "page_state.h"
#include "picture_loader.h"
#include "test_pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pictavo;

namespace {

// Checks that a page state survives being turned into composition bytes and back, in memory and on
// disk, and that the composer gets the pictures it holds. A small solid PNG made here feeds the
// sample state, the damaged-picture cases and the drawing checks, so they compare against the same
// bytes. Refusals are tested by building a minimal valid JSON document and spoiling one thing in
// it. The tests share no state, and those that touch the disk work in their own temporary
// directory.
QByteArray pngBytes() {
    return test::encoded(test::solidPicture(QColor(20, 160, 90), 12, 9), "PNG");
}

/// A Moments detail state with every kind of picture and setting.
Composition detailState() {
    Composition state;
    state.screenId = QStringLiteral("moments-detail");
    state.fields.insert(QStringLiteral("name"), QStringLiteral("林 \"Lin\"\n"));
    state.fields.insert(QStringLiteral("text_x"), QStringLiteral("1200"));
    state.pictures.insert(QStringLiteral("avatar"),
                          PictureSource{QStringLiteral("/home/lin/me.png"), pngBytes(), false});
    state.pictures.insert(QStringLiteral("liker2"), PictureSource{{}, {}, true});
    state.pictures.insert(QStringLiteral("attachment"),
                          PictureSource{QStringLiteral("/gone/photo.jpg"), {}, false});
    state.fields.insert(QString::fromLatin1(kAttachmentLock), QStringLiteral("false"));
    state.fields.insert(QString::fromLatin1(kAttachmentReferenceWidth), QStringLiteral("11906"));
    return state;
}

TEST(CompositionFile, WhatIsWrittenReadsBackTheSame) {
    const Composition state = detailState();
    const CompositionRead read = parseComposition(compositionBytes(state));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.state, state);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("detail.pictavo"));
    ASSERT_TRUE(writeComposition(state, path).ok);
    EXPECT_EQ(readComposition(path).state, state);
}

/// A version 1 composition of `screen` with `extra` laid over its top level.
QByteArray document(const QString& screen, const QJsonObject& extra = {}) {
    // The smallest document the refusal cases start from: format, version and screen, with no
    // fields, pictures or options.
    QJsonObject root{{QStringLiteral("format"), QStringLiteral("pictavo-composition")},
                     {QStringLiteral("version"), 1},
                     {QStringLiteral("screen"), screen}};
    // insert() replaces a key that is already there, so an entry in `extra` wins over the base
    // value of the same name.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        root.insert(it.key(), it.value());
    return QJsonDocument(root).toJson();
}

// Gives a top-level "pictures" entry to pass as `extra`. The bytes are always valid Base64, so a
// refusal must come from the screen or from the picture itself, not from the encoding.
QJsonObject picture(const QByteArray& bytes) {
    return {{QStringLiteral("pictures"),
             QJsonObject{
                 {QStringLiteral("avatar"),
                  QJsonObject{{QStringLiteral("path"), QStringLiteral("a.png")},
                              {QStringLiteral("data"), QString::fromLatin1(bytes.toBase64())}}}}}};
}

struct BadFile {
    const char* name;
    QByteArray bytes;
    const char* message; ///< a part of the message
};

TEST(CompositionFile, BadFilesAreRefusedWithTheirReason) {
    const QString feed = QStringLiteral("moments-feed");
    const QString wallet = QStringLiteral("wallet");
    QByteArray newer = document(wallet);
    newer.replace("\"version\": 1", "\"version\": 4");
    QByteArray textVersion = document(wallet);
    textVersion.replace("\"version\": 1", "\"version\": \"1\"");
    const auto withVersion = [&](const char* version) {
        return document(wallet).replace("\"version\": 1", QByteArray("\"version\": ") + version);
    };
    const QByteArray png = pngBytes();

    const BadFile cases[] = {
        {"not JSON", "PNG\x89 this is no JSON", "不是 JSON"},
        {"empty", "", "不是 JSON"},
        {"JSON array", "[1, 2]", "不是 Pictavo 工程文件"},
        {"another format", R"({"format": "drawing", "version": 1})", "不是 Pictavo 工程文件"},
        {"newer version", newer, "比本程序新"},
        {"version as text", textVersion, "版本号无效"},
        {"version past the range of int", withVersion("2147483648"), "版本 2147483648 比本程序新"},
        {"version far past it", withVersion("1e300"), "比本程序新"},
        {"version below the range of int", withVersion("-3000000000"), "版本 -3000000000 不是"},
        {"fractional version", withVersion("1.5"), "版本 1.5 不是"},
        {"version 0", withVersion("0"), "版本 0 不是"},
        {"unknown screen", document(QStringLiteral("photo-wall")), "“photo-wall”不存在"},
        {"field of another screen",
         document(wallet, {{QStringLiteral("fields"), QJsonObject{{"nickname", "Mia"}}}}),
         "没有文字字段“nickname”"},
        {"picture given as a field",
         document(feed, {{QStringLiteral("fields"), QJsonObject{{"avatar", "a.png"}}}}),
         "没有文字字段“avatar”"},
        {"field that is a number",
         document(wallet, {{QStringLiteral("fields"), QJsonObject{{"amount", 12}}}}),
         "“amount”不是文本"},
        {"picture of another screen", document(wallet, picture(png)), "没有图片字段“avatar”"},
        {"setting of another screen",
         document(wallet, {{QStringLiteral("options"), QJsonObject{{"attachment_lock", "true"}}}}),
         "没有设置“attachment_lock”"},
        {"field given as a setting in version 1",
         document(wallet, {{QStringLiteral("options"), QJsonObject{{"amount", "12"}}}}),
         "没有设置“amount”"},
        {"setting given as a field in version 1",
         document(feed, {{QStringLiteral("fields"), QJsonObject{{"use_default_cover", "true"}}}}),
         "没有文字字段“use_default_cover”"},
        {"picture data not Base64",
         document(feed, {{QStringLiteral("pictures"),
                          QJsonObject{{"avatar", QJsonObject{{"data", "%%%"}}}}}}),
         "图片“avatar”"},
        {"picture data not a picture", document(feed, picture("just some text")), "已损坏"},
        {"picture cut short", document(feed, picture(png.left(png.size() - 20))), "已损坏"},
    };
    for (const BadFile& c : cases) {
        const CompositionRead read = parseComposition(c.bytes);
        EXPECT_FALSE(read.ok()) << c.name;
        EXPECT_TRUE(read.error.contains(QString::fromUtf8(c.message)))
            << c.name << ": " << read.error.toStdString();
        EXPECT_EQ(read.state, Composition{}) << c.name;
    }
}

struct VersionCase {
    const char* version; ///< as written in the file
    const char* message; ///< a part of the message; empty when the file opens
};

// Versions at and around the limits of int: those above ours are newer whatever their size or
// fraction, the others are named; none is called damaged (and none is cast out of range).
TEST(CompositionFile, VersionNumbersAtTheLimitsOfIntAreNewerOrNamed) {
    const VersionCase cases[] = {
        {"1", ""},
        {"2", ""},
        {"2.0", ""},
        {"3", ""},
        {"2.5", "版本 2.5 不是"},
        {"3.5", "版本 3.5 比本程序新"},
        {"4", "版本 4 比本程序新"},
        {"2147483646", "版本 2147483646 比本程序新"},
        {"2147483647", "版本 2147483647 比本程序新"},
        {"2147483648", "版本 2147483648 比本程序新"},
        {"2147483649", "版本 2147483649 比本程序新"},
        {"4294967296", "版本 4294967296 比本程序新"},
        {"9223372036854775808", "比本程序新"},
        {"1e300", "版本 1e+300 比本程序新"},
        {"1.5", "版本 1.5 不是 Pictavo 写过的版本"},
        {"0.999", "版本 0.999 不是"},
        {"0", "版本 0 不是"},
        {"-0", "不是 Pictavo 写过的版本"},
        {"-1", "版本 -1 不是"},
        {"-2147483647", "版本 -2147483647 不是"},
        {"-2147483648", "版本 -2147483648 不是"},
        {"-2147483649", "版本 -2147483649 不是"},
        {"-1e300", "版本 -1e+300 不是"},
    };
    for (const VersionCase& c : cases) {
        QByteArray bytes = document(QStringLiteral("wallet"));
        bytes.replace("\"version\": 1", QByteArray("\"version\": ") + c.version);
        const CompositionRead read = parseComposition(bytes);
        if (!*c.message) {
            EXPECT_TRUE(read.ok()) << c.version << ": " << read.error.toStdString();
            continue;
        }
        EXPECT_FALSE(read.ok()) << c.version;
        EXPECT_TRUE(read.error.contains(QString::fromUtf8(c.message)))
            << c.version << ": " << read.error.toStdString();
        EXPECT_FALSE(read.error.contains(QStringLiteral("已损坏")))
            << c.version << ": " << read.error.toStdString();
    }
}

TEST(CompositionFile, FilesOverTheLimitAreNeitherReadNorWritten) {
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.pictavo"));
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(kMaxCompositionBytes + 1)); // sparse: no disk space taken
    file.close();
    EXPECT_TRUE(readComposition(big).error.contains(QStringLiteral("64 MiB")));

    Composition state;
    state.screenId = QStringLiteral("moments-feed");
    // Base64 makes four bytes of three: these bytes alone take the file past the limit.
    state.pictures.insert(QStringLiteral("attachment"),
                          PictureSource{QStringLiteral("huge.png"),
                                        QByteArray(kMaxCompositionBytes * 3 / 4 + 1, 'x'), false});
    const QString target = dir.filePath(QStringLiteral("huge.pictavo"));
    const SaveOutcome outcome = writeComposition(state, target);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("64 MiB")));
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST(CompositionFile, ComposersDrawTheKeptPictures) {
    const Composition state = detailState();
    ComposeResult result;
    EXPECT_EQ(loadPictureField(state, QStringLiteral("avatar"), result),
              decodePicture(pngBytes()).image);
    EXPECT_EQ(loadPictureField(state, QStringLiteral("liker2"), result), defaultAvatar());
    EXPECT_TRUE(result.unreadablePictures.isEmpty());
    // Without bytes the picture is read from its path when drawing, as a picked file is.
    EXPECT_TRUE(loadPictureField(state, QStringLiteral("attachment"), result).isNull());
    ASSERT_EQ(result.unreadablePictures.size(), 1);
    EXPECT_EQ(result.unreadablePictures[0].path, QStringLiteral("/gone/photo.jpg"));
}

// Version 1 kept the tab's settings apart as "options"; they open as the fields they are now,
// and the file written again is of today's version with them among its fields.
TEST(CompositionFile, VersionOneSettingsOpenAsFields) {
    const QByteArray v1 = document(
        QStringLiteral("moments-feed"),
        {{QStringLiteral("fields"), QJsonObject{{"name", "Lin"}}},
         {QStringLiteral("options"), QJsonObject{{"use_default_cover", "false"},
                                                 {"attachment_lock", "false"},
                                                 {"attachment_reference_width", "11906"}}}});
    const CompositionRead read = parseComposition(v1);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    const QMap<QString, QString> expected = {
        {QStringLiteral("name"), QStringLiteral("Lin")},
        {QStringLiteral("use_default_cover"), QStringLiteral("false")},
        {QStringLiteral("attachment_lock"), QStringLiteral("false")},
        {QStringLiteral("attachment_reference_width"), QStringLiteral("11906")},
        // Made before the placement choice: for the fixed places.
        {kPlacementField, kFixedPlacement}};
    EXPECT_EQ(read.state.fields, expected);

    const QJsonObject again = QJsonDocument::fromJson(compositionBytes(read.state)).object();
    EXPECT_EQ(again.value(QStringLiteral("version")).toInt(), kCompositionVersion);
    EXPECT_FALSE(again.contains(QStringLiteral("options")));
    EXPECT_EQ(again.value(QStringLiteral("fields")).toObject().value("use_default_cover"),
              QStringLiteral("false"));
    EXPECT_EQ(parseComposition(compositionBytes(read.state)).state, read.state);
}

} // namespace
