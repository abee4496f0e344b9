// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "cut_list_document.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace kerf {
namespace {

// All page coordinates are in points, 72 per inch, as the dpi / 72 scale in render shows. This
// margin comes from millimetres and holds on every side of every page.
constexpr double kMargin = 12 * kPointsPerMm;  // inside what home printers print
// The drawing area of a landscape page starts at kMargin + kGutter. Edge labels may still spread
// into the right half of this gutter, and the rotated "Reference edge" words sit in it, left of
// the edge line.
constexpr double kGutter = 36;                 // left of the drawing: the reference edge's name
// Consecutive drawing pages of one board start step_mm = span_mm - kOverlapMm apart, so each
// shares this stretch with the page before. The registration marks sit at its middle, 10 mm in.
constexpr double kOverlapMm = 20;              // a drawing page repeats this much of the one before
constexpr double kGap = 6;                     // between blocks of a page
// Each column's text box is its width minus twice this, so kPad is also added twice when widths
// are measured.
constexpr double kPad = 4;                     // inside a table cell, each side
constexpr int kTitleSize = 13;
constexpr int kBodySize = 9;
constexpr int kLabelSize = 8;
// The upper bound of the drawn board's height; lay_out_drawing shrinks it to fit the page, but
// never below 15 mm.
constexpr double kBoardHeightMm = 40;
// Slots are cut from the top edge down to this fraction of the drawn height, so 40 mm of board
// shows 18 mm deep slots.
constexpr double kSlotDepth = 0.45;  // of the drawn board's height

const QColor kWood(0xF1, 0xE2, 0xC6);
const QColor kInk(0x20, 0x20, 0x20);

// Since the painter works in points, a pixel size here is a size in points. Every font the layout
// measures and paints is built here, so measured widths match drawn ones.
QFont page_font(int size, bool bold = false) {
    QFont font;
    font.setPixelSize(size);  // the painter's unit is the point
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// The height of text wrapped at width.
double wrapped_height(const QFont& font, double width, const QString& text) {
    // The box is 1e6 high so only the width constrains wrapping and the full wrapped height is
    // returned.
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height();
}

double advance(const QFont& font, const QString& text) {
    // Flags 0 and a 1e6 box keep the text on one line, so this is the text's unwrapped width.
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, 1e6, 1e6), 0, text).width();
}

// Places text wrapped in the width from (x, y); returns the text's bottom.
double place(CutListPage& page, const QString& text, double x, double y, double width, const QFont& font,
             int align = Qt::AlignLeft) {
    // The height is rounded up plus one point so the placed box does not clip the text's last
    // line. The returned bottom is where the next block of the page may start.
    const double height = std::ceil(wrapped_height(font, width, text)) + 1;
    page.texts.push_back({text, QRectF(x, y, width, height), font, align | int(Qt::AlignTop) | int(Qt::TextWordWrap), false});
    return y + height;
}

QString board_name(Board board) {
    // Used in page titles; the text of each board's letter is translated through the class's
    // context.
    return board == Board::a ? CutListDocument::tr("A (slots as entered)") : CutListDocument::tr("B (the mate)");
}

const char* kind_text(PlannedStage::Kind kind) {
    // Returns source strings only marked for translation; callers pass them through tr(). The
    // context given here must stay "kerf::CutListDocument" for tr() to find them.
    switch (kind) {
        case PlannedStage::Kind::start: return QT_TRANSLATE_NOOP("kerf::CutListDocument", "to the first slot");
        case PlannedStage::Kind::fill: return QT_TRANSLATE_NOOP("kerf::CutListDocument", "widen the slot");
        case PlannedStage::Kind::pin: return QT_TRANSLATE_NOOP("kerf::CutListDocument", "to the next slot");
        // end breaks out to the return after the switch, which also answers any value outside the
        // enum.
        case PlannedStage::Kind::end: break;
    }
    return QT_TRANSLATE_NOOP("kerf::CutListDocument", "end");
}

double board_reach(const JobPlan& plan) {
    // The larger of the board's length and any slot's right edge, since a slot may run off the far
    // end. Board 300 with a last slot ending at 310 gives 310, and the drawing pages must reach
    // that far.
    double far = plan.board_length();
    for (std::int64_t i = 0; i < plan.slot_count(); ++i) far = std::max(far, plan.slot(i).right);
    return far;
}

