#include "render_job.h"

#include "artwork.h"
#include "composition_file.h"
#include "layout_json.h"
#include "picture_loader.h"
#include "png_encoder.h"
#include "render_session.h"
#include "saving.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>

namespace pictavo::cli {

namespace {

QString describe(const UnreadablePicture& picture) {
    return QCoreApplication::translate("Cli", "%1: %2：%3")
        .arg(picture.field, picture.reason, picture.path);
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
            return QCoreApplication::translate("Cli", "画面“%1”没有字段“%2”")
                .arg(screen.id, it.key());
        QString text;
        if (!jsonToText(it.value(), text))
            return QCoreApplication::translate("Cli", "字段“%1”只能是字符串或数字").arg(it.key());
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
    return QCoreApplication::translate("Cli", "放大倍数只能是 1、2 或 3");
}

QString setStateField(const ScreenDef& screen, PageState& state, const QString& name,
                      const QString& value) {
    const auto field = std::find_if(screen.fields.begin(), screen.fields.end(),
                                    [&name](const FieldDef& def) { return def.name == name; });
    if (field == screen.fields.end())
        return QCoreApplication::translate("Cli", "画面“%1”没有字段“%2”").arg(screen.id, name);
    if (field->kind != FieldKind::Picture) {
        state.fields.insert(name, value);
        return {};
    }
    state.pictures.remove(name);
    if (value.isEmpty())
        return {};
    const PictureFile file = readPictureFile(value);
    if (file.loaded.image.isNull())
        return describe({name, value, file.loaded.problem});
    state.pictures.insert(name, PictureSource{value, file.bytes, false});
    return {};
}

QString setJsonStateFields(const ScreenDef& screen, const QJsonObject& object, PageState& state,
                           const QStringList& ignored) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (ignored.contains(it.key()))
            continue;
        QString text;
        if (!jsonToText(it.value(), text))
            return QCoreApplication::translate("Cli", "字段“%1”只能是字符串或数字").arg(it.key());
        if (QString error = setStateField(screen, state, it.key(), text); !error.isEmpty())
            return error;
    }
    return {};
}

QString compositionRequest(const QString& path,
                           const std::function<QString(const ScreenDef&, PageState&)>& change,
                           RenderRequest& request) {
    CompositionRead read = readComposition(path);
    if (!read.ok())
        return QCoreApplication::translate("Cli", "%1：%2").arg(path, read.error);
    request.screen = findScreen(read.state.screenId);
    if (QString error = change(*request.screen, read.state); !error.isEmpty())
        return error;
    StateInput input = composerInput(read.state);
    if (!input.problem.isEmpty())
        return QCoreApplication::translate("Cli", "%1：%2").arg(path, input.problem);
    request.input = std::move(input.input);
    return {};
}

namespace {

/// A batch line's "output" (required), "scale" (1 unless given) and "watermark" (none unless
/// given).
QString readOutputAndScale(const QJsonObject& object, RenderRequest& request) {
    request.output = object.value(QStringLiteral("output")).toString();
    if (request.output.isEmpty())
        return QCoreApplication::translate("Cli", "缺少“output”");
    if (const QJsonValue mark = object.value(QStringLiteral("watermark")); !mark.isUndefined()) {
        request.watermark = mark.toString();
        if (!mark.isString() || request.watermark.trimmed().isEmpty())
            return QCoreApplication::translate("Cli", "“watermark”必须是一段文字");
    }
    if (const QJsonValue scale = object.value(QStringLiteral("scale")); !scale.isUndefined())
        return parseScale(scale, request.scale);
    return {};
}

} // namespace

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
    const QString composition = object.value(QStringLiteral("composition")).toString();
    if (!composition.isEmpty()) {
        if (QString error = readOutputAndScale(object, request); !error.isEmpty())
            return error;
        const QJsonValue screenId = object.value(QStringLiteral("screen"));
        return compositionRequest(
            composition,
            [&](const ScreenDef& screen, PageState& state) {
                if (!screenId.isUndefined() && screenId.toString() != screen.id)
                    return QCoreApplication::translate("Cli", "%1 是画面“%2”的工程，不是“%3”的")
                        .arg(composition, screen.id, screenId.toString());
                return setJsonStateFields(screen, object, state,
                                          {QStringLiteral("composition"), QStringLiteral("screen"),
                                           QStringLiteral("output"), QStringLiteral("scale"),
                                           QStringLiteral("layout"), QStringLiteral("watermark")});
            },
            request);
    }
    request.screen = findScreen(object.value(QStringLiteral("screen")).toString());
    if (!request.screen)
        return QCoreApplication::translate("Cli", "“screen”缺失或不是已知的画面");
    if (QString error = readOutputAndScale(object, request); !error.isEmpty())
        return error;
    return addJsonFields(*request.screen, object, request.input,
                         {QStringLiteral("screen"), QStringLiteral("output"),
                          QStringLiteral("scale"), QStringLiteral("layout"),
                          QStringLiteral("watermark")});
}

RenderedPicture renderPicture(RenderSession& session, const RenderRequest& request,
                              bool manyPictures) {
    const ScreenDef& screen = *request.screen;
    // The session is the worker's: a line without a mark must not keep the last line's.
    session.setWatermark(request.watermark);
    const Rendering rendering =
        session.render(screen, screen.withDefaults(request.input), request.scale);
    const ComposeResult& result = rendering.result;
    RenderedPicture rendered;
    for (const UnreadablePicture& picture : result.unreadablePictures)
        rendered.errors << describe(picture);
    if (!result.ok())
        rendered.errors << result.prompt;
    if (!rendered.ok())
        return rendered;
    const QImage& templatePicture = session.canvas(screen, request.scale).templatePicture();
    const bool reuseRows = manyPictures || hasPngTemplateRows(templatePicture);
    rendered.bytes =
        encodePicture(*rendering.picture, pictureFormatForName(request.output),
                      reuseRows ? &templatePicture : nullptr, {screen.id, screen.title});
    if (!request.layoutOutput.isEmpty()) {
        rendered.layoutOutput = request.layoutOutput;
        rendered.layoutBytes = layoutJsonText(screen.id, rendering.picture->size(), result.layout);
    }
    return rendered;
}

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
