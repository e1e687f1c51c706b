/*
 * Tracks which batch line last wrote each output path, to tell a new line which earlier one it
 * depends on. Each call to note first drops finished lines, then looks up the line's texts, then
 * records its outputs. The map answers look-ups, while the queue keeps the same entries in line
 * order for forgetting.
 */
#include "earlier_outputs.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace pictavo::cli {

namespace {

/// The batch runs in one folder: it is asked for once.
QString fileKey(const QString& path) {
    static const QString folder = QDir::currentPath() + u'/';
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : folder + path);
}

/// Every text in `value`, however deep: a value that is not a file name costs a look-up.
void collectTexts(const QJsonValue& value, QStringList& texts) {
    if (value.isString()) {
        texts << value.toString();
    } else if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            collectTexts(item, texts);
    } else if (value.isObject()) {
        for (const QJsonValue& item : value.toObject())
            collectTexts(item, texts);
    }
}

// These keys name what a line writes, so note records their values and leaves them out of the
// look-up.
const QStringList& outputKeys() {
    static const QStringList keys{QStringLiteral("output"), QStringLiteral("layout")};
    return keys;
}

} // namespace

qint64 EarlierOutputs::note(qint64 sequence, const QByteArray& line, qint64 written) {
    forgetBefore(written);
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (!document.isObject())
        return -1;
    const QJsonObject object = document.object();
    qint64 waitFor = -1;
    if (!writers_.isEmpty()) {
        QStringList texts;
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!outputKeys().contains(it.key()))
                collectTexts(it.value(), texts);
        for (const QString& text : texts)
            if (!text.isEmpty())
                waitFor = qMax(waitFor, writers_.value(fileKey(text), -1));
    }
    // Recorded after the look-up, so a line never waits for itself.
    for (const QString& key : outputKeys()) {
        const QJsonValue output = object.value(key);
        if (!output.isString() || output.toString().isEmpty())
            continue;
        const QString path = fileKey(output.toString());
        writers_.insert(path, sequence);
        noted_.emplace_back(sequence, path);
    }
    return waitFor;
}

void EarlierOutputs::forgetBefore(qint64 written) {
    while (!noted_.empty() && noted_.front().first < written) {
        const auto& [sequence, path] = noted_.front();
        if (writers_.value(path) == sequence)
            writers_.remove(path);
        noted_.pop_front();
    }
}

} // namespace pictavo::cli