// Slot edges of a board as distances from its reference edge, left to right: the edges
// that lie on the wood (an edge slot's 0 and a slot running off the far end are the
// board's own edges).
std::vector<double> slot_edges(const JobPlan& plan) {
    std::vector<double> edges;
    const double length = plan.board_length();
    for (std::int64_t i = 0; i < plan.slot_count(); ++i) {
        const SlotGeometry s = plan.slot(i);
        // A left edge within kJobTolerance of 0 is the reference edge itself, so it gets no label.
        if (!s.edge && s.left > kJobTolerance) edges.push_back(s.left);
        // A right edge at or past the far end gets no label of its own. The board's length is
        // pushed once after the loop, so the far end is labelled exactly once. Board 100 with
        // slots [0,10] as an edge slot, [30,40] and [90,105] gives 10, 30, 40, 90, 100.
        if (s.right < length - kJobTolerance) edges.push_back(s.right);
    }
    edges.push_back(length);
    return edges;
}

// Spreads labels of this thickness, wanted at these centres (in order), so that they keep
// `gap` apart, inside [low, high]; each as near its place as the others let it.
std::vector<double> spread(const std::vector<double>& wanted, double thickness, double gap, double low,
                           double high) {
    // Two passes of clamping, so each label moves only as far as its neighbours force it.
    std::vector<double> at = wanted;
    const double pitch = thickness + gap;
    const double half = thickness / 2;
    // Forward pass: each centre stays at least half a label right of low and at least one pitch
    // right of the one before. Thickness 9, gap 1 and wanted 100, 102, 104 give 100, 110, 120.
    for (std::size_t i = 0; i < at.size(); ++i) {
        at[i] = std::max(at[i], low + half);
        if (i > 0) at[i] = std::max(at[i], at[i - 1] + pitch);
    }
    // Backward pass: each centre stays half a label left of high and one pitch left of the next.
    // When the forward pass left room, the centres stay where it put them.
    for (std::size_t i = at.size(); i-- > 0;) {
        at[i] = std::min(at[i], high - half);
        if (i + 1 < at.size()) at[i] = std::min(at[i], at[i + 1] - pitch);
    }
    return at;
}

void draw_mark(QPainter& p, QPointF at, double size) {
    // A registration mark: a circle of diameter size, with a cross whose arms reach 0.7 size from
    // the centre, past the circle, so two printed pages can be lined up on it.
    p.drawEllipse(at, size / 2, size / 2);
    p.drawLine(QPointF(at.x() - size * 0.7, at.y()), QPointF(at.x() + size * 0.7, at.y()));
    p.drawLine(QPointF(at.x(), at.y() - size * 0.7), QPointF(at.x(), at.y() + size * 0.7));
}

}  // namespace

Paper paper_for(const QLocale& locale) {
    // Territories listed here get Letter; every other territory gets A4.
    switch (locale.territory()) {
        case QLocale::UnitedStates:
        case QLocale::Canada:
        case QLocale::Mexico:
        case QLocale::Philippines:
        case QLocale::Chile:
        case QLocale::Colombia:
        case QLocale::Venezuela:
        case QLocale::Guatemala:
        case QLocale::CostaRica:
        case QLocale::Panama:
        case QLocale::ElSalvador:
        case QLocale::Nicaragua:
        case QLocale::DominicanRepublic:
        case QLocale::PuertoRico:
            return Paper::letter;
        default:
            return Paper::a4;
    }
}

QString paper_name(Paper paper) {
    return paper == Paper::letter ? QStringLiteral("Letter") : QStringLiteral("A4");
}

QSizeF paper_size_pt(Paper paper) {
    // Upright size in points. lay_out_drawing swaps it for landscape; moves pages use it as it is.
    return QPageSize(paper == Paper::letter ? QPageSize::Letter : QPageSize::A4).size(QPageSize::Point);
}

CutListDocument::CutListDocument(const JobPlan& plan, const std::optional<JobPlan>& mate,
                                 const CutListOptions& options)
    : options_(options) {
    // One or two boards are kept. The comparator is true only for (A, B), so after the stable sort
    // A comes first and equal boards keep their order.
    boards_.push_back(plan);
    if (mate) boards_.push_back(*mate);
    std::stable_sort(boards_.begin(), boards_.end(), [](const JobPlan& a, const JobPlan& b) {
        return a.inputs().board == Board::a && b.inputs().board == Board::b;
    });
    // For each board, its drawing pages come first and then its moves pages. Page order is A
    // drawing, A moves, B drawing, B moves, and page numbers in the notes depend on it.
    for (const JobPlan& board : boards_) {
        lay_out_drawing(board);
        lay_out_moves(board);
    }
    // Must come last: "of %2" needs the total count of pages.
    number_pages();
}

