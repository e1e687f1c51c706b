/*
 * Checks how a post's text is broken into lines and how a number field's text is read, without
 * rendering a page. The wrapping rule under test is that a line takes characters until one brings
 * it to kPostLineWidthTwips, so a full line may run slightly past that width. Expected breaks are
 * found by measuring on the same canvas that is handed to wrapPostText, so no test states a line
 * length in numbers. The number field test shares nothing with the others.
 */
#include "moments_text.h"

#include <gtest/gtest.h>

using namespace pictavo;
using moments::kPostLineWidthTwips;
using moments::wrapPostText;

namespace {

/// A canvas in the post text's font.
Canvas postCanvas() {
    Canvas canvas;
    canvas.FontName = QStringLiteral("微软雅黑");
    canvas.FontSize = 11;
    return canvas;
}

QString repeated(const QString& piece, int times) {
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

/// The text less its last character (a surrogate pair counts as one).
QString withoutLast(const QString& line) {
    // A pair takes two code units, so "花🌸" has three and loses two, leaving "花". The size test
    // comes first because back() and at(size - 2) need those characters to exist.
    const qsizetype cut = line.size() >= 2 && line.back().isLowSurrogate() &&
                                  line.at(line.size() - 2).isHighSurrogate()
                              ? 2
                              : 1;
    return line.left(line.size() - cut);
}

TEST(MomentsPostWrap, EveryFullLineEndsWithTheCharacterThatReachesTheWidth) {
    const Canvas canvas = postCanvas();
    const QString cases[] = {
        repeated(QStringLiteral("今天天气真好"), 12),
        // Kerned pairs: the line is measured as drawn, not as a sum of lone advances.
        repeated(QStringLiteral("AV"), 100),
        repeated(QStringLiteral("AVATAR To Wa "), 20),
        repeated(QStringLiteral("iiil1.,"), 60),
        repeated(QStringLiteral("周末 hiking 去爬山！"), 15),
        repeated(QStringLiteral("🌸花"), 40),
    };
    for (const QString& text : cases) {
        const QStringList lines = wrapPostText(text, canvas);
        // At least three lines means two full ones go through the loop below; a text that fitted
        // on one line would skip it and prove nothing.
        ASSERT_GE(lines.size(), 3) << qPrintable(text);
        // Joining without a separator shows that no character is dropped or added, not even a
        // blank at a line's end.
        EXPECT_EQ(lines.join(QString()), text);
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            // Together with the next check this pins the break to one character: with it the line
            // reaches the width, without it the line falls short. Only this side allows 0.01 for
            // rounding.
            EXPECT_GE(canvas.TextWidth(lines[i]), kPostLineWidthTwips - 0.01)
                << qPrintable(lines[i]);
            EXPECT_LT(canvas.TextWidth(withoutLast(lines[i])), kPostLineWidthTwips)
                << qPrintable(lines[i]);
        }
        // The remainder is strictly short of the width, since a last line that reached it would
        // have been followed by an empty one.
        EXPECT_LT(canvas.TextWidth(lines.back()), kPostLineWidthTwips);
    }
}

TEST(MomentsPostWrap, TheReachingCharacterEndsTheLineAndOneLessDoesNot) {
    const Canvas canvas = postCanvas();
    // The longest run of 字 that stays below the width, then one 字 more reaches it.
    QString below;
    // The loop measures one character ahead, so it stops with `below` still short and the next 字
    // certain to reach the width.
    while (canvas.TextWidth(below + u'字') < kPostLineWidthTwips)
        below += u'字';
    const QString reaching = below + u'字';
    ASSERT_GE(canvas.TextWidth(reaching), kPostLineWidthTwips);

    EXPECT_EQ(wrapPostText(below, canvas), QStringList{below});
    // The full line is drawn, then the empty remainder.
    EXPECT_EQ(wrapPostText(reaching, canvas), (QStringList{reaching, QString()}));
    EXPECT_EQ(wrapPostText(reaching + u'尾', canvas),
              (QStringList{reaching, QStringLiteral("尾")}));
    // A blank that falls at the start of a line is kept there.
    EXPECT_EQ(wrapPostText(reaching + u' ' + u'尾', canvas),
              (QStringList{reaching, QStringLiteral(" 尾")}));
}

TEST(MomentsPostWrap, EmojiSequencesStayWholeAndLinesEndWhereTheyReachTheWidth) {
    const Canvas canvas = postCanvas();
    for (const QString& piece : {QStringLiteral("👍🏽"), QStringLiteral("👨‍👩‍👧"),
                                 QStringLiteral("🇨🇳"), QStringLiteral("#️⃣")}) {
        for (const QString& lead : {QString(), QStringLiteral("a"), QStringLiteral("字i")}) {
            const QString text = lead + repeated(piece, 60);
            const QStringList lines = wrapPostText(text, canvas);
            // The loop below leaves out the last line, so this guarantees at least two full lines
            // to check.
            ASSERT_GT(lines.size(), 2);
            EXPECT_EQ(lines.join(QString()), text);
            for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
                ASSERT_TRUE(lines[i].endsWith(piece)) << qPrintable(lines[i]);
                EXPECT_GE(canvas.TextWidth(lines[i]), kPostLineWidthTwips - 0.01);
                // The whole sequence is chopped because withoutLast would take off only part of
                // it: 👍🏽 is two surrogate pairs, four code units, and would lose just the skin
                // tone.
                EXPECT_LT(canvas.TextWidth(lines[i].chopped(piece.size())), kPostLineWidthTwips);
            }
            // The lead sits in the first line, so later ones hold whole pieces only. The division
            // rounds down, which exposes a split: with a piece of 4 units, a line of 10 is
            // compared with two copies, 8 units, and fails. An empty last line equals zero copies.
            for (const QString& line : lines.mid(1))
                EXPECT_EQ(line, repeated(piece, int(line.size() / piece.size())));
        }
    }
}

