// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers

#include "scroll_page.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "even_rows_layout.h"

#include "frameUnit.h"
#include "image_button.h"
#include "image_list.h"
#include "magnifier.h"

namespace {

constexpr int kContentMargin = 4;  // keeps texts and frames off the edge of the tab
constexpr int kRunPanelHeight = 150;
constexpr int kLeastRunPanelHeight = 60;
// Pads the run panel on every side; twice this value separates the Start and Stop buttons.
constexpr int kButtonMargin = 5;
constexpr int kRunCaptionSize = 24;
constexpr int kStopCaptionSize = 20;

}  // namespace

// Builds page, then scroll area, then content widget, then column. The page's own layout has no
// margin, so the scroll box fills the page; only the column inside gets kContentMargin.
kerf::ScrollPage::ScrollPage(const char* page_name, const char* box_name, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QString::fromLatin1(page_name));
    auto* page_layout = column_layout(this);
    scroll_ = named(new QScrollArea(this), box_name);
    // The content follows the viewport's width, and there is no horizontal bar, so nothing in the
    // column can be scrolled to sideways.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll box itself takes no focus, so Tab moves straight between the page's controls.
    scroll_->setFocusPolicy(Qt::NoFocus);
    page_layout->addWidget(scroll_);
    content_ = new QWidget;
    // For example, box name "VertScrollBox2" gives the content widget the object name
    // "VertScrollBox2Content".
    content_->setObjectName(QString::fromLatin1(box_name) + QStringLiteral("Content"));
    scroll_->setWidget(content_);
    column_ = column_layout(content_, kContentMargin);
}

void kerf::ScrollPage::add_widget(QWidget* widget, int stretch) {
    column_->addWidget(widget, stretch);
}

void kerf::ScrollPage::magnify_with(kerf::Magnifier& magnifier) { magnifier.add_area(content_); }

// Asks the scroll box rather than the page: isVisible is true only while it and every ancestor are
// shown, so a page behind another tab answers false.
bool kerf::ScrollPage::contents_visible() const { return scroll_->isVisible(); }

QVBoxLayout* kerf::column_layout(QWidget* widget, int margin) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    return layout;
}

QWidget* kerf::even_rows(const QList<QWidget*>& rows, QWidget* parent) {
    // The holder belongs to parent, and addWidget reparents each row into the holder.
    auto* holder = new QWidget(parent);
    auto* layout = new kerf::EvenRowsLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* row : rows) {
        // The layout gives every row the same height, which may be above the row's own.
        row->setSizePolicy(row->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        layout->addWidget(row);
    }
    return holder;
}

// Set up like ScrollPage's scroll box: it follows the width, scrolls only vertically and takes no
// focus. The Preferred policy lets the page shrink it below sizeHint, down to minimumSizeHint.
kerf::RowsBox::RowsBox(QWidget* rows, QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setWidget(rows);
}

// The width is the rows' own hint plus room for a scroll bar, so the rows lose no width when the
// bar appears. The height is the rows' height at the width they now have. Before the box is laid
// out (viewport width 0), it uses the rows' hint width instead.
QSize kerf::RowsBox::sizeHint() const {
    QWidget* rows = widget();
    if (!rows) return QScrollArea::sizeHint();
    const int scroll_bar = verticalScrollBar()->sizeHint().width();
    const int width = viewport()->width() > 0 ? width_for_rows() : rows->sizeHint().width();
    const int height = rows->hasHeightForWidth() ? rows->heightForWidth(width) : rows->sizeHint().height();
    return {rows->sizeHint().width() + scroll_bar, height};
}

// The least height is one row. With an EvenRowsLayout that is the row height at the current width;
// otherwise it is the rows' own least height. It is never more than sizeHint's height, so a single
// short row asks for no more than all the rows.
QSize kerf::RowsBox::minimumSizeHint() const {
    QWidget* rows = widget();
    if (!rows) return QScrollArea::minimumSizeHint();
    const int scroll_bar = verticalScrollBar()->sizeHint().width();
    int row = rows->minimumSizeHint().height();
    if (auto* layout = qobject_cast<kerf::EvenRowsLayout*>(rows->layout()))
        row = layout->row_height(width_for_rows());
    return {rows->minimumSizeHint().width() + scroll_bar, std::min(row, sizeHint().height())};
}

int kerf::RowsBox::width_for_rows() const {
    // The rows' width without a scroll bar: they take it when they are all in view.
    return std::max(0, width() - 2 * frameWidth());
}

void kerf::RowsBox::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // The rows' height depends on the width (captions wrap): ask the page anew.
    if (event->oldSize().width() != event->size().width()) updateGeometry();
}

// run and stop are out-parameters that receive the created buttons. Both are children of frame
// (Stop through stop_place), so the panel owns them.
QFrame* kerf::run_panel(const char* name, QWidget* parent, kerf::ImageButton*& run,
                        const char* run_name, kerf::ImageButton*& stop, const char* stop_name) {
    QFrame* frame = named(new QFrame(parent), name);
    frame->setMinimumHeight(kLeastRunPanelHeight);
    frame->setMaximumHeight(kRunPanelHeight);
    // Expanding vertically lets the panel take spare height in the column, up to its maximum.
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(kButtonMargin, kButtonMargin, kButtonMargin, kButtonMargin);
    layout->setSpacing(2 * kButtonMargin);
    run = named(new kerf::ImageButton(kerf::ScrollPage::tr("Start"), kerf::kImageStart,
                                      kRunCaptionSize, frame),
                run_name);
    // The buttons fill the panel's height, which the panel's limits decide.
    run->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // Stop keeps its half while it is hidden: the run button stays where it is.
    auto* stop_place = new QWidget(frame);
    auto* stop_layout = column_layout(stop_place);
    stop = named(new kerf::ImageButton(kerf::ScrollPage::tr("Stop"), kerf::kImageStop,
                                       kStopCaptionSize, stop_place),
                 stop_name);
    stop->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // Stop never takes the focus, so that no key meant for the run button reaches it;
    // Escape is its key.
    stop->setFocusPolicy(Qt::NoFocus);
    stop_layout->addWidget(stop);
    stop_place->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // Equal stretch gives run and stop_place half the width each.
    layout->addWidget(run, 1);
    layout->addWidget(stop_place, 1);
    return frame;
}

// Two presses for a foot switch used in a field: the first Page Down moves the focus from the
// EntryEdit to the run button, and the second clicks it. A hidden or disabled button returns
// false, and so does focus on any other widget: the key is not used.
bool kerf::page_down_on(kerf::ImageButton* run) {
    if (!run || !run->isVisible() || !run->isEnabled()) return false;
    if (run->hasFocus()) {
        run->click();
        return true;
    }
    // With no focused widget, qobject_cast yields null and the key is left alone.
    if (!qobject_cast<kerf::EntryEdit*>(QApplication::focusWidget())) return false;
    run->setFocus(Qt::OtherFocusReason);
    return true;
}

void kerf::focus_if_usable(QWidget* control) {
    if (control && control->isVisible() && control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
}
