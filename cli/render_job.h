#pragma once

#include "composition.h"
#include "composition_fields.h"
#include "screen.h"

#include <QJsonObject>
#include <QJsonValue>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pictavo {
class RenderSession;
}

namespace pictavo::cli {

/// One picture to render: a screen, the composition given for it, the file to write and the
/// scale.
struct RenderRequest {
    const ScreenDef* screen = nullptr;
    Composition composition;
    QString output;
    int scale = 1;
    /// Where to write the picture's layout as JSON; empty: no layout.
    QString layoutOutput;
    /// A mark drawn across the picture (drawWatermark); empty: none.
    QString watermark = {};
    /// The files read for it: its composition file and the pictures read from disk. None of its
    /// outputs may be one of them.
    QStringList inputs = {};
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
    /// A value that cannot mean anything was refused: the command line's fault (exit 2).
    bool badValue = false;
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

/// A failure on the way to a picture, and whether it was the command line's fault (exit 2).
struct RequestProblem {
    QString message;
    bool usage = false;
    bool ok() const { return message.isEmpty(); }
    static RequestProblem from(const FieldOutcome& outcome) {
        return {outcome.message, outcome.usageError()};
    }
};

/// The composition that a command names: a screen by its id, with no field given yet, or a
/// composition file. Fills `request`'s screen and composition.
RequestProblem namedComposition(const QString& screenOrFile, RenderRequest& request);

/// Whether `argument` names a composition file rather than a screen.
bool namesComposition(const QString& argument);

/// A batch line: a JSON object with "screen" or "composition" (a composition file), "output",
/// optionally "scale", "layout" and "watermark", and field values. Returns an error text, or an
/// empty one when `request` was filled in.
QString parseBatchLine(const QByteArray& line, RenderRequest& request);

} // namespace pictavo::cli
