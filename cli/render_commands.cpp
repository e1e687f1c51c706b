/*
 * Carries out the render, compose and screens commands. Render and compose share one option parser
 * and one path: a composition is set up, --fields and then --set are laid over it, the files read
 * are checked against the outputs, and only then is anything drawn or written. A batch leaves that
 * path early for runBatch, and screens just prints the field definitions. Errors go to stderr, and
 * the helpers that print them return the exit status, so callers can return their result directly.
 */
#include "render_commands.h"

#include "batch_render.h"
#include "composition_file.h"
#include "face_catalog.h"
#include "line_reader.h"
#include "output_clash.h"
#include "regular_file.h"
#include "render_job.h"
#include "render_session.h"
#include "screen.h"
#include "terminal_text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QThread>
#include <cstdio>
#include <cstring>

namespace pictavo::cli {

namespace {

/// One message, one line: names and texts in it come from users' files.
void printError(const QString& message) {
    // The line end is written separately, after the message has gone through terminalText, so it
    // is not part of the text treated there.
    std::fputs(terminalText(message.toUtf8().toStdString()).c_str(), stderr);
    std::fputc('\n', stderr);
}

QByteArray renderUsage() {
    return QCoreApplication::translate(
               "Cli",
               "用法：pictavo-cli render 画面 [--set 名称=值]... [--fields 文件.json] [--scale N] "
               "-o 输出\n"
               "                         [--layout 文件.json] [--watermark 文字]\n"
               "      pictavo-cli render 文件.pictavo [--set 名称=值]... [--fields 文件.json] "
               "[--scale N] -o 输出\n"
               "      pictavo-cli render --batch 文件.jsonl|- [--jobs N]\n"
               "输出格式由输出文件的扩展名决定：.png、.jpg/.jpeg，其余一律为 BMP。\n"
               "--scale 为 1、2 或 3，分别画出 450x800、900x1600 或 1350x2400 的图片（默认 1）。\n"
               "工程文件（.pictavo，由窗口或 `compose` 保存）给出画面及其字段；\n"
               "--set 和 --fields 可以改动它们。\n"
               "批量模式从文件（或用 - 表示的标准输入）每行读取一个 JSON 对象（\"screen\" 或\n"
               "\"composition\"、\"output\"、可选的 \"scale\" 和各字段），用 N 个线程绘制\n"
               "（未给 --jobs 时用全部核心）。\n"
               "--layout（批量的一行里为 \"layout\"）另外写出每段文字和每张图片画在哪里：\n"
               "它的种类、它取自的字段和它以像素计的方框。\n"
               "--watermark（批量的一行里为 \"watermark\"）把一段文字半透明地斜着写在图片中央，\n"
               "例如“示例”，让人一看就知道这是样图。\n"
               "`pictavo-cli screens` 列出各画面及其字段。\n")
        .toUtf8();
}

QByteArray composeUsage() {
    return QCoreApplication::translate(
               "Cli", "用法：pictavo-cli compose 画面 [--set 名称=值]... [--fields 文件.json] -o "
                      "文件.pictavo\n"
                      "写出一个工程文件：画面、每个字段（未给的取默认值）和图片文件的内容，\n"
                      "所以图片文件移走或删掉之后，它画出来仍然一样。\n"
                      "`pictavo-cli render 文件.pictavo -o 输出` 画出它；窗口也能打开它。\n")
        .toUtf8();
}

// Prints the message and the whole usage text. Failures that are not about how the command was
// called use failure() instead, which leaves the usage out.
int usageError(const QString& message) {
    printError(QStringLiteral("pictavo-cli render: ") + message);
    std::fputs(renderUsage().constData(), stderr);
    return 2;
}

/// A failure that is no usage error, told as the render's own failures are: exit status 1.
int failure(const QString& message) {
    printError(message);
    return 1;
}

int composeUsageError(const QString& message) {
    printError(QStringLiteral("pictavo-cli compose: ") + message);
    std::fputs(composeUsage().constData(), stderr);
    return 2;
}

/// A JSON object from a regular file of at most kMaxJsonDocumentBytes; an error text on failure.
QString readJsonObject(const QString& path, QJsonObject& object) {
    RegularFile file(path);
    const QByteArray bytes = file.readAll(kMaxJsonDocumentBytes);
    // Comes before the general check so that the message can name the limit, in whole MiB.
    if (file.problem() == FileProblem::TooLarge)
        return QCoreApplication::translate("Cli", "%1 大于 %2 MiB")
            .arg(path)
            .arg(kMaxJsonDocumentBytes / (1024 * 1024));
    if (!file.problemText().isEmpty())
        return QCoreApplication::translate("Cli", "无法读取 %1：%2").arg(path, file.problemText());
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // Catches malformed JSON as well as valid JSON of another kind, such as an array. `object` is
    // left untouched on every failure.
    if (!document.isObject())
        return QCoreApplication::translate("Cli", "%1 不是 JSON 对象：%2")
            .arg(path, parseError.errorString());
    object = document.object();
    return {};
}

/// --fields and then --set laid over the request's composition.
RequestProblem layFieldOptions(const QString& fieldsFile,
                               const QList<QPair<QString, QString>>& sets, RenderRequest& request) {
    // The request's screen must be set by now: runRenderCommand has namedComposition do it,
    // runComposeCommand uses findScreen.
    const ScreenDef& screen = *request.screen;
    if (!fieldsFile.isEmpty()) {
        QJsonObject object;
        if (QString error = readJsonObject(fieldsFile, object); !error.isEmpty())
            return {error, true};
        if (FieldOutcome outcome = setJsonFields(request.composition, screen, object);
            !outcome.ok())
            return RequestProblem::from(outcome);
    }
    // Runs after the file's fields, in command line order, so --set can change what --fields gave.
    // The first failure ends the loop with the earlier assignments already in the composition, so
    // after a problem the request must not be drawn or saved.
    for (const auto& [name, value] : sets)
        if (FieldOutcome outcome = setField(request.composition, screen, name, value);
            !outcome.ok())
            return RequestProblem::from(outcome);
    return {};
}

/// --fields and then --set laid over the request's composition, the files they read noted among
/// the request's inputs.
RequestProblem applyFieldOptions(const QString& fieldsFile,
                                 const QList<QPair<QString, QString>>& sets,
                                 RenderRequest& request) {
    // A copy from before the options, because layFieldOptions changes the composition in place and
    // picturesRead needs both states to tell new pictures from those already held.
    const Composition given = request.composition;
    RequestProblem problem = layFieldOptions(fieldsFile, sets, request);
    // The name is empty when --fields was not given; outputClash skips empty names.
    request.inputs << fieldsFile << picturesRead(given, request.composition);
    return problem;
}

/// Renders and writes one picture; prints what went wrong. 0 on success, 1 otherwise.
int renderOne(const RenderRequest& request) {
    RenderSession session;
    const RenderedPicture picture = renderPicture(session, request, /*manyPictures=*/false);
    // Asked after drawing, since only then is it known which texts came up, and before any message
    // or file, because the picture is to be drawn again in another process and its errors would
    // show twice.
    if (textWentBeyondCatalog())
        return kDrawAgainWithEveryFace;
    // Printed whether or not the picture is usable; ok() below decides whether it is written.
    for (const QString& error : picture.errors)
        printError(error);
    // A bad value gives 2, like a usage error, and any other failed drawing gives 1.
    if (!picture.ok())
        return picture.badValue ? 2 : 1;
    if (QString error = writeRendered(picture, request.output); !error.isEmpty()) {
        printError(error);
        return 1;
    }
    return 0;
}

/// --jobs: a whole number from 1 up.
bool parseJobs(const QString& text, int& jobs) {
    // "0", "1025" and "four" are all refused. `jobs` is overwritten even then (toInt gives 0 for
    // "four"), so it may be used only when this returns true.
    bool ok = false;
    jobs = text.toInt(&ok);
    return ok && jobs >= 1 && jobs <= 1024;
}

/// What `render` and `compose` were asked on their command line.
struct CommandOptions {
    // An empty text means the option was not given. screenId takes the one argument that is no
    // option: a screen's name or, for render, also a composition file. batchFile may be "-" for
    // standard input.
    QString screenId, output, fieldsFile, batchFile, layoutFile, watermark;
    // Name and value of each --set, in the order given, repeats included.
    QList<QPair<QString, QString>> sets;
    int jobs = QThread::idealThreadCount();
    int scale = 1;
    // Tells an explicit "--scale 1" from the default, which the value alone can't; jobsGiven does
    // the same for the thread count.
    bool scaleGiven = false;
    bool jobsGiven = false;
    bool help = false;
};

/// Reads the options both commands share, and with `renderOnly` the ones only `render` has;
/// any other option is unknown. Returns why the command line is wrong, or an empty text.
QString parseCommandOptions(int argc, char** argv, bool renderOnly, CommandOptions& options) {
    // Starts at 1, as argv[0] is the command's name.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // Takes the following argument as the option's value and moves i past it, so the loop
        // doesn't read it again. It is taken whatever it looks like: "-o --fields" makes
        // "--fields" the output name. False when the line ends here.
        const auto next = [&](QString& target) {
            if (i + 1 >= argc)
                return false;
            target = QString::fromLocal8Bit(argv[++i]);
            return true;
        };
        // For compose, an option marked as render's own never matches, so "--scale" falls through
        // to the unknown option message. Names must match in full, with the value as a separate
        // argument.
        const auto is = [&](const char* shortName, const char* longName, bool renderOption) {
            return (!renderOption || renderOnly) &&
                   ((shortName && arg == QLatin1String(shortName)) ||
                    arg == QLatin1String(longName));
        };
        if (is("-h", "--help", false)) {
            // Stops at once: mistakes later on the line are not reported, while one before the
            // help option has already ended the parse.
            options.help = true;
            return {};
        } else if (is("-j", "--jobs", true)) {
            QString text;
            if (!next(text) || !parseJobs(text, options.jobs))
                return QCoreApplication::translate("Cli", "--jobs 需要一个不小于 1 的线程数");
            options.jobsGiven = true;
        } else if (is(nullptr, "--scale", true)) {
            QString text;
            if (!next(text))
                return QCoreApplication::translate("Cli", "--scale 需要 1、2 或 3");
            // The text is wrapped as a JSON value because that is the type parseScale takes.
            if (QString error = parseScale(QJsonValue(text), options.scale); !error.isEmpty())
                return error;
            options.scaleGiven = true;
        } else if (is("-o", "--output", false)) {
            if (!next(options.output))
                return QCoreApplication::translate("Cli", "-o 需要一个文件名");
        } else if (is(nullptr, "--fields", false)) {
            if (!next(options.fieldsFile))
                return QCoreApplication::translate("Cli", "--fields 需要一个文件名");
        } else if (is(nullptr, "--layout", true)) {
            if (!next(options.layoutFile))
                return QCoreApplication::translate("Cli", "--layout 需要一个文件名");
        } else if (is(nullptr, "--watermark", true)) {
            // A watermark of spaces alone is refused like a missing one.
            if (!next(options.watermark) || options.watermark.trimmed().isEmpty())
                return QCoreApplication::translate("Cli", "--watermark 需要一段文字");
        } else if (is(nullptr, "--batch", true)) {
            if (!next(options.batchFile))
                return QCoreApplication::translate("Cli", "--batch 需要一个文件名");
        } else if (is(nullptr, "--set", false)) {
            QString assignment;
            if (!next(assignment) || !assignment.contains(u'='))
                return QCoreApplication::translate("Cli", "--set 需要“名称=值”");
            // Splits at the first '=', so "title=a=b" sets title to "a=b" and "title=" sets it to
            // an empty text.
            const qsizetype eq = assignment.indexOf(u'=');
            options.sets.append({assignment.left(eq), assignment.mid(eq + 1)});
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            return QCoreApplication::translate("Cli", "未知选项 %1").arg(arg);
        } else if (options.screenId.isEmpty()) {
            // A lone "-" also arrives here, since only longer arguments starting with '-' count as
            // options.
            options.screenId = arg;
        } else {
            return QCoreApplication::translate("Cli", "多余的参数 %1").arg(arg);
        }
    }
    return {};
}

} // namespace

