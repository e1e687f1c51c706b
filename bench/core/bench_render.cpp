// Drawing and encoding speed of one screen picture, in process.
#include "artwork.h"
#include "saving.h"
#include "screen.h"
#include "template_cache.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pictavo;

namespace {

const ScreenDef& wallet() {
    return *findScreen(QStringLiteral("wallet"));
}

/// One generate as the window runs it: checks, clear, draw, copy into the preview picture.
void BM_WalletGenerate(benchmark::State& state) {
    Canvas canvas(templatePicture(wallet().templateName));
    const Composition input = wallet().withDefaults({});
    QImage preview;
    for (auto _ : state) {
        renderScreen(wallet(), input, canvas);
        preview = canvas.Image();
        preview.detach(); // the preview keeps its own copy
        benchmark::DoNotOptimize(preview.constBits());
    }
}
BENCHMARK(BM_WalletGenerate)->Unit(benchmark::kMicrosecond);

void BM_WalletRenderAndEncode(benchmark::State& state) {
    const auto format = static_cast<PictureFormat>(state.range(0));
    Canvas canvas(templatePicture(wallet().templateName));
    const Composition input = wallet().withDefaults({});
    for (auto _ : state) {
        renderScreen(wallet(), input, canvas);
        const QByteArray bytes = encodePicture(canvas.Image(), format, &canvas.templatePicture());
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetLabel(format == PictureFormat::Png   ? "png"
                   : format == PictureFormat::Bmp ? "bmp"
                                                  : "jpeg");
}
BENCHMARK(BM_WalletRenderAndEncode)
    ->Arg(static_cast<int>(PictureFormat::Png))
    ->Arg(static_cast<int>(PictureFormat::Bmp))
    ->Arg(static_cast<int>(PictureFormat::Jpeg))
    ->Unit(benchmark::kMicrosecond);

/// A 1x, 2x or 3x wallet picture drawn and encoded as PNG, as `render --scale N` does it.
void BM_ScaledRenderAndEncode(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    Canvas canvas(templatePicture(wallet().templateName, scale), scale);
    const Composition input = wallet().withDefaults({});
    for (auto _ : state) {
        renderScreen(wallet(), input, canvas);
        const QByteArray bytes =
            encodePicture(canvas.Image(), PictureFormat::Png, &canvas.templatePicture());
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetLabel(std::to_string(scale) + "x png");
}
BENCHMARK(BM_ScaledRenderAndEncode)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_EncodeOnly(benchmark::State& state) {
    const auto format = static_cast<PictureFormat>(state.range(0));
    Canvas canvas(templatePicture(wallet().templateName));
    renderScreen(wallet(), wallet().withDefaults({}), canvas);
    for (auto _ : state) {
        const QByteArray bytes = encodePicture(canvas.Image(), format);
        benchmark::DoNotOptimize(bytes.constData());
    }
}
BENCHMARK(BM_EncodeOnly)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

/// Rendering a template from its SVG source, as the first use of a screen does.
void BM_TemplateFromSvg(benchmark::State& state) {
    for (auto _ : state) {
        const QImage art = renderArtwork(QStringLiteral("wallet"), QSize(450, 800));
        benchmark::DoNotOptimize(art.constBits());
    }
}
BENCHMARK(BM_TemplateFromSvg)->Unit(benchmark::kMillisecond);

/// Reading a template and its compressed PNG rows back from the template cache, as a later
/// command-line render does instead of drawing it.
void BM_TemplateFromCache(benchmark::State& state) {
    QTemporaryDir dir;
    const TemplateCache cache(dir.path());
    const QString name = QStringLiteral("wallet");
    const QByteArray key = templateCacheKey(name, "<svg/>", QStringLiteral("bench"));
    const QImage picture = templatePicture(name);
    cache.store(name, key, {picture, compressPngTemplateRows(picture)});
    for (auto _ : state) {
        const std::optional<CachedTemplate> entry = cache.load(name, key);
        if (!entry) {
            state.SkipWithError("cache entry not read back");
            break;
        }
        benchmark::DoNotOptimize(entry->picture.constBits());
    }
}
BENCHMARK(BM_TemplateFromCache)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
