// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The event log, the status banner and the callout of the last critical line.

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "main_window.h"
#include "callout_panel.h"
#include "event_log.h"

// Idle and Error share the idle colour, as does any value outside the listed tones.
QRgb kerf::banner_colour(kerf::BannerTone tone) {
    switch (tone) {
        case kerf::BannerTone::Moving: return kBannerMoving;
        case kerf::BannerTone::Cut: return kBannerCut;
        case kerf::BannerTone::Idle:
        case kerf::BannerTone::Error: break;
    }
    return kBannerIdle;
}

void kerf::MainWindow::log(const QString& text, bool critical, kerf::LogKind kind) {
    const QString line = kerf::log_line(QDateTime::currentDateTime(), QLocale::system(), text);
    // Each kind keeps its newest lines, so that many Detail lines never push out the
    // operator's.
    log_entries_.push_back({line, kind});
    // Counting by kind: when a kind passes kLogCapacity, only its oldest entry is erased. One line
    // is added per call, so one removal keeps each kind at the capacity.
    const auto same = [kind](const LogEntry& entry) { return entry.kind == kind; };
    if (std::count_if(log_entries_.begin(), log_entries_.end(), same) > kerf::kLogCapacity)
        log_entries_.erase(std::find_if(log_entries_.begin(), log_entries_.end(), same));

    // Detail lines reach the widget only while the details box is checked; log_entries_ keeps them
    // either way for refill_log.
    if (kind == kerf::LogKind::Operator || log_details_box_->isChecked()) {
        QTextDocument* document = event_log_->document();
        const bool empty = document->isEmpty();
        // An empty QTextDocument still reports one block, so it counts as zero lines here.
        const int lines = empty ? 0 : document->blockCount();
        // At capacity, the first block and its line break are removed before the append, which
        // keeps the widget at kLogCapacity lines.
        if (lines > kerf::kLogCapacity - 1) {
            QTextCursor first(document->firstBlock());
            first.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
            first.removeSelectedText();
        }
        event_log_->appendPlainText(line);
        event_log_->moveCursor(QTextCursor::End);
        event_log_->ensureCursorVisible();
        event_log_->verticalScrollBar()->setValue(event_log_->verticalScrollBar()->maximum());
    }
    // The callout repeats the time-stamped line, not the bare text.
    if (critical)
        callout_label_->setText(tr("Last logged critical information: %1").arg(line));
}

void kerf::MainWindow::clear_log() {
    log_entries_.clear();
    event_log_->clear();
}

void kerf::MainWindow::refill_log() {
    const bool details = log_details_box_->isChecked();
    QStringList shown;
    for (const LogEntry& entry : log_entries_)
        if (details || entry.kind == kerf::LogKind::Operator) shown << entry.line;
    // The widget holds the newest kLogCapacity shown lines, even when several kinds together
    // exceed it.
    if (shown.size() > kerf::kLogCapacity) shown.erase(shown.begin(), shown.end() - kerf::kLogCapacity);
    event_log_->clear();
    if (!shown.isEmpty()) event_log_->appendPlainText(shown.join(QLatin1Char('\n')));
    event_log_->moveCursor(QTextCursor::End);
    event_log_->ensureCursorVisible();
    event_log_->verticalScrollBar()->setValue(event_log_->verticalScrollBar()->maximum());
}

// Setting the box emits toggled, which calls this again with matching states, so the refill and
// the keeping happen once. While the settings are loaded, the choice is not written back.
void kerf::MainWindow::show_log_details(bool shown) {
    if (log_details_box_->isChecked() != shown) {
        log_details_box_->setChecked(shown);  // comes back here through toggled
        return;
    }
    refill_log();
    if (!loading_settings_) keep_log_details();
}

void kerf::MainWindow::set_banner(const QString& text, QRgb colour) {
    status_banner_->setText(text);
    // The font is fitted to the new text before the repaints, so the banner never draws the text
    // at its old size.
    fit_banner();
    status_banner_->repaint();
    QPalette palette = banner_panel_->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(colour));
    banner_panel_->setPalette(palette);
    banner_panel_->repaint();
}

void kerf::MainWindow::fit_banner() {
    constexpr int kLargest = 24;
    constexpr int kSmallest = 8;
    const QRect area = status_banner_->contentsRect();
    const QString text = status_banner_->text();
    QFont font = status_banner_->font();
    if (area.width() <= 0 || area.height() <= 0) return;
    int size = kLargest;
    // Sizes are tried from 24 down to 9 pixels; the first whose word-wrapped text fits the width
    // and height wins. If none fits, the loop ends at 8, which is used even though the text
    // overflows. The 100000 height lets the wrap grow downward for measuring.
    for (; size > kSmallest; --size) {
        font.setPixelSize(size);
        const QRect needed = QFontMetrics(font).boundingRect(
            QRect(0, 0, area.width(), 100000), Qt::TextWordWrap | Qt::AlignCenter, text);
        if (needed.width() <= area.width() && needed.height() <= area.height()) break;
    }
    font.setPixelSize(size);
    // The font is set only when the size changed, so an unchanged banner does not relayout.
    if (status_banner_->font().pixelSize() != size) status_banner_->setFont(font);
}

// Reads back the colour that set_banner put in the panel's palette.
QColor kerf::MainWindow::banner_colour() const { return banner_panel_->palette().color(QPalette::Window); }

void kerf::MainWindow::show_callout() {
    // Nothing is shown before any critical line has been logged; each show sizes the panel to the
    // full width and a quarter of the window's height.
    if (callout_label_->text().isEmpty()) return;
    callout_->resize(width(), height() / 4);
    callout_->raise();
    // Turning visible starts the animation; a panel already showing only changes its size.
    callout_->show();
}

void kerf::MainWindow::hide_callout() { callout_->hide(); }
