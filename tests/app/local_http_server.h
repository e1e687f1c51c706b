#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QUrl>

namespace pictavo::test {

/// A tiny HTTP server on 127.0.0.1 that answers every request with one fixed reply, sent the way
/// `mode` says. It records the last request's head and what it sent.
class LocalHttpServer : public QTcpServer {
public:
    enum class Mode {
        Whole,    ///< status, Content-Length and the whole body
        Silent,   ///< accepts the request and never answers
        CutShort, ///< declares more than the body, sends the body, closes
        Reset,    ///< sends the head and the body, then resets the connection
        Endless,  ///< no length; repeats the body until the client goes away
    };

    LocalHttpServer(int status, QByteArray body, Mode mode = Mode::Whole);

    QUrl url(const QString& path = QStringLiteral("/version/main.txt")) const;
    QByteArray lastRequest() const { return lastRequest_; }
    /// Connections accepted so far: one per request.
    int connectionCount() const { return connectionCount_; }
    /// Bytes of body written to clients so far.
    qint64 bodyBytesSent() const { return bodyBytesSent_; }
    /// Whether a client closed its connection while the body was still streaming.
    bool clientLeftMidStream() const { return clientLeftMidStream_; }

    /// A URL on which nothing listens.
    static QUrl closedPortUrl();

private:
    void answer(class QTcpSocket* socket);
    void keepStreaming(QTcpSocket* socket);

    int status_;
    QByteArray body_;
    Mode mode_;
    QByteArray lastRequest_;
    int connectionCount_ = 0;
    qint64 bodyBytesSent_ = 0;
    bool clientLeftMidStream_ = false;
};

} // namespace pictavo::test
