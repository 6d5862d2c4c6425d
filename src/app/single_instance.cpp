#include "app/single_instance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace halvex {

namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 1000;
constexpr qint64 kMaxRequestBytes = 1024;
}  // namespace

SingleInstance::SingleInstance(QString name, QString folder)
    : name_(std::move(name)), folder_(std::move(folder))
{
    if (folder_.isEmpty()) {
        folder_ = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    if (folder_.isEmpty()) {
        folder_ = QDir::tempPath();
    }
}

QString SingleInstance::lockPath() const { return folder_ + u'/' + name_ + QStringLiteral(".lock"); }

QString SingleInstance::socketPath() const { return folder_ + u'/' + name_ + QStringLiteral(".sock"); }

SingleInstance::Result SingleInstance::Acquire(const QString& title)
{
    QDir().mkpath(folder_);
    lock_ = std::make_unique<QLockFile>(lockPath());
    // Never stale by age: only a lock whose process is gone is taken over.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        Listen();
        return Result::First;
    }
    if (lock_->error() != QLockFile::LockFailedError) {
        return Result::Failed;
    }
    // Still starting (no socket yet) means nothing is raised; this start ends either way.
    (void)AskRunningCopy(title);
    return Result::HandedOver;
}

void SingleInstance::Listen()
{
    // We hold the lock, so any socket file left here belongs to a copy that is gone.
    QLocalServer::removeServer(socketPath());
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socketPath())) {
        return;  // this copy runs, it just cannot be brought forward by another start
    }
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > kMaxRequestBytes) {
                        socket->abort();
                    }
                    return;
                }
                const QString title = QString::fromUtf8(socket->readLine(kMaxRequestBytes)).trimmed();
                socket->disconnectFromServer();
                emit raiseRequested(title);
            });
        }
    });
}

bool SingleInstance::AskRunningCopy(const QString& title) const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        return false;
    }
    socket.write(title.toUtf8() + '\n');
    const bool written = socket.waitForBytesWritten(kWriteTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(kConnectTimeoutMs);
    }
    return written;
}

}  // namespace halvex
