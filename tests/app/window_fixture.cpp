// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "frameUnit.h"
#include "window_geometry.h"

// Only the home is built here; no window exists until a test calls open, so a test can write its
// settings file first.
void WindowTest::SetUp() { make_home(); }

// The variables are set before any window is made, so every path the program resolves from them
// falls inside the temporary folder. Replacing home_ deletes the earlier folder with its
// QTemporaryDir. Only the config folder is created; the data folder stays absent until something
// writes it.
void WindowTest::make_home() {
    home_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(home_->isValid());
    qputenv("HOME", home_->path().toUtf8());
    qputenv("XDG_CONFIG_HOME", config_dir().toUtf8());
    qputenv("XDG_DATA_HOME", data_home().toUtf8());
    ASSERT_TRUE(QDir().mkpath(config_dir()));
}

// The order matters: dialogs close first, then the window and its engine, then deleteLater
// requests are flushed so no widget outlives the test into the next one.
void WindowTest::TearDown() {
    close_dialogs();
    close_window();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Any earlier window is closed first, so every call gives a fresh engine and window. The engine is
// built before the window because the window takes its job and settings file from it.
kerf::MainWindow& WindowTest::open(bool activate) {
    close_window();
    engine_ = kerf::make_engine();
    window_ = std::make_unique<kerf::MainWindow>(*engine_.job, engine_.settings_file);
    // The tests are written for the design size, whatever the test screen's size.
    window_->resize(kerf::kDesignWindowSize);
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    if (activate) {
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    return *window_;
}

// The window goes before the engine because it was given the engine's job and settings file in
// open; clearing the engine first would leave the window holding them after they are gone.
void WindowTest::close_window() {
    window_.reset();
    engine_ = {};
}

// All three paths come from home_, so they need make_home to have run; a home of /tmp/h gives
// /tmp/h/config, /tmp/h/data and /tmp/h/data/Kerfplanner.
QString WindowTest::config_dir() const { return home_->path() + QStringLiteral("/config"); }

QString WindowTest::data_home() const { return home_->path() + QStringLiteral("/data"); }

QString WindowTest::data_dir() const { return data_home() + QStringLiteral("/Kerfplanner"); }

// Truncate drops any earlier content; the result of the write itself is not checked.
void WindowTest::write_ini(const QByteArray& content) const {
    QFile file(ini_path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A given line replaces a design line only when it starts with the same "key=". For example, extra
// "distance=7\nfoo=1" drops distance=100, keeps the other twelve design lines and then appends
// distance=7 and foo=1. Empty pieces, such as the one after a trailing newline, are skipped.
QByteArray WindowTest::full_ini(const QByteArray& extra) {
    QByteArray file = "[program]\n";
    const QList<QByteArray> given = extra.split('\n');
    for (const char* line :
         {"saw_width=3.2", "distance=100", "pin_width=10", "cut_width=10", "no_cuts=2", "start_x=0",
          "minfreq=50", "maxfreq=10000", "steps_rev=5000", "mm_rev=5", "st_time=0.1", "scale=0",
          "is_checked=1"}) {
        const QByteArray key = QByteArray(line).split('=').front() + '=';
        bool replaced = false;
        for (const QByteArray& g : given) replaced = replaced || g.startsWith(key);
        if (!replaced) file += QByteArray(line) + '\n';
    }
    for (const QByteArray& g : given)
        if (!g.isEmpty()) file += g + '\n';
    return file;
}

// A missing or unreadable file reads as an empty array, so ini_value then reports the key as
// missing.
QByteArray WindowTest::read_ini() const {
    QFile file(ini_path());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The first matching line in the text wins. "  scale = 0 " gives "0", and "scale=" gives an empty
// string, not "<missing>".
QString WindowTest::ini_value(const QString& key) const {
    const QString text = QString::fromUtf8(read_ini());
    // Blanks only: an empty value must not take the next line's text.
    const QRegularExpression line(QStringLiteral("^[ \\t]*") + QRegularExpression::escape(key) +
                                      QStringLiteral("[ \\t]*=[ \\t]*(.*?)[ \\t]*$"),
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(text);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("<missing>");
}

// Each file holds only the four bytes "RIFF". EXPECT rather than ASSERT records a failed open but
// still returns all four paths.
QStringList WindowTest::make_cached_files() const {
    EXPECT_TRUE(QDir().mkpath(data_dir()));
    QStringList paths;
    for (const QString& name : {QStringLiteral("Fillcut.wav"), QStringLiteral("Start.wav"),
                                QStringLiteral("Home.wav"), QStringLiteral("Pin.wav")}) {
        const QString path = data_dir() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
        paths << path;
    }
    return paths;
}

// Hidden message boxes are left out, so a box that has been answered but not yet deleted is not
// counted.
QList<QMessageBox*> WindowTest::dialogs() {
    QList<QMessageBox*> open;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) open << box;
    return open;
}

// A missing button fails the test and returns at once. The flush afterwards deletes a dialog that
// closed itself, so a later dialogs() no longer sees it.
void WindowTest::press(QMessageBox* dialog, QMessageBox::StandardButton button) {
    QAbstractButton* target = dialog->button(button);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// done(0) closes each visible box whatever buttons it has.
void WindowTest::close_dialogs() {
    for (QMessageBox* box : dialogs()) box->done(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Selecting all first makes the typed text replace the old content. With empty text, keyClicks
// types nothing and the selection would stay, so Backspace clears it.
void WindowTest::leave_with(TFrame1* field, const QString& text) {
    // A closed dialog hands the activation back to the window (the window manager does that
    // on a desktop); focus changes reach only an active window.
    if (!window_->isActiveWindow()) {
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    field->Ed->setFocus(Qt::MouseFocusReason);
    field->Ed->selectAll();
    QTest::keyClicks(field->Ed, text);
    if (text.isEmpty()) QTest::keyClick(field->Ed, Qt::Key_Backspace);
    ASSERT_EQ(field->Ed->text(), text);
    QTest::keyClick(field->Ed, Qt::Key_Tab);  // on to the next control, as an operator does
    ASSERT_FALSE(field->Ed->hasFocus());
}

// An empty log gives an empty list, not a list with one empty line.
QStringList WindowTest::log_lines() const {
    const QString text = control<QPlainTextEdit>(*window_, "LogMemo")->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// A fixed wait of 250 ms.
void WindowTest::wait_for_timer_tick() { QTest::qWait(250); }
