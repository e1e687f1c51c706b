#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <deque>
#include <utility>

namespace pictavo::cli {

/// The files the lines of a batch write, so that a line that draws a file an earlier line
/// writes can wait for that line: what it draws then never depends on how many lines are
/// rendered at once. Paths are compared as written, made absolute and clean ("./a.png",
/// "sub/../a.png" and the full path are one file).
class EarlierOutputs {
public:
    /// Takes the lines in their order, `sequence` counting from 0. Returns the last earlier line
    /// whose output one of `line`'s values names, or -1, and notes the line's own outputs.
    /// Lines before `written` are on disk already: they are forgotten.
    qint64 note(qint64 sequence, const QByteArray& line, qint64 written);

private:
    void forgetBefore(qint64 written);

    QHash<QString, qint64> writers_; // an output's path: the last line writing it
    std::deque<std::pair<qint64, QString>> noted_;
};

} // namespace pictavo::cli
