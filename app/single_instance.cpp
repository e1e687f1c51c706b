#include "single_instance.h"

#include "window_text.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <optional>

namespace pictavo {

namespace {

/// A message is a 32-bit length and that many bytes of a QDataStream'd QStringList; anything
/// longer than this is not one of ours.
constexpr quint32 kMaxMessageBytes = 1 << 20;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
/// The running window's answer: it took the files.
constexpr char kTaken = 'T';

QByteArray message(const QStringList& files) {
    QByteArray payload;
    QDataStream body(&payload, QIODevice::WriteOnly);
    body.setVersion(kStreamVersion);
    body << files;
    QByteArray framed;
    QDataStream out(&framed, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << quint32(payload.size());
    return framed + payload;
}

/// The files of a whole message in `socket`'s buffer; nullopt until all of it has come, and
/// an empty list with `bad` set for a message that is not one.
std::optional<QStringList> takeMessage(QLocalSocket& socket, bool& bad) {
    if (socket.bytesAvailable() < qint64(sizeof(quint32)))
        return std::nullopt;
    quint32 length = 0;
    QDataStream(socket.peek(sizeof(quint32))) >> length;
    if (length > kMaxMessageBytes) {
        bad = true;
        return QStringList();
    }
    if (socket.bytesAvailable() < qint64(sizeof(quint32) + length))
        return std::nullopt;
    socket.read(sizeof(quint32));
    QDataStream in(socket.read(length));
    in.setVersion(kStreamVersion);
    QStringList files;
    in >> files;
    bad = in.status() != QDataStream::Ok;
    return files;
}

} // namespace

QString SingleInstance::nameFor(const QString& sessionFolder) {
    const QString session = QDir::cleanPath(QFileInfo(sessionFolder).absoluteFilePath());
    const QByteArray digest =
        QCryptographicHash::hash(session.toUtf8(), QCryptographicHash::Sha256).toHex();
    // In the user's own runtime folder, which nobody else can write to, rather than the shared
    // temporary one; short, as socket paths are limited to about 100 bytes.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("pictavo-") + QString::fromLatin1(digest.left(24)));
}

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::start(const QStringList& files, int timeoutMs) {
    // Two starts at the same moment decide one after the other; a crashed start's lock is
    // recognised by its process id and taken over.
    QLockFile lock(name_ + QStringLiteral(".lock"));
    if (!lock.tryLock(timeoutMs)) {
        failure_ = ui::text(QT_TRANSLATE_NOOP("Window", "另一次启动一直未完成"));
        return Role::Alone;
    }
    switch (handOver(files, timeoutMs)) {
    case Contact::Taken:
        return Role::HandedOver;
    case Contact::NoAnswer:
        // A window runs but is stuck: its socket stays its own.
        failure_ = ui::text(QT_TRANSLATE_NOOP("Window", "正在运行的窗口没有应答"));
        return Role::Alone;
    case Contact::NoListener:
        break;
    }
    return listen() ? Role::First : Role::Alone;
}

SingleInstance::Contact SingleInstance::handOver(const QStringList& files, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeoutMs)) {
        const auto error = socket.error();
        return error == QLocalSocket::ServerNotFoundError ||
                       error == QLocalSocket::ConnectionRefusedError
                   ? Contact::NoListener
                   : Contact::NoAnswer;
    }
    socket.write(message(files));
    if (!socket.waitForBytesWritten(timeoutMs))
        return Contact::NoAnswer;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(timeoutMs))
            return Contact::NoAnswer;
    return socket.read(1) == QByteArray(1, kTaken) ? Contact::Taken : Contact::NoAnswer;
}

bool SingleInstance::listen() {
    // Nobody answered at the name, so what is there was left by a start that crashed.
    QLocalServer::removeServer(name_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        failure_ = ui::text(QT_TRANSLATE_NOOP("Window", "无法等候以后的启动：%1"))
                       .arg(server_->errorString());
        server_.reset();
        return false;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection())
            serve(socket);
    });
    return true;
}

void SingleInstance::serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    const auto read = [this, socket] {
        bool bad = false;
        const std::optional<QStringList> files = takeMessage(*socket, bad);
        if (!files)
            return;
        if (bad) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        socket->write(QByteArray(1, kTaken));
        socket->disconnectFromServer();
        emit filesArrived(*files);
    };
    connect(socket, &QLocalSocket::readyRead, this, read);
    read(); // what came with the connection
}

} // namespace pictavo
