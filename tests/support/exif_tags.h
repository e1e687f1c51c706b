#pragma once

#include "process_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace pictavo::test {

/// The tags exiftool reads from a file, named by group and tag ("XMP-dc:Title"), with values as
/// stored (-n). Empty when exiftool could not read it (or is not installed: scripts/setup.sh
/// installs it).
inline QJsonObject exiftoolTags(const QString& path) {
    QProcess exiftool;
    exiftool.start(QStringLiteral("exiftool"),
                   {QStringLiteral("-json"), QStringLiteral("-G1"), QStringLiteral("-n"), path});
    if (finishRun(exiftool).exitCode != 0)
        return {};
    const QJsonArray files = QJsonDocument::fromJson(exiftool.readAllStandardOutput()).array();
    return files.isEmpty() ? QJsonObject() : files.first().toObject();
}

} // namespace pictavo::test
