#pragma once

#include "qt_print.h"

#include <QProcess>
#include <QString>

namespace pictavo::test {

/// How a program run by a test ended: its exit code (-1 when it crashed or hung) and stderr.
struct ProcessRun {
    int exitCode = -1;
    QString errors;
};

/// Waits for a started process; one that hangs is killed after a minute and counts as failed.
inline ProcessRun finishRun(QProcess& process) {
    ProcessRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.errors = QStringLiteral("did not finish");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace pictavo::test
