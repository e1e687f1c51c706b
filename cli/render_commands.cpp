#include "render_commands.h"

#include "batch_render.h"
#include "line_reader.h"
#include "regular_file.h"
#include "render_job.h"
#include "screen.h"

#include <QCoreApplication>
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

QByteArray renderUsage() {
    return QCoreApplication::translate(
               "Cli",
               "用法：pictavo-cli render 画面 [--set 名称=值]... [--fields 文件.json] [--scale N] "
               "-o 输出\n"
               "      pictavo-cli render --batch 文件.jsonl|- [--jobs N]\n"
               "输出格式由输出文件的扩展名决定：.png、.jpg/.jpeg，其余一律为 BMP。\n"
               "--scale 为 1、2 或 3，分别画出 450x800、900x1600 或 1350x2400 的图片（默认 1）。\n"
               "批量模式从文件（或用 - 表示的标准输入）每行读取一个 JSON 对象（\"screen\"、\n"
               "\"output\"、可选的 \"scale\" 和各字段），用 N 个线程绘制（未给 --jobs "
               "时用全部核心）。\n"
               "`pictavo-cli screens` 列出各画面及其字段。\n")
        .toUtf8();
}

int usageError(const QString& message) {
    printError(QStringLiteral("pictavo-cli render: ") + message);
    std::fputs(renderUsage().constData(), stderr);
    return 2;
}

/// A JSON object of field values from a regular file of at most kMaxJsonDocumentBytes. Returns
/// an error text, or an empty one.
QString readFieldsFile(const QString& path, const ScreenDef& screen, ScreenInput& input) {
    RegularFile file(path);
    const QByteArray bytes = file.readAll(kMaxJsonDocumentBytes);
    if (file.problem() == FileProblem::TooLarge)
        return QCoreApplication::translate("Cli", "%1 大于 %2 MiB")
            .arg(path)
            .arg(kMaxJsonDocumentBytes / (1024 * 1024));
    if (!file.problemText().isEmpty())
        return QCoreApplication::translate("Cli", "无法读取 %1：%2").arg(path, file.problemText());
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (!document.isObject())
        return QCoreApplication::translate("Cli", "%1 不是 JSON 对象：%2")
            .arg(path, parseError.errorString());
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
                return usageError(
                    QCoreApplication::translate("Cli", "--jobs 需要一个不小于 1 的线程数"));
            jobsGiven = true;
        } else if (arg == QLatin1String("--scale")) {
            QString text;
            if (!next(text))
                return usageError(QCoreApplication::translate("Cli", "--scale 需要 1、2 或 3"));
            if (QString error = parseScale(QJsonValue(text), scale); !error.isEmpty())
                return usageError(error);
            scaleGiven = true;
        } else if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            std::fputs(renderUsage().constData(), stdout);
            return 0;
        } else if (arg == QLatin1String("-o") || arg == QLatin1String("--output")) {
            if (!next(output))
                return usageError(QCoreApplication::translate("Cli", "-o 需要一个文件名"));
        } else if (arg == QLatin1String("--fields")) {
            if (!next(fieldsFile))
                return usageError(QCoreApplication::translate("Cli", "--fields 需要一个文件名"));
        } else if (arg == QLatin1String("--batch")) {
            if (!next(batchFile))
                return usageError(QCoreApplication::translate("Cli", "--batch 需要一个文件名"));
        } else if (arg == QLatin1String("--set")) {
            QString assignment;
            if (!next(assignment) || !assignment.contains(u'='))
                return usageError(QCoreApplication::translate("Cli", "--set 需要“名称=值”"));
            const qsizetype eq = assignment.indexOf(u'=');
            sets.append({assignment.left(eq), assignment.mid(eq + 1)});
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            return usageError(QCoreApplication::translate("Cli", "未知选项 %1").arg(arg));
        } else if (screenId.isEmpty()) {
            screenId = arg;
        } else {
            return usageError(QCoreApplication::translate("Cli", "多余的参数 %1").arg(arg));
        }
    }

    if (!batchFile.isEmpty()) {
        if (!screenId.isEmpty() || !output.isEmpty() || !sets.isEmpty() || !fieldsFile.isEmpty())
            return usageError(
                QCoreApplication::translate("Cli", "--batch 的画面和输出都取自它的文件"));
        if (scaleGiven)
            return usageError(QCoreApplication::translate(
                "Cli", "--batch 的放大倍数取自它的每一行（\"scale\"）"));
        return runBatch(batchFile, jobs);
    }
    if (jobsGiven)
        return usageError(QCoreApplication::translate("Cli", "--jobs 只能与 --batch 一起使用"));
    if (screenId.isEmpty())
        return usageError(QCoreApplication::translate("Cli", "要画哪个画面？"));
    const ScreenDef* screen = findScreen(screenId);
    if (!screen)
        return usageError(QCoreApplication::translate("Cli", "没有画面“%1”").arg(screenId));
    if (output.isEmpty())
        return usageError(QCoreApplication::translate("Cli", "缺少 -o 输出"));

    RenderRequest request{screen, {}, output, scale};
    ScreenInput& input = request.input;
    if (!fieldsFile.isEmpty())
        if (QString error = readFieldsFile(fieldsFile, *screen, input); !error.isEmpty())
            return usageError(error);
    for (const auto& [name, value] : sets) {
        if (!isKnownField(*screen, name))
            return usageError(
                QCoreApplication::translate("Cli", "画面“%1”没有字段“%2”").arg(screen->id, name));
        input.set(name, value);
    }
    return renderOne(request);
}

int runScreensCommand(int, char**) {
    QTextStream out(stdout);
    for (const ScreenDef& screen : allScreens()) {
        out << screen.id << "  (" << screenTitle(screen) << ")\n";
        for (const FieldDef& field : screen.fields) {
            const QString kind =
                field.kind == FieldKind::Picture ? QCoreApplication::translate("Cli", "图片文件")
                : field.kind == FieldKind::Number ? QCoreApplication::translate("Cli", "数字")
                                                  : QCoreApplication::translate("Cli", "文字");
            out << "    " << field.name << "  [" << kind << "]  "
                << QCoreApplication::translate("Cli", "默认值：“%1”").arg(field.defaultValue);
            if (!field.description.isEmpty())
                out << "  " << fieldDescription(field);
            out << "\n";
        }
    }
    return 0;
}

} // namespace pictavo::cli