int runRenderCommand(int argc, char** argv) {
    CommandOptions options;
    if (QString error = parseCommandOptions(argc, argv, /*renderOnly=*/true, options);
        !error.isEmpty())
        return usageError(error);
    if (options.help) {
        std::fputs(renderUsage().constData(), stdout);
        return 0;
    }
    // Handled before the checks below, which demand a screen and an output that a batch takes from
    // its lines. Options that would compete with those lines are refused, not ignored.
    if (!options.batchFile.isEmpty()) {
        if (!options.screenId.isEmpty() || !options.output.isEmpty() || !options.sets.isEmpty() ||
            !options.fieldsFile.isEmpty() || !options.layoutFile.isEmpty())
            return usageError(
                QCoreApplication::translate("Cli", "--batch 的画面和输出都取自它的文件"));
        // Tests the flag and not the value, so even "--scale 1" is refused.
        if (options.scaleGiven)
            return usageError(QCoreApplication::translate(
                "Cli", "--batch 的放大倍数取自它的每一行（\"scale\"）"));
        if (!options.watermark.isEmpty())
            return usageError(QCoreApplication::translate(
                "Cli", "--batch 的水印取自它的每一行（\"watermark\"）"));
        return runBatch(options.batchFile, options.jobs);
    }
    if (options.jobsGiven)
        return usageError(QCoreApplication::translate("Cli", "--jobs 只能与 --batch 一起使用"));
    if (options.screenId.isEmpty())
        return usageError(QCoreApplication::translate("Cli", "要画哪个画面？"));
    // A screen and a composition file go the same way from here: the composition they name,
    // the fields laid over it, one render.
    RenderRequest request{nullptr, {}, options.output, options.scale, options.layoutFile};
    request.watermark = options.watermark;
    // Must come before applyFieldOptions: the request starts with a null screen, which is filled
    // in here and dereferenced there.
    if (RequestProblem problem = namedComposition(options.screenId, request); !problem.ok())
        return problem.usage ? usageError(problem.message) : failure(problem.message);
    if (options.output.isEmpty())
        return usageError(QCoreApplication::translate("Cli", "缺少 -o 输出"));
    if (RequestProblem problem = applyFieldOptions(options.fieldsFile, options.sets, request);
        !problem.ok())
        return problem.usage ? usageError(problem.message) : failure(problem.message);
    // Comes after the fields are applied, because only then are the --fields file and the newly
    // given pictures among the inputs, and before renderOne, which writes. An empty layout name is
    // skipped.
    if (QString clash = outputClash(request.inputs, {request.output, request.layoutOutput});
        !clash.isEmpty()) {
        printError(QStringLiteral("pictavo-cli render: ") + clash);
        return 2;
    }
    // May return kDrawAgainWithEveryFace, which is neither success nor failure; the caller has to
    // act on it.
    return renderOne(request);
}

