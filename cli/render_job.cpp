#include "render_job.h"

#include "artwork.h"
#include "layout_json.h"
#include "png_encoder.h"
#include "saving.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <map>
#include <memory>

namespace pictavo::cli {

namespace {

/// One canvas per screen and thread, kept for the thread's life as the window keeps its own.
Canvas& canvasFor(const ScreenDef& screen, int scale) {
    thread_local std::map<std::pair<QString, int>, std::unique_ptr<Canvas>> canvases;
    auto& slot = canvases[{screen.id, scale}];
    if (!slot)
        slot = std::make_unique<Canvas>(templatePicture(screen.templateName, scale), scale);
    // Every picture starts as the first one would, whichever pictures this thread drew before.
    slot->resetDrawingState();
    return *slot;
}

QString describe(const UnreadablePicture& picture) {
    return QStringLiteral("%1: %2：%3").arg(picture.field, picture.reason, picture.path);
}

} // namespace

bool jsonToText(const QJsonValue& value, QString& text) {
    if (value.isString()) {
        text = value.toString();
        return true;
    }
    if (value.isDouble()) {
        text = QString::number(value.toDouble(), 'g', 17);
        return true;
    }
    if (value.isBool()) {
        text = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    }
    return false;
}

bool isKnownField(const ScreenDef& screen, const QString& name) {
    for (const FieldDef& field : screen.fields)
        if (field.name == name)
            return true;
    return false;
}

QString addJsonFields(const ScreenDef& screen, const QJsonObject& object, ScreenInput& input,
                      const QStringList& ignored) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (ignored.contains(it.key()))
            continue;
        if (!isKnownField(screen, it.key()))
            return QStringLiteral("screen \"%1\" has no field \"%2\"").arg(screen.id, it.key());
        QString text;
        if (!jsonToText(it.value(), text))
            return QStringLiteral("field \"%1\" must be a string or a number").arg(it.key());
        input.set(it.key(), text);
    }
    return {};
}

QString parseScale(const QJsonValue& value, int& scale) {
    // The command line gives a text, a batch line a number (or a text).
    bool ok = value.isDouble();
    const double number =
        value.isString() ? value.toString().trimmed().toDouble(&ok) : value.toDouble();
    for (int candidate = kMinScale; ok && candidate <= kMaxScale; ++candidate)
        if (number == candidate) {
            scale = candidate;
            return {};
        }
    return QStringLiteral("scale must be 1, 2 or 3");
}

QString parseBatchLine(const QByteArray& line, RenderRequest& request) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
    if (!document.isObject())
        return QStringLiteral("not a JSON object: %1").arg(parseError.errorString());
    const QJsonObject object = document.object();
    request.screen = findScreen(object.value(QStringLiteral("screen")).toString());
    if (!request.screen)
        return QStringLiteral("unknown or missing \"screen\"");
    request.output = object.value(QStringLiteral("output")).toString();
    if (request.output.isEmpty())
        return QStringLiteral("missing \"output\"");
    if (const QJsonValue scale = object.value(QStringLiteral("scale")); !scale.isUndefined())
        if (QString error = parseScale(scale, request.scale); !error.isEmpty())
            return error;
    const QJsonValue layout = object.value(QStringLiteral("layout"));
    if (!layout.isUndefined() && (!layout.isString() || layout.toString().isEmpty()))
        return QStringLiteral("\"layout\" must be a file name");
    request.layoutOutput = layout.toString();
    return addJsonFields(*request.screen, object, request.input,
                         {QStringLiteral("screen"), QStringLiteral("output"),
                          QStringLiteral("scale"), QStringLiteral("layout")});
}

RenderedPicture renderPicture(const RenderRequest& request, bool manyPictures) {
    const ScreenDef& screen = *request.screen;
    Canvas& canvas = canvasFor(screen, request.scale);
    const ComposeResult result = renderScreen(screen, screen.withDefaults(request.input), canvas);
    RenderedPicture rendered;
    for (const UnreadablePicture& picture : result.unreadablePictures)
        rendered.errors << describe(picture);
    if (!result.ok())
        rendered.errors << result.prompt;
    if (!rendered.ok())
        return rendered;
    const QImage& templatePicture = canvas.templatePicture();
    const bool reuseRows = manyPictures || hasPngTemplateRows(templatePicture);
    rendered.bytes = encodePicture(canvas.Image(), pictureFormatForName(request.output),
                                   reuseRows ? &templatePicture : nullptr);
    if (!request.layoutOutput.isEmpty()) {
        rendered.layoutOutput = request.layoutOutput;
        rendered.layoutBytes = layoutJsonText(screen.id, canvas.Image().size(), result.layout);
    }
    return rendered;
}

QString writeRendered(const RenderedPicture& picture, const QString& output) {
    const SaveOutcome saved = saveEncodedPicture(picture.bytes, output, Durability::Unsynced);
    if (!saved.ok)
        return QStringLiteral("图片保存失败：%1：%2").arg(output, saved.error);
    if (picture.layoutOutput.isEmpty())
        return {};
    const SaveOutcome layout =
        saveEncodedPicture(picture.layoutBytes, picture.layoutOutput, Durability::Unsynced);
    return layout.ok
               ? QString()
               : QStringLiteral("布局保存失败：%1：%2").arg(picture.layoutOutput, layout.error);
}

} // namespace pictavo::cli
