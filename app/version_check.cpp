#include "version_check.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopedPointer>
#include <QTextBoundaryFinder>
#include <QTimer>

namespace pictavo {

namespace {

constexpr char16_t kMarker[] = u"qzpix:";
/// Unread reply bytes that Qt may hold before it stops reading the socket.
constexpr qint64 kReplyBufferBytes = 64 * 1024;

/// Characters that would break the token out of its line or reorder the box's text.
bool breaksTheLine(QChar c) {
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        break;
    }
    const char16_t code = c.unicode();
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

} // namespace

QUrl versionFileAddress() {
    const QByteArray configured = qgetenv("PICTAVO_UPDATE_URL");
    const QUrl address(configured.isEmpty() ? QStringLiteral(PICTAVO_UPDATE_URL_DEFAULT)
                                            : QString::fromUtf8(configured));
    // Such a host can never answer; asking it would only warn at every start.
    const QString host = address.host().toLower();
    if (host.endsWith(QLatin1String(".example")) || host.endsWith(QLatin1String(".invalid")))
        return {};
    return address;
}

QString shownToken(const QString& token) {
    QString line;
    line.reserve(token.size());
    for (const QChar c : token)
        if (!breaksTheLine(c))
            line += c;
    if (line.size() <= kMaxShownTokenLength)
        return line;

    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line);
    graphemes.setPosition(kMaxShownTokenLength);
    qsizetype cut =
        graphemes.isAtBoundary() ? kMaxShownTokenLength : graphemes.toPreviousBoundary();
    if (cut <= 0) {
        // One character longer than the whole room: cut between code points at least.
        cut = kMaxShownTokenLength;
        if (line.at(cut - 1).isHighSurrogate())
            --cut;
    }
    return line.left(cut);
}

VersionVerdict decideVersion(bool answered, int httpStatus, const QString& text) {
    const QString marker = QString::fromUtf16(kMarker);
    const qsizetype at = text.indexOf(marker);
    if (!answered || text.isEmpty() || httpStatus < 200 || httpStatus > 299 || at < 0)
        return {VersionVerdict::Kind::NoAnswer, {}};

    const qsizetype entryStart = at + marker.size();
    const qsizetype nextMarker = text.indexOf(marker, entryStart);
    const QString entry = text.mid(entryStart, nextMarker < 0 ? -1 : nextMarker - entryStart);
    const qsizetype bar = entry.indexOf(u'|');
    const QString token = bar < 0 ? QString() : entry.left(bar);

    if (token == QString::fromUtf16(kCurrentVersionToken))
        return {VersionVerdict::Kind::Current, token};
    return {VersionVerdict::Kind::Newer, shownToken(token)};
}

FetchedText HttpGetText(QNetworkAccessManager& network, const QUrl& address, int timeoutMs,
                        qint64 maxBytes) {
    FetchedText fetched;
    if (!address.isValid())
        return fetched;

    QNetworkRequest request(address);
    request.setRawHeader("If-Modified-Since", "0");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(network.get(request));
    reply->setReadBufferSize(kReplyBufferBytes);

    // The body is taken as it arrives, so a server that never stops sending costs at most
    // maxBytes before the request is dropped.
    QByteArray body;
    bool oversized = false;
    const auto dropAsOversized = [&] {
        oversized = true;
        reply->abort();
    };
    const auto takeArrived = [&] {
        while (!oversized && reply->bytesAvailable() > 0) {
            body += reply->read(maxBytes + 1 - body.size());
            if (body.size() > maxBytes)
                dropAsOversized();
        }
    };

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!oversized && length.isValid() && length.toLongLong() > maxBytes)
            dropAsOversized();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, takeArrived);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec();

    if (!reply->isFinished()) {
        // Timed out, or the application is quitting and ended every event loop.
        fetched.interrupted = timer.isActive();
        reply->abort();
        return fetched;
    }
    takeArrived();
    fetched.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply cut short by the network is a fragment, not the version file. Qt does not always
    // report a connection closed before the declared length, so the length is checked here too
    // (unless the body came compressed, when the declared length is not the body's).
    const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool cutShort = declared.isValid() && reply->rawHeader("Content-Encoding").isEmpty() &&
                          declared.toLongLong() != body.size();
    fetched.answered = !oversized && !cutShort && reply->error() == QNetworkReply::NoError &&
                       fetched.httpStatus != 0;
    if (fetched.answered)
        fetched.text = QString::fromUtf8(body);
    return fetched;
}

} // namespace pictavo