int runComposeCommand(int argc, char** argv) {
    CommandOptions options;
    if (QString error = parseCommandOptions(argc, argv, /*renderOnly=*/false, options);
        !error.isEmpty())
        return composeUsageError(error);
    if (options.help) {
        std::fputs(composeUsage().constData(), stdout);
        return 0;
    }
    if (options.screenId.isEmpty())
        return composeUsageError(QCoreApplication::translate("Cli", "要画哪个画面？"));
    // Only a screen's name is accepted here, whereas render also takes a composition file.
    const ScreenDef* screen = findScreen(options.screenId);
    if (!screen)
        return composeUsageError(
            QCoreApplication::translate("Cli", "没有画面“%1”").arg(options.screenId));
    if (options.output.isEmpty())
        return composeUsageError(QCoreApplication::translate("Cli", "缺少 -o 文件.pictavo"));

    // Every text field, so that the file draws the same if the defaults ever change.
    RenderRequest request{
        screen, screen->withDefaults(Composition(screen->id)), options.output, 1, {}};
    // withDefaults filled in every field; the entries of picture fields are taken out again. This
    // runs before --fields and --set are laid over, so it removes only defaults and nothing the
    // user gave.
    for (const FieldDef& field : shownFields(*screen))
        if (field.kind == FieldKind::Picture)
            request.composition.fields.remove(field.name);
    if (RequestProblem problem = applyFieldOptions(options.fieldsFile, options.sets, request);
        !problem.ok()) {
        // A usage problem prints the usage and gives 2; any other, told in one line, gives 1.
        if (problem.usage)
            return composeUsageError(problem.message);
        printError(QStringLiteral("pictavo-cli compose: ") + problem.message);
        return 1;
    }
    // The inputs hold the --fields file and the pictures given, so composing onto one of them ends
    // here, before writeComposition could replace it.
    if (QString clash = outputClash(request.inputs, {options.output}); !clash.isEmpty()) {
        printError(QStringLiteral("pictavo-cli compose: ") + clash);
        return 2;
    }
    const SaveOutcome saved =
        writeComposition(request.composition, options.output, Durability::Unsynced);
    if (!saved.ok) {
        printError(QStringLiteral("pictavo-cli compose: ") +
                   QCoreApplication::translate("Cli", "工程保存失败：%1：%2")
                       .arg(options.output, saved.error));
        return 1;
    }
    return 0;
}

