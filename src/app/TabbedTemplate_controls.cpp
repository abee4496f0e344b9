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

#include "TabbedTemplate.h"
#include "callout_panel.h"
#include "frameUnit.h"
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
    // The box is an out-parameter, so this call also sets the caller's member pointer that is
    // passed in.
    box = named(new QScrollArea(page), box_name);
    // With a resizable widget and no horizontal scroll bar, the content keeps the viewport's width
    // and grows only in height. Rows too wide are squeezed to the tab's width, and only vertical
    // scrolling remains.
    box->setWidgetResizable(true);
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keeps the scroll box itself out of the focus chain, so Tab moves between the fields inside
    // it.
    box->setFocusPolicy(Qt::NoFocus);
    page_layout->addWidget(box);
    // Created without a parent: setWidget below takes it into the scroll area, which then owns it.
    auto* content = new QWidget;
    // The name is the box's name with "Content" added, for example "VertScrollBox1Content".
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
    // The gap between the two buttons is twice the outer margin, 10 px.
    layout->setSpacing(2 * kButtonMargin);
    // Run and stop are out-parameters, so the caller's member pointers are set to the new buttons.
    run = named(
        new kerf::ImageButton(Tjoint_form::tr("Start"), kerf::kImageStart, kRunCaptionSize, frame),
        run_name);
    run->setFixedWidth(kRunButtonWidth);
    stop = named(
        new kerf::ImageButton(Tjoint_form::tr("Stop"), kerf::kImageStop, kStopCaptionSize, frame),
        stop_name);
    // With the run button fixed at 200 px, the expanding policy and the stretch factor 1 given to
    // stop below make stop take the rest of the row.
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
    // 5 px above and below each line of the About panel.
    label->setContentsMargins(0, 5, 0, 5);
    // One line each that never widens the tab: a magnified text too wide for the panel gets
    // a smaller font instead (arrange_layout).
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

}  // namespace

void Tjoint_form::create_controls() {
    // Installs a zero-margin column on the window that holds only Layout1.
    auto* window_layout = column(this);
    Layout1 = named(new QWidget(this), "Layout1");
    window_layout->addWidget(Layout1);
    auto* layout = column(Layout1);

    // The status banner.
    HeaderToolBar = named(new QWidget(Layout1), "HeaderToolBar");
    HeaderToolBar->setFixedHeight(kBannerHeight);
    auto* bar_layout = column(HeaderToolBar);
    cutpanel = panel("cutpanel", HeaderToolBar);
    // The banner colour is the panel's Window palette colour, which set_banner changes. Without
    // auto-fill that colour is never painted.
    cutpanel->setAutoFillBackground(true);
    bar_layout->addWidget(cutpanel);
    auto* banner_layout = column(cutpanel);
    cutlabel = named(new QLabel(QStringLiteral("Kerfplanner"), cutpanel), "cutlabel");
    cutlabel->setAlignment(Qt::AlignCenter);
    cutlabel->setWordWrap(true);  // a long message wraps (and shrinks) rather than being cut
    // An ignored horizontal size hint keeps a long banner text from widening the window.
    // fit_banner shrinks the font instead.
    cutlabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont banner_font = cutlabel->font();
    // 24 px is the largest size fit_banner tries, so the banner starts at full size.
    banner_font.setPixelSize(24);
    cutlabel->setFont(banner_font);
    banner_layout->addWidget(cutlabel);
    layout->addWidget(HeaderToolBar);
    // Needs cutpanel and cutlabel, both created above. It paints the idle colour and fits the text
    // at once.
    set_banner(QStringLiteral("Kerfplanner"), kerf::kBannerIdle);

    TabControl1 = named(new kerf::TabControl(Layout1), "TabControl1");
    TabControl1->bar()->setIconSize(QSize(24, 24));
    // Stretch 1 gives the tabs all the height below the fixed 46 px banner.
    layout->addWidget(TabControl1, 1);

    TabItem1 = named(new QWidget, "TabItem1");
    TabItem3 = named(new QWidget, "TabItem3");
    TabItem2 = named(new QWidget, "TabItem2");
    TabItem4 = named(new QWidget, "TabItem4");
    // Tabs appear as Program, Move, Settings, About, in the order added, not in the order of the
    // TabItem numbers.
    TabControl1->addTab(TabItem1, kerf::image_icon(kerf::kImageContinue),
                        tr("Program"));
    TabControl1->addTab(TabItem3, kerf::image_icon(kerf::kImageHome), tr("Move"));
    TabControl1->addTab(TabItem2, tr("Settings"));
    TabControl1->addTab(TabItem4, tr("About"));
    TabControl1->setCurrentWidget(TabItem1);

    // Each builder fills a page created above, so these calls must follow the page creation.
    create_program_tab();
    create_move_tab();
    create_settings_tab();
    create_about_tab();
    create_callout();
    create_timers();
}

