#pragma once

#include <QString>
#include <QUrl>

class QNetworkAccessManager;

namespace pictavo {

/// The version token that this copy confirms.
inline constexpr char16_t kCurrentVersionToken[] = u"V1.1";
/// Longest token shown in the newer-version box.
inline constexpr int kMaxShownTokenLength = 64;
/// How long the check waits for the version file.
inline constexpr int kVersionCheckTimeoutMs = 10000;
/// A version file is a few bytes; a reply longer than this is not one and is dropped unread.
inline constexpr qint64 kMaxVersionReplyBytes = 1 << 20;

/// Where the version file is fetched from: PICTAVO_UPDATE_URL, else the address the build was
/// configured with (PICTAVO_UPDATE_URL_DEFAULT). Empty when neither names one: a build without
/// an address, or one on a name reserved never to resolve (".example", ".invalid"), as the
/// placeholders are.
QUrl versionFileAddress();

/// The outcome of the start-up version check.
struct VersionVerdict {
    /// Off: the user switched the check off, so nothing was asked. NoAddress: the build knows no
    /// server to ask.
    enum class Kind { NoAnswer, Current, Newer, Off, NoAddress } kind = Kind::NoAnswer;
    QString token; ///< the announced version (Newer), cut for display
};

/// The token as the newer-version box shows it: on one line, without control characters, and
/// cut to at most kMaxShownTokenLength UTF-16 units at a character boundary.
QString shownToken(const QString& token);

/// Decides from a fetched reply. `answered` is false when nothing came back; `httpStatus` is
/// the reply's status code. A non-2xx status or a text without the marker counts as no answer.
VersionVerdict decideVersion(bool answered, int httpStatus, const QString& text);

/// A fetched reply. A reply that ended in a network error (dropped, reset, TLS failure) or grew
/// past kMaxVersionReplyBytes is not an answer.
struct FetchedText {
    bool answered = false;
    int httpStatus = 0;
    QString text;
    bool interrupted = false; ///< the program was asked to quit while waiting
};

/// GET of `address` with "If-Modified-Since: 0", waiting in Qt's event loop (the window stays
/// responsive) for at most `timeoutMs`. The body is read as it arrives and never held beyond
/// `maxBytes`.
FetchedText HttpGetText(QNetworkAccessManager& network, const QUrl& address,
                        int timeoutMs = kVersionCheckTimeoutMs,
                        qint64 maxBytes = kMaxVersionReplyBytes);

} // namespace pictavo
