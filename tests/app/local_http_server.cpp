#include "local_http_server.h"

#include <QTcpSocket>
#include <sys/socket.h>

namespace pictavo::test {

namespace {

/// How much an endless reply keeps queued in the socket at a time.
constexpr qint64 kStreamQueueBytes = 256 * 1024;

QByteArray head(int status, const QByteArray& extraHeaders) {
    return "HTTP/1.1 " + QByteArray::number(status) +
           " Status\r\nContent-Type: text/plain\r\nConnection: close\r\n" + extraHeaders + "\r\n";
}

/// Makes close() send a reset instead of an orderly end.
void resetOnClose(QTcpSocket* socket) {
    const linger hard{1, 0};
    setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard,
               sizeof hard);
}

} // namespace

LocalHttpServer::LocalHttpServer(int status, QByteArray body, Mode mode)
    : status_(status), body_(std::move(body)), mode_(mode) {
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            ++connectionCount_;
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                lastRequest_ += socket->readAll();
                if (mode_ != Mode::Silent && lastRequest_.contains("\r\n\r\n"))
                    answer(socket);
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void LocalHttpServer::answer(QTcpSocket* socket) {
    const QByteArray length = QByteArray::number(body_.size());
    switch (mode_) {
    case Mode::Silent:
        return;
    case Mode::Whole:
        socket->write(head(status_, "Content-Length: " + length + "\r\n") + body_);
        bodyBytesSent_ += body_.size();
        socket->disconnectFromHost();
        return;
    case Mode::CutShort:
        socket->write(
            head(status_, "Content-Length: " + QByteArray::number(body_.size() + 100) + "\r\n") +
            body_);
        bodyBytesSent_ += body_.size();
        socket->disconnectFromHost();
        return;
    case Mode::Reset:
        socket->write(
            head(status_, "Content-Length: " + QByteArray::number(body_.size() + 100) + "\r\n") +
            body_);
        bodyBytesSent_ += body_.size();
        socket->waitForBytesWritten(1000);
        resetOnClose(socket);
        socket->abort();
        socket->deleteLater();
        return;
    case Mode::Endless:
        socket->write(head(status_, {}));
        connect(socket, &QTcpSocket::bytesWritten, socket,
                [this, socket] { keepStreaming(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this] { clientLeftMidStream_ = true; });
        connect(socket, &QTcpSocket::errorOccurred, this, [this] { clientLeftMidStream_ = true; });
        keepStreaming(socket);
        return;
    }
}

void LocalHttpServer::keepStreaming(QTcpSocket* socket) {
    while (socket->state() == QAbstractSocket::ConnectedState &&
           socket->bytesToWrite() < kStreamQueueBytes) {
        socket->write(body_);
        bodyBytesSent_ += body_.size();
    }
}

QUrl LocalHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

QUrl LocalHttpServer::closedPortUrl() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/version/main.txt").arg(port));
}

} // namespace pictavo::test