namespace {

QString kindText(FieldKind kind) {
    // There is no default label, so compilers that check switches over enums can point out a kind
    // added later. Text leaves the switch and gets the last return.
    switch (kind) {
    case FieldKind::Picture:
        return QCoreApplication::translate("Cli", "图片文件");
    case FieldKind::Number:
        return QCoreApplication::translate("Cli", "数字");
    case FieldKind::Bool:
        return QCoreApplication::translate("Cli", "true 或 false");
    case FieldKind::List:
        return QCoreApplication::translate("Cli", "列表");
    case FieldKind::Text:
        break;
    }
    return QCoreApplication::translate("Cli", "文字");
}

void printField(QTextStream& out, const FieldDef& field, const QString& indent) {
    out << indent << field.name << "  [" << kindText(field.kind) << "]  ";
    // A list has no default to show, so it tells how many entries are drawn; shownEntries 0 means
    // all of them, up to maxEntries. For other kinds flowDefault is the main default and
    // defaultValue the one for placement=fixed: "B" and "A" print as “B” with “A” in brackets. A
    // null or equal flowDefault leaves one value to print, but an empty one that is not null still
    // counts as different.
    if (field.kind == FieldKind::List && field.shownEntries == 0)
        out << QCoreApplication::translate("Cli", "至多 %1 项，全部画出").arg(field.maxEntries);
    else if (field.kind == FieldKind::List)
        out << QCoreApplication::translate("Cli",
                                           "自动排版时全部画出，placement=fixed 时画出前 %1 项")
                   .arg(field.shownEntries);
    else if (field.flowDefault.isNull() || field.flowDefault == field.defaultValue)
        out << QCoreApplication::translate("Cli", "默认值：“%1”").arg(field.defaultValue);
    else
        out << QCoreApplication::translate("Cli", "默认值：“%1”（placement=fixed 时 “%2”）")
                   .arg(field.flowDefault, field.defaultValue);
    if (!field.description.isEmpty())
        out << "  " << fieldDescription(field);
    out << "\n";
}

} // namespace

// The arguments are not looked at, and the status is always 0. The stream writes out what it still
// holds when it is destroyed on return.
int runScreensCommand(int, char**) {
    QTextStream out(stdout);
    for (const ScreenDef& screen : allScreens()) {
        out << screen.id << "  (" << screenTitle(screen) << ")\n";
        for (const FieldDef& field : screen.fields) {
            printField(out, field, QStringLiteral("    "));
            if (field.kind != FieldKind::List)
                continue;
            // Each entry's fields, and the names that set one entry's field alone.
            out << "      " << QCoreApplication::translate("Cli", "每项：") << "\n";
            // The parts use printField too, indented four further than their list. entryName has a
            // place for the entry's number, filled with the letter N here: "rows.%1.name" would
            // print as "rows.N.name".
            for (const FieldDef& part : field.group) {
                printField(out, part, QStringLiteral("        "));
                out << "          "
                    << QCoreApplication::translate("Cli",
                                                   "第 N 项的这一字段也可写作 %1（N 从 0 起）")
                           .arg(part.entryName.arg(QStringLiteral("N")))
                    << "\n";
            }
        }
    }
    return 0;
}

} // namespace pictavo::cli
