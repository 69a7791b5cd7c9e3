/*
 * Keeps one copy of the program per user session over a local socket. HandOverOrListen first tries
 * to connect to a server at name_ and send it the files. If no copy answers "ok", this copy
 * becomes the server. The server reads each connection line by line, collects paths until an empty
 * line, then answers and emits Requested.
 */
#include "shell/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace {

constexpr const char* kAnswer = "ok\n";

QString UserName() {
    // USER, else USERNAME, else "user" when neither is set.
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    return user.isEmpty() ? QStringLiteral("user") : user;
}

}  // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), name_(serverName.isEmpty() ? DefaultServerName() : std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultServerName() {
    // The runtime folder is used only when it is set and exists as a folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        return runtime + QStringLiteral("/dsptune.socket");
    }
    // For example "/tmp/dsptune-user.socket" when the temporary folder is /tmp and no user
    // variable is set.
    return QDir::tempPath() + QStringLiteral("/dsptune-") + UserName() + QStringLiteral(".socket");
}

bool SingleInstance::Listening() const {
    return server_ != nullptr && server_->isListening();
}

bool SingleInstance::HandOverOrListen(const QStringList& files, int timeoutMs) {
    // Two copies started together: the lock lets one of them listen before the other looks.
    QLockFile lock(name_ + QStringLiteral(".lock"));
    // The lock is released when it goes out of scope at return, so it is held across both the
    // hand-over attempt and Listen.
    lock.tryLock(timeoutMs);
    if (HandOver(files, timeoutMs)) {
        return true;
    }
    Listen();
    return false;
}

bool SingleInstance::HandOver(const QStringList& files, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    QByteArray request;
    for (const QString& file : files) {
        // Paths are made absolute because the running copy resolves them from its own working
        // folder.
        request += QFileInfo(file).absoluteFilePath().toUtf8() + '\n';
    }
    // The empty line ends the request; with no files the request is just "\n".
    request += '\n';
    socket.write(request);
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return false;
    }
    // Waits until a whole line arrives, giving each wait the full timeout.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) {
            return false;
        }
    }
    // Anything but exactly "ok\n" counts as not heard, and this copy goes on to listen.
    return socket.readLine() == kAnswer;
}

bool SingleInstance::Listen() {
    server_ = std::make_unique<QLocalServer>();
    // Only the same user may connect to the socket.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // Nobody answered on it: a socket left behind by a copy that ended abruptly.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_)) {
            // After a second failure there is no server, and Listening() reports false.
            server_.reset();
            return false;
        }
    }
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting clients, so all of them are taken.
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            Serve(socket);
        }
    });
    return true;
}

void SingleInstance::Serve(QLocalSocket* socket) {
    // Each socket is deleted once its client disconnects.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Shared so that every readyRead call on this connection adds to the same list.
    auto files = std::make_shared<QStringList>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, files] {
        while (socket->canReadLine()) {
            // canReadLine guarantees a '\n' at the end; chopped(1) removes it.
            const QByteArray line = socket->readLine().chopped(1);
            if (!line.isEmpty()) {
                *files << QString::fromUtf8(line);
                continue;
            }
            // Answers and flushes before emitting, so the client is released even when handling
            // takes long. The list is then cleared, so a second request on the same connection
            // starts empty.
            socket->write(kAnswer);
            socket->flush();
            emit Requested(*files);
            files->clear();
        }
    });
}
