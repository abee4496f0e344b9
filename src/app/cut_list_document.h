// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The printed cut list: pages of home paper (A4 or Letter) that show each board of the
// joint at 1:1, so that the paper can be laid on the wood, and the moves of each board on
// pages of their own.
//
// A board longer than a page is drawn over as many pages as it needs; each page repeats
// the last stretch of the one before (the overlap) with the same marks on both, to lay
// the pages over each other. Every drawing page carries a check bar of 100 mm (4 in for a
// joint in inches): if it does not measure that on the paper, the page was scaled. Every
// slot edge is written as its distance from the board's reference edge, the reference
// edge and the face are named on the drawing.
//
// The document is laid out once, from values, into pages of placed texts and drawings in
// points (1/72 in); painting a page only draws what was placed. Every text has a box that
// its words fit in at the chosen font, in the language of the texts when the document is
// made: nothing is cut, nothing overlaps.

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

#include "job_plan.h"
#include "numbers.h"

class QPainter;

namespace kerf {

enum class Paper { a4, letter };

// The paper of home printers where the locale is: Letter in the Americas that use it,
// A4 elsewhere.
Paper paper_for(const QLocale& locale);
// "A4", "Letter".
QString paper_name(Paper paper);
// The paper's size in points, upright.
QSizeF paper_size_pt(Paper paper);

inline constexpr double kPointsPerMm = 72.0 / 25.4;

struct CutListOptions {
    Paper paper = Paper::a4;
    LengthUnit unit = LengthUnit::mm;
    // Inches typed as fractions: lengths that are whole 64ths are written as fractions.
    bool fractions = false;
};

// A text on a page: its box (points from the page's top left) and how it is drawn. A
// vertical text reads from bottom to top and turns within its box.
struct PlacedText {
    QString text;
    QRectF box;
    QFont font;
    int flags = 0;  // Qt alignment and wrapping
    bool vertical = false;
    double anchor_x = -1;  // a slot edge's label: where the edge lies on the page
};

struct CutListPage {
    enum class Kind { drawing, moves };
    Kind kind = Kind::drawing;
    Board board = Board::a;
    QSizeF size_pt;            // the page as printed (landscape for a drawing)
    // Drawing pages: the stretch of the board shown, in mm from the reference edge, and
    // where its 0 lies on the page (points).
    double from_mm = 0;
    double to_mm = 0;
    double origin_x = 0;
    QRectF board_box;          // the board's drawn outline on this page (points)
    QRectF check_bar;          // the check bar (points)
    double check_bar_mm = 0;   // its length on the wood
    std::vector<double> marks_mm;  // the overlaps' marks, shared with the next or last page
    // Move pages: the stages listed (first .. last, inclusive).
    std::int64_t first_stage = 0;
    std::int64_t last_stage = -1;
    std::vector<PlacedText> texts;
};

class CutListDocument {
    Q_DECLARE_TR_FUNCTIONS(kerf::CutListDocument)

  public:
    // The cut list of the board of plan and of its mate, when there is one (board A's
    // pages come first).
    CutListDocument(const JobPlan& plan, const std::optional<JobPlan>& mate, const CutListOptions& options);

    const CutListOptions& options() const { return options_; }
    const std::vector<CutListPage>& pages() const { return pages_; }

    // Paints a page on a painter whose units are points.
    void paint(QPainter& painter, int page) const;
    // A page as a picture of dpi dots per inch, white underneath.
    QImage render(int page, double dpi) const;
    // Writes the PDF; the file is replaced only when complete. Why it cannot be, in the
    // operator's words.
    std::optional<QString> write(const QString& path) const;

    // A length for the page, in the document's unit (without its name).
    QString length(double mm) const;

  private:
    void lay_out_drawing(const JobPlan& plan);
    void lay_out_moves(const JobPlan& plan);
    void number_pages();

    std::vector<JobPlan> boards_;  // A first
    CutListOptions options_;
    std::vector<CutListPage> pages_;
};

}  // namespace kerf
