// Both Moments pages fed with hostile values, one field at a time: every run must end, draw the
// rest of the page and report the pictures it could not read.

#include "moments_detail.h"
#include "moments_feed.h"
#include "test_moments_fixture.h"

#include <QBuffer>
#include <QtEndian>

using namespace pictavo;
using namespace pictavo::test;
using namespace pictavo::test::moments;

namespace {

// Renders the two Moments pages again and again, each time from a valid input with one field
// swapped for a bad text, number or picture file. The builders at the top make the bad values, and
// kPages says which fields of each page take which kind. The fixture's renderWith builds the
// input, renders it and checks what must hold for any value, then hands the result to the test for
// its own checks. One separate test feeds the same texts straight to the line wrapper.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // The cast keeps a byte above 0x7F from being sign-extended, which would disturb the upper
        // 24 bits of crc as well.
        crc ^= static_cast<quint8>(byte);
        // Handles one bit per step, lowest first. 0u - (crc & 1u) is all ones when the low bit is
        // set and zero otherwise, so the polynomial is mixed in without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Lays out length, type, data and checksum in that order. The length counts the data alone, while
// the checksum covers type and data. type must have exactly 4 characters.
QByteArray pngChunk(const char* type, const QByteArray& data) {
    QByteArray body = QByteArray(type) + data;
    QByteArray chunk(4, '\0');
    qToBigEndian(static_cast<quint32>(data.size()), chunk.data());
    chunk += body;
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(body), crc.data());
    return chunk + crc;
}

/// A well-formed PNG header that claims 100000 x 100000 pixels, with a scrap of data.
QByteArray hugePngHeader() {
    QByteArray ihdr(13, '\0');
    // The type quint32 makes qToBigEndian write exactly 4 bytes for each side. At 4 bytes a pixel
    // the claimed picture would need 100000 x 100000 x 4 = 40,000,000,000 bytes, so it has to be
    // turned down by its header.
    qToBigEndian(quint32{100000}, ihdr.data());
    qToBigEndian(quint32{100000}, ihdr.data() + 4);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 6; // RGBA
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) +
           pngChunk("IDAT", QByteArray::fromHex("789c636000000002000173")) + pngChunk("IEND", {});
}

QByteArray truncatedPng() {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    solidPicture(Qt::red, 200, 200).save(&buffer, "PNG");
    // The front half still begins with the PNG signature, so the file looks like a picture until
    // its data runs out.
    return png.left(png.size() / 2);
}

