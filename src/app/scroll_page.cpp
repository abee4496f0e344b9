// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers

#include "scroll_page.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "frameUnit.h"
#include "image_button.h"
#include "image_list.h"
#include "magnifier.h"

namespace {

constexpr int kContentMargin = 4;  // keeps texts and frames off the edge of the tab
constexpr int kRunPanelHeight = 150;
constexpr int kRunButtonWidth = 200;
constexpr int kButtonMargin = 5;
constexpr int kRunCaptionSize = 24;
constexpr int kStopCaptionSize = 20;

}  // namespace

kerf::ScrollPage::ScrollPage(const char* page_name, const char* box_name, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QString::fromLatin1(page_name));
    auto* page_layout = column_layout(this);
    scroll_ = named(new QScrollArea(this), box_name);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFocusPolicy(Qt::NoFocus);
    page_layout->addWidget(scroll_);
    content_ = new QWidget;
    content_->setObjectName(QString::fromLatin1(box_name) + QStringLiteral("Content"));
    scroll_->setWidget(content_);
    column_ = column_layout(content_, kContentMargin);
}

void kerf::ScrollPage::add_widget(QWidget* widget, int stretch) {
    column_->addWidget(widget, stretch);
}

void kerf::ScrollPage::magnify_with(kerf::Magnifier& magnifier) { magnifier.add_area(content_); }

bool kerf::ScrollPage::contents_visible() const { return scroll_->isVisible(); }

QVBoxLayout* kerf::column_layout(QWidget* widget, int margin) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    return layout;
}

QFrame* kerf::run_panel(const char* name, QWidget* parent, kerf::ImageButton*& run,
                        const char* run_name, kerf::ImageButton*& stop, const char* stop_name) {
    QFrame* frame = named(new QFrame(parent), name);
    frame->setFixedHeight(kRunPanelHeight);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(kButtonMargin, kButtonMargin, kButtonMargin, kButtonMargin);
    layout->setSpacing(2 * kButtonMargin);
    run = named(new kerf::ImageButton(kerf::ScrollPage::tr("Start"), kerf::kImageStart,
                                      kRunCaptionSize, frame),
                run_name);
    run->setFixedWidth(kRunButtonWidth);
    stop = named(new kerf::ImageButton(kerf::ScrollPage::tr("Stop"), kerf::kImageStop,
                                       kStopCaptionSize, frame),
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

bool kerf::page_down_on(kerf::ImageButton* run) {
    if (!run || !run->isVisible() || !run->isEnabled()) return false;
    if (run->hasFocus()) {
        run->click();
        return true;
    }
    if (!qobject_cast<kerf::EntryEdit*>(QApplication::focusWidget())) return false;
    run->setFocus(Qt::OtherFocusReason);
    return true;
}

void kerf::focus_if_usable(QWidget* control) {
    if (control && control->isVisible() && control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
}
