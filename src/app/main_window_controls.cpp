// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The frame's controls (banner, tabs, event log, callout), its pages, and the wiring of the
// pages' requests and the engine's reports.

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "about_page.h"
#include "callout_panel.h"
#include "frameUnit.h"
#include "image_list.h"
#include "job_form.h"
#include "main_window.h"
#include "move_page.h"
#include "program_page.h"
#include "resume_panel.h"
#include "calibration_panel.h"
#include "progress_chart.h"
#include "run_keys.h"
#include "settings_page.h"
#include "tab_control.h"

namespace {

constexpr int kBannerHeight = 46;

}  // namespace

void kerf::MainWindow::create_controls() {
    auto* window_layout = column_layout(this);
    auto* frame = named(new QWidget(this), "Layout1");
    window_layout->addWidget(frame);
    auto* layout = column_layout(frame);
    create_banner(frame);
    layout->addWidget(banner_bar_);

    tabs_ = named(new kerf::TabControl(frame), "TabControl1");
    tabs_->bar()->setIconSize(QSize(24, 24));
    layout->addWidget(tabs_, 1);

    program_page_ = new kerf::ProgramPage;
    move_page_ = new kerf::MovePage;
    settings_page_ = new kerf::SettingsPage;
    about_page_ = new kerf::AboutPage;
    tabs_->addTab(program_page_, kerf::image_icon(kerf::kImageContinue), tr("Program"));
    tabs_->addTab(move_page_, kerf::image_icon(kerf::kImageHome), tr("Move"));
    tabs_->addTab(settings_page_, tr("Settings"));
    tabs_->addTab(about_page_, tr("About"));
    tabs_->setCurrentWidget(program_page_);

    // The event log, below the Move page's buttons; "Details" above it adds the lines that
    // tell how the program works.
    log_details_box_ = named(new QCheckBox(tr("Details"), move_page_), "LogDetails");
    log_details_box_->setToolTip(
        tr("Shows in the log also the lines that tell how Kerfplanner works: the sound files "
           "it plays and the job's counters"));
    move_page_->add_widget(log_details_box_);
    connect(log_details_box_, &QCheckBox::toggled, this, [this](bool shown) { show_log_details(shown); });
    event_log_ = named(new QPlainTextEdit(move_page_), "LogMemo");
    event_log_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    event_log_->setReadOnly(true);  // it can be selected and copied, not changed
    event_log_->setMinimumHeight(120);
    move_page_->add_widget(event_log_, 1);

    // On its page before the magnifier first sees the pages: what it then keeps as the
    // panel's design (fonts, margins) are the sizes at scale 1.0.
    setup_calibration();
    create_callout();
    field_warning_timer_ = named(new QTimer(this), "showerror");
    field_warning_timer_->setInterval(100);
}

void kerf::MainWindow::create_banner(QWidget* frame) {
    banner_bar_ = named(new QWidget(frame), "HeaderToolBar");
    banner_bar_->setFixedHeight(kBannerHeight);
    auto* bar_layout = column_layout(banner_bar_);
    banner_panel_ = named(new QFrame(banner_bar_), "cutpanel");
    banner_panel_->setAutoFillBackground(true);
    bar_layout->addWidget(banner_panel_);
    auto* banner_layout = column_layout(banner_panel_);
    status_banner_ = named(new QLabel(QStringLiteral("Kerfplanner"), banner_panel_), "cutlabel");
    status_banner_->setAlignment(Qt::AlignCenter);
    status_banner_->setWordWrap(true);  // a long message wraps (and shrinks) rather than being cut
    status_banner_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont banner_font = status_banner_->font();
    banner_font.setPixelSize(24);
    status_banner_->setFont(banner_font);
    banner_layout->addWidget(status_banner_);
    // The status line of the run keys: shown only while a key was refused.
    run_key_note_ = named(new QLabel(banner_panel_), "runkeynote");
    run_key_note_->setAlignment(Qt::AlignCenter);
    run_key_note_->setWordWrap(true);
    run_key_note_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    QFont note_font = run_key_note_->font();
    note_font.setPixelSize(12);
    run_key_note_->setFont(note_font);
    run_key_note_->hide();
    banner_layout->addWidget(run_key_note_);
    set_banner(QStringLiteral("Kerfplanner"), kerf::kBannerIdle);
    for (QObject* banner : {static_cast<QObject*>(banner_bar_), static_cast<QObject*>(banner_panel_),
                            static_cast<QObject*>(status_banner_)})
        banner->installEventFilter(this);
}

void kerf::MainWindow::create_callout() {
    callout_ = named(new kerf::CalloutPanel(this), "CalloutPanel1");
    callout_->setGeometry(0, 40, 200, 527);
    callout_->hide();
    callout_label_ = named(callout_->label(), "Calloutlabel");
    callout_label_->clear();
    callout_->animation()->setObjectName(QStringLiteral("FloatAnimation1"));
    connect(callout_, &kerf::CalloutPanel::finished, this, [this] { hide_callout(); });
}