void Tjoint_form::create_program_tab() {
    QWidget* content = scroll_content(TabItem1, VertScrollBox1, "VertScrollBox1");
    auto* layout = column(content, kContentMargin);
    // Each row is built from an object name, a caption, a starting text and its parent. The
    // Program defaults are 3.2, 0, 2, 10 and 10.
    saw_width = new TFrame1(QStringLiteral("saw_width"), tr("Saw width (mm)"),
                            QStringLiteral("3.2"), content);
    start_x = new TFrame1(QStringLiteral("start_x"), tr("Start position (mm)"),
                          QStringLiteral("0"), content);
    no_cuts = new TFrame1(QStringLiteral("no_cuts"), tr("Number of cuts"),
                          QStringLiteral("2"), content);
    Pin_width = new TFrame1(QStringLiteral("Pin_width"), tr("Pin width (mm)"),
                            QStringLiteral("10"), content);
    cut_width = new TFrame1(QStringLiteral("cut_width"), tr("Cut width (mm)"),
                            QStringLiteral("10"), content);
    for (TFrame1* row : {saw_width, start_x, no_cuts, Pin_width, cut_width}) layout->addWidget(row);

    Panel5 = panel("Panel5", content);
    auto* run_area = column(Panel5);
    // Unlike the Move tab, this run panel sits inside Panel5 together with the progress bar and
    // chart area.
    Panel2 = run_panel("Panel2", Panel5, startstopbutton, "startstopbutton", jobquit, "jobquit");
    startstopbutton->setHint(tr("Press to start movement to Start position"));
    run_area->addWidget(Panel2);
    ProgressBar1 = named(new QProgressBar(Panel5), "ProgressBar1");
    ProgressBar1->setFixedHeight(15);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    run_area->addWidget(ProgressBar1);
    position_label = named(new QLabel(Panel5), "position_label");
    position_label->setAlignment(Qt::AlignCenter);
    position_label->setText(tr("Carriage: 0.00 mm from the job's origin"));
    // Starts hidden, so it takes no height in the run area until shown.
    position_label->hide();
    run_area->addWidget(position_label);
    ProgressChart = named(new kerf::ProgressChart(Panel5), "ProgressChart");
    // The chart and the workpiece picture both have stretch 1, so they share the height left in
    // Panel5 equally.
    run_area->addWidget(ProgressChart, 1);
    workpiece_Image = named(new kerf::ImageView(QStringLiteral(":/images/workpiece.svg"), Panel5),
                            "workpiece_Image");
    run_area->addWidget(workpiece_Image, 1);
    // The chart area takes the height the run area leaves and asks for none of its own: a
    // tab too low for it must show it small (and turn compact), not scroll.
    for (QWidget* area :
         {static_cast<QWidget*>(ProgressChart), static_cast<QWidget*>(workpiece_Image)})
        area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // Stretch 1 lets the run area take the tab's spare height below the entry rows.
    layout->addWidget(Panel5, 1);

    create_joint_bar();

    Panel1 = panel("Panel1", content);
    // Starts hidden, while its stretch of 1 stays in the layout for when it is shown.
    Panel1->hide();
    layout->addWidget(Panel1, 1);
}

