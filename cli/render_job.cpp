/*
 * Turns a command argument or a JSON batch line into a RenderRequest, renders and encodes that
 * request in memory, and writes the result to disk as a separate last step. Parsing must succeed
 * first, because rendering dereferences the request's screen pointer without checking it. Failures
 * travel as message texts, where an empty text means success, and a request may be partly filled
 * when one is returned. Rendering collects its messages in the RenderedPicture, so a caller checks
 * ok() before handing it on to be written.
 */
#include "render_job.h"

#include "artwork.h"
#include "composition_file.h"
#include "layout_json.h"
#include "output_clash.h"
#include "picture_loader.h"
#include "png_encoder.h"
#include "render_session.h"
#include "saving.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace pictavo::cli {

namespace {

QString describe(const UnreadablePicture& picture) {
    return unreadablePictureMessage(picture.field, picture.path, picture.reason);
}

} // namespace

// `scale` is assigned only on a match, so a refused value leaves the caller's number as it was.
// Booleans, null and other JSON types leave `ok` false and skip the loop.
QString parseScale(const QJsonValue& value, int& scale) {
    // The command line gives a text, a batch line a number (or a text).
    bool ok = value.isDouble();
    const double number =
        value.isString() ? value.toString().trimmed().toDouble(&ok) : value.toDouble();
    // Comparing the double with each allowed integer avoids a narrowing cast: 2.0 and " 2 " give
    // 2, while 2.5, NaN and huge numbers match nothing and reach the error.
    for (int candidate = kMinScale; ok && candidate <= kMaxScale; ++candidate)
        if (number == candidate) {
            scale = candidate;
            return {};
        }
    return QCoreApplication::translate("Cli", "放大倍数只能是 1、2 或 3");
}

// A known screen id wins over a file of the same name. The suffix alone is enough, even if no such
// file exists, so a mistyped composition file is reported as unreadable and not as an unknown
// screen.
bool namesComposition(const QString& argument) {
    return !findScreen(argument) &&
           (argument.endsWith(QLatin1String(".") + QLatin1String(kCompositionSuffix),
                              Qt::CaseInsensitive) ||
            QFileInfo(argument).isFile());
}

RequestProblem namedComposition(const QString& screenOrFile, RenderRequest& request) {
    if (!namesComposition(screenOrFile)) {
        request.screen = findScreen(screenOrFile);
        // An unknown screen counts as a usage error (true), whereas a composition file that can't
        // be read, below, does not (false).
        if (!request.screen)
            return {QCoreApplication::translate("Cli", "没有画面“%1”").arg(screenOrFile), true};
        request.composition = Composition(request.screen->id);
        return {};
    }
    CompositionRead read = readComposition(screenOrFile);
    if (!read.ok())
        return {QCoreApplication::translate("Cli", "%1：%2").arg(screenOrFile, read.error), false};
    // The screen id has to be read before the next line moves the state away.
    request.screen = findScreen(read.state.screenId);
    request.composition = std::move(read.state);
    // Recorded as an input because no output of the request may be one of the files it reads.
    request.inputs << screenOrFile;
    return {};
}

namespace {

/// A batch line's "output" (required), "scale" (1 unless given) and "watermark" (none unless
/// given).
QString readOutputAndScale(const QJsonObject& object, RenderRequest& request) {
    // A value that is not a string also becomes an empty text here, so a number as "output" is
    // reported as missing.
    request.output = object.value(QStringLiteral("output")).toString();
    if (request.output.isEmpty())
        return QCoreApplication::translate("Cli", "缺少“output”");
    // Only an absent key means no watermark; an explicit null is defined, is not a string, and is
    // refused below.
    if (const QJsonValue mark = object.value(QStringLiteral("watermark")); !mark.isUndefined()) {
        request.watermark = mark.toString();
        // Trimming serves the check only: a mark of nothing but blanks is refused, and an accepted
        // one keeps its surrounding spaces.
        if (!mark.isString() || request.watermark.trimmed().isEmpty())
            return QCoreApplication::translate("Cli", "“watermark”必须是一段文字");
    }
    // Without the key, request.scale keeps the value it came with, which is 1 in a new request.
    if (const QJsonValue scale = object.value(QStringLiteral("scale")); !scale.isUndefined())
        return parseScale(scale, request.scale);
    return {};
}

} // namespace

