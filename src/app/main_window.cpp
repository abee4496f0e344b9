// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Creation of the window, its access states, the Enter key, activation and the report of
// exceptions that escape a handler.

#include "main_window.h"

#include <QCloseEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <clocale>
#include <initializer_list>

#include "about_page.h"
#include "application.h"
#include "callout_panel.h"
#include "ini_store.h"
#include "magnifier.h"
#include "message_dialog.h"
#include "move_page.h"
#include "program_page.h"
#include "settings_page.h"
#include "tab_control.h"
#include "window_geometry.h"

kerf::MainWindow::MainWindow(kerf::JobController& job, const QString& settings_file, QWidget* parent)
    : QWidget(parent), job_(&job), settings_file_(settings_file) {
    setObjectName(QStringLiteral("joint_form"));
    setWindowTitle(QStringLiteral("Kerfplanner"));
    setWindowIcon(QIcon(QStringLiteral(":/images/kerfplanner.svg")));
    create_controls();
    prepare();
    magnifier_ = new kerf::Magnifier(this);
    for (kerf::ScrollPage* page : std::initializer_list<kerf::ScrollPage*>{
             program_page_, move_page_, settings_page_, about_page_})
        page->magnify_with(*magnifier_);
    connect_pages();
    connect_job();
    connect_sound();
    connect_resume();

    callout_->raise();
    // The settings are in the fields before the window is first shown, whether or not the
    // desktop gives it the focus.
    const kerf::IniStore store(settings_file_.toStdString());
    // Where it was last closed, else a size that suits the screen.
    const std::optional<QRect> remembered =
        kerf::parse_window_geometry(store.text(kWindowGeometryKey).value_or(std::string()));
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (remembered)
        if (const QScreen* at = QGuiApplication::screenAt(remembered->center())) screen = at;
    const QRect opens =
        kerf::opening_geometry(remembered, screen ? screen->availableGeometry() : QRect());
    resize(opens.size());
    move(opens.topLeft());
    read_settings(store);
    open_last_joint();
}

kerf::MainWindow::~MainWindow() {
    // The engine outlives the window: nothing of it may call back into the window.
    job_->set_output_check({});
    if (auto* app = kerf::Application::instance()) app->setExceptionHandler({});
}

void kerf::MainWindow::prepare() {
    set_number_format();
    scale_ = 1.0f;
    {
        const kerf::IniStore store(settings_file_.toStdString());
        show_job_tabs(store.boolean("is_checked").value_or(false));
    }
    clear_log();
    if (auto* app = kerf::Application::instance())
        app->setExceptionHandler([this](const std::exception& error) { report_exception(error); });
    apply_unit(length_unit());
    update_preview();
}

void kerf::MainWindow::set_number_format() {
    // Every number is read with "." whatever the operator's regional settings: the entry
    // fields and the settings file through the program's own parser, and anything of the
    // C library or of Qt that reads or prints numbers through these defaults. Day and
    // month names of the log come from the system locale, which stays as it is.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

bool kerf::MainWindow::is_acknowledged() const { return about_page_->is_acknowledged(); }

void kerf::MainWindow::show_job_tabs(bool acknowledged) {
    if (acknowledged) {
        tabs_->setTabVisible(program_page_, true);
        tabs_->setTabVisible(move_page_, true);
        tabs_->setTabText(about_page_, tr("About"));
        tabs_->setCurrentWidget(program_page_);
    } else {
        tabs_->setTabVisible(program_page_, false);
        tabs_->setTabVisible(move_page_, false);
        tabs_->setCurrentWidget(about_page_);
        tabs_->setTabText(about_page_, tr("Before you begin"));
    }
}

void kerf::MainWindow::enter_key(QKeyEvent* event) {
    // Reached only by keys that the focused control left unconsumed; the key stays
    // unconsumed here too. A first Enter puts the focus on the tab's run button, a second
    // presses it (the button does that itself).
    event->ignore();
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return;
    QWidget* tab = tabs_->currentWidget();
    if (tab == program_page_) program_page_->enter_key();
    if (tab == move_page_) move_page_->enter_key();
    if (tab == settings_page_) settings_page_->enter_key();
}

bool kerf::MainWindow::page_down_key() {
    // Page Down, which foot switches send, follows Enter's rule on the Program and Move
    // tabs: from a field it puts the focus on the run button, on the run button it presses
    // it. Elsewhere (the log) it scrolls as usual.
    QWidget* tab = tabs_->currentWidget();
    if (tab == program_page_) return program_page_->page_down_key();
    if (tab == move_page_) return move_page_->page_down_key();
    return false;
}

void kerf::MainWindow::raise_window() {
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    log(tr("Kerfplanner was started again: this window stays the only one."), false);
}

void kerf::MainWindow::report_exception(const std::exception& error) {
    // A fault of the program, not of the operator's input (those are reported in the
    // operator's words where they are found).
    const QString message = QString::fromUtf8(error.what());
    log(tr("Exception caught: %1").arg(message), true);
    kerf::show_message(this, QMessageBox::Critical, message, QMessageBox::Ok);
}

void kerf::MainWindow::keyPressEvent(QKeyEvent* event) { enter_key(event); }

void kerf::MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit_banner();
}

void kerf::MainWindow::closeEvent(QCloseEvent* event) {
    if (!close_allowed()) {
        event->ignore();
        return;
    }
    end_session();
    event->accept();
}

bool kerf::MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The banner's text is fitted to the room its layout gives it, also the first time.
    if (watched == status_banner_ && event->type() == QEvent::Resize) fit_banner();
    if ((watched == banner_bar_ || watched == banner_panel_ || watched == status_banner_) &&
        event->type() == QEvent::MouseButtonRelease) {
        show_callout();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
