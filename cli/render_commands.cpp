#include "render_commands.h"

#include "artwork.h"
#include "png_encoder.h"
#include "saving.h"
#include "screen.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTextStream>
#include <cstdio>
#include <map>
#include <memory>

namespace pictavo::cli {

namespace {

void printError(const QString& message) {
    std::fputs(message.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

const char kRenderUsage[] =
    "usage: pictavo-cli render SCREEN [--set NAME=VALUE]... [--fields FILE.json] -o OUT\n"
    "       pictavo-cli render --batch FILE.jsonl\n"
    "The output format follows OUT's extension: .png, .jpg/.jpeg, anything else BMP.\n"
    "`pictavo-cli screens` lists the screens and their fields.\n";

int usageError(const QString& message) {
    printError(QStringLiteral("pictavo-cli render: ") + message);
    std::fputs(kRenderUsage, stderr);
    return 2;
}

/// JSON values become field texts as they would be typed: numbers in plain decimal.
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

/// Adds the fields of a JSON object, skipping `ignored` keys. Returns an error text on failure.
QString addJsonFields(const ScreenDef& screen, const QJsonObject& object, ScreenInput& input,
                      const QStringList& ignored = {}) {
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

/// One canvas per screen for the whole process, as the window keeps them.
Canvas& canvasFor(const ScreenDef& screen) {
    static std::map<QString, std::unique_ptr<Canvas>> canvases;
    auto& slot = canvases[screen.id];
    if (!slot)
        slot = std::make_unique<Canvas>(templatePicture(screen.templateName));
    return *slot;
}

/// Renders and writes one picture; prints what went wrong. 0 on success, 1 otherwise.
/// The PNG writer reuses the template's compressed rows when it has them (from the template
/// cache) or when a batch will use them again; otherwise one picture is faster compressed whole.
int renderOne(const ScreenDef& screen, const ScreenInput& given, const QString& output,
              bool inBatch = false) {
    Canvas& canvas = canvasFor(screen);
    const ComposeResult result = renderScreen(screen, screen.withDefaults(given), canvas);
    if (!result.ok()) {
        printError(result.prompt);
        return 1;
    }
    for (const QString& file : result.unreadableFiles)
        printError(QStringLiteral("图片文件无法读取：%1").arg(file));
    const QImage& templatePicture = canvas.templatePicture();
    const bool reuseRows = inBatch || hasPngTemplateRows(templatePicture);
    const SaveOutcome saved = savePicture(canvas.Image(), output, Durability::Unsynced,
                                          reuseRows ? &templatePicture : nullptr);
    if (!saved.ok) {
        printError(QStringLiteral("图片保存失败：%1：%2").arg(output, saved.error));
        return 1;
    }
    return 0;
}

int runBatch(const QString& batchFile) {
    QFile file(batchFile);
    if (!file.open(QIODevice::ReadOnly))
        return usageError(QStringLiteral("cannot read %1: %2").arg(batchFile, file.errorString()));
    int failures = 0;
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty())
            continue;
        const auto fail = [&](const QString& message) {
            printError(QStringLiteral("%1:%2: %3").arg(batchFile).arg(lineNumber).arg(message));
            ++failures;
        };
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
        if (!document.isObject()) {
            fail(QStringLiteral("not a JSON object: %1").arg(parseError.errorString()));
            continue;
        }
        const QJsonObject object = document.object();
        const ScreenDef* screen = findScreen(object.value(QStringLiteral("screen")).toString());
        if (!screen) {
            fail(QStringLiteral("unknown or missing \"screen\""));
            continue;
        }
        const QString output = object.value(QStringLiteral("output")).toString();
        if (output.isEmpty()) {
            fail(QStringLiteral("missing \"output\""));
            continue;
        }
        ScreenInput input;
        const QString error = addJsonFields(*screen, object, input,
                                            {QStringLiteral("screen"), QStringLiteral("output")});
        if (!error.isEmpty()) {
            fail(error);
            continue;
        }
        if (renderOne(*screen, input, output, /*inBatch=*/true) != 0)
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int runRenderCommand(int argc, char** argv) {
    QString screenId, output, fieldsFile, batchFile;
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
        return runBatch(batchFile);
    }
    if (screenId.isEmpty())
        return usageError(QStringLiteral("which screen?"));
    const ScreenDef* screen = findScreen(screenId);
    if (!screen)
        return usageError(QStringLiteral("unknown screen \"%1\"").arg(screenId));
    if (output.isEmpty())
        return usageError(QStringLiteral("-o OUT is required"));

    ScreenInput input;
    if (!fieldsFile.isEmpty()) {
        QFile file(fieldsFile);
        if (!file.open(QIODevice::ReadOnly))
            return usageError(
                QStringLiteral("cannot read %1: %2").arg(fieldsFile, file.errorString()));
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
        if (!document.isObject())
            return usageError(QStringLiteral("%1 is not a JSON object: %2")
                                  .arg(fieldsFile, parseError.errorString()));
        if (QString error = addJsonFields(*screen, document.object(), input); !error.isEmpty())
            return usageError(error);
    }
    for (const auto& [name, value] : sets) {
        if (!isKnownField(*screen, name))
            return usageError(
                QStringLiteral("screen \"%1\" has no field \"%2\"").arg(screen->id, name));
        input.set(name, value);
    }
    return renderOne(*screen, input, output);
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