QString CutListDocument::length(double mm) const {
    // For inch with fractions on, format_length's text is used only when it contains a '/' or no
    // '.', that is a fraction or a whole number. Otherwise decimals follow: 3 places for inches, 2
    // for any other unit. With fractions off, 25.4 mm in inches gives "1.000".
    const double value = from_mm(mm, options_.unit);
    if (options_.unit == LengthUnit::inch && options_.fractions) {
        const QString text = QString::fromStdString(format_length(value, LengthUnit::inch));
        if (text.contains(QLatin1Char('/')) || !text.contains(QLatin1Char('.'))) return text;
    }
    return QString::number(value, 'f', options_.unit == LengthUnit::inch ? 3 : 2);
}

void CutListDocument::lay_out_drawing(const JobPlan& plan) {
    const Board board = plan.inputs().board;
    const QSizeF upright = paper_size_pt(options_.paper);
    // Drawing pages are landscape so the board gets the long side of the paper.
    const QSizeF size(upright.height(), upright.width());  // landscape
    const double content_left = kMargin;
    const double content_right = size.width() - kMargin;
    const double area_left = content_left + kGutter;  // where a page's stretch of board begins
    // How many millimetres of board one page shows at 1:1, from the area's left to the right
    // margin.
    const double span_mm = (content_right - area_left) / kPointsPerMm;
    const double reach = board_reach(plan);
    const double step_mm = span_mm - kOverlapMm;
    // For example, with span 260 mm and step 240 mm, a reach of 600 gives 1 + ceil(340 / 240) = 3
    // pages, starting at 0, 240 and 480 mm. The -1e-9 keeps an exact fit from adding a page.
    const int count = reach <= span_mm ? 1 : 1 + int(std::ceil((reach - span_mm) / step_mm - 1e-9));
    const QString unit_name = QString::fromLatin1(kerf::unit_name(options_.unit));
    const auto with_unit = [&](double mm) { return length(mm) + QLatin1Char(' ') + unit_name; };
    const QFont title_font = page_font(kTitleSize, true);
    const QFont body_font = page_font(kBodySize);
    const QFont label_font = page_font(kLabelSize);
    const QFontMetricsF label_metrics(label_font);
    // Labels are drawn rotated, so a line's height becomes a label's horizontal thickness.
    // label_length, the widest edge text plus 2, becomes its vertical extent.
    const double label_thickness = std::ceil(label_metrics.height()) + 1;
    const std::vector<double> edges = slot_edges(plan);
    double label_length = 0;
    for (double edge : edges) label_length = std::max(label_length, advance(label_font, length(edge)));
    label_length = std::ceil(label_length) + 2;

    for (int k = 0; k < count; ++k) {
        CutListPage page;
        page.kind = CutListPage::Kind::drawing;
        page.board = board;
        page.size_pt = size;
        page.from_mm = k * step_mm;
        page.to_mm = page.from_mm + span_mm;
        // x of the board's reference edge on this page. It lies left of the page for k > 0, so
        // x_of maps board millimetres to page points on every page.
        page.origin_x = area_left - page.from_mm * kPointsPerMm;
        const auto x_of = [&](double mm) { return page.origin_x + mm * kPointsPerMm; };

        // The heading: what the page shows, and the page's number at the right.
        const double number_width =
            std::ceil(advance(body_font, tr("Page %1 of %2").arg(888).arg(888))) + 2;
        double y = kMargin;
        // The title leaves room at the right for the page number. That room is measured on the
        // sample "Page 888 of 888", since number_pages writes the real number only once all pages
        // exist.
        const double title_width = content_right - content_left - number_width - kGap;
        double bottom = place(page, tr("Board %1, drawn at 1:1").arg(board_name(board)), content_left, y,
                              title_width, title_font);
        // This empty text must be the second text pushed on every page. number_pages overwrites
        // texts[1] with the page number.
        place(page, QString(), content_right - number_width, y, number_width, body_font, Qt::AlignRight);
        // The first arg() with three strings fills %1 to %3; the slot count then fills %4 and the
        // unit's name %5.
        y = place(page,
                  tr("Kerfplanner cut list. Saw %1, fit %2, board %3 wide, %4 slots. Every number on the "
                     "drawing is a slot edge's distance from the board's reference edge (%5).")
                      .arg(with_unit(plan.inputs().saw_width), with_unit(plan.inputs().fit),
                           with_unit(plan.board_length()))
                      .arg(plan.slot_count())
                      .arg(unit_name),
                  content_left, bottom + 2, content_right - content_left, body_font) +
            kGap;

        // From the bottom up: the check bar with its words, the overlap's words.
        const double bar_mm = options_.unit == LengthUnit::inch ? 4 * kMmPerInch : 100;
        // The bar is 4 in when the unit is inch and 100 mm otherwise; paint divides it into 8
        // half-inch or 10 ten-millimetre blocks.
        const double bar_height = 5 * kPointsPerMm;
        const double bar_width = bar_mm * kPointsPerMm;
        const QString bar_words =
            tr("Check bar: it measures exactly %1 on the paper. If it does not, print again at actual "
               "size (100 %, no fitting to the page).")
                .arg(options_.unit == LengthUnit::inch ? QStringLiteral("4 in") : QStringLiteral("100 mm"));
        const double words_left = content_left + bar_width + 2 * kGap;
        const double words_width = content_right - words_left;
        const double words_height = std::ceil(wrapped_height(body_font, words_width, bar_words)) + 1;
        const double row_height = std::max(bar_height, words_height);
        // The layout works upward from the bottom margin: the bar row, then the notes above it.
        // The board gets whatever height is left between the heading and the notes.
        const double row_top = size.height() - kMargin - row_height;
        page.check_bar = QRectF(content_left, row_top + (row_height - bar_height) / 2, bar_width, bar_height);
        page.check_bar_mm = bar_mm;
        place(page, bar_words, words_left, row_top, words_width, body_font);
        double notes_bottom = row_top - kGap;

        QStringList notes;
        // This page's 1-based number, since pages are appended in order. The notes' "page before"
        // and "page after" are the neighbouring drawing pages of this board, because this loop
        // pushes them one after another.
        const int number = int(pages_.size()) + 1;
        // Overlap k, shared by this board's k-th and (k+1)-th drawing pages counted from 1, is
        // named by the board's letter and k, such as A1.
        if (k > 0)
            notes << tr("Lay this page over page %1 so that the marks %2 cover each other.")
                         .arg(number - 1)
                         .arg(QStringLiteral("%1%2").arg(board == Board::a ? QLatin1Char('A') : QLatin1Char('B')).arg(k));
        if (k + 1 < count)
            notes << tr("Page %1 goes on with this board from the dashed line; its marks %2 lie over these.")
                         .arg(number + 1)
                         .arg(QStringLiteral("%1%2").arg(board == Board::a ? QLatin1Char('A') : QLatin1Char('B')).arg(k + 1));
        notes << tr("Face side: the drawing shows the face of the board, its reference edge on the left "
                    "against the stop.");
        const QString notes_text = notes.join(QLatin1Char('\n'));
        const double notes_height =
            std::ceil(wrapped_height(body_font, content_right - content_left, notes_text)) + 1;
        const double notes_top = notes_bottom - notes_height;
        place(page, notes_text, content_left, notes_top, content_right - content_left, body_font);

        // The slot edges' labels above the board: one row, or two taking turns where one
        // row would move labels away from their edges.
        std::vector<double> shown;
        // An edge in an overlap lies in both pages' ranges and is drawn and labelled on both. The
        // 1e-9 keeps an edge exactly on a page's border.
        for (double edge : edges)
            if (edge >= page.from_mm - 1e-9 && edge <= page.to_mm + 1e-9) shown.push_back(edge);
        std::vector<double> wanted;
        for (double edge : shown) wanted.push_back(x_of(edge));
        int rows = 1;
        std::vector<std::vector<double>> at(2);
        // The first try puts every label in one row.
        at[0] = spread(wanted, label_thickness, 1, area_left - kGutter / 2, content_right);
        // If any label had to move more than half a point from its edge, the labels take turns
        // instead. Even-indexed labels go to row 0 and odd ones to row 1, each row spread on its
        // own with twice the room.
        for (std::size_t i = 0; i < wanted.size(); ++i)
            if (std::fabs(at[0][i] - wanted[i]) > 0.5) rows = 2;
        if (rows == 2) {
            for (int r = 0; r < 2; ++r) {
                std::vector<double> part;
                for (std::size_t i = std::size_t(r); i < wanted.size(); i += 2) part.push_back(wanted[i]);
                at[std::size_t(r)] = spread(part, label_thickness, 1, area_left - kGutter / 2, content_right);
            }
        }
        const double leader = 10;
        // Each row of rotated labels is label_length + 2 high.
        const double labels_height = rows * (label_length + 2);
        // The board takes what is left, up to its full height, the marks below it.
        const double mark_size = 10;
        const double below = mark_size + 2 * kGap;
        // The room between the labels with their leaders and the notes, less space for the marks,
        // clamped to between 15 and 40 mm.
        const double board_height = std::clamp(notes_top - kGap - below - (y + labels_height + leader),
                                               15 * kPointsPerMm, kBoardHeightMm * kPointsPerMm);
        const double board_top = y + labels_height + leader;
        // board_box is the board's stretch as seen on this page, cut to the drawing area. paint
        // draws the full board and clips it instead.
        const double board_left = std::max(x_of(0), area_left);
        const double board_right = std::min(x_of(plan.board_length()), content_right);
        page.board_box = QRectF(board_left, board_top, board_right - board_left, board_height);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const std::size_t r = rows == 2 ? i % 2 : 0;
            const std::size_t j = rows == 2 ? i / 2 : i;
            // In two rows, label i is entry i / 2 of row i % 2's spread; in one row it is entry i
            // of row 0.
            const double centre = at[r][j];
            // Row 0 next to the board, row 1 above it.
            const double box_bottom = board_top - leader - double(r) * (label_length + 2);
            // The last value is the edge's true x. paint draws a leader from the label only for
            // texts whose anchor_x is not negative.
            page.texts.push_back({length(shown[i]),
                                  QRectF(centre - label_thickness / 2, box_bottom - label_length, label_thickness,
                                         label_length),
                                  label_font, int(Qt::AlignLeft | Qt::AlignVCenter), true, wanted[i]});
        }
        // The overlaps' marks below the board, each with its name: the one this page
        // shares with the page before, and the one it shares with the page after.
        const QChar letter = board == Board::a ? QLatin1Char('A') : QLatin1Char('B');
        const double mark_y = board_top + board_height + kGap + 5;
        // An overlap is drawn on both pages that share it. Index 0 and count do not exist, so the
        // first page gets only its next mark and the last page only its previous one.
        for (int shared : {k, k + 1}) {
            if (shared < 1 || shared >= count) continue;
            // Overlap shared runs from shared * step_mm to shared * step_mm + kOverlapMm; its
            // middle lies 10 mm in. With a 240 mm step, mark A1 is at 250 mm.
            const double at = shared * step_mm + kOverlapMm / 2;
            page.marks_mm.push_back(at);
            const QString name = QStringLiteral("%1%2").arg(letter).arg(shared);
            const double h = std::ceil(QFontMetricsF(label_font).height()) + 1;
            page.texts.push_back({name, QRectF(x_of(at) + 8, mark_y - h / 2, std::ceil(advance(label_font, name)) + 2, h),
                                  label_font, int(Qt::AlignLeft | Qt::AlignVCenter), false});
        }
        // Only the page that shows the reference edge gets its name. It is rotated, left of the
        // edge line, centred on the board's height and no longer than that height.
        if (page.from_mm <= 0) {
            const double width = label_thickness;
            const QString words = tr("Reference edge");
            const double needed = std::ceil(advance(label_font, words)) + 2;
            page.texts.push_back({words,
                                  QRectF(x_of(0) - 3 - width, board_top + std::max(0.0, (board_height - needed) / 2),
                                         width, std::min(needed, board_height)),
                                  label_font, int(Qt::AlignLeft | Qt::AlignVCenter), true});
        }
        pages_.push_back(std::move(page));
    }
}

