#include "render_commands.h"

#include "batch_render.h"
#include "composition_file.h"
#include "line_reader.h"
#include "regular_file.h"
#include "render_job.h"
#include "screen.h"

#include <QFileInfo>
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
    "       pictavo-cli render FILE.pictavo [--set NAME=VALUE]... [--fields FILE.json] "
    "[--scale N] -o OUT\n"
    "       pictavo-cli render --batch FILE.jsonl|- [--jobs N]\n"
    "The output format follows OUT's extension: .png, .jpg/.jpeg, anything else BMP.\n"
    "--scale 1, 2 or 3 makes a 450x800, 900x1600 or 1350x2400 picture (1 unless given).\n"
    "A composition (.pictavo, from the window or `compose`) gives the screen and its fields;\n"
    "--set and --fields change them.\n"
    "A batch reads one JSON object per line (\"screen\" or \"composition\", \"output\",\n"
    "optionally \"scale\", and fields) from a file or, with -, standard input, on N threads\n"
    "(all cores unless --jobs says otherwise).\n"
    "`pictavo-cli screens` lists the screens and their fields.\n";

const char kComposeUsage[] =
    "usage: pictavo-cli compose SCREEN [--set NAME=VALUE]... [--fields FILE.json] -o FILE.pictavo\n"
    "Writes a composition: the screen, every field (defaults for those not given) and the\n"
    "picture files' contents, so that it renders the same after they are moved or deleted.\n"
    "`pictavo-cli render FILE.pictavo -o OUT` draws it; the window opens it.\n";

int usageError(const QString& message) {
    printError(QStringLiteral("pictavo-cli render: ") + message);
    std::fputs(kRenderUsage, stderr);
    return 2;
}

int composeUsageError(const QString& message) {
    printError(QStringLiteral("pictavo-cli compose: ") + message);
    std::fputs(kComposeUsage, stderr);
    return 2;
}

/// A JSON object from a regular file of at most kMaxJsonDocumentBytes; an error text on failure.
QString readJsonObject(const QString& path, QJsonObject& object) {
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
    object = document.object();
    return {};
}

/// Whether a render names a composition file rather than a screen.
bool namesComposition(const QString& argument) {
    return !findScreen(argument) &&
           (argument.endsWith(QLatin1String(".") + QLatin1String(kCompositionSuffix),
                              Qt::CaseInsensitive) ||
            QFileInfo(argument).isFile());
}

/// --fields and then --set laid over a composition's state; an error text on failure.
QString changeState(const ScreenDef& screen, PageState& state, const QString& fieldsFile,
                    const QList<QPair<QString, QString>>& sets) {
    if (!fieldsFile.isEmpty()) {
        QJsonObject object;
        if (QString error = readJsonObject(fieldsFile, object); !error.isEmpty())
            return error;
        if (QString error = setJsonStateFields(screen, object, state); !error.isEmpty())
            return error;
    }
    for (const auto& [name, value] : sets)
        if (QString error = setStateField(screen, state, name, value); !error.isEmpty())
            return error;
    return {};
}

/// A JSON object of field values from a regular file. Returns an error text, or an empty one.
QString readFieldsFile(const QString& path, const ScreenDef& screen, ScreenInput& input) {
    QJsonObject object;
    if (QString error = readJsonObject(path, object); !error.isEmpty())
        return error;
    return addJsonFields(screen, object, input);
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
    QString screenId, output, fieldsFile, batchFile;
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
        if (!screenId.isEmpty() || !output.isEmpty() || !sets.isEmpty() || !fieldsFile.isEmpty())
            return usageError(QStringLiteral("--batch takes screens and outputs from its file"));
        if (scaleGiven)
            return usageError(QStringLiteral("--batch takes the scale from each line (\"scale\")"));
        return runBatch(batchFile, jobs);
    }
    if (jobsGiven)
        return usageError(QStringLiteral("--jobs goes with --batch"));
    if (screenId.isEmpty())
        return usageError(QStringLiteral("which screen?"));
    if (namesComposition(screenId)) {
        if (output.isEmpty())
            return usageError(QStringLiteral("-o OUT is required"));
        RenderRequest request{nullptr, {}, output, scale};
        const QString error = compositionRequest(
            screenId,
            [&](const ScreenDef& screen, PageState& state) {
                return changeState(screen, state, fieldsFile, sets);
            },
            request);
        if (!error.isEmpty()) {
            printError(QStringLiteral("pictavo-cli render: ") + error);
            return 1;
        }
        return renderOne(request);
    }
    const ScreenDef* screen = findScreen(screenId);
    if (!screen)
        return usageError(QStringLiteral("unknown screen \"%1\"").arg(screenId));
    if (output.isEmpty())
        return usageError(QStringLiteral("-o OUT is required"));

    RenderRequest request{screen, {}, output, scale};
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

int runComposeCommand(int argc, char** argv) {
    QString screenId, output, fieldsFile;
    QList<QPair<QString, QString>> sets;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const auto next = [&](QString& target) {
            if (i + 1 >= argc)
                return false;
            target = QString::fromLocal8Bit(argv[++i]);
            return true;
        };
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            std::fputs(kComposeUsage, stdout);
            return 0;
        } else if (arg == QLatin1String("-o") || arg == QLatin1String("--output")) {
            if (!next(output))
                return composeUsageError(QStringLiteral("-o needs a file name"));
        } else if (arg == QLatin1String("--fields")) {
            if (!next(fieldsFile))
                return composeUsageError(QStringLiteral("--fields needs a file name"));
        } else if (arg == QLatin1String("--set")) {
            QString assignment;
            if (!next(assignment) || !assignment.contains(u'='))
                return composeUsageError(QStringLiteral("--set needs NAME=VALUE"));
            const qsizetype eq = assignment.indexOf(u'=');
            sets.append({assignment.left(eq), assignment.mid(eq + 1)});
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            return composeUsageError(QStringLiteral("unknown option %1").arg(arg));
        } else if (screenId.isEmpty()) {
            screenId = arg;
        } else {
            return composeUsageError(QStringLiteral("unexpected argument %1").arg(arg));
        }
    }
    if (screenId.isEmpty())
        return composeUsageError(QStringLiteral("which screen?"));
    const ScreenDef* screen = findScreen(screenId);
    if (!screen)
        return composeUsageError(QStringLiteral("unknown screen \"%1\"").arg(screenId));
    if (output.isEmpty())
        return composeUsageError(QStringLiteral("-o FILE.pictavo is required"));

    // Every text field, so that the file draws the same if the defaults ever change.
    PageState state;
    state.screenId = screen->id;
    for (const FieldDef& field : screen->fields)
        if (field.kind != FieldKind::Picture)
            state.fields.insert(field.name, field.defaultValue);
    if (QString error = changeState(*screen, state, fieldsFile, sets); !error.isEmpty()) {
        printError(QStringLiteral("pictavo-cli compose: ") + error);
        return 1;
    }
    const SaveOutcome saved = writeComposition(state, output, Durability::Unsynced);
    if (!saved.ok) {
        printError(
            QStringLiteral("pictavo-cli compose: 工程保存失败：%1：%2").arg(output, saved.error));
        return 1;
    }
    return 0;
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
