#pragma once

#include "page_state.h"
#include "screen.h"

#include <QJsonObject>
#include <QJsonValue>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace pictavo {
class RenderSession;
}

namespace pictavo::cli {

/// One picture to render: a screen, the fields given for it, the file to write and the scale.
struct RenderRequest {
    const ScreenDef* screen = nullptr;
    ScreenInput input;
    QString output;
    int scale = 1;
    /// Where to write the picture's layout as JSON; empty: no layout.
    QString layoutOutput;
    /// A mark drawn across the picture (drawWatermark); empty: none.
    QString watermark = {};
};

/// A --scale argument or a batch line's "scale": a whole number from 1 to 3. Returns an error
/// text, or an empty one when `scale` was set.
QString parseScale(const QJsonValue& value, int& scale);

/// A picture rendered and encoded for its output file, or why it could not be.
struct RenderedPicture {
    QByteArray bytes;
    /// The layout's JSON and its file, when the request asked for one.
    QByteArray layoutBytes;
    QString layoutOutput;
    QStringList errors;
    bool ok() const { return errors.isEmpty(); }
};

/// Renders and encodes in `session` (the calling thread's own). A failed check or a
/// picture field that can't be read fails the whole picture: nothing is to be written then.
/// `manyPictures`: the template's compressed rows are worth making for later pictures (they
/// change the speed, never the bytes).
RenderedPicture renderPicture(RenderSession& session, const RenderRequest& request,
                              bool manyPictures);

/// Writes what renderPicture made, the picture and then its layout; returns why that failed, or
/// an empty text.
QString writeRendered(const RenderedPicture& picture, const QString& output);

/// JSON values become field texts as they would be typed: numbers in plain decimal.
bool jsonToText(const QJsonValue& value, QString& text);

/// Adds the fields of a JSON object, skipping `ignored` keys. Returns an error text on failure.
QString addJsonFields(const ScreenDef& screen, const QJsonObject& object, ScreenInput& input,
                      const QStringList& ignored = {});

bool isKnownField(const ScreenDef& screen, const QString& name);

/// A batch line: a JSON object with "screen" or "composition" (a composition file), "output",
/// optionally "scale", "layout" and "watermark", and field values. Returns an error text, or an
/// empty one when `request` was filled in.
QString parseBatchLine(const QByteArray& line, RenderRequest& request);

/// Sets a field of a composition's state as given on the command line: a text field's text, or
/// a picture field's file, read now (an empty value: no picture). Returns an error text.
QString setStateField(const ScreenDef& screen, PageState& state, const QString& name,
                      const QString& value);

/// The fields of a JSON object set into `state`, skipping `ignored` keys. Returns an error text.
QString setJsonStateFields(const ScreenDef& screen, const QJsonObject& object, PageState& state,
                           const QStringList& ignored = {});

/// The request that renders a composition file with fields changed as `change` says (it
/// returns an error text). Returns an error text, or an empty one when `request` is filled in.
QString compositionRequest(const QString& path,
                           const std::function<QString(const ScreenDef&, PageState&)>& change,
                           RenderRequest& request);

} // namespace pictavo::cli