// Settles the screen and a starting composition first, from either "composition" or "screen", then
// lays the line's remaining fields over it. Each failure before that last step returns at once.
QString parseBatchLine(const QByteArray& line, RenderRequest& request) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
    if (!document.isObject())
        return QCoreApplication::translate("Cli", "不是 JSON 对象：%1")
            .arg(parseError.errorString());
    const QJsonObject object = document.object();
    const QJsonValue layout = object.value(QStringLiteral("layout"));
    if (!layout.isUndefined() && (!layout.isString() || layout.toString().isEmpty()))
        return QCoreApplication::translate("Cli", "“layout”必须是文件名");
    request.layoutOutput = layout.toString();
    const QJsonValue screenId = object.value(QStringLiteral("screen"));
    // An absent "composition" reads as an empty text, which sends the line to the "screen" branch.
    const QString composition = object.value(QStringLiteral("composition")).toString();
    if (!composition.isEmpty()) {
        if (QString error = readOutputAndScale(object, request); !error.isEmpty())
            return error;
        if (RequestProblem problem = namedComposition(composition, request); !problem.ok())
            return problem.message;
        // "screen" is optional beside a composition, but when given it must agree with the
        // composition's own screen.
        if (!screenId.isUndefined() && screenId.toString() != request.screen->id)
            return QCoreApplication::translate("Cli", "%1 是画面“%2”的工程，不是“%3”的")
                .arg(composition, request.screen->id, screenId.toString());
    } else {
        request.screen = findScreen(screenId.toString());
        if (!request.screen)
            return QCoreApplication::translate("Cli", "“screen”缺失或不是已知的画面");
        if (QString error = readOutputAndScale(object, request); !error.isEmpty())
            return error;
        request.composition = Composition(request.screen->id);
    }
    // Copied before the line's fields are applied, because picturesRead below compares the state
    // before them with the state after.
    const Composition given = request.composition;
    // The listed keys describe the request and were handled above, or are handled by
    // readOutputAndScale; they are not fields of the composition.
    const QString error = setJsonFields(request.composition, *request.screen, object,
                                        {QStringLiteral("composition"), QStringLiteral("screen"),
                                         QStringLiteral("output"), QStringLiteral("scale"),
                                         QStringLiteral("layout"), QStringLiteral("watermark")})
                              .message;
    // Appended, so a composition file already recorded by namedComposition stays in the list, and
    // done even when setJsonFields reported an error.
    request.inputs << picturesRead(given, request.composition);
    return error;
}

RenderedPicture renderPicture(RenderSession& session, const RenderRequest& request,
                              bool manyPictures) {
    const ScreenDef& screen = *request.screen;
    // The session is the worker's: a line without a mark must not keep the last line's.
    session.setWatermark(request.watermark);
    const Rendering rendering =
        session.render(screen, screen.withDefaults(request.composition), request.scale);
    const ComposeResult& result = rendering.result;
    RenderedPicture rendered;
    // All unreadable pictures are gathered, along with the prompt of a failed check, so that one
    // run reports every problem.
    for (const UnreadablePicture& picture : result.unreadablePictures)
        rendered.errors << describe(picture);
    if (!result.ok())
        rendered.errors << result.prompt;
    rendered.badValue = result.badValue;
    // Nothing is encoded after an error, so `bytes` stays empty and rendering.picture is not
    // dereferenced.
    if (!rendered.ok())
        return rendered;
    const QImage& templatePicture = session.unchangedPicture(screen, request.scale);
    // The template's rows are used when many pictures will share them or when they exist already;
    // otherwise the encoder gets a null pointer and a lone picture doesn't pay for making them.
    const bool reuseRows = manyPictures || hasPngTemplateRows(templatePicture);
    // The output name only selects the format here; the file itself is not touched.
    rendered.bytes =
        encodePicture(*rendering.picture, pictureFormatForName(request.output),
                      reuseRows ? &templatePicture : nullptr, {screen.id, screen.title});
    if (!request.layoutOutput.isEmpty()) {
        rendered.layoutOutput = request.layoutOutput;
        rendered.layoutBytes = layoutJsonText(screen.id, rendering.picture->size(), result.layout);
    }
    return rendered;
}

// Doesn't look at picture.errors, so call it only for a picture that is ok(). A failed picture
// save leaves the layout unwritten, while a failed layout save leaves the picture already saved.
QString writeRendered(const RenderedPicture& picture, const QString& output) {
    const SaveOutcome saved = saveEncodedPicture(picture.bytes, output, Durability::Unsynced);
    if (!saved.ok)
        return QCoreApplication::translate("Cli", "图片保存失败：%1：%2").arg(output, saved.error);
    if (picture.layoutOutput.isEmpty())
        return {};
    const SaveOutcome layout =
        saveEncodedPicture(picture.layoutBytes, picture.layoutOutput, Durability::Unsynced);
    return layout.ok ? QString()
                     : QCoreApplication::translate("Cli", "布局保存失败：%1：%2")
                           .arg(picture.layoutOutput, layout.error);
}

} // namespace pictavo::cli
