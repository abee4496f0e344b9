// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "resume_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "push_button.h"
#include "scroll_page.h"

kerf::ResumePanel::ResumePanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("resume_panel"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    text_ = named(new QLabel(this), "resume_text");
    text_->setWordWrap(true);
    next_ = named(new kerf::PushButton(QString(), this), "resume_next");
    repeat_ = named(new kerf::PushButton(QString(), this), "resume_repeat");
    later_choice_ = named(new QComboBox(this), "resume_later_choice");
    later_ = named(new kerf::PushButton(tr("Go on from this pass"), this), "resume_later");
    give_up_ = named(new kerf::PushButton(tr("Give up the job"), this), "resume_give_up");
    // One choice a row, each as wide as the page: long texts (German) never widen it.
    layout->addWidget(text_, 0, 0, 1, 2);
    layout->addWidget(next_, 1, 0, 1, 2);
    layout->addWidget(repeat_, 2, 0, 1, 2);
    layout->addWidget(later_choice_, 3, 0);
    layout->addWidget(later_, 3, 1);
    layout->addWidget(give_up_, 4, 0, 1, 2);
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    for (QWidget* control : {static_cast<QWidget*>(next_), static_cast<QWidget*>(repeat_),
                             static_cast<QWidget*>(later_choice_), static_cast<QWidget*>(later_),
                             static_cast<QWidget*>(give_up_)})
        control->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    hide();

    connect(next_, &QPushButton::clicked, this, [this] {
        if (view_ && view_->next) Q_EMIT resume_requested(view_->next->first);
    });
    connect(repeat_, &QPushButton::clicked, this, [this] {
        if (view_ && view_->repeat) Q_EMIT resume_requested(view_->repeat->first);
    });
    connect(later_, &QPushButton::clicked, this, [this] {
        if (later_choice_->currentIndex() >= 0)
            Q_EMIT resume_requested(later_choice_->currentData().toLongLong());
    });
    connect(give_up_, &QPushButton::clicked, this, [this] { Q_EMIT give_up_requested(); });
}

void kerf::ResumePanel::show_offer(const std::optional<View>& view) {
    view_ = view;
    if (!view) {
        hide();
        return;
    }
    text_->setText(view->text);
    next_->setVisible(view->next.has_value());
    if (view->next) next_->setText(tr("Go on at %1").arg(view->next->second));
    repeat_->setVisible(view->repeat.has_value());
    if (view->repeat) repeat_->setText(tr("Cut %1 again").arg(view->repeat->second));
    later_choice_->clear();
    for (std::size_t i = 0; i < view->later.size() && i < kMostListed; ++i)
        later_choice_->addItem(view->later[i].second, QVariant::fromValue(qlonglong(view->later[i].first)));
    const bool later = later_choice_->count() > 0;
    later_choice_->setVisible(later);
    later_->setVisible(later);
    show();
}

void kerf::ResumePanel::set_choices_enabled(bool enabled) {
    for (QWidget* control : {static_cast<QWidget*>(next_), static_cast<QWidget*>(repeat_),
                             static_cast<QWidget*>(later_choice_), static_cast<QWidget*>(later_),
                             static_cast<QWidget*>(give_up_)})
        control->setEnabled(enabled);
}
