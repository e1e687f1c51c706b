/*
 * Finds out, before anything is written, whether an output would replace a file that is read or
 * another output. outputClash checks the files of one command against each other, while
 * BatchFiles::note remembers files from line to line and so must be called in line order.
 * picturesRead supplies the picture names that belong among the inputs. The two checks write
 * nothing and answer with a message, empty when there is no clash.
 */
#include "output_clash.h"

#include "file_output.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace pictavo::cli {

namespace {

// encodeName gives the bytes Qt itself uses to open the file, so both kinds of path name the same
// one.
std::filesystem::path nativePath(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

/// One file already, or the same name for a file not written yet.
bool oneFile(const QString& a, const QString& b) {
    // Tried first because names can differ for one existing file, as with links.
    if (fileio::sameFile(nativePath(a), nativePath(b)))
        return true;
    // Only two missing files are compared by name: "out/a.png" and "out/./a.png" both clean to the
    // same absolute path. If just one exists, they can't be one file.
    const QFileInfo first(a), second(b);
    return !first.exists() && !second.exists() &&
           QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

} // namespace

QString outputClash(const QStringList& inputs, const QStringList& outputs) {
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        const QString& output = outputs[i];
        if (output.isEmpty())
            continue;
        for (const QString& input : inputs)
            if (!input.isEmpty() && fileio::sameFile(nativePath(output), nativePath(input)))
                return QCoreApplication::translate("Cli",
                                                   "输出 %1 就是要读的 %2：不会覆盖它，什么也没写")
                    .arg(output, input);
        // Looks only at earlier outputs, so each pair is compared once and no output with itself.
        for (qsizetype j = 0; j < i; ++j)
            if (!outputs[j].isEmpty() && oneFile(outputs[j], output))
                return QCoreApplication::translate("Cli", "输出 %1 和 %2 是同一个文件：什么也没写")
                    .arg(outputs[j], output);
    }
    return {};
}

QString BatchFiles::note(int lineNumber, const QStringList& inputs, const QStringList& outputs) {
    // Fails for a file that doesn't exist; such an input is not noted.
    const auto fileId = [](const QString& name, FileId& id) {
        struct stat info {};
        if (::stat(QFile::encodeName(name).constData(), &info) != 0)
            return false;
        id = {info.st_dev, info.st_ino};
        return true;
    };
    // The first line to read a file stays recorded, even when this line's outputs are refused
    // below.
    for (const QString& input : inputs)
        if (FileId id; !input.isEmpty() && fileId(input, id) && !read_.contains(id))
            read_.insert(id, {lineNumber, input});
    QStringList paths;
    for (const QString& output : outputs) {
        if (output.isEmpty())
            continue;
        const QString path = QDir::cleanPath(QFileInfo(output).absoluteFilePath());
        // Lines may write one file in turn (the last one wins); what the batch made is its own.
        if (written_.contains(path))
            continue;
        if (FileId id; fileId(output, id))
            if (const auto it = read_.constFind(id);
                it != read_.constEnd() && it->first < lineNumber)
                return QCoreApplication::translate(
                           "Cli", "输出 %1 就是第 %2 行读过的 %3：不会覆盖它，什么也没写")
                    .arg(output)
                    .arg(it->first)
                    .arg(it->second);
        paths << path;
    }
    // Done only after every output has passed, so a refused line leaves no path behind that would
    // let later lines overwrite it.
    for (const QString& path : paths)
        written_.insert(path);
    return {};
}

QStringList picturesRead(const Composition& before, const Composition& after) {
    QStringList read;
    for (auto it = after.pictures.begin(); it != after.pictures.end(); ++it) {
        const PictureSource& picture = *it;
        if (picture.path.isEmpty())
            continue;
        const PictureSource* kept = before.picture(it.key());
        // No bytes means the file is read when drawn. With bytes, an entry equal to the one in
        // `before` was already held; a new or changed one was read from its path.
        if (picture.bytes.isEmpty() || !kept || !(*kept == picture))
            read << picture.path;
    }
    return read;
}

} // namespace pictavo::cli
