// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The control tree of the window: names, texts, defaults and pictures.

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "main_window.h"
#include "callout_panel.h"
#include "frameUnit.h"
#include "job_form.h"
#include "image_button.h"
#include "image_list.h"
#include "image_view.h"
#include "kerf_resources.h"
#include "progress_chart.h"
#include "push_button.h"
#include "tab_control.h"
#include "track_bar.h"

namespace {

constexpr int kBannerHeight = 46;
constexpr int kContentMargin = 4;  // keeps texts and frames off the edge of the tab
constexpr int kRunPanelHeight = 150;
constexpr int kRunButtonWidth = 200;
constexpr int kButtonMargin = 5;
constexpr int kRunCaptionSize = 24;
constexpr int kStopCaptionSize = 20;

template <class T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QFrame* panel(const char* name, QWidget* parent) { return named(new QFrame(parent), name); }

QVBoxLayout* column(QWidget* widget, int margin = 0) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    return layout;
}

// A tab page whose content lies in a vertical scroll box filling it.
QWidget* scroll_content(QWidget* page, QScrollArea*& box, const char* box_name) {
    auto* page_layout = column(page);
    box = named(new QScrollArea(page), box_name);
    box->setWidgetResizable(true);
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setFocusPolicy(Qt::NoFocus);
    page_layout->addWidget(box);
    auto* content = new QWidget;
    content->setObjectName(QString::fromLatin1(box_name) + QStringLiteral("Content"));
    box->setWidget(content);
    return content;
}

// The panel that holds a run button on the left and its Stop button filling the rest.
QFrame* run_panel(const char* name, QWidget* parent, kerf::ImageButton*& run, const char* run_name,
                  kerf::ImageButton*& stop, const char* stop_name) {
    QFrame* frame = panel(name, parent);
    frame->setFixedHeight(kRunPanelHeight);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(kButtonMargin, kButtonMargin, kButtonMargin, kButtonMargin);
    layout->setSpacing(2 * kButtonMargin);
    run = named(
        new kerf::ImageButton(kerf::MainWindow::tr("Start"), kerf::kImageStart, kRunCaptionSize, frame),
        run_name);
    run->setFixedWidth(kRunButtonWidth);
    stop = named(
        new kerf::ImageButton(kerf::MainWindow::tr("Stop"), kerf::kImageStop, kStopCaptionSize, frame),
        stop_name);
    stop->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Stop never takes the focus, so that no key meant for the run button reaches it;
    // Escape is its key.
    stop->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(run);
    layout->addWidget(stop, 1);
    layout->addStretch(0);
    return frame;
}

QLabel* about_label(const char* name, const QString& text, QWidget* parent) {
    auto* label = named(new QLabel(text, parent), name);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(0, 5, 0, 5);
    // One line each that never widens the tab: a magnified text too wide for the panel gets
    // a smaller font instead (arrange_layout).
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

}  // namespace

void kerf::MainWindow::create_controls() {
    auto* window_layout = column(this);
    frame_ = named(new QWidget(this), "Layout1");
    window_layout->addWidget(frame_);
    auto* layout = column(frame_);

    // The status banner.
    banner_bar_ = named(new QWidget(frame_), "HeaderToolBar");
    banner_bar_->setFixedHeight(kBannerHeight);
    auto* bar_layout = column(banner_bar_);
    banner_panel_ = panel("cutpanel", banner_bar_);
    banner_panel_->setAutoFillBackground(true);
    bar_layout->addWidget(banner_panel_);
    auto* banner_layout = column(banner_panel_);
    status_banner_ = named(new QLabel(QStringLiteral("Kerfplanner"), banner_panel_), "cutlabel");
    status_banner_->setAlignment(Qt::AlignCenter);
    status_banner_->setWordWrap(true);  // a long message wraps (and shrinks) rather than being cut
    status_banner_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont banner_font = status_banner_->font();
    banner_font.setPixelSize(24);
    status_banner_->setFont(banner_font);
    banner_layout->addWidget(status_banner_);
    layout->addWidget(banner_bar_);
    set_banner(QStringLiteral("Kerfplanner"), kerf::kBannerIdle);

    tabs_ = named(new kerf::TabControl(frame_), "TabControl1");
    tabs_->bar()->setIconSize(QSize(24, 24));
    layout->addWidget(tabs_, 1);

    program_page_ = named(new QWidget, "TabItem1");
    move_page_ = named(new QWidget, "TabItem3");
    settings_page_ = named(new QWidget, "TabItem2");
    about_page_ = named(new QWidget, "TabItem4");
    tabs_->addTab(program_page_, kerf::image_icon(kerf::kImageContinue),
                        tr("Program"));
    tabs_->addTab(move_page_, kerf::image_icon(kerf::kImageHome), tr("Move"));
    tabs_->addTab(settings_page_, tr("Settings"));
    tabs_->addTab(about_page_, tr("About"));
    tabs_->setCurrentWidget(program_page_);

    create_program_tab();
    create_move_tab();
    create_settings_tab();
    create_about_tab();
    create_callout();
    create_timers();
}

