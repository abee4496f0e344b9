// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// One copy of the program per user: two would drive the same motor. The first start holds
// a lock file and listens on a local socket beside it; a later start finds the lock taken,
// asks the first copy through the socket to bring its window to the front, and ends.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace kerf {

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // folder: where the lock file and the socket live (the user's runtime folder);
    // name: their base name.
    explicit SingleInstance(const QString& folder,
                            const QString& name = QStringLiteral("kerfplanner"),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only copy: the lock is held and the socket listens. False when
    // another copy runs; it has been asked to come to the front (when it could be reached).
    bool claim();
    bool is_primary() const { return primary_; }
    // Why the lock could not be taken, when it was neither free nor held by another copy.
    const QString& problem() const { return problem_; }

    // The runtime folder of the user (XDG_RUNTIME_DIR, or the temporary folder).
    static QString default_folder();

  Q_SIGNALS:
    // Another start asked for the window.
    void raiseRequested();

  private:
    void on_connection();

    QString socket_path_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
    bool primary_ = false;
    QString problem_;
};

}  // namespace kerf