TEST(MomentsPostWrap, TypedBreaksStartNewLines) {
    const Canvas canvas = postCanvas();
    QString full;
    // Stops at the first 满 that reaches the width, so `full` is exactly one full line; one
    // character fewer and the cases built on it would no longer meet the edge.
    while (canvas.TextWidth(full) < kPostLineWidthTwips)
        full += u'满';
    // A typed break separates lines, so n breaks in a short text give n + 1 lines, and \r\n counts
    // once: "\r\n\r\n" gives three empty lines, not five.
    const std::pair<QString, QStringList> cases[] = {
        {QString(), {QString()}},
        {QStringLiteral("甲\n乙"), {QStringLiteral("甲"), QStringLiteral("乙")}},
        {QStringLiteral("甲\r\n乙"), {QStringLiteral("甲"), QStringLiteral("乙")}},
        {QStringLiteral("甲\r乙"), {QStringLiteral("甲"), QStringLiteral("乙")}},
        {QStringLiteral("甲\n\n乙"), {QStringLiteral("甲"), QString(), QStringLiteral("乙")}},
        {QStringLiteral("\r\n\r\n"), {QString(), QString(), QString()}},
        {QStringLiteral("甲\n"), {QStringLiteral("甲"), QString()}},
        // A break typed where the line was full anyway adds no blank line; a second one does.
        {full + QStringLiteral("\n乙"), {full, QStringLiteral("乙")}},
        {full + QStringLiteral("\n\n乙"), {full, QString(), QStringLiteral("乙")}},
        // After a break the width starts again from nothing.
        {QStringLiteral("甲\n") + full, {QStringLiteral("甲"), full, QString()}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(wrapPostText(text, canvas), expected) << qPrintable(text);
}

TEST(MomentsPostWrap, SurrogatePairsStayWholeAndLoneOnesPass) {
    const Canvas canvas = postCanvas();
    // Odd lead-ins shift where the lines end, so some break lands next to each pair.
    for (const QString& lead :
         {QString(), QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("字i")}) {
        const QString text = lead + repeated(QStringLiteral("😀"), 200);
        const QStringList lines = wrapPostText(text, canvas);
        ASSERT_GT(lines.size(), 2);
        EXPECT_EQ(lines.join(QString()), text);
        for (const QString& line : lines) {
            // A text that ends just as its line fills leaves an empty last line, and back() and
            // front() need a character.
            if (line.isEmpty())
                continue;
            EXPECT_FALSE(line.back().isHighSurrogate()) << qPrintable(lead);
            EXPECT_FALSE(line.front().isLowSurrogate()) << qPrintable(lead);
        }
    }

    QString lone;
    for (int i = 0; i < 500; ++i) {
        // Even steps add a high surrogate from 0xD800 to 0xD806, odd ones the low 0xDC00. The x
        // after each keeps a high one from ever meeting a low one and forming a pair.
        lone += QChar(i % 2 ? 0xDC00 : 0xD800 + i % 7);
        lone += u'x';
    }
    lone += QChar(0xD800); // a high surrogate at the very end
    EXPECT_EQ(wrapPostText(lone, canvas).join(QString()), lone);
}

TEST(MomentsNumberFields, ReadLikeTheWindowOrNotAtAll) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1150", 1150},
        {" 12.5 ", 12.5},
        {"-3", -3},
        {"+4", 4},
        {"1,000", 1000},
        {"1e3", 1000},
        {"1e300", 1e300},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"abc", std::nullopt},
        {"12px", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1e309", std::nullopt},
    };
    // Unreadable text must give no value rather than 0. 1e300 still fits a double, while 1e309 is
    // beyond its range and is refused like "inf".
    for (const auto& [text, expected] : cases) {
        const Composition input({{QStringLiteral("x"), QString::fromUtf8(text)}});
        EXPECT_EQ(moments::numberText(input, QStringLiteral("x")), expected) << text;
    }
}

} // namespace