void kerf::MainWindow::create_program_tab() {
    QWidget* content = scroll_content(program_page_, program_scroll_, "VertScrollBox1");
    auto* layout = column(content, kContentMargin);
    for (const kerf::FormField& field : kerf::form_fields())
        if (field.role == kerf::FieldRole::Job && !field.on_joint_bar)
            layout->addWidget(kerf::make_field(field, content));

    run_area_ = panel("Panel5", content);
    auto* run_area = column(run_area_);
    run_panel_ = run_panel("Panel2", run_area_, run_button_, "startstopbutton", stop_button_, "jobquit");
    run_button_->setHint(tr("Press to start movement to Start position"));
    run_area->addWidget(run_panel_);
    job_progress_ = named(new QProgressBar(run_area_), "ProgressBar1");
    job_progress_->setFixedHeight(15);
    job_progress_->setTextVisible(false);
    job_progress_->setValue(0);
    run_area->addWidget(job_progress_);
    carriage_position_ = named(new QLabel(run_area_), "position_label");
    carriage_position_->setAlignment(Qt::AlignCenter);
    carriage_position_->setText(tr("Carriage: 0.00 mm from the job's origin"));
    carriage_position_->hide();
    run_area->addWidget(carriage_position_);
    progress_chart_ = named(new kerf::ProgressChart(run_area_), "ProgressChart");
    run_area->addWidget(progress_chart_, 1);
    workpiece_picture_ = named(new kerf::ImageView(QStringLiteral(":/images/workpiece.svg"), run_area_),
                            "workpiece_Image");
    run_area->addWidget(workpiece_picture_, 1);
    // The chart area takes the height the run area leaves and asks for none of its own: a
    // tab too low for it must show it small (and turn compact), not scroll.
    for (QWidget* area :
         {static_cast<QWidget*>(progress_chart_), static_cast<QWidget*>(workpiece_picture_)})
        area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    layout->addWidget(run_area_, 1);

    create_joint_bar();

    compact_spacer_ = panel("Panel1", content);
    compact_spacer_->hide();
    layout->addWidget(compact_spacer_, 1);
}

void kerf::MainWindow::create_move_tab() {
    QWidget* content = scroll_content(move_page_, move_scroll_, "VertScrollBox3");
    auto* layout = column(content, kContentMargin);
    layout->addSpacing(5);
    distance_ = kerf::make_field(kerf::form_field("distance"), content);
    layout->addWidget(distance_);
    move_panel_ = run_panel("Panel3", content, move_button_, "homebutton", move_stop_button_, "Homequit");
    move_button_->setHint(tr("Use direction switch to switch direction"));
    layout->addWidget(move_panel_);
    move_progress_ = named(new QProgressBar(content), "ProgressBar2");
    move_progress_->setFixedHeight(20);
    move_progress_->setTextVisible(false);
    move_progress_->setValue(0);
    layout->addWidget(move_progress_);
    event_log_ = named(new QPlainTextEdit(content), "LogMemo");
    event_log_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    event_log_->setReadOnly(true);  // it can be selected and copied, not changed
    event_log_->setMinimumHeight(120);
    layout->addWidget(event_log_, 1);
}

void kerf::MainWindow::create_settings_tab() {
    QWidget* content = scroll_content(settings_page_, settings_scroll_, "VertScrollBox2");
    auto* layout = column(content, kContentMargin);
    for (const kerf::FormField& field : kerf::form_fields())
        if (field.role == kerf::FieldRole::Motion || field.role == kerf::FieldRole::Setting)
            layout->addWidget(kerf::make_field(field, content));
    min_frequency_ = kerf::field_in(*this, kerf::form_field("minfreq"));
    ramp_time_ = kerf::field_in(*this, kerf::form_field("st_time"));
    steps_per_rev_ = kerf::field_in(*this, kerf::form_field("steps_rev"));
    mm_per_rev_ = kerf::field_in(*this, kerf::form_field("mm_rev"));
    max_frequency_ = kerf::field_in(*this, kerf::form_field("maxfreq"));
    travel_ = kerf::field_in(*this, kerf::form_field("travel"));
    create_units_row(content, layout);

    scale_group_ = named(new QGroupBox(tr("Viewing Scale"), content), "GroupBox2");
    scale_group_->setMinimumHeight(50);
    auto* group_layout = new QHBoxLayout(scale_group_);
    group_layout->setContentsMargins(10, 4, 10, 4);
    scale_slider_ = named(new kerf::TrackBar(scale_group_), "TrackBar1");
    scale_slider_->setFixedHeight(24);
    scale_slider_->setValue(1.0);
    group_layout->addWidget(scale_slider_, 1);
    // The scale the slider stands at, beside it.
    scale_value_ = named(new QLabel(scale_group_), "viewing_scale_value");
    scale_value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    group_layout->addWidget(scale_value_);
    layout->addWidget(scale_group_);
    create_sound_group(content, layout);

    save_panel_ = panel("Panel4", content);
    save_panel_->setFixedHeight(50);
    auto* save_layout = new QHBoxLayout(save_panel_);
    save_layout->setContentsMargins(0, 5, 0, 5);
    save_button_ = named(new kerf::PushButton(tr("Save settings"), save_panel_), "Saveset");
    save_button_->setFixedSize(160, 40);
    save_button_->setStyleSheet(
        QStringLiteral("QPushButton:focus { color: blue; } QPushButton:pressed { color: red; }"));
    save_layout->addStretch(1);
    save_layout->addWidget(save_button_);
    save_layout->addStretch(1);
    layout->addWidget(save_panel_);
    layout->addStretch(1);
}