void kerf::MainWindow::connect_pages() {
    connect(about_page_, &kerf::AboutPage::acknowledged_changed, this,
            [this](bool acknowledged) { acknowledgement_changed(acknowledged); });
    connect(program_page_, &kerf::ProgramPage::start_hint_dismissed, this,
            [this] { keep_start_hint_dismissed(); });
    connect(about_page_, &kerf::AboutPage::manual_requested, this, [this](const QUrl& manual) {
        if (!QDesktopServices::openUrl(manual))
            report_error(tr("The manual could not be opened: no program to show it was found. "
                            "Open %1 in a web browser.")
                             .arg(manual.toLocalFile()));
    });

    // Leaving a field with what is not a number of its kind warns at once (the fit and a
    // field that may stay empty are checked when they are used).
    for (const kerf::FormField& key : kerf::form_fields()) {
        if (key.on_joint_bar || key.may_be_empty) continue;
        kerf::EntryEdit* ed = kerf::field_in(*this, key)->Ed;
        const bool whole = key.unit == kerf::FieldUnit::Whole;
        connect(ed, &kerf::EntryEdit::exited, this, [this, ed, whole] { check_field(ed, whole); });
    }
    connect(field_warning_timer_, &QTimer::timeout, this, [this] { show_field_warning(); });

    connect(program_page_, &kerf::ProgramPage::run_requested, this, [this] { run_clicked(); });
    connect(program_page_, &kerf::ProgramPage::stop_requested, this, [this] { stop_clicked(); });
    connect(program_page_, &kerf::ProgramPage::board_changed, this, [this] {
        update_preview();
        keep_choices();
    });
    connect(program_page_, &kerf::ProgramPage::save_cut_list_requested, this,
            [this] { save_cut_list(); });
    connect(move_page_, &kerf::MovePage::move_requested, this, [this] { move_clicked(); });
    connect(move_page_, &kerf::MovePage::stop_requested, this, [this] { stop_clicked(); });
    connect(settings_page_, &kerf::SettingsPage::save_requested, this, [this] { save_clicked(); });
    connect(settings_page_, &kerf::SettingsPage::scale_moved, this, [this] {
        apply_viewing_scale();
        keep_choices();
    });
    connect(settings_page_, &kerf::SettingsPage::unit_changed, this, [this] {
        unit_changed();
        // The unit comes back as it was left: kept with the fields it converted, when every
        // field holds its number (else the operator's Save says what to mend).
        if (!loading_settings_) (void)save_settings();
    });
    // The drawing follows every job field and the motion settings (its steps per mm).
    for (const kerf::FormField& field : kerf::form_fields())
        if (field.role != kerf::FieldRole::Move)
            connect(kerf::field_in(*this, field)->Ed, &QLineEdit::textChanged, this,
                    [this] { update_preview(); });

    run_keys_ = named(new kerf::RunKeys(
        this, {[this] { return job_->stop_needs_confirmation(); },
               [this] { job_->continue_job(); },
               [this] { return job_->kind() != kerf::RunKind::None; },
               [this] { stop_clicked(); },
               [this] { return page_down_key(); },
               [this](const QString& text) {
                   run_key_note_->setText(text);
                   run_key_note_->show();
                   fit_banner();
                   log(text, false);
               },
               [this] { return choices_open() && tabs_->currentWidget() == program_page_; },
               [this] { program_page_->resume_panel()->press_default(); }}), "runkeys");

    setup_design();
}

void kerf::MainWindow::follow_cut_wait() {
    if (choices_open())
        run_keys_->choice_waiting();
    else
        run_keys_->no_choice_waiting();
    if (job_->stop_needs_confirmation()) {
        run_keys_->waiting_for_cut();
        return;
    }
    run_keys_->not_waiting();
    if (run_key_note_->isVisible()) {
        run_key_note_->hide();
        run_key_note_->clear();
        fit_banner();
    }
}

void kerf::MainWindow::connect_job() {
    kerf::JobController* c = job_;
    // The one handler of the run's state: what just ended, then everything rendered anew.
    connect(c, &kerf::JobController::stateChanged, this, [this] {
        // The calibration's move has just ended: how far it went.
        const kerf::JobController::Transition& was = job_->transition();
        if (job_->state() == kerf::RunState::Idle && was.from != kerf::RunState::Idle && was.from_calibration)
            calibration_->move_ended(job_->carriage_steps());
        follow_cut_wait();
        update_preview();
        render_run_state();
    });
    connect(c, &kerf::JobController::bannerChanged, this,
            [this](const QString& text, kerf::BannerTone tone) { set_banner(text, kerf::banner_colour(tone)); });
    connect(c, &kerf::JobController::logLine, this,
            [this](const QString& text, bool critical, kerf::LogKind kind) { log(text, critical, kind); });
    connect(c, &kerf::JobController::progressChanged, this,
            [this](int value, int maximum) { show_progress(value, maximum); });
    connect(c, &kerf::JobController::chartCleared, this, [this] { program_page_->clear_chart(); });
    connect(c, &kerf::JobController::chartTitleChanged, this,
            [this](const QString& title) { program_page_->set_chart_title(title); });
    connect(c, &kerf::JobController::chartPointAdded, this,
            [this](double x, double y) { program_page_->add_chart_point(x, y); });
    connect(c, &kerf::JobController::carriageChanged, this,
            [this](double mm) { program_page_->show_carriage(mm); });
}
