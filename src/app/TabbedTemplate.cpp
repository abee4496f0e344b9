// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Creation of the window, its access states, the Enter key, activation and the report of
// exceptions that escape a handler.

#include "TabbedTemplate.h"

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

namespace {

constexpr int kClientWidth = 447;
constexpr int kClientHeight = 622;

}  // namespace

Tjoint_form::Tjoint_form(kerf::JobController& job, const QString& settings_file, QWidget* parent)
    : QWidget(parent), IniFileName(settings_file), job_(&job) {
    setObjectName(QStringLiteral("joint_form"));
    setWindowTitle(QStringLiteral("Kerfplanner"));
    setWindowIcon(QIcon(QStringLiteral(":/images/kerfplanner.svg")));
    create_controls();
    FormCreate();
    connect_handlers();
    connect_job();
    connect_sound();

    resize(kClientWidth, kClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableGeometry();
        move(desk.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    }
    CalloutPanel1->raise();
    // The settings are in the fields before the window is first shown, whether or not the
    // desktop gives it the focus.
    read_settings(kerf::IniStore(IniFileName.toStdString()));
}

Tjoint_form::~Tjoint_form() {
    // The engine outlives the window: nothing of it may call back into the window.
    job_->set_output_check({});
    if (auto* app = kerf::Application::instance()) app->setExceptionHandler({});
}

void Tjoint_form::connect_handlers() {
    connect(Safety_check, &QCheckBox::toggled, this, [this] {
        Safety_checkChange();
        save_acknowledgement();
    });

    for (QObject* banner : {static_cast<QObject*>(HeaderToolBar), static_cast<QObject*>(cutpanel),
                            static_cast<QObject*>(cutlabel)})
        banner->installEventFilter(this);
    connect(CalloutPanel1, &kerf::CalloutPanel::finished, this,
            [this] { FloatAnimation1Finish(); });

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

    connect(showerror, &QTimer::timeout, this, [this] { showerrorTimer(); });

    connect(Saveset, &QPushButton::clicked, this, [this] { SavesetClick(); });
    connect(startstopbutton, &QPushButton::clicked, this, [this] { startstopbuttonClick(); });
    connect(homebutton, &QPushButton::clicked, this, [this] { homebuttonClick(); });
    connect(jobquit, &QPushButton::clicked, this, [this] { jobquitClick(); });
    connect(Homequit, &QPushButton::clicked, this, [this] { jobquitClick(); });

    new kerf::RunKeys(
        this, {[this] { return job_->stop_needs_confirmation(); },
               [this] { job_->continue_job(); },
               [this] { return job_->kind() != kerf::RunKind::None; },
               [this] { jobquitClick(); },
               [this] { return page_down_key(); }});

    connect(TrackBar1, &kerf::TrackBar::tracking, this, [this] { TrackBar1Tracking(); });
    connect(TabControl1, &QTabWidget::currentChanged, this, [this] { TabControl1Change(); });
    connect(TabControl1, &kerf::TabControl::resized, this, [this] { TabControl1Resize(); });
}

void Tjoint_form::FormCreate() {
    set_number_format();
    thescale = 1.0f;


    bool is_checked = false;
    {
        const kerf::IniStore store(IniFileName.toStdString());
        is_checked = store.boolean("is_checked").value_or(false);
    }
    if (is_checked) {
        TabControl1->setCurrentWidget(TabItem1);
    } else {
        TabControl1->setTabVisible(TabItem1, false);
        TabControl1->setTabVisible(TabItem3, false);
        TabControl1->setCurrentWidget(TabItem4);
        TabControl1->setTabText(TabItem4, tr("Before you begin"));
    }

    initlog();

    workpiece_Image->setMinimumHeight(0);
    ProgressChart->setMinimumHeight(0);
    Panel2->setFixedHeight(150);
    Panel3->setFixedHeight(150);

    jobquit->hide();
    Homequit->hide();
    workpiece_Image->show();
    ProgressChart->hide();

    if (auto* app = kerf::Application::instance())
        app->setExceptionHandler([this](const std::exception& error) { report_exception(error); });

    Calloutlabel->clear();
    setup_joint();
}

void Tjoint_form::set_number_format() {
    // Every number is read with "." whatever the operator's regional settings: the entry
    // fields and the settings file through the program's own parser, and anything of the
    // C library or of Qt that reads or prints numbers through these defaults. Day and
    // month names of the log come from the system locale, which stays as it is.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

bool Tjoint_form::is_acknowledged() const { return Safety_check->isChecked(); }

void Tjoint_form::Safety_checkChange() {
    if (Safety_check->isChecked()) {
        TabControl1->setTabVisible(TabItem1, true);
        TabControl1->setTabVisible(TabItem3, true);
        TabControl1->setTabText(TabItem4, tr("About"));
        TabControl1->setCurrentWidget(TabItem1);
    } else {
        TabControl1->setTabVisible(TabItem1, false);
        TabControl1->setTabVisible(TabItem3, false);
        TabControl1->setCurrentWidget(TabItem4);
        TabControl1->setTabText(TabItem4, tr("Before you begin"));
    }
}

void Tjoint_form::FormKeyDown(QKeyEvent* event) {
    // Reached only by keys that the focused control left unconsumed; the key stays
    // unconsumed here too. A first Enter puts the focus on the tab's run button, a second
    // presses it (the button does that itself).
    event->ignore();
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return;
    QWidget* target = nullptr;
    QWidget* tab = TabControl1->currentWidget();
    if (tab == TabItem1) target = startstopbutton;
    if (tab == TabItem3) target = homebutton;
    if (tab == TabItem2) target = TrackBar1;
    if (target && target->isVisible() && target->isEnabled())
        target->setFocus(Qt::OtherFocusReason);
}

bool Tjoint_form::page_down_key() {
    // Page Down, which foot switches send, follows Enter's rule on the Program and Move
    // tabs: from a field it puts the focus on the run button, on the run button it presses
    // it. Elsewhere (the log) it scrolls as usual.
    QWidget* tab = TabControl1->currentWidget();
    kerf::ImageButton* run = tab == TabItem1 ? startstopbutton : tab == TabItem3 ? homebutton : nullptr;
    if (!run || !run->isVisible() || !run->isEnabled()) return false;
    if (run->hasFocus()) {
        run->click();
        return true;
    }
    if (!qobject_cast<kerf::EntryEdit*>(QApplication::focusWidget())) return false;
    run->setFocus(Qt::OtherFocusReason);
    return true;
}

void Tjoint_form::raise_window() {
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    log(tr("Kerfplanner was started again: this window stays the only one."), false);
}

void Tjoint_form::report_exception(const std::exception& error) {
    // A fault of the program, not of the operator's input (those are reported in the
    // operator's words where they are found).
    const QString message = QString::fromUtf8(error.what());
    log(tr("Exception caught: %1").arg(message), true);
    kerf::show_message(this, QMessageBox::Critical, message, QMessageBox::Ok);
}

void Tjoint_form::keyPressEvent(QKeyEvent* event) { FormKeyDown(event); }

void Tjoint_form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
    fit_banner();
}

void Tjoint_form::closeEvent(QCloseEvent* event) {
    end_session();
    event->accept();
}

bool Tjoint_form::eventFilter(QObject* watched, QEvent* event) {
    if (preview_host_event(watched, event)) return true;
    if ((watched == HeaderToolBar || watched == cutpanel || watched == cutlabel) &&
        event->type() == QEvent::MouseButtonRelease) {
        cutlabelClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
