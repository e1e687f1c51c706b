// One document's pictures together have a limit of decoded pixels, whichever way they come:
// a composition file is refused before its pictures are decoded, and a render draws no picture
// past the limit and names it.
#include "artwork.h"
#include "composition_file.h"
#include "picture_cache.h"
#include "screen.h"
#include "test_pictures.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pictavo;

namespace {

/// The limit's message for pictures of `pixels` together.
QString overLimit(qint64 pixels) {
    return QStringLiteral("图片合计 %1 百万像素，超过一份文档的上限 %2 百万像素")
        .arg((pixels + 999999) / 1000000)
        .arg(2 * 8192 * 8192 / 1000000);
}

TEST(DocumentPixels, CompositionsBeyondTheLimitAreRefusedBeforeAPictureIsDecoded) {
    const QByteArray small = test::encoded(test::solidPicture(Qt::red, 64, 64), "PNG");
    struct Case {
        const char* label;
        int pictures;
        QByteArray picture;
        QString error; // empty: read
    };
    const qint64 largest = 8192LL * 8192;
    const Case cases[] = {
        {"fourteen small pictures", 14, small, {}},
        {"fourteen of the largest pictures", 14, test::pngClaiming(8192, 8192),
         overLimit(14 * largest)},
        {"three pictures over the limit together", 3, test::pngClaiming(7000, 7000),
         overLimit(3 * 7000LL * 7000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Composition document(QStringLiteral("moments-detail"));
        QStringList names; // the screen's picture fields, those of its lists' entries too
        for (const FieldDef& field : findScreen(document.screenId)->fields) {
            if (field.kind == FieldKind::Picture)
                names << field.name;
            for (int entry = 0; entry < field.shownEntries; ++entry)
                for (const FieldDef& part : field.group)
                    if (part.kind == FieldKind::Picture)
                        names << entryFieldName(part, entry);
        }
        for (const QString& name : names.first(std::min<qsizetype>(c.pictures, names.size())))
            document.setPicture(name, PictureSource("/pictures/" + name + ".png", c.picture));
        ASSERT_EQ(document.pictures.size(), c.pictures);
        const CompositionRead read = parseComposition(compositionBytes(document));
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(read.state.pictures.size(), c.error.isEmpty() ? c.pictures : 0);
    }
    // A drawing refused for what it does is named with the reason, not as damaged.
    Composition drawing(QStringLiteral("pay-transfer"));
    drawing.setPicture(
        QStringLiteral("avatar"),
        PictureSource(QStringLiteral("/p.svg"),
                      R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9">)"
                      R"(<g id="g"><use href="#g"/></g></svg>)"));
    EXPECT_EQ(parseComposition(compositionBytes(drawing)).error,
              QStringLiteral("工程文件中的图片“avatar”（/p.svg）无法使用：SVG 图片过于复杂"));
    // At the limit the pictures are decoded: these hold only a header, so they are damaged.
    Composition atLimit(QStringLiteral("chat-transfer"));
    for (const char* field : {"self_avatar", "partner_avatar"})
        atLimit.setPicture(QString::fromLatin1(field),
                           PictureSource(QStringLiteral("/p.png"), test::pngClaiming(8192, 8192)));
    EXPECT_TRUE(
        parseComposition(compositionBytes(atLimit)).error.contains(QStringLiteral("已损坏")));
}

/// A picture source whose bytes are known to decode to `image` (a cheap 1-bit picture).
PictureSource decodedAs(const QImage& image) {
    PictureSource source(QStringLiteral("/pictures/p%1.png").arg(image.cacheKey()), "bytes");
    source.setDecoded({image, {}});
    return source;
}

TEST(DocumentPixels, ARenderDrawsNoPicturePastTheLimitAndNamesIt) {
    const ScreenDef& screen = *findScreen(QStringLiteral("moments-detail"));
    const auto mono = [] {
        QImage image(6000, 6000, QImage::Format_Mono);
        image.fill(1);
        return image;
    };
    const QImage shared = mono();
    struct Case {
        const char* label;
        std::function<QImage(int)> picture;
        int unreadable;
    };
    const Case cases[] = {
        {"one picture in four fields", [&](int) { return shared; }, 0},
        {"four pictures over the limit together", [&](int) { return mono(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Composition input = screen.withDefaults({});
        input.set(QStringLiteral("text"), QStringLiteral("今天"));
        input.setPicture(QStringLiteral("avatar"), decodedAs(c.picture(0)));
        for (int i = 0; i < 3; ++i)
            input.setPicture(QStringLiteral("liker%1").arg(i), decodedAs(c.picture(i + 1)));
        Canvas canvas;
        const ComposeResult result = renderScreen(screen, input, canvas);
        ASSERT_TRUE(result.ok()) << result.prompt.toStdString();
        ASSERT_EQ(result.unreadablePictures.size(), c.unreadable);
        if (c.unreadable) {
            EXPECT_EQ(result.unreadablePictures[0].field, QStringLiteral("liker2"));
            EXPECT_EQ(result.unreadablePictures[0].reason, overLimit(4 * 6000LL * 6000));
        }
    }
}

/// A cheap 1-bit picture of `pixels` pixels, 8192 wide.
QImage monoOf(qint64 pixels) {
    QImage image(8192, int(pixels / 8192), QImage::Format_Mono);
    image.fill(1);
    return image;
}

TEST(DocumentPixels, EveryKindOfPictureCountsAndAFileIsMeasuredBeforeItIsDecoded) {
    const ScreenDef& screen = *findScreen(QStringLiteral("moments-detail"));
    QTemporaryDir dir;
    // A file left alone long enough for the picture cache to keep what it decodes.
    const QString file =
        test::writePicture(dir, QStringLiteral("small.png"), test::solidPicture(Qt::red, 16, 512));
    {
        QFile settled(file);
        ASSERT_TRUE(settled.open(QIODevice::ReadWrite));
        ASSERT_TRUE(settled.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                        QFileDevice::FileModificationTime));
    }
    const qint64 limit = 2LL * 8192 * 8192;
    const qint64 avatarPixels = 85 * 85;
    const PictureSource defaultAvatarSource(QString(), {}, true);
    PictureSource windowPicture;
    windowPicture.image = monoOf(limit);
    const PictureSource filled = decodedAs(monoOf(limit));
    struct Case {
        const char* label;
        PictureSource avatar;
        PictureSource liker;
        qint64 pixels; // of both together; beyond the limit the liker is not drawn
    };
    const Case cases[] = {
        {"the default avatar", defaultAvatarSource, filled, avatarPixels + limit},
        {"a picture of the window's own", windowPicture, decodedAs(monoOf(8192)), limit + 8192},
        {"a file named alone", filled, PictureSource(file), limit + 16 * 512},
        {"a file named alone, within the limit", decodedAs(monoOf(limit - 8192)),
         PictureSource(file), limit - 8192 + 16 * 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        picture_cache::clear();
        Composition input = screen.withDefaults({});
        input.set(QStringLiteral("text"), QStringLiteral("今天"));
        input.setPicture(QStringLiteral("avatar"), c.avatar);
        input.setPicture(QStringLiteral("liker0"), c.liker);
        Canvas canvas;
        const ComposeResult result = renderScreen(screen, input, canvas);
        EXPECT_TRUE(result.ok()) << result.prompt.toStdString();
        const bool over = c.pixels > limit;
        EXPECT_EQ(result.unreadablePictures.size(), over ? 1 : 0);
        if (over && result.unreadablePictures.size() == 1) {
            EXPECT_EQ(result.unreadablePictures[0].field, QStringLiteral("liker0"));
            EXPECT_EQ(result.unreadablePictures[0].reason, overLimit(c.pixels));
        }
        // The file is decoded (and so kept) only when it fits.
        if (c.liker.path == file)
            EXPECT_EQ(picture_cache::usage().pictures, over ? 0 : 1);
    }
}

} // namespace