void kerf::MainWindow::create_about_tab() {
    QWidget* content = scroll_content(about_page_, about_scroll_, "VertScrollBox4");
    auto* layout = column(content, kContentMargin);

    about_head_ = panel("Panel9", content);
    about_head_->setFixedHeight(150);
    auto* head = new QHBoxLayout(about_head_);
    head->setContentsMargins(8, 12, 0, 0);
    head->setSpacing(8);
    logo_ =
        named(new kerf::ImageView(QStringLiteral(":/images/logo.svg"), about_head_), "ImageControl2");
    logo_->setFixedSize(100, 100);
    head->addWidget(logo_, 0, Qt::AlignTop);
    about_texts_ = panel("Panel10", about_head_);
    about_texts_->setAutoFillBackground(true);
    QPalette grey = about_texts_->palette();
    grey.setColor(QPalette::Window, QColor(0xF3, 0xF3, 0xF3));
    about_texts_->setPalette(grey);
    auto* about = column(about_texts_);
    title_label_ = about_label("Label11", QStringLiteral("Kerfplanner"), about_texts_);
    QFont title = title_label_->font();
    title.setPixelSize(20);
    title_label_->setFont(title);
    purpose_label_ = about_label("Label12", tr("Made for the home workshop"), about_texts_);
    help_label_ = about_label("Label13", tr("Help and notes: see README.md"), about_texts_);
    version_label_ = about_label("Version", tr("Version 5.0 2024"), about_texts_);
    licence_label_ = about_label(
        "Licence", tr("Free software: GNU GPL v3 or later"),
        about_texts_);
    licence_label_->setToolTip(tr(
        "Kerfplanner is free software under the GNU General Public License, version 3 or "
        "later (GPL-3.0-or-later). It comes with no warranty."));
    for (QLabel* label : {title_label_, purpose_label_, help_label_, version_label_, licence_label_}) about->addWidget(label);
    about->addStretch(1);
    head->addWidget(about_texts_, 1);
    layout->addWidget(about_head_);

    safety_notice_ = named(new QPlainTextEdit(content), "Safety");
    safety_notice_->setReadOnly(true);
    safety_notice_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    safety_notice_->document()->setDocumentMargin(8);
    safety_notice_->setPlainText(kerf::safety_notice());
    layout->addWidget(safety_notice_, 1);

    acknowledgement_panel_ = panel("Safety_Panel", content);
    acknowledgement_panel_->setMinimumHeight(30);
    auto* check_layout = new QHBoxLayout(acknowledgement_panel_);
    check_layout->setContentsMargins(40, 4, 40, 4);
    acknowledgement_ = named(
        new QCheckBox(tr("I know the risks involved using Kerfplanner"), acknowledgement_panel_),
        "Safety_check");
    acknowledgement_->setChecked(false);
    // Never widens the tab: a magnified text too wide for the panel gets a smaller font
    // instead (arrange_layout).
    acknowledgement_->setMinimumWidth(1);
    check_layout->addStretch(1);
    check_layout->addWidget(acknowledgement_);
    check_layout->addStretch(1);
    layout->addWidget(acknowledgement_panel_);
}

void kerf::MainWindow::create_callout() {
    callout_ = named(new kerf::CalloutPanel(this), "CalloutPanel1");
    callout_->setGeometry(0, 40, 200, 527);
    callout_->hide();
    callout_label_ = named(callout_->label(), "Calloutlabel");
    callout_label_->setText(QStringLiteral("Calloutlabel"));
    callout_animation_ = callout_->animation();
    callout_animation_->setObjectName(QStringLiteral("FloatAnimation1"));
}

void kerf::MainWindow::create_timers() {
    auto timer = [this](const char* name) {
        auto* t = named(new QTimer(this), name);
        t->setInterval(100);
        t->stop();
        return t;
    };
    field_warning_timer_ = timer("showerror");
}
