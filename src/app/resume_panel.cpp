// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "resume_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>

#include "push_button.h"
#include "scroll_page.h"

// All child widgets are built here once; show_offer only changes their texts and visibility.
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
    position_caption_ = named(new QLabel(this), "resume_position_caption");
    position_caption_->setWordWrap(true);
    measured_ = named(new QLineEdit(this), "resume_measured");
    use_measured_ = named(new kerf::PushButton(tr("It stands there"), this), "resume_use_measured");
    did_not_move_ = named(new kerf::PushButton(QString(), this), "resume_did_not_move");
    got_there_ = named(new kerf::PushButton(QString(), this), "resume_got_there");
    // One choice a row, each as wide as the page: long texts (German) never widen it.
    layout->addWidget(text_, 0, 0, 1, 2);
    layout->addWidget(next_, 1, 0, 1, 2);
    layout->addWidget(repeat_, 2, 0, 1, 2);
    // The later-pass list shares row 3 with its button, and the measured field shares row 5 with
    // its button.
    layout->addWidget(later_choice_, 3, 0);
    layout->addWidget(later_, 3, 1);
    layout->addWidget(position_caption_, 4, 0, 1, 2);
    layout->addWidget(measured_, 5, 0);
    layout->addWidget(use_measured_, 5, 1);
    layout->addWidget(did_not_move_, 6, 0, 1, 2);
    layout->addWidget(got_there_, 7, 0, 1, 2);
    layout->addWidget(give_up_, 8, 0, 1, 2);
    // An ignored width lets the wrapped texts take the panel's width rather than ask for their
    // full length.
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    position_caption_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    for (QWidget* control : {static_cast<QWidget*>(next_), static_cast<QWidget*>(repeat_),
                             static_cast<QWidget*>(later_choice_), static_cast<QWidget*>(later_),
                             static_cast<QWidget*>(give_up_), static_cast<QWidget*>(measured_),
                             static_cast<QWidget*>(use_measured_),
                             static_cast<QWidget*>(did_not_move_),
                             static_cast<QWidget*>(got_there_)})
        control->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Hidden until show_offer receives a view.
    hide();

    // Each handler reads view_ when clicked, so it acts on the latest offer; with no offer or no
    // such pass it emits nothing. The stage sent is the pair's first member.
    connect(next_, &QPushButton::clicked, this, [this] {
        if (view_ && view_->next) Q_EMIT resume_requested(view_->next->first);
    });
    connect(repeat_, &QPushButton::clicked, this, [this] {
        if (view_ && view_->repeat) Q_EMIT resume_requested(view_->repeat->first);
    });
    connect(later_, &QPushButton::clicked, this, [this] {
        // An empty list has index -1 and sends nothing; otherwise the stage comes from the item's
        // data.
        if (later_choice_->currentIndex() >= 0)
            Q_EMIT resume_requested(later_choice_->currentData().toLongLong());
    });
    connect(give_up_, &QPushButton::clicked, this, [this] { Q_EMIT give_up_requested(); });
    connect(use_measured_, &QPushButton::clicked, this,
            [this] { Q_EMIT position_entered(measured_->text()); });
    // Return in the field takes the length typed, and goes no further: the window's own use
    // of Return would press the choice that takes the field's place.
    measured_->installEventFilter(this);
    // The move's ends send their step count through position_chosen, apart from the typed length
    // sent by position_entered.
    connect(did_not_move_, &QPushButton::clicked, this, [this] {
        if (view_ && view_->did_not_move) Q_EMIT position_chosen(view_->did_not_move->first);
    });
    connect(got_there_, &QPushButton::clicked, this, [this] {
        if (view_ && view_->got_there) Q_EMIT position_chosen(view_->got_there->first);
    });
}

bool kerf::ResumePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == measured_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Auto-repeats send nothing but are still consumed, so holding Return sends the length
            // once and never reaches the window.
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) Q_EMIT position_entered(measured_->text());
            return true;
        }
    }
    // Every other event passes on.
    return QFrame::eventFilter(watched, event);
}

void kerf::ResumePanel::press_default() {
    // Does nothing when there is no offer or the panel is hidden.
    if (!view_ || !isVisible()) return;
    // An open position question takes precedence: the field only gets the focus and nothing is
    // sent; the repeat and later choices are never pressed from here.
    if (view_->ask_position) {
        if (measured_->isEnabled()) measured_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (view_->next && next_->isEnabled()) next_->click();
}

QString kerf::ResumePanel::measured_text() const { return measured_->text(); }

void kerf::ResumePanel::show_offer(const std::optional<View>& view) {
    // view_ is stored before anything else so the click handlers use the new offer.
    view_ = view;
    // An empty view only hides the panel; the earlier texts stay in the widgets.
    if (!view) {
        hide();
        return;
    }
    text_->setText(view->text);
    position_caption_->setVisible(view->ask_position);
    position_caption_->setText(view->position_caption);
    measured_->setVisible(view->ask_position);
    // A typed length is kept while the position is still asked, and cleared once it is not.
    if (!view->ask_position) measured_->clear();
    use_measured_->setVisible(view->ask_position);
    // The move's ends show only while the position is asked; their texts are set whenever they
    // exist.
    did_not_move_->setVisible(view->ask_position && view->did_not_move.has_value());
    if (view->did_not_move)
        did_not_move_->setText(tr("It did not move: it stands at %1").arg(view->did_not_move->second));
    got_there_->setVisible(view->ask_position && view->got_there.has_value());
    if (view->got_there)
        got_there_->setText(tr("It got there: it stands at %1").arg(view->got_there->second));
    next_->setVisible(view->next.has_value());
    if (view->next) next_->setText(tr("Go on at %1").arg(view->next->second));
    repeat_->setVisible(view->repeat.has_value());
    if (view->repeat) repeat_->setText(tr("Cut %1 again").arg(view->repeat->second));
    // The list is rebuilt each time and holds at most kMostListed items: of 6000 later passes only
    // the first 5000 appear, each with its name as text and its stage as data.
    later_choice_->clear();
    for (std::size_t i = 0; i < view->later.size() && i < kMostListed; ++i)
        later_choice_->addItem(view->later[i].second, QVariant::fromValue(qlonglong(view->later[i].first)));
    // With no later pass, both the list and its button are hidden.
    const bool later = later_choice_->count() > 0;
    later_choice_->setVisible(later);
    later_->setVisible(later);
    show();
}

// Only the nine controls change; the texts and the visibility stay as show_offer left them.
void kerf::ResumePanel::set_choices_enabled(bool enabled) {
    for (QWidget* control : {static_cast<QWidget*>(next_), static_cast<QWidget*>(repeat_),
                             static_cast<QWidget*>(later_choice_), static_cast<QWidget*>(later_),
                             static_cast<QWidget*>(give_up_), static_cast<QWidget*>(measured_),
                             static_cast<QWidget*>(use_measured_),
                             static_cast<QWidget*>(did_not_move_),
                             static_cast<QWidget*>(got_there_)})
        control->setEnabled(enabled);
}
