// The signal level of every screen's status bar: the filled bars of its icon, the rest as
// outlines, the template's own full bars by default, a prompt for a level it can't draw, and
// the same on every route of the command line.

#include "artwork.h"
#include "process_run.h"
#include "screen.h"
#include "status_bar.h"
#include "test_pictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pictavo {
namespace {

/// The bars of a template's signal icon as its artwork places them, in template pixels.
QList<QRectF> signalBarsOf(const QString& templateName) {
    static const QRegularExpression bar(QStringLiteral(
        R"re(<rect id="signal-bar-\d" x="([0-9.]+)" y="([0-9.]+)" width="([0-9.]+)" )re"
        R"re(height="([0-9.]+)")re"));
    QFile file(QStringLiteral(PICTAVO_SOURCE_DIR "/resources/%1.svg").arg(templateName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << templateName.toStdString();
    const QString svg = QString::fromUtf8(file.readAll());
    QList<QRectF> bars;
    for (auto it = bar.globalMatch(svg); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        bars << QRectF(match.captured(1).toDouble(), match.captured(2).toDouble(),
                       match.captured(3).toDouble(), match.captured(4).toDouble());
    }
    return bars;
}

/// A screen's default fields with a picture for every picture field and a text for every empty
/// one, so that each screen draws.
Composition drawableInput(const ScreenDef& screen, const QString& signal = {}) {
    Composition input = screen.withDefaults({});
    for (const FieldDef& field : shownFields(screen)) {
        if (field.kind == FieldKind::Picture)
            input.setPicture(field.name, test::solidPicture(QColor(40, 160, 90), 40, 40));
        else if (field.kind == FieldKind::Text && input.text(field.name).isEmpty())
            input.set(field.name, QStringLiteral("样例"));
    }
    input.set(QStringLiteral("attachment_width"), QStringLiteral("3000"));
    input.set(QStringLiteral("attachment_height"), QStringLiteral("2000"));
    if (!signal.isNull())
        input.set(kSignalField, signal);
    return input;
}

QImage render(const ScreenDef& screen, const Composition& input, int scale = 1,
              ComposeResult* result = nullptr) {
    Canvas canvas(templatePicture(screen.templateName, scale), scale);
    const ComposeResult run = renderScreen(screen, input, canvas);
    if (result)
        *result = run;
    EXPECT_TRUE(run.ok() || result) << screen.id.toStdString() << ": " << run.prompt.toStdString();
    return canvas.Image();
}

/// How far a pixel is from `reference`, summed over the channels.
int distance(QRgb pixel, QRgb reference) {
    return std::abs(qRed(pixel) - qRed(reference)) + std::abs(qGreen(pixel) - qGreen(reference)) +
           std::abs(qBlue(pixel) - qBlue(reference));
}

// For every level, every screen and scale: the bars up to it are the template's filled bars,
// each bar above it is hollow (its middle the bar's background, its edge still inked), and
// nothing else of the picture changes.
TEST(StatusBarSignal, LevelsFillTheirBarsAndOutlineTheRest) {
    for (const ScreenDef& screen : allScreens()) {
        const QList<QRectF> bars = signalBarsOf(screen.templateName);
        ASSERT_EQ(bars.size(), kSignalBars) << screen.id.toStdString();
        for (int scale : {1, 3}) {
            const QImage full = render(screen, drawableInput(screen), scale);
            for (int level = 0; level <= kSignalBars; ++level) {
                SCOPED_TRACE(screen.id.toStdString() + " scale " + std::to_string(scale) +
                             " level " + std::to_string(level));
                const QImage drawn =
                    render(screen, drawableInput(screen, QString::number(level)), scale);
                ASSERT_EQ(drawn.size(), full.size());
                // The status bar's background beside the icon, left of its first bar.
                const QPoint beside((bars[0].left() - 3) * scale, bars[0].center().y() * scale);
                const QRgb background = full.pixel(beside);
                QRect iconBox;
                for (int k = 0; k < kSignalBars; ++k) {
                    const QRectF bar(bars[k].topLeft() * scale, bars[k].size() * scale);
                    iconBox |= bar.toAlignedRect();
                    const QPoint middle = bar.center().toPoint();
                    const QRgb filled = full.pixel(middle);
                    ASSERT_GT(distance(filled, background), 60) << "the full bar is not inked";
                    if (k < level) {
                        EXPECT_EQ(drawn.pixel(middle), filled) << "bar " << k + 1;
                        continue;
                    }
                    EXPECT_LT(distance(drawn.pixel(middle), background),
                              distance(filled, background) / 2)
                        << "bar " << k + 1 << " is not hollow";
                    int inked = 0;
                    const QRect box = bar.toAlignedRect();
                    for (int y = box.top(); y <= box.bottom(); ++y)
                        for (int x = box.left(); x <= box.right(); ++x)
                            inked += distance(drawn.pixel(x, y), background) > 60 ? 1 : 0;
                    EXPECT_GT(inked, 0) << "bar " << k + 1 << " has no outline";
                }
                // Only the icon changed.
                const QRect changed = test::changedBox(full, drawn);
                if (level == kSignalBars)
                    EXPECT_TRUE(changed.isEmpty());
                else
                    EXPECT_TRUE(iconBox.adjusted(-scale, -scale, scale, scale).contains(changed))
                        << changed.x() << "," << changed.y() << " " << changed.width() << "x"
                        << changed.height();
            }
        }
    }
}

// Not given, or given as the full level, the signal leaves every picture as the template and
// composer draw it: byte for byte the picture without the field.
TEST(StatusBarSignal, FullBarsByDefaultKeepEveryPictureAsItWas) {
    for (const ScreenDef& screen : allScreens()) {
        SCOPED_TRACE(screen.id.toStdString());
        const FieldDef* field = nullptr;
        for (const FieldDef& each : screen.fields)
            if (each.name == kSignalField)
                field = &each;
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->defaultValue, QString::number(kSignalBars));
        EXPECT_EQ(field->kind, FieldKind::Number);
        EXPECT_FALSE(fieldDescription(*field).isEmpty());

        Composition bare = drawableInput(screen);
        bare.fields.remove(kSignalField);
        const QImage withoutField = render(screen, bare);
        EXPECT_EQ(render(screen, drawableInput(screen)), withoutField);
        EXPECT_EQ(render(screen, drawableInput(screen, QStringLiteral(" 4 "))), withoutField);
        // The icon's area is the template's own.
        const QImage bareTemplate = templatePicture(screen.templateName);
        const QRect icon = QRectF(354, 0, 26, 18).toAlignedRect();
        EXPECT_EQ(withoutField.copy(icon), bareTemplate.copy(icon));
    }
}

// A level that is not a whole number from 0 to 4 is refused with its prompt before anything is
// drawn; the battery's check comes first.
TEST(StatusBarSignal, LevelsItCannotDrawArePrompted) {
    const ScreenDef& wallet = *findScreen(QStringLiteral("wallet"));
    const struct {
        const char* signal;
        const char* battery;
        bool drawn;
        const QString& prompt;
    } cases[] = {
        {"0", "100", true, {}},
        {" 3 ", "100", true, {}},
        {"5", "100", false, kSignalPrompt},
        {"-1", "100", false, kSignalPrompt},
        {"2.5", "100", false, kSignalPrompt},
        {"", "100", false, kSignalPrompt},
        {"两格", "100", false, kSignalPrompt},
        {"1e0", "100", false, kSignalPrompt},
        {"9", "150", false, kBatteryPrompt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("signal '") + c.signal + "' battery " + c.battery);
        Composition input = drawableInput(wallet, QString::fromUtf8(c.signal));
        input.set(kBatteryField, QString::fromLatin1(c.battery));
        ComposeResult result;
        render(wallet, input, 1, &result);
        EXPECT_EQ(result.ok(), c.drawn);
        EXPECT_EQ(result.prompt, c.prompt);
        EXPECT_EQ(result.layout.isEmpty(), !c.drawn);
    }
    EXPECT_EQ(kSignalPrompt, QStringLiteral("信号请输入 0 到 4 之间的整数"));
}

test::ProcessRun runScript(const QString& dir, const QString& script) {
    QProcess process;
    process.setWorkingDirectory(dir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CLI"), QStringLiteral(PICTAVO_CLI));
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    return test::finishRun(process);
}

QImage readPicture(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// --set, a batch line (text or number), a composition file and a field laid over one all draw
// the level as a direct render does; a bad level fails with the prompt; `screens` lists it.
TEST(StatusBarSignal, EveryCommandLineRouteDrawsTheLevel) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const test::ProcessRun run = runScript(dir.path(), QStringLiteral(R"(set -e
"$CLI" render wallet --set signal=2 -o set.png
printf '%s\n' '{"screen":"wallet","output":"text.png","signal":"2"}' \
              '{"screen":"wallet","output":"number.png","signal":2}' > jobs.jsonl
"$CLI" render --batch jobs.jsonl
"$CLI" compose wallet --set signal=2 -o two.pictavo
"$CLI" render two.pictavo -o file.png
"$CLI" compose wallet -o full.pictavo
"$CLI" render full.pictavo --set signal=2 -o over.png
status=0; "$CLI" render wallet --set signal=7 -o bad.png 2>bad.err || status=$?
[ $status = 1 ] && [ ! -e bad.png ]
"$CLI" screens > screens.txt
)"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const ScreenDef& wallet = *findScreen(QStringLiteral("wallet"));
    const QImage expected =
        render(wallet, wallet.withDefaults(Composition({{kSignalField, QStringLiteral("2")}})));
    ASSERT_NE(expected, render(wallet, wallet.withDefaults({})));
    for (const char* name : {"set.png", "text.png", "number.png", "file.png", "over.png"})
        EXPECT_EQ(readPicture(dir.filePath(QString::fromLatin1(name))), expected) << name;

    QFile errors(dir.filePath(QStringLiteral("bad.err")));
    ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(errors.readAll()).contains(kSignalPrompt));
    QFile listing(dir.filePath(QStringLiteral("screens.txt")));
    ASSERT_TRUE(listing.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(listing.readAll())
                  .count(QRegularExpression(QStringLiteral(R"(\bsignal\b)"))),
              allScreens().size());
}

} // namespace
} // namespace pictavo
