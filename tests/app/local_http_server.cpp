#include "local_http_server.h"

#include <QTcpSocket>

namespace pictavo::test {

LocalHttpServer::LocalHttpServer(int status, QByteArray body, bool silent)
    : status_(status), body_(std::move(body)), silent_(silent) {
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                lastRequest_ += socket->readAll();
                if (silent_ || !lastRequest_.contains("\r\n\r\n"))
                    return;
                QByteArray reply = "HTTP/1.1 " + QByteArray::number(status_) + " Status\r\n";
                reply += "Content-Type: text/plain\r\nConnection: close\r\n";
                reply += "Content-Length: " + QByteArray::number(body_.size()) + "\r\n\r\n";
                reply += body_;
                socket->write(reply);
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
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
