#include "text_fit.h"

#include <QTextBoundaryFinder>
#include <gtest/gtest.h>

using namespace pictavo;
using namespace pictavo::text_fit;

namespace {

const TextStyle kPost{.pointSize = 11};

QString removeSpaces(QString text) {
    text.remove(QLatin1Char(' '));
    return text;
}

/// Whether `part` starts or ends inside one character of `whole` (a surrogate pair, an emoji
/// sequence) when it is cut out of it at `at`.
bool cutsACharacter(const QString& whole, qsizetype at) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, whole);
    finder.setPosition(at);
    return !finder.isAtBoundary();
}

struct WrapCase {
    const char* name;
    const char* text;
    double width;
};

// Every case: each line fits, the lines give back the text (less the spaces where lines break),
// no line starts with closing punctuation or ends with opening punctuation, no character is cut.
TEST(TextFitWrap, LinesFitKeepTheTextAndBreakOnlyWhereTheRulesAllow) {
    const Canvas canvas;
    const WrapCase cases[] = {
        {"Chinese", "周末和朋友去了西湖边的小餐馆，味道真的很不错，推荐给大家！", 2400},
        {"mixed", "今天 try 了一家新开的 restaurant，I really recommend it 给大家。", 2600},
        {"punctuation crowding the break", "好好好好好好，」好好好好好好。好好（好好「好好", 1400},
        {"emoji", "出发🐟🐟🏃‍♂️🇨🇳👍🏽去看海🌊🌊🌊🌊🌊", 1100},
        {"a word wider than a line", "Supercalifragilisticexpialidocious", 1200},
        {"spaces", "a  b   c    d", 300},
    };
    const QString closing = QStringLiteral("，。！？、；：）」』》");
    const QString opening = QStringLiteral("（「『《");
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        const QStringList lines = wrapText(canvas, text, kPost, c.width);
        ASSERT_FALSE(lines.isEmpty());
        qsizetype at = 0;
        for (const QString& line : lines) {
            SCOPED_TRACE(line.toStdString());
            EXPECT_LE(canvas.textWidth(line, kPost), c.width);
            ASSERT_FALSE(line.isEmpty());
            EXPECT_FALSE(closing.contains(line.front()) && line != lines.front());
            EXPECT_FALSE(opening.contains(line.back()) && line != lines.back());
            at = text.indexOf(line, at);
            ASSERT_GE(at, 0);
            EXPECT_FALSE(cutsACharacter(text, at));
            at += line.size();
            EXPECT_FALSE(cutsACharacter(text, at));
        }
        EXPECT_EQ(removeSpaces(lines.join(QString())), removeSpaces(text));
    }
}

TEST(TextFitWrap, LatinWordsStayWholeAndTypedBreaksAreKept) {
    const Canvas canvas;
    const QStringList words = {QStringLiteral("I"), QStringLiteral("would"),
                               QStringLiteral("recommend"), QStringLiteral("this"),
                               QStringLiteral("place")};
    const QStringList lines = wrapText(canvas, words.join(QLatin1Char(' ')), kPost,
                                       canvas.textWidth(QStringLiteral("I would recom"), kPost));
    ASSERT_GT(lines.size(), 1);
    for (const QString& line : lines)
        for (const QString& word : line.split(QLatin1Char(' ')))
            EXPECT_TRUE(words.contains(word)) << word.toStdString();

    EXPECT_EQ(wrapText(canvas, QStringLiteral("a\n\nb\r\nc\rd"), kPost, 5000),
              (QStringList{"a", "", "b", "c", "d"}));
    EXPECT_EQ(wrapText(canvas, QString(), kPost, 5000), QStringList{QString()});
    // A line that fills the width is not followed by an empty one.
    const QString full = QStringLiteral("好好好好");
    EXPECT_EQ(wrapText(canvas, full, kPost, canvas.textWidth(full, kPost)), QStringList{full});
}

TEST(TextFitElide, ShortensToTheBoxWithAnEllipsis) {
    const Canvas canvas;
    const QString name = QStringLiteral("转账给王小明Ming🐟（上海分公司）");
    const double whole = canvas.textWidth(name, kPost);
    EXPECT_EQ(elideText(canvas, name, kPost, whole), name);
    for (const double width : {whole * 0.75, whole / 2, whole / 5}) {
        const QString shown = elideText(canvas, name, kPost, width);
        SCOPED_TRACE(shown.toStdString());
        EXPECT_LE(canvas.textWidth(shown, kPost), width);
        ASSERT_TRUE(shown.endsWith(kEllipsis));
        const QString kept = shown.chopped(kEllipsis.size());
        EXPECT_TRUE(name.startsWith(kept));
        EXPECT_FALSE(cutsACharacter(name, kept.size()));
        // The longest that fits: one more character (past a bracket left out) would not.
        QTextBoundaryFinder next(QTextBoundaryFinder::Grapheme, name);
        next.setPosition(kept.size());
        qsizetype more = next.toNextBoundary();
        while (name[more - 1].category() == QChar::Punctuation_Open)
            more = next.toNextBoundary();
        EXPECT_GT(canvas.textWidth(name.left(more) + kEllipsis, kPost), width);
    }
    EXPECT_EQ(elideText(canvas, name, kPost, 10), kEllipsis);
    // An opening bracket does not stay before "…" without its text.
    const QString toBracket = QStringLiteral("转账给王小明Ming🐟（");
    EXPECT_EQ(elideText(canvas, name, kPost, canvas.textWidth(toBracket + kEllipsis, kPost)),
              QStringLiteral("转账给王小明Ming🐟…"));
}

TEST(TextFitShrink, TakesTheLargestSizeThatFits) {
    const Canvas canvas;
    const TextStyle big{.pointSize = 35};
    const QString amount = QStringLiteral("￥123,456,789.00");
    const double width = canvas.textWidth(amount, big) * 0.7;
    const TextStyle fitted = shrinkToFit(canvas, amount, big, width, 12);
    ASSERT_TRUE(fitted.pointSize);
    EXPECT_LT(*fitted.pointSize, 35);
    EXPECT_LE(canvas.textWidth(amount, fitted), width);
    EXPECT_GT(canvas.textWidth(amount, fitted.withPointSize(*fitted.pointSize + 0.5)), width);
    EXPECT_EQ(shrinkToFit(canvas, amount, big, 1e6, 12).pointSize, 35);
    EXPECT_EQ(shrinkToFit(canvas, amount, big, 10, 12).pointSize, 12);
}

} // namespace