void CutListDocument::lay_out_moves(const JobPlan& plan) {
    const Board board = plan.inputs().board;
    // Moves pages are portrait, so the upright size is used unswapped.
    const QSizeF size = paper_size_pt(options_.paper);
    const double content_left = kMargin;
    const double content_right = size.width() - kMargin;
    const double width = content_right - content_left;
    const QString unit_name = QString::fromLatin1(kerf::unit_name(options_.unit));
    const QFont title_font = page_font(kTitleSize, true);
    const QFont intro_font = page_font(kBodySize);
    // Rows list stages 1 through stage_count() - 1; stage 0 gets no row.
    const std::int64_t moves = plan.stage_count() - 1;  // the last stage ends the job

    const QStringList heads = {tr("Move"), tr("Kind"), tr("Distance (%1)").arg(unit_name), tr("Steps"),
                               tr("Position (%1)").arg(unit_name), tr("Slot"), tr("Pass")};
    // One row of texts for stage n, in the order of heads.
    const auto cells = [&](std::int64_t n) {
        const PlannedStage s = plan.stage(n);
        return QStringList{QString::number(n),
                           tr(kind_text(s.kind)),
                           length(s.distance_mm),
                           QString::number(s.steps),
                           length(s.at_mm),
                           tr("%1 of %2").arg(s.slot_index + 1).arg(s.slots),
                           tr("%1 of %2").arg(s.pass_index + 1).arg(s.passes)};
    };
    // The columns as wide as their widest cell and the longest word of their heading; a
    // smaller font where the page is too narrow for them.
    const int columns = int(heads.size());
    // The fonts stay at kBodySize only if the loop below never runs a smaller size.
    QFont font = page_font(kBodySize);
    QFont head_font = page_font(kBodySize, true);
    std::vector<double> widths(std::size_t(columns), 0.0);
    // Tries 9 down to 6 points, stopping at the first size where all columns fit the page width,
    // or at 6 whatever the total.
    for (int size_px = kBodySize; size_px >= 6; --size_px) {
        font = page_font(size_px);
        head_font = page_font(size_px, true);
        std::fill(widths.begin(), widths.end(), 0.0);
        // Headings may wrap, so only their longest word sets the width.
        for (int c = 0; c < columns; ++c)
            for (const QString& word : heads[c].split(QLatin1Char(' ')))
                widths[std::size_t(c)] = std::max(widths[std::size_t(c)], advance(head_font, word));
        // The Kind column is measured on the three kind texts, not on its rows, so the row loop
        // skips column 1.
        for (const char* kind : {kind_text(PlannedStage::Kind::start), kind_text(PlannedStage::Kind::fill),
                                 kind_text(PlannedStage::Kind::pin)})
            widths[1] = std::max(widths[1], advance(font, tr(kind)));
        for (std::int64_t n = 1; n <= moves; ++n) {
            const QStringList row = cells(n);
            for (int c = 0; c < columns; ++c)
                if (c != 1) widths[std::size_t(c)] = std::max(widths[std::size_t(c)], advance(font, row[c]));
        }
        double total = 0;
        // Each width is rounded up, plus 1 and both pads, and summed in the same step.
        for (double& w : widths) total += (w = std::ceil(w) + 1 + 2 * kPad);
        if (total <= width || size_px == 6) {
            // Width left over after fitting is shared equally among the columns.
            const double extra = std::max(0.0, width - total) / columns;
            for (double& w : widths) w += extra;
            break;
        }
    }
    // Rows are 1.35 times the line height, rounded up, leaving room above and below the text for
    // the shading.
    const double row_height = std::ceil(QFontMetricsF(font).height() * 1.35);
    double head_height = 0;
    for (int c = 0; c < columns; ++c)
        head_height = std::max(head_height, wrapped_height(head_font, widths[std::size_t(c)] - 2 * kPad, heads[c]));
    head_height = std::ceil(head_height) + 1;

    std::int64_t n = 1;
    // A do-while, so a plan with no moves still gets one page with its heading and an empty table,
    // where first_stage is 1 and last_stage 0.
    do {
        CutListPage page;
        page.kind = CutListPage::Kind::moves;
        page.board = board;
        page.size_pt = size;
        // Measured on the same sample as drawing pages, so the space fits the number that
        // number_pages writes later.
        const double number_width =
            std::ceil(advance(intro_font, tr("Page %1 of %2").arg(888).arg(888))) + 2;
        double y = kMargin;
        const double bottom = place(page, tr("Moves of board %1").arg(board_name(board)), content_left, y,
                                    width - number_width - kGap, title_font);
        // Kept the second text of the page, for number_pages.
        place(page, QString(), content_right - number_width, y, number_width, intro_font, Qt::AlignRight);
        y = place(page,
                  tr("One line per press of the run key. Distance: how far the carriage moves. Position: "
                     "where the saw kerf's left edge then stands, from the board's reference edge."),
                  content_left, bottom + 2, width, intro_font) +
            kGap;
        double x = content_left;
        for (int c = 0; c < columns; ++c) {
            const double w = widths[std::size_t(c)];
            page.texts.push_back({heads[c], QRectF(x + kPad, y, w - 2 * kPad, head_height), head_font,
                                  int((c == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignBottom) | Qt::TextWordWrap,
                                  false});
            x += w;
        }
        y += head_height + 2;
        // As many rows as fit above the bottom margin, but at least one, so every page takes at
        // least one stage and the loop ends.
        const std::int64_t rows = std::max<std::int64_t>(1, std::int64_t((size.height() - kMargin - y) / row_height));
        page.first_stage = n;
        for (std::int64_t r = 0; r < rows && n <= moves; ++r, ++n) {
            const QStringList row = cells(n);
            x = content_left;
            for (int c = 0; c < columns; ++c) {
                const double w = widths[std::size_t(c)];
                page.texts.push_back({row[c], QRectF(x + kPad, y + r * row_height, w - 2 * kPad, row_height), font,
                                      int((c == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter), false});
                x += w;
            }
        }
        page.last_stage = n - 1;
        pages_.push_back(std::move(page));
    } while (n <= moves);
}

// Relies on texts[1] of every page being the empty text placed for the number.
void CutListDocument::number_pages() {
    // The second text of every page is its number.
    for (std::size_t i = 0; i < pages_.size(); ++i)
        pages_[i].texts[1].text = tr("Page %1 of %2").arg(i + 1).arg(pages_.size());
}

void CutListDocument::paint(QPainter& p, int index) const {
    const CutListPage& page = pages_.at(std::size_t(index));
    // The outer save and restore leave the painter as the caller gave it.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    if (page.kind == CutListPage::Kind::moves) {
        // Every other row shaded, for the eye to keep its line.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xEE, 0xEE, 0xEE));
        // Shading is drawn before any text, so text lies on top.
        const double left = kMargin;
        const double right = page.size_pt.width() - kMargin;
        int row = 0;
        double last_y = -1;
        // Only cells use AlignVCenter: the heading and intro use AlignTop, the table headings
        // AlignBottom. Each new top is a new row, and every second row is shaded.
        for (const PlacedText& t : page.texts) {
            if (!(t.flags & Qt::AlignVCenter) || t.box.top() == last_y) continue;
            last_y = t.box.top();
            if (row++ % 2 == 1) p.drawRect(QRectF(left, t.box.top(), right - left, t.box.height()));
        }
    } else {
        const JobPlan* plan = nullptr;
        // The page's board is always among boards_, since pages are made from them.
        for (const JobPlan& board : boards_)
            if (board.inputs().board == page.board) plan = &board;
        const QRectF box = page.board_box;
        const auto x_of = [&](double mm) { return page.origin_x + mm * kPointsPerMm; };
        const double area_left = kMargin + kGutter;
        const double area_right = page.size_pt.width() - kMargin;
        p.save();
        // The clip keeps the board's parts that belong to other pages out of the gutter and
        // margins, since the wood below is drawn at full length from x_of(0).
        p.setClipRect(QRectF(area_left, 0, area_right - area_left, page.size_pt.height()));
        // The board with its slots, open at the top edge.
        QPainterPath wood;
        wood.addRect(QRectF(x_of(0), box.top(), plan->board_length() * kPointsPerMm, box.height()));
        QPainterPath cut;
        for (std::int64_t i = 0; i < plan->slot_count(); ++i) {
            const SlotGeometry s = plan->slot(i);
            // Each cut starts 1 point above the board's top, so subtracting it opens the slot at
            // the top edge.
            cut.addRect(QRectF(QPointF(x_of(s.left), box.top() - 1), QPointF(x_of(s.right), box.top() + kSlotDepth * box.height())));
        }
        p.setPen(QPen(kInk, 0.6));
        p.setBrush(kWood);
        p.drawPath(wood.subtracted(cut));
        // The leaders from each slot edge to its label.
        p.restore();
        // The clip is dropped, so leaders of labels that spread into the gutter are drawn whole.
        p.save();
        p.setPen(QPen(kInk, 0.3));
        for (const PlacedText& t : page.texts)
            if (t.anchor_x >= 0)
                p.drawLine(QPointF(t.box.center().x(), t.box.bottom() + 1), QPointF(t.anchor_x, box.top() - 2));
        // The reference edge, heavy.
        if (page.from_mm <= 0) {
            // Reached only on the page whose range starts at 0, where the edge lies in the drawing
            // area.
            p.setPen(QPen(kInk, 2));
            p.drawLine(QPointF(x_of(0), box.top() - 4), QPointF(x_of(0), box.bottom() + 4));
        }
        // The overlap: a dashed line where the next page begins, marks at the overlap's
        // middle on both pages.
        p.setPen(QPen(kInk, 0.5));
        p.setBrush(Qt::NoBrush);
        const double mark_y = box.bottom() + kGap + 5;
        // Only when the next page continues this board's drawing. Its from_mm lies inside this
        // page's overlap, where the dashed line shows the next page beginning.
        if (index + 1 < int(pages_.size()) && pages_[std::size_t(index) + 1].kind == CutListPage::Kind::drawing &&
            pages_[std::size_t(index) + 1].board == page.board) {
            const double next = pages_[std::size_t(index) + 1].from_mm;
            p.setPen(QPen(kInk, 0.6, Qt::DashLine));
            p.drawLine(QPointF(x_of(next), box.top() - 8), QPointF(x_of(next), mark_y + 6));
        }
        p.setPen(QPen(kInk, 0.5));
        for (double mark : page.marks_mm) draw_mark(p, QPointF(x_of(mark), mark_y), 10);
        // The check bar: black and white, a block per 10 mm or half inch.
        const QRectF bar = page.check_bar;
        // Ten blocks of 10 mm over 100 mm, or eight of half an inch over 4 in, starting with
        // black, then outlined.
        const int blocks = options_.unit == LengthUnit::inch ? 8 : 10;
        p.setPen(Qt::NoPen);
        for (int b = 0; b < blocks; ++b) {
            p.setBrush(b % 2 == 0 ? QColor(Qt::black) : QColor(Qt::white));
            p.drawRect(QRectF(bar.left() + bar.width() * b / blocks, bar.top(), bar.width() / blocks, bar.height()));
        }
        p.setPen(QPen(Qt::black, 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(bar);
        p.restore();
    }
    p.setPen(kInk);
    // Texts come last, over the drawing. The check bar's words and the labels are all placed in
    // this loop.
    for (const PlacedText& t : page.texts) {
        if (t.text.isEmpty()) continue;
        p.setFont(t.font);
        // Rotated texts are turned -90 degrees about the box's bottom left, so they read upward.
        // The rectangle swaps width and height so the text runs along the box's height.
        if (t.vertical) {
            p.save();
            p.translate(t.box.left(), t.box.bottom());
            p.rotate(-90);
            p.drawText(QRectF(0, 0, t.box.height(), t.box.width()), t.flags, t.text);
            p.restore();
        } else {
            p.drawText(t.box, t.flags, t.text);
        }
    }
    p.restore();
}

QImage CutListDocument::render(int index, double dpi) const {
    // Page points to pixels: at 144 dpi an A4 portrait page of 595 x 842 points gives 1190 x 1684
    // pixels.
    const QSizeF size = pages_.at(std::size_t(index)).size_pt * (dpi / 72);
    QImage image(QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))), QImage::Format_RGB32);
    image.fill(Qt::white);
    // dpi over 0.0254 metres per inch, so the image's stored resolution matches the scale used to
    // paint it.
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    QPainter p(&image);
    p.scale(dpi / 72, dpi / 72);
    paint(p, index);
    return image;
}