void Tjoint_form::create_move_tab() {
    QWidget* content = scroll_content(TabItem3, VertScrollBox3, "VertScrollBox3");
    auto* layout = column(content, kContentMargin);
    layout->addSpacing(5);
    distance = new TFrame1(QStringLiteral("distance"), tr("Distance to move (mm)"),
                           QStringLiteral("100"), content);
    layout->addWidget(distance);
    // Built straight on the tab's content, with homebutton to the left and Homequit filling the
    // rest.
    Panel3 = run_panel("Panel3", content, homebutton, "homebutton", Homequit, "Homequit");
    homebutton->setHint(tr("Use direction switch to switch direction"));
    layout->addWidget(Panel3);
    ProgressBar2 = named(new QProgressBar(content), "ProgressBar2");
    ProgressBar2->setFixedHeight(20);
    ProgressBar2->setTextVisible(false);
    ProgressBar2->setValue(0);
    layout->addWidget(ProgressBar2);
    // log() writes its lines here.
    LogMemo = named(new QPlainTextEdit(content), "LogMemo");
    LogMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    LogMemo->setReadOnly(true);  // it can be selected and copied, not changed
    // Stretch 1 lets the log take the spare height. The 120 px minimum makes a low tab scroll
    // rather than squeeze the log below that.
    LogMemo->setMinimumHeight(120);
    layout->addWidget(LogMemo, 1);
}

void Tjoint_form::create_settings_tab() {
    QWidget* content = scroll_content(TabItem2, VertScrollBox2, "VertScrollBox2");
    auto* layout = column(content, kContentMargin);
    minfreq =
        new TFrame1(QStringLiteral("minfreq"), tr("Minimum frequency (steps/sec.)"),
                    QStringLiteral("50"), content);
    st_time = new TFrame1(QStringLiteral("st_time"),
                          tr("Time to reach max. frequency (sec.)"),
                          QStringLiteral("0.1"), content);
    steps_rev = new TFrame1(QStringLiteral("steps_rev"),
                            tr("Step motor driver dipswitch setting (steps/rev.)"),
                            QStringLiteral("5000"), content);
    mm_rev = new TFrame1(QStringLiteral("mm_rev"), tr("Spindle advancement (mm/ rev.)"),
                         QStringLiteral("5"), content);
    maxfreq =
        new TFrame1(QStringLiteral("maxfreq"), tr("Maximum frequency (steps/sec.)"),
                    QStringLiteral("10000"), content);
    // The example of its messages is 600; the field starts empty: not checked.
    travel = new TFrame1(QStringLiteral("travel"), tr("Carriage travel (mm, empty: not checked)"),
                         QStringLiteral("600"), content);
    // The row is built with 600 and then emptied, so it starts with no travel limit.
    travel->setText(QString());
    for (TFrame1* row : {minfreq, st_time, steps_rev, mm_rev, maxfreq, travel}) layout->addWidget(row);
    // The units row comes right after these six rows, before the scale group.
    create_units_row(content, layout);

    GroupBox2 = named(new QGroupBox(tr("Viewing Scale"), content), "GroupBox2");
    GroupBox2->setMinimumHeight(50);
    auto* group_layout = new QVBoxLayout(GroupBox2);
    group_layout->setContentsMargins(10, 4, 10, 4);
    TrackBar1 = named(new kerf::TrackBar(GroupBox2), "TrackBar1");
    TrackBar1->setFixedHeight(24);
    // The slider's design value. read_settings later sets the stored scale and applies it even
    // when that value is 1.
    TrackBar1->setValue(1.0);
    group_layout->addWidget(TrackBar1);
    layout->addWidget(GroupBox2);
    create_sound_group(content, layout);

    Panel4 = panel("Panel4", content);
    Panel4->setFixedHeight(50);
    auto* save_layout = new QHBoxLayout(Panel4);
    save_layout->setContentsMargins(0, 5, 0, 5);
    Saveset = named(new kerf::PushButton(tr("Save settings"), Panel4), "Saveset");
    Saveset->setFixedSize(160, 40);
    // The caption turns blue while the button has focus and red while it is pressed.
    Saveset->setStyleSheet(
        QStringLiteral("QPushButton:focus { color: blue; } QPushButton:pressed { color: red; }"));
    // Equal stretches on both sides centre the fixed 160 × 40 button.
    save_layout->addStretch(1);
    save_layout->addWidget(Saveset);
    save_layout->addStretch(1);
    layout->addWidget(Panel4);
    // When the tab is taller than its content, the trailing stretch keeps the groups at the top.
    layout->addStretch(1);
}

