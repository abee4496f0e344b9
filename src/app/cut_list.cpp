// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "cut_list.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>

#include "joint_preview.h"

namespace kerf {
namespace {

constexpr double kMargin = 15;       // mm
constexpr double kBoardHeight = 40;  // mm, the drawn board with its mate
constexpr double kRow = 5;           // mm per table row
// With px = 600 / 25.4, about 23.6 device pixels make one millimetre.
constexpr int kDpi = 600;

// The page must hold every cut, so the width comes from the farthest right edge any slot reaches,
// or the board length when none reaches past it.
double board_reach(const JobPlan& plan) {
    double far = plan.board_length();
    for (std::int64_t i = 0; i < plan.slot_count(); ++i) far = std::max(far, plan.reached(i).right);
    return far;
}

QString length_text(double mm, LengthUnit unit) {
    // Inches get four decimals, millimetres two.
    return QString::number(from_mm(mm, unit), 'f', unit == LengthUnit::inch ? 4 : 2);
}

// The texts are only marked for translation here; the caller translates them in the same context
// when drawing. Kind::end and any other value fall through to "end".
const char* kind_text(PlannedStage::Kind kind) {
    switch (kind) {
        case PlannedStage::Kind::start: return QT_TRANSLATE_NOOP("kerf::MainWindow", "start");
        case PlannedStage::Kind::fill: return QT_TRANSLATE_NOOP("kerf::MainWindow", "fill");
        case PlannedStage::Kind::pin: return QT_TRANSLATE_NOOP("kerf::MainWindow", "to next slot");
        case PlannedStage::Kind::end: break;
    }
    return QT_TRANSLATE_NOOP("kerf::MainWindow", "end");
}

}  // namespace

CutListPage cut_list_page(const JobPlan& plan) {
    CutListPage page;
    // One kRow per stage plus one, which covers the heading and stages 1 to stage_count - 1 drawn
    // below.
    const double rows = double(plan.stage_count() + 1);
    // At least the width of a landscape A4 sheet; a reach of 400 mm gives 400 + 30 = 430 mm.
    const double width = std::max(297.0, board_reach(plan) + 2 * kMargin);
    // Margin, 12 mm title band, board, 20 mm gap, table, margin; with 10 stages that is 15 + 12 +
    // 40 + 20 + 55 + 15 = 157, raised to 210.
    const double height = std::max(210.0, kMargin + 12 + kBoardHeight + 20 + rows * kRow + kMargin);
    page.page_mm = QSizeF(width, height);
    page.board_left = kMargin;
    page.board_top = kMargin + 12;
    return page;
}

std::optional<QString> write_cut_list(const QString& path, const JobPlan& plan,
                                      const std::optional<JobPlan>& mate, LengthUnit unit) {
    // Board A first, then board B.
    std::vector<const JobPlan*> boards = {&plan};
    if (mate) boards.push_back(&*mate);
    // Only A before B counts as less, so a pair passed as B then A is swapped; a single board is
    // left as it is.
    std::sort(boards.begin(), boards.end(), [](const JobPlan* a, const JobPlan* b) {
        return a->inputs().board == Board::a && b->inputs().board == Board::b;
    });
    for (const JobPlan* board : boards) {
        // Stage 0 is not listed, so a board has stage_count - 1 moves; every board is checked
        // before the file is opened, so an over-long job writes nothing.
        if (board->stage_count() - 1 > kCutListMostStages) {
            return QCoreApplication::translate("kerf::MainWindow", "The cut list holds at most %1 moves per board; board %2 of this "
                                  "job has %3.")
                .arg(kCutListMostStages)
                .arg(board->inputs().board == Board::a ? QLatin1Char('A') : QLatin1Char('B'))
                .arg(board->stage_count() - 1);
        }
    }

    // QSaveFile writes aside and replaces path only on commit, so any early return leaves an
    // existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QCoreApplication::translate("kerf::MainWindow", "Cannot write the cut list %1: %2").arg(path, file.errorString());
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(kDpi);
        pdf.setTitle(QCoreApplication::translate("kerf::MainWindow", "Kerfplanner cut list"));
        pdf.setCreator(QStringLiteral("Kerfplanner"));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        const double px = kDpi / 25.4;  // pixels per mm
        QPainter p;
        for (std::size_t b = 0; b < boards.size(); ++b) {
            const JobPlan& board = *boards[b];
            const CutListPage page = cut_list_page(board);
            // The size is set ahead of begin or newPage, so the page that starts takes this
            // board's size.
            pdf.setPageSize(QPageSize(page.page_mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
            if (b == 0) {
                // The painter is begun once, on the first board; each later board only turns the
                // page.
                if (!p.begin(&pdf)) return QCoreApplication::translate("kerf::MainWindow", "Cannot write the cut list %1").arg(path);
            } else {
                pdf.newPage();
            }
            // save and restore keep the scale from compounding from one page to the next.
            p.save();
            p.scale(px, px);  // from here on, millimetres
            QFont font = p.font();
            font.setPixelSize(4);
            p.setFont(font);
            const JobInputs& in = board.inputs();
            const QString unit_text = QString::fromLatin1(unit_name(unit));
            const auto len = [&](double mm) { return length_text(mm, unit) + QLatin1Char(' ') + unit_text; };
            p.drawText(QRectF(kMargin, kMargin, page.page_mm.width() - 2 * kMargin, 6), Qt::AlignLeft,
                       QCoreApplication::translate("kerf::MainWindow", "Board %1%2 - saw %3, start %4, %5 cuts, pin %6, cut %7, fit %8 - 1:1")
                           .arg(in.board == Board::a ? QLatin1Char('A') : QLatin1Char('B'))
                           .arg(in.board == Board::a ? QCoreApplication::translate("kerf::MainWindow", " (slots as entered)")
                                                     : QCoreApplication::translate("kerf::MainWindow", " (the mate)"))
                           .arg(len(in.saw_width), len(in.start_x))
                           .arg(in.cuts)
                           .arg(len(in.pin_width), len(in.cut_width), len(in.fit)));
            font.setPixelSize(3);
            p.setFont(font);
            // The board at 1:1: a millimetre of wood is a millimetre of paper.
            const std::optional<JobPlan> other =
                boards.size() > 1 ? std::optional<JobPlan>(*boards[1 - b]) : std::nullopt;
            const double reach = board_reach(board);
            // The drawing area reaches 12 mm past the board on both sides and 14 mm below it.
            paint_joint(p, QRectF(page.board_left - 12, page.board_top, reach + 24, kBoardHeight + 14), board,
                        other, unit, PreviewProgress{}, 3);
            // The table of stages.
            double y = page.board_top + kBoardHeight + 20;
            const double cols[] = {kMargin, kMargin + 18, kMargin + 50, kMargin + 95, kMargin + 140};
            const QString heads[] = {QCoreApplication::translate("kerf::MainWindow", "Stage"), QCoreApplication::translate("kerf::MainWindow", "Kind"),
                                     QCoreApplication::translate("kerf::MainWindow", "Move (%1, steps)").arg(unit_text),
                                     QCoreApplication::translate("kerf::MainWindow", "Position (%1)").arg(unit_text),
                                     QCoreApplication::translate("kerf::MainWindow", "Slot / pass")};
            font.setBold(true);
            p.setFont(font);
            for (int c = 0; c < 5; ++c) p.drawText(QPointF(cols[c], y), heads[c]);
            font.setBold(false);
            p.setFont(font);
            // Starts at 1, matching the count of moves checked above.
            for (std::int64_t n = 1; n < board.stage_count(); ++n) {
                y += kRow;
                const PlannedStage s = board.stage(n);
                p.drawText(QPointF(cols[0], y), QString::number(n));
                p.drawText(QPointF(cols[1], y), QCoreApplication::translate("kerf::MainWindow", kind_text(s.kind)));
                p.drawText(QPointF(cols[2], y), length_text(s.distance_mm, unit) +
                                                    QStringLiteral("  (%1)").arg(s.steps));
                p.drawText(QPointF(cols[3], y), length_text(s.at_mm, unit));
                p.drawText(QPointF(cols[4], y),
                           QCoreApplication::translate("kerf::MainWindow", "%1 / %2 of %3").arg(s.slot_index + 1).arg(s.pass_index + 1).arg(s.passes));
            }
            p.restore();
        }
        p.end();
    }
    // The writer and painter are done by now; commit is what puts the file in place.
    if (!file.commit())
        return QCoreApplication::translate("kerf::MainWindow", "Cannot write the cut list %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

}  // namespace kerf