std::optional<QString> CutListDocument::write(const QString& path) const {
    // QSaveFile writes to a separate file and replaces path only on commit(). Each early return
    // leaves it uncommitted, so the old file stays.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return tr("Cannot write the cut list %1: %2").arg(path, file.errorString());
    {
        // At this resolution the painter's unit is 1/1200 inch, so each page is scaled by 1200 /
        // 72 to paint in points.
        constexpr int kDpi = 1200;
        QPdfWriter pdf(&file);
        pdf.setResolution(kDpi);
        pdf.setTitle(tr("Kerfplanner cut list"));
        pdf.setCreator(QStringLiteral("Kerfplanner"));
        const QPageSize paper(options_.paper == Paper::letter ? QPageSize::Letter : QPageSize::A4);
        // Drawing pages are landscape, moves pages portrait. Zero margins make page coordinates
        // start at the paper's corner, as the layout assumes.
        const auto layout_of = [&](const CutListPage& page) {
            return QPageLayout(paper,
                               page.kind == CutListPage::Kind::drawing ? QPageLayout::Landscape : QPageLayout::Portrait,
                               QMarginsF(0, 0, 0, 0));
        };
        QPainter p;
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            pdf.setPageLayout(layout_of(pages_[i]));
            // The layout is set before begin() or newPage(), so each page gets its own
            // orientation.
            if (i == 0) {
                if (!p.begin(&pdf)) return tr("Cannot write the cut list %1").arg(path);
            } else if (!pdf.newPage()) {
                return tr("Cannot write the cut list %1").arg(path);
            }
            p.save();
            p.scale(kDpi / 72.0, kDpi / 72.0);
            paint(p, int(i));
            p.restore();
        }
        // The inner scope ends the painter and destroys the writer before commit(), so the whole
        // PDF is in the file when it is committed.
        p.end();
    }
    if (!file.commit()) return tr("Cannot write the cut list %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

}  // namespace kerf