QString repeated(const QString& piece, int times) {
    QString text;
    text.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct BadText {
    const char* label;
    QString value;
};

QList<BadText> badTexts() {
    QString distinctHan;
    // 7919 and 20000 share no factor, so the remainders do not repeat within 20000 steps and all
    // 10000 characters differ. They are scattered over U+4E00 to U+9C1F, and the largest product,
    // 9999 * 7919 = 79182081, fits an int.
    for (int i = 0; i < 10000; ++i)
        distinctHan += QChar(0x4E00 + (i * 7919) % 20000);
    QString loneSurrogates;
    // In each piece the high surrogate is followed by an ordinary character and the two low ones
    // have no high one before them, so no valid pair forms, not even where pieces meet.
    for (int i = 0; i < 100; ++i)
        loneSurrogates += QString(QChar(0xD83D)) + u'字' + QChar(0xDE00) + QChar(0xDFFF);
    return {
        {"10000 distinct Han", distinctHan},
        {"10000 W", QString(10000, u'W')},
        {"5000 emoji", repeated(QStringLiteral("😀"), 5000)},
        {"10000 zero-width joiners", QString(10000, QChar(0x200D))},
        {"10000 line breaks", repeated(QStringLiteral("\r\n"), 10000)},
        {"control characters",
         repeated(QString::fromUtf16(u"\x01\x02\t\x1b\x7f\x00\x85\x08a", 9), 500)},
        {"lone surrogates", loneSurrogates},
        {"direction overrides", repeated(QStringLiteral("\u202Eabc\u202D字"), 300)},
    };
}

// 1e300 fits a double but no integer type, 1e309 is beyond a double too, and the twenty nines
// overflow 64 bits. -3000, 0 and 1e-300 read as plain numbers and try a negative, an empty and a
// vanishing size or position.
const char* const kBadNumbers[] = {"1e300", "-1e300", "nan", "inf",    "-inf",
                                   "1e309", "-3000",  "0",   "1e-300", "99999999999999999999"};

struct PageFields {
    const char* screen;
    QStringList texts, numbers, pictures;
};

const PageFields kPages[] = {
    {"moments-feed",
     {"name", "text", "time", "likers"},
     {"name_size", "attachment_width", "attachment_height", "name_x", "name_y", "text_x", "text_y",
      "attachment_x", "attachment_y", "likers_x", "likers_y"},
     {"avatar", "cover", "attachment"}},
    {"moments-detail",
     {"name", "text", "time", "comment0_name", "comment0_time", "comment0_text"},
     {"name_size", "attachment_width", "attachment_height", "name_x", "name_y", "text_x", "text_y",
      "attachment_x", "attachment_y"},
     {"avatar", "attachment", "liker0", "liker5", "comment0_avatar", "comment2_avatar"}},
};

Composition validInput(const char* id, const PictureFiles& files) {
    Composition input =
        QByteArray(id) == "moments-feed" ? validFeedInput(files) : validDetailInput(files);
    input.set(QStringLiteral("attachment"), files.attachment);
    input.set(QStringLiteral("attachment_width"), QStringLiteral("3000"));
    input.set(QStringLiteral("attachment_height"), QStringLiteral("1500"));
    return input;
}

class MomentsBadInput : public ::testing::TestWithParam<PageFields> {
protected:
    /// Renders with one field replaced and checks that the run ended and drew the page.
    ComposeResult renderWith(const QString& field, const QString& value, QImage* page = nullptr) {
        const PageFields& p = GetParam();
        Composition input = validInput(p.screen, files);
        input.set(field, value);
        ComposeResult result;
        const QImage drawn = render(p.screen, input, &result);
        EXPECT_TRUE(result.ok()) << qPrintable(result.prompt);
        EXPECT_EQ(drawn.size(), QSize(450, 800));
        // The poster's avatar is drawn whatever else went wrong.
        if (field != QLatin1String("avatar"))
            EXPECT_FALSE(colorBox(drawn, kAvatarColor, 8).isEmpty());
        if (page)
            *page = drawn;
        return result;
    }

    // gtest makes a new fixture for each test, so each has its own files. Inputs refer to them by
    // path, so they must last as long as the renders.
    PictureFiles files;
};

// gtest finds this overload through the parameter's namespace and prints the screen id in its
// messages instead of the raw bytes of the struct.
void PrintTo(const PageFields& p, std::ostream* os) {
    *os << p.screen;
}

TEST_P(MomentsBadInput, Texts) {
    for (const BadText& bad : badTexts())
        for (const QString& field : GetParam().texts) {
            SCOPED_TRACE(qPrintable(field + QStringLiteral(": ") + QLatin1String(bad.label)));
            EXPECT_TRUE(renderWith(field, bad.value).unreadableFiles.isEmpty());
        }
}

TEST(MomentsBadPostText, WrapsIntoWholeLines) {
    // The hostile texts still wrap into lines of at most the width and one character more.
    Canvas canvas;
    // Text widths depend on the font size, so it is set before wrapping and stays the same for the
    // measuring below.
    canvas.FontSize = 11;
    for (const BadText& bad : badTexts()) {
        SCOPED_TRACE(bad.label);
        const QStringList lines = pictavo::moments::wrapPostText(bad.value, canvas);
        QString joined;
        for (const QString& line : lines) {
            joined += line;
            EXPECT_LT(canvas.TextWidth(line), pictavo::moments::kPostLineWidthTwips + 2000);
        }
        // Breaks are removed on both sides because the wrapper may use them up as line ends. The
        // rest must match character for character, so nothing is lost, doubled or reordered.
        joined.remove(u'\r').remove(u'\n');
        EXPECT_EQ(joined, QString(bad.value).remove(u'\r').remove(u'\n'));
    }
}

TEST_P(MomentsBadInput, Numbers) {
    for (const char* bad : kBadNumbers)
        for (const QString& field : GetParam().numbers) {
            SCOPED_TRACE(qPrintable(field + QStringLiteral(" = ") + QLatin1String(bad)));
            QImage page;
            const ComposeResult result = renderWith(field, QString::fromLatin1(bad), &page);
            EXPECT_TRUE(result.unreadableFiles.isEmpty());
            // An attachment moved far off or given a box that does not read is not drawn.
            const bool offOrUnread =
                QByteArray(bad) != "-3000" && QByteArray(bad) != "1e-300" &&
                QByteArray(bad) != "0" &&
                (field == QLatin1String("attachment_x") || field == QLatin1String("attachment_y"));
            // Nothing is asserted for -3000, 0 and 1e-300, where part of the attachment may still
            // show on the page.
            if (offOrUnread)
                EXPECT_TRUE(colorBox(page, kAttachmentColor, 8).isEmpty());
        }
}

TEST_P(MomentsBadInput, PictureFiles) {
    // Each path fails in its own way: nothing to read, data that ends early, content that is no
    // picture, a size too large, no such file, and a folder in place of a file.
    const QString files_[] = {
        writeBytes(files.dir, QStringLiteral("empty.png"), {}),
        writeBytes(files.dir, QStringLiteral("half.png"), truncatedPng()),
        writeBytes(files.dir, QStringLiteral("letter.jpg"), QByteArrayLiteral("Dear reader,\n")),
        writeBytes(files.dir, QStringLiteral("huge.png"), hugePngHeader()),
        files.dir.filePath(QStringLiteral("missing.jpg")),
        files.dir.path(), // a folder
    };
    for (const QString& path : files_)
        for (const QString& field : GetParam().pictures) {
            SCOPED_TRACE(qPrintable(field + QStringLiteral(" = ") + path));
            const ComposeResult result = renderWith(field, path);
            // Exactly one entry, with the path as it was given: the page's other pictures must
            // still load, and the bad one must not be reported twice.
            EXPECT_EQ(result.unreadableFiles, QStringList{path});
        }
}

// Runs the three TEST_P bodies once for each entry of kPages, so a page added there goes through
// all of them.
INSTANTIATE_TEST_SUITE_P(Moments, MomentsBadInput, ::testing::ValuesIn(kPages));

} // namespace
