#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace pictavo {

/// One window per session folder. The first start listens on a local socket named after its
/// session folder; a later start hands its files to it and ends, so that two windows never
/// write the same session.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    /// The socket of the window that keeps its session in `sessionFolder`: a full path in the
    /// user's runtime folder.
    static QString nameFor(const QString& sessionFolder);

    explicit SingleInstance(QString name, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Role {
        First,      ///< no window ran: this one listens now
        HandedOver, ///< a running window took the files
        Alone,      ///< neither: this start runs a window that must not keep the session
    };
    /// Hands `files` (absolute paths) to a running window, else starts listening. A socket left
    /// behind by a start that crashed is taken over. Waits at most `timeoutMs` for an answer.
    Role start(const QStringList& files, int timeoutMs = 5000);
    /// Why start() gave Alone, as the status line says it.
    const QString& failure() const { return failure_; }

signals:
    /// A later start asked for the window, with the files it was given (perhaps none).
    void filesArrived(const QStringList& files);

private:
    enum class Contact { NoListener, Taken, NoAnswer };
    Contact handOver(const QStringList& files, int timeoutMs);
    bool listen();
    void serve(QLocalSocket* socket);

    QString name_;
    QString failure_;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace pictavo
