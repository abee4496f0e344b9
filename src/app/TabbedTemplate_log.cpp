// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The event log, the status banner and the callout of the last critical line.

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "TabbedTemplate.h"
#include "callout_panel.h"
#include "event_log.h"

// Idle and Error both fall through to the idle colour, so an error banner is painted like an idle
// one.
QRgb kerf::banner_colour(kerf::BannerTone tone) {
    switch (tone) {
        case kerf::BannerTone::Moving: return kBannerMoving;
        case kerf::BannerTone::Cut: return kBannerCut;
        case kerf::BannerTone::Idle:
        case kerf::BannerTone::Error: break;
    }
    return kBannerIdle;
}

void Tjoint_form::log(const QString& aMessage, bool critical) {
    const QString line = kerf::log_line(QDateTime::currentDateTime(), QLocale::system(), aMessage);
    QTextDocument* document = LogMemo->document();
    const bool empty = document->isEmpty();
    // An empty document still has one block, so it is counted as 0 lines, not 1.
    const int lines = empty ? 0 : document->blockCount();
    // Once the log holds kLogCapacity lines, the first line is removed together with its line
    // break. Appending then brings the count back to kLogCapacity.
    if (lines > kerf::kLogCapacity - 1) {
        QTextCursor first(document->firstBlock());
        first.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        first.removeSelectedText();
    }
    LogMemo->appendPlainText(line);
    LogMemo->moveCursor(QTextCursor::End);
    LogMemo->ensureCursorVisible();
    // Pins the view to the bottom after the append, so the newest line stays in sight.
    LogMemo->verticalScrollBar()->setValue(LogMemo->verticalScrollBar()->maximum());
    if (critical)
        Calloutlabel->setText(tr("Last logged critical information: %1").arg(line));
}

void Tjoint_form::initlog() { LogMemo->clear(); }

void Tjoint_form::set_banner(const QString& text, QRgb colour) {
    set_banner_text(text);
    QPalette palette = cutpanel->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(colour));
    cutpanel->setPalette(palette);
    // Paints at once rather than at the next event-loop pass, so the new colour shows even while
    // the caller keeps running.
    cutpanel->repaint();
}

void Tjoint_form::set_banner_text(const QString& text) {
    cutlabel->setText(text);
    fit_banner();
    cutlabel->repaint();
}

void Tjoint_form::fit_banner() {
    constexpr int kLargest = 24;
    constexpr int kSmallest = 8;
    const QRect area = cutlabel->contentsRect();
    const QString text = cutlabel->text();
    QFont font = cutlabel->font();
    // A label not yet laid out has no area to fit, so its font is left as it is.
    if (area.width() <= 0 || area.height() <= 0) return;
    int size = kLargest;
    // Tries 24, 23, and so on, down to 9, and stops at the first size whose wrapped text fits both
    // width and height. If none fits, the loop ends at 8, which is used even if the text still
    // overflows.
    for (; size > kSmallest; --size) {
        font.setPixelSize(size);
        const QRect needed = QFontMetrics(font).boundingRect(
            QRect(0, 0, area.width(), 100000), Qt::TextWordWrap | Qt::AlignCenter, text);
        if (needed.width() <= area.width() && needed.height() <= area.height()) break;
    }
    font.setPixelSize(size);
    // Setting the font only when the size differs avoids a relayout on every banner update.
    if (cutlabel->font().pixelSize() != size) cutlabel->setFont(font);
}

QColor Tjoint_form::banner_colour() const { return cutpanel->palette().color(QPalette::Window); }

void Tjoint_form::cutlabelClick() {
    if (Calloutlabel->text().isEmpty()) return;
    // For example, an 800 px tall window gives a 200 px callout across the full width.
    CalloutPanel1->resize(width(), height() / 4);
    CalloutPanel1->raise();
    // Turning visible starts the animation; a panel already showing only changes its size.
    CalloutPanel1->show();
}

// The panel hides itself when its float animation ends.
void Tjoint_form::FloatAnimation1Finish() { CalloutPanel1->hide(); }
