// Drawing and encoding a chat conversation of 40 mixed messages, in process.
#include "artwork.h"
#include "saving.h"
#include "screen.h"

#include <QPainter>
#include <benchmark/benchmark.h>

using namespace pictavo;

namespace {

// The reference is to what findScreen() found, so "chat" has to be a name it knows.
const ScreenDef& chat() {
    return *findScreen(QStringLiteral("chat"));
}

/// A photo-like picture: a gradient with a shape, so that it compresses like one.
QImage photo(int width, int height, QColor tint) {
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, tint.lighter(160));
    sky.setColorAt(1, tint);
    // QImage leaves its new pixels uninitialised, so this fill has to cover the whole rectangle
    // before the shape goes on top.
    painter.fillRect(picture.rect(), sky);
    painter.setBrush(tint.darker(180));
    // At 640x480 the ellipse's box starts at (160, 160) and is 320x240, so the gradient stays
    // visible on every side of it.
    painter.drawEllipse(QRect(width / 4, height / 3, width / 2, height / 2));
    return picture;
}

/// 40 messages of every kind, as a conversation of an evening would have them.
Composition fortyMessages() {
    Composition input = chat().withDefaults({});
    input.setPicture(QStringLiteral("self_avatar"), photo(200, 200, QColor(80, 140, 220)));
    input.setPicture(QStringLiteral("partner_avatar"), photo(200, 200, QColor(40, 170, 160)));
    const QStringList texts = {
        QStringLiteral("在吗？今晚一起吃饭🍜"), QStringLiteral("好呀"),
        QStringLiteral("七点半老地方见，我先去占座位，你下班了直接过来"),
        QStringLiteral("Sounds good, see you there!"), QStringLiteral("哈哈哈😂"),
    };
    for (int i = 0; i < 40; ++i) {
        // Joins the message's number and the part into a key: for i = 7, "kind" becomes
        // "message7_kind".
        const auto set = [&](const char* part, const QString& value) {
            input.set(QStringLiteral("message%1_").arg(i) + QLatin1String(part), value);
        };
        set("from", i % 3 ? QStringLiteral("partner") : QStringLiteral("me"));
        // The last digit of i picks the kind, which over 40 messages gives 4 times, 8 pictures, 8
        // voice messages, 4 transfers, 4 red packets and 12 texts. Changing a case changes the mix
        // and makes the timings incomparable with earlier ones.
        switch (i % 10) {
        // Here i is 0, 10, 20 or 30, so the clock reads 7:10, 7:20, 7:30 and 7:40, in order and
        // with valid minutes.
        case 0:
            set("kind", QStringLiteral("time"));
            set("text", QStringLiteral("晚上7:%1").arg(10 + i));
            break;
        case 3:
        case 7:
            set("kind", QStringLiteral("picture"));
            // These i are all odd, so i % 4 is 1 or 3 and the widths are 620 or 580. The green
            // part, 120 + i, differs for each picture, so no two of the eight are equal.
            input.setPicture(QStringLiteral("message%1_picture").arg(i),
                             photo(640 - 20 * (i % 4), 480, QColor(200, 120 + i, 90)));
            break;
        case 4:
        case 8:
            set("kind", QStringLiteral("voice"));
            set("seconds", QString::number(3 + i));
            break;
        case 5:
            set("kind", QStringLiteral("transfer"));
            set("amount", QStringLiteral("520"));
            set("state", i % 20 ? QStringLiteral("received") : QString());
            break;
        case 9:
            set("kind", QStringLiteral("redpacket"));
            set("state", QStringLiteral("opened"));
            break;
        default:
            set("kind", QStringLiteral("text"));
            set("text", texts[i % texts.size()]);
        }
    }
    return input;
}

/// An edit of the newest message, then the 3x picture drawn and encoded as PNG, as the window's
/// 3x export or `render --scale 3` makes it.
void BM_ChatRenderAndEncode(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    // The template and the canvas are made before the loop, so their cost stays out of the timing
    // and each round draws on the same canvas.
    Canvas canvas(templatePicture(chat().templateName, scale), scale);
    Composition input = fortyMessages();
    int edit = 0;
    for (auto _ : state) {
        // The text alternates between two endings, 0 and 1, so no round gets the same input as the
        // one before it.
        input.set(QStringLiteral("message39_text"), QStringLiteral("晚安 %1").arg(edit++ % 2));
        const ComposeResult result = renderScreen(chat(), input, canvas);
        if (!result.ok()) {
            // SkipWithError() marks the run as failed but does not leave the loop, hence the
            // break.
            state.SkipWithError(result.prompt.toStdString().c_str());
            break;
        }
        const QByteArray bytes =
            encodePicture(canvas.Image(), PictureFormat::Png, &canvas.templatePicture());
        // Makes the bytes count as used, so that the compiler can't drop the work that produced
        // them.
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetLabel(std::to_string(scale) + "x png, 40 messages");
}
// Each Arg is a run of its own, read back through state.range(0) as the scale.
BENCHMARK(BM_ChatRenderAndEncode)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

/// The drawing alone of that edit at 3x.
void BM_ChatRenderOnly(benchmark::State& state) {
    Canvas canvas(templatePicture(chat().templateName, 3), 3);
    Composition input = fortyMessages();
    int edit = 0;
    for (auto _ : state) {
        input.set(QStringLiteral("message39_text"), QStringLiteral("晚安 %1").arg(edit++ % 2));
        benchmark::DoNotOptimize(renderScreen(chat(), input, canvas).ok());
    }
}
BENCHMARK(BM_ChatRenderOnly)->Unit(benchmark::kMillisecond);

/// The PNG encoding alone of that 3x picture, to tell it from the drawing.
void BM_ChatEncodeOnly(benchmark::State& state) {
    // The scale has to stay 3, as in the other benchmarks' 3x runs, for drawing and encoding to be
    // compared with their sum.
    Canvas canvas(templatePicture(chat().templateName, 3), 3);
    // Drawn once, outside the timed loop; each round then encodes the same unchanged picture.
    if (!renderScreen(chat(), fortyMessages(), canvas).ok()) {
        state.SkipWithError("not drawn");
        return;
    }
    for (auto _ : state) {
        const QByteArray bytes =
            encodePicture(canvas.Image(), PictureFormat::Png, &canvas.templatePicture());
        benchmark::DoNotOptimize(bytes.constData());
    }
}
BENCHMARK(BM_ChatEncodeOnly)->Unit(benchmark::kMillisecond);

} // namespace
