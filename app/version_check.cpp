#include "version_check.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace pictavo {

namespace {
constexpr char16_t kMarker[] = u"qzpix:";
}

QUrl versionFileAddress() {
    const QByteArray configured = qgetenv("PICTAVO_UPDATE_URL");
    if (!configured.isEmpty())
        return QUrl(QString::fromUtf8(configured));
    return QUrl(QStringLiteral("https://korvane.example/version/main.txt"));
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
    return {VersionVerdict::Kind::Newer, token.left(kMaxShownTokenLength)};
}

FetchedText HttpGetText(QNetworkAccessManager& network, const QUrl& address, int timeoutMs) {
    FetchedText fetched;
    if (!address.isValid())
        return fetched;

    QNetworkRequest request(address);
    request.setRawHeader("If-Modified-Since", "0");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network.get(request);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();

    if (!reply->isFinished()) {
        // Timed out, or the application is quitting and ended every event loop.
        fetched.interrupted = timer.isActive();
        reply->abort();
        reply->deleteLater();
        return fetched;
    }
    fetched.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    fetched.answered = fetched.httpStatus != 0;
    // A version file is a few bytes; more than this is not one.
    fetched.text = QString::fromUtf8(reply->read(1 << 20));
    reply->deleteLater();
    return fetched;
}

} // namespace pictavo
