// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The program's own data folder, as the standard C++ side names it, is the folder Qt
// gives an application named Kerfplanner: both halves of the program agree on it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <QString>

#include "file_paths.h"

namespace kerf {
namespace {

TEST(StepSignalFolder, IsQtsAppLocalDataLocation) {
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QString::fromUtf8(kAppFolderName));
    const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    ASSERT_FALSE(shared.isEmpty());
    EXPECT_EQ(step_signal_folder(shared.toStdString()), own.toStdString());
}

}  // namespace
}  // namespace kerf
