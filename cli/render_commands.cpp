#include "render_commands.h"

#include "batch_render.h"
#include "line_reader.h"
#include "regular_file.h"
#include "render_job.h"
#include "screen.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QThread>
#include <cstdio>

namespace pictavo::cli {

namespace {

void printError(const QString& message) {
    std::fputs(message.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

const char kRenderUsage[] =
    "usage: pictavo-cli render SCREEN [--set NAME=VALUE]... [--fields FILE.json] [--scale N] -o "
    "OUT\n"
    "                          [--layout FILE.json]\n"
    "       pictavo-cli render --batch FILE.jsonl|- [--jobs N]\n"
    "The output format follows OUT's extension: .png, .jpg/.jpeg, anything else BMP.\n"
    "--scale 1, 2 or 3 makes a 450x800, 900x1600 or 1350x2400 picture (1 unless given).\n"
    "A batch reads one JSON object per line (\"screen\", \"output\", optionally \"scale\",\n"
    "and fields) from a file or, with -, standard input, on N threads (all cores unless\n"
    "--jobs says otherwise).\n"
    "--layout (a batch line: \"layout\") also writes where each text and picture landed:\n"
    "its kind, the fields it comes from and its box in pixels.\n"
    "`pictavo-cli screens` lists the screens and their fields.\n";

int usageError(const QString& message) {
    printError(QStringLiteral("pictavo-cli render: ") + message);
    std::fputs(kRenderUsage, stderr);
    return 2;
}

/// A JSON object of field values from a regular file of at most kMaxJsonDocumentBytes. Returns
/// an error text, or an empty one.
QString readFieldsFile(const QString& path, const ScreenDef& screen, ScreenInput& input) {
    RegularFile file(path);
    const QByteArray bytes = file.readAll(kMaxJsonDocumentBytes);
    if (file.problem() == FileProblem::TooLarge)
        return QStringLiteral("%1 is larger than %2 MiB")
            .arg(path)
            .arg(kMaxJsonDocumentBytes / (1024 * 1024));
    if (!file.problemText().isEmpty())
        return QStringLiteral("cannot read %1: %2").arg(path, file.problemText());
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (!document.isObject())
        return QStringLiteral("%1 is not a JSON object: %2").arg(path, parseError.errorString());
    return addJsonFields(screen, document.object(), input);
}

/// Renders and writes one picture; prints what went wrong. 0 on success, 1 otherwise.
int renderOne(const RenderRequest& request) {
    const RenderedPicture picture = renderPicture(request, /*manyPictures=*/false);
    for (const QString& error : picture.errors)
        printError(error);
    if (!picture.ok())
        return 1;
    if (QString error = writeRendered(picture, request.output); !error.isEmpty()) {
        printError(error);
        return 1;
    }
    return 0;
}

/// --jobs: a whole number from 1 up.
bool parseJobs(const QString& text, int& jobs) {
    bool ok = false;
    jobs = text.toInt(&ok);
    return ok && jobs >= 1 && jobs <= 1024;
}

} // namespace

int runRenderCommand(int argc, char** argv) {
    QString screenId, output, fieldsFile, batchFile, layoutFile;
    QList<QPair<QString, QString>> sets;
    int jobs = QThread::idealThreadCount();
    int scale = 1;
    bool scaleGiven = false;
    bool jobsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const auto next = [&](QString& target) {
            if (i + 1 >= argc)
                return false;
            target = QString::fromLocal8Bit(argv[++i]);
            return true;
        };
        if (arg == QLatin1String("-j") || arg == QLatin1String("--jobs")) {
            QString text;
            if (!next(text) || !parseJobs(text, jobs))
                return usageError(QStringLiteral("--jobs needs a number of threads from 1 up"));
            jobsGiven = true;
        } else if (arg == QLatin1String("--scale")) {
            QString text;
            if (!next(text))
                return usageError(QStringLiteral("--scale needs 1, 2 or 3"));
            if (QString error = parseScale(QJsonValue(text), scale); !error.isEmpty())
                return usageError(error);
            scaleGiven = true;
        } else if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            std::fputs(kRenderUsage, stdout);
            return 0;
        } else if (arg == QLatin1String("-o") || arg == QLatin1String("--output")) {
            if (!next(output))
                return usageError(QStringLiteral("-o needs a file name"));
        } else if (arg == QLatin1String("--fields")) {
            if (!next(fieldsFile))
                return usageError(QStringLiteral("--fields needs a file name"));
        } else if (arg == QLatin1String("--layout")) {
            if (!next(layoutFile))
                return usageError(QStringLiteral("--layout needs a file name"));
        } else if (arg == QLatin1String("--batch")) {
            if (!next(batchFile))
                return usageError(QStringLiteral("--batch needs a file name"));
        } else if (arg == QLatin1String("--set")) {
            QString assignment;
            if (!next(assignment) || !assignment.contains(u'='))
                return usageError(QStringLiteral("--set needs NAME=VALUE"));
            const qsizetype eq = assignment.indexOf(u'=');
            sets.append({assignment.left(eq), assignment.mid(eq + 1)});
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            return usageError(QStringLiteral("unknown option %1").arg(arg));
        } else if (screenId.isEmpty()) {
            screenId = arg;
        } else {
            return usageError(QStringLiteral("unexpected argument %1").arg(arg));
        }
    }

    if (!batchFile.isEmpty()) {
        if (!screenId.isEmpty() || !output.isEmpty() || !sets.isEmpty() || !fieldsFile.isEmpty() ||
            !layoutFile.isEmpty())
            return usageError(QStringLiteral("--batch takes screens and outputs from its file"));
        if (scaleGiven)
            return usageError(QStringLiteral("--batch takes the scale from each line (\"scale\")"));
        return runBatch(batchFile, jobs);
    }
    if (jobsGiven)
        return usageError(QStringLiteral("--jobs goes with --batch"));
    if (screenId.isEmpty())
        return usageError(QStringLiteral("which screen?"));
    const ScreenDef* screen = findScreen(screenId);
    if (!screen)
        return usageError(QStringLiteral("unknown screen \"%1\"").arg(screenId));
    if (output.isEmpty())
        return usageError(QStringLiteral("-o OUT is required"));

    RenderRequest request{screen, {}, output, scale, layoutFile};
    ScreenInput& input = request.input;
    if (!fieldsFile.isEmpty())
        if (QString error = readFieldsFile(fieldsFile, *screen, input); !error.isEmpty())
            return usageError(error);
    for (const auto& [name, value] : sets) {
        if (!isKnownField(*screen, name))
            return usageError(
                QStringLiteral("screen \"%1\" has no field \"%2\"").arg(screen->id, name));
        input.set(name, value);
    }
    return renderOne(request);
}

int runScreensCommand(int, char**) {
    QTextStream out(stdout);
    for (const ScreenDef& screen : allScreens()) {
        out << screen.id << "  (" << screen.title << ")\n";
        for (const FieldDef& field : screen.fields) {
            const char* kind = field.kind == FieldKind::Picture  ? "picture file"
                               : field.kind == FieldKind::Number ? "number"
                                                                 : "text";
            out << "    " << field.name << "  [" << kind << "]  default: \"" << field.defaultValue
                << "\"";
            if (!field.description.isEmpty())
                out << "  " << field.description;
            out << "\n";
        }
    }
    return 0;
}

} // namespace pictavo::cli
