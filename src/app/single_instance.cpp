// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace kerf {
namespace {

constexpr int kConnectMs = 1000;
const QByteArray kRaise = "raise\n";

}  // namespace

SingleInstance::SingleInstance(const QString& folder, const QString& name, QObject* parent)
    : QObject(parent),
      socket_path_(QDir(folder).filePath(name + QStringLiteral(".socket"))),
      lock_(QDir(folder).filePath(name + QStringLiteral(".lock"))) {
    // A lock left by a copy that crashed names a process that is gone: it is taken over.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
    if (primary_) lock_.unlock();
}

QString SingleInstance::default_folder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder;
}

bool SingleInstance::claim() {
    if (primary_) return true;
    if (!lock_.tryLock(0)) {
        if (lock_.error() != QLockFile::LockFailedError) {
            // No lock can be made here (a read-only folder): one copy cannot be ensured, and
            // refusing to start would leave the operator without the program.
            problem_ = QStringLiteral("the lock file cannot be made in ") +
                       QFileInfo(socket_path_).absolutePath();
            return true;
        }
        QLocalSocket socket;
        socket.connectToServer(socket_path_);
        if (socket.waitForConnected(kConnectMs)) {
            socket.write(kRaise);
            socket.waitForBytesWritten(kConnectMs);
            socket.disconnectFromServer();
        }
        return false;
    }
    primary_ = true;
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socket_path_);  // a socket left by a copy that crashed
    if (!server_->listen(socket_path_))
        problem_ = QStringLiteral("the socket %1 cannot be opened: %2")
                       .arg(socket_path_, server_->errorString());
    connect(server_.get(), &QLocalServer::newConnection, this, [this] { on_connection(); });
    return true;
}

void SingleInstance::on_connection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains("raise")) Q_EMIT raiseRequested();
        });
    }
}

}  // namespace kerf
