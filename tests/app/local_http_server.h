#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QUrl>

namespace pictavo::test {

/// A tiny HTTP server on 127.0.0.1 that answers every request with one fixed reply, or with
/// nothing at all when `silent`. It records the last request's head.
class LocalHttpServer : public QTcpServer {
public:
    LocalHttpServer(int status, QByteArray body, bool silent = false);

    QUrl url(const QString& path = QStringLiteral("/version/main.txt")) const;
    QByteArray lastRequest() const { return lastRequest_; }

    /// A URL on which nothing listens.
    static QUrl closedPortUrl();

private:
    int status_;
    QByteArray body_;
    bool silent_;
    QByteArray lastRequest_;
};

} // namespace pictavo::test