void Tjoint_form::create_about_tab() {
    QWidget* content = scroll_content(TabItem4, VertScrollBox4, "VertScrollBox4");
    auto* layout = column(content, kContentMargin);

    Panel9 = panel("Panel9", content);
    Panel9->setFixedHeight(150);
    auto* head = new QHBoxLayout(Panel9);
    head->setContentsMargins(8, 12, 0, 0);
    head->setSpacing(8);
    ImageControl2 =
        named(new kerf::ImageView(QStringLiteral(":/images/logo.svg"), Panel9), "ImageControl2");
    // The logo stays 100 × 100 and is pinned to the top of the 150 px header, beside the text
    // panel.
    ImageControl2->setFixedSize(100, 100);
    head->addWidget(ImageControl2, 0, Qt::AlignTop);
    Panel10 = panel("Panel10", Panel9);
    // Auto-fill is needed for the light grey Window colour set below to be painted behind the
    // About lines.
    Panel10->setAutoFillBackground(true);
    QPalette grey = Panel10->palette();
    grey.setColor(QPalette::Window, QColor(0xF3, 0xF3, 0xF3));
    Panel10->setPalette(grey);
    auto* about = column(Panel10);
    Label11 = about_label("Label11", QStringLiteral("Kerfplanner"), Panel10);
    QFont title = Label11->font();
    title.setPixelSize(20);
    Label11->setFont(title);
    Label12 = about_label("Label12", tr("Made for the home workshop"), Panel10);
    Label13 = about_label("Label13", tr("Help and notes: see README.md"), Panel10);
    Version = about_label("Version", tr("Version 5.0 2024"), Panel10);
    Licence = about_label(
        "Licence", tr("Free software: GNU GPL v3 or later"),
        Panel10);
    Licence->setToolTip(tr(
        "Kerfplanner is free software under the GNU General Public License, version 3 or "
        "later (GPL-3.0-or-later). It comes with no warranty."));
    for (QLabel* label : {Label11, Label12, Label13, Version, Licence}) about->addWidget(label);
    // Pushes the About lines to the top of the grey panel.
    about->addStretch(1);
    head->addWidget(Panel10, 1);
    layout->addWidget(Panel9);

    Safety = named(new QPlainTextEdit(content), "Safety");
    Safety->setReadOnly(true);
    Safety->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Safety->document()->setDocumentMargin(8);
    Safety->setPlainText(kerf::safety_notice());
    // Stretch 1 lets the notice take the tab's spare height above the tick box.
    layout->addWidget(Safety, 1);

    Safety_Panel = panel("Safety_Panel", content);
    Safety_Panel->setMinimumHeight(30);
    auto* check_layout = new QHBoxLayout(Safety_Panel);
    check_layout->setContentsMargins(40, 4, 40, 4);
    Safety_check = named(
        new QCheckBox(tr("I know the risks involved using Kerfplanner"), Safety_Panel),
        "Safety_check");
    // Starts unticked. read_settings restores the stored acknowledgement, or clears it when the
    // settings file is faulty.
    Safety_check->setChecked(false);
    // Never widens the tab: a magnified text too wide for the panel gets a smaller font
    // instead (arrange_layout).
    Safety_check->setMinimumWidth(1);
    check_layout->addStretch(1);
    // Stretches on both sides centre the tick box within the 40 px side margins.
    check_layout->addWidget(Safety_check);
    check_layout->addStretch(1);
    layout->addWidget(Safety_Panel);
}

void Tjoint_form::create_callout() {
    CalloutPanel1 = named(new kerf::CalloutPanel(this), "CalloutPanel1");
    // Only the starting geometry: cutlabelClick resizes the panel to the window's width and a
    // quarter of its height before showing it.
    CalloutPanel1->setGeometry(0, 40, 200, 527);
    CalloutPanel1->hide();
    // The label and the animation belong to the panel. These lines only name them and keep
    // pointers for log() and the finish handler.
    Calloutlabel = named(CalloutPanel1->label(), "Calloutlabel");
    // The starting text is not empty, so cutlabelClick opens the callout even before log() has
    // written a critical line.
    Calloutlabel->setText(QStringLiteral("Calloutlabel"));
    FloatAnimation1 = CalloutPanel1->animation();
    FloatAnimation1->setObjectName(QStringLiteral("FloatAnimation1"));
}

void Tjoint_form::create_timers() {
    // Each timer belongs to the window, ticks every 100 ms and stays stopped until a caller starts
    // it.
    auto timer = [this](const char* name) {
        auto* t = named(new QTimer(this), name);
        t->setInterval(100);
        t->stop();
        return t;
    };
    // The exit checks in check_if_float and check_if_integer start it. showerrorTimer stops it on
    // the first tick and shows the recorded warning.
    showerror = timer("showerror");
}
