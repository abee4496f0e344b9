// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// A window in a fresh temporary home: HOME, XDG_CONFIG_HOME and XDG_DATA_HOME point into a
// new folder before the window is made, so the window reads and writes only there.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "main_window.h"
#include "engine.h"
#include "frameUnit.h"
#include "tab_control.h"
#include "find_control.h"

using kerf::test::control;

// Readable strings in the failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class WindowTest : public ::testing::Test {
  public:
    // A whole settings file as the program writes it: the design values, the
    // acknowledgement given, and extra lines that replace the keys they name.
    static QByteArray full_ini(const QByteArray& extra = {});

  protected:
    void SetUp() override;
    void TearDown() override;

    // A new temporary home (HOME and the XDG folders in it), as every test starts with.
    void make_home();
    // Makes and shows the window; with activate, the first activation loads the settings.
    kerf::MainWindow& open(bool activate = true);
    kerf::MainWindow& window() { return *window_; }
    // The window goes, and its engine with it (a move's worker is joined).
    void close_window();

    QString config_dir() const;  // exists
    QString data_home() const;   // XDG_DATA_HOME, shared with every other program
    QString data_dir() const;    // the program's own folder in it; none until written
    QString ini_path() const { return config_dir() + QStringLiteral("/Kerfplanner.ini"); }
    void write_ini(const QByteArray& content) const;

    QByteArray read_ini() const;
    // The value of key in section "program" as the file holds it; "<missing>" when absent.
    QString ini_value(const QString& key) const;

    // The four cached files, made with some content in the data folder.
    QStringList make_cached_files() const;

    // The open message dialogs, newest last.
    static QList<QMessageBox*> dialogs();
    // Presses a button of the dialog as the operator does.
    static void press(QMessageBox* dialog, QMessageBox::StandardButton button);
    static void close_dialogs();

    // Types text into the field's edit box (its tab must be in front) and leaves it with Tab.
    void leave_with(TFrame1* field, const QString& text);
    // The log lines.
    QStringList log_lines() const;
    // Waits for the showerror timer to have ticked.
    static void wait_for_timer_tick();

    std::unique_ptr<QTemporaryDir> home_;
    kerf::Engine engine_;  // outlives window_
    std::unique_ptr<kerf::MainWindow> window_;
};
