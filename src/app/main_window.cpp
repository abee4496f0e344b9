// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Creation of the window, its access states, the Enter key, activation and the report of
// exceptions that escape a handler.

#include "main_window.h"

#include <QCheckBox>
#include <QAbstractButton>
#include <QCloseEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QVariantAnimation>
#include <clocale>

#include "application.h"
#include "callout_panel.h"
#include "frameUnit.h"
#include "image_button.h"
#include "image_view.h"
#include "ini_store.h"
#include "message_dialog.h"
#include "progress_chart.h"
#include "push_button.h"
#include "run_keys.h"
#include "tab_control.h"
#include "track_bar.h"
#include "window_geometry.h"

namespace {


}  // namespace

kerf::MainWindow::MainWindow(kerf::JobController& job, const QString& settings_file, QWidget* parent)
    : QWidget(parent), settings_file_(settings_file), job_(&job) {
    setObjectName(QStringLiteral("joint_form"));
    setWindowTitle(QStringLiteral("Kerfplanner"));
    setWindowIcon(QIcon(QStringLiteral(":/images/kerfplanner.svg")));
    create_controls();
    prepare();
    connect_handlers();
    connect_job();
    connect_sound();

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
}

kerf::MainWindow::~MainWindow() {
    // The engine outlives the window: nothing of it may call back into the window.
    job_->set_output_check({});
    if (auto* app = kerf::Application::instance()) app->setExceptionHandler({});
}

void kerf::MainWindow::connect_handlers() {
    connect(acknowledgement_, &QCheckBox::toggled, this, [this] {
        show_acknowledgement();
        save_acknowledgement();
    });

    for (QObject* banner : {static_cast<QObject*>(banner_bar_), static_cast<QObject*>(banner_panel_),
                            static_cast<QObject*>(status_banner_)})
        banner->installEventFilter(this);
    connect(callout_, &kerf::CalloutPanel::finished, this,
            [this] { hide_callout(); });

    // Leaving a field with what is not a number of its kind warns at once (the fit and a
    // field that may stay empty are checked when they are used).
    for (const kerf::FormField& key : kerf::form_fields()) {
        if (key.on_joint_bar || key.may_be_empty) continue;
        kerf::EntryEdit* ed = kerf::field_in(*this, key)->Ed;
        if (key.unit == kerf::FieldUnit::Whole)
            connect(ed, &kerf::EntryEdit::exited, this, [this, ed] { check_if_integer(ed); });
        else
            connect(ed, &kerf::EntryEdit::exited, this, [this, ed] { check_if_float(ed); });
    }

    connect(field_warning_timer_, &QTimer::timeout, this, [this] { show_field_warning(); });

    connect(save_button_, &QPushButton::clicked, this, [this] { save_clicked(); });
    connect(run_button_, &QPushButton::clicked, this, [this] { run_clicked(); });
    connect(move_button_, &QPushButton::clicked, this, [this] { move_clicked(); });
    connect(stop_button_, &QPushButton::clicked, this, [this] { stop_clicked(); });
    connect(move_stop_button_, &QPushButton::clicked, this, [this] { stop_clicked(); });

    new kerf::RunKeys(
        this, {[this] { return job_->stop_needs_confirmation(); },
               [this] { job_->continue_job(); },
               [this] { return job_->kind() != kerf::RunKind::None; },
               [this] { stop_clicked(); },
               [this] { return page_down_key(); }});

    connect(scale_slider_, &kerf::TrackBar::tracking, this, [this] { apply_viewing_scale(); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { arrange_layout(); });
    connect(tabs_, &kerf::TabControl::resized, this, [this] { arrange_layout(); });
}

void kerf::MainWindow::prepare() {
    set_number_format();
    scale_ = 1.0f;


    bool is_checked = false;
    {
        const kerf::IniStore store(settings_file_.toStdString());
        is_checked = store.boolean("is_checked").value_or(false);
    }
    show_job_tabs(is_checked);

    clear_log();

    workpiece_picture_->setMinimumHeight(0);
    progress_chart_->setMinimumHeight(0);
    run_panel_->setFixedHeight(150);
    move_panel_->setFixedHeight(150);

    stop_button_->hide();
    move_stop_button_->hide();
    workpiece_picture_->show();
    progress_chart_->hide();

    if (auto* app = kerf::Application::instance())
        app->setExceptionHandler([this](const std::exception& error) { report_exception(error); });

    callout_label_->clear();
    setup_joint();
}

void kerf::MainWindow::set_number_format() {
    // Every number is read with "." whatever the operator's regional settings: the entry
    // fields and the settings file through the program's own parser, and anything of the
    // C library or of Qt that reads or prints numbers through these defaults. Day and
    // month names of the log come from the system locale, which stays as it is.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

bool kerf::MainWindow::is_acknowledged() const { return acknowledgement_->isChecked(); }

void kerf::MainWindow::show_acknowledgement() { show_job_tabs(acknowledgement_->isChecked()); }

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
    QWidget* target = nullptr;
    QWidget* tab = tabs_->currentWidget();
    if (tab == program_page_) target = run_button_;
    if (tab == move_page_) target = move_button_;
    if (tab == settings_page_) target = scale_slider_;
    if (target && target->isVisible() && target->isEnabled())
        target->setFocus(Qt::OtherFocusReason);
}

bool kerf::MainWindow::page_down_key() {
    // Page Down, which foot switches send, follows Enter's rule on the Program and Move
    // tabs: from a field it puts the focus on the run button, on the run button it presses
    // it. Elsewhere (the log) it scrolls as usual.
    QWidget* tab = tabs_->currentWidget();
    kerf::ImageButton* run = tab == program_page_ ? run_button_ : tab == move_page_ ? move_button_ : nullptr;
    if (!run || !run->isVisible() || !run->isEnabled()) return false;
    if (run->hasFocus()) {
        run->click();
        return true;
    }
    if (!qobject_cast<kerf::EntryEdit*>(QApplication::focusWidget())) return false;
    run->setFocus(Qt::OtherFocusReason);
    return true;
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
    arrange_layout();
    fit_banner();
}

void kerf::MainWindow::closeEvent(QCloseEvent* event) {
    end_session();
    event->accept();
}

bool kerf::MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (preview_host_event(watched, event)) return true;
    if ((watched == banner_bar_ || watched == banner_panel_ || watched == status_banner_) &&
        event->type() == QEvent::MouseButtonRelease) {
        show_callout();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
