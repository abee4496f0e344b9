// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The cut list: a PDF with one page per board of the joint, the board drawn at 1:1 so that
// the printed page can be held against the wood, and a table of every stage: its kind,
// the move and the absolute position of the kerf's left edge, in the chosen unit.

#include <QSizeF>
#include <QString>
#include <optional>

#include "job_plan.h"
#include "numbers.h"

namespace kerf {

// The most stages a board's table may have: the page grows with the table.
inline constexpr std::int64_t kCutListMostStages = 400;

// Where the page of a board puts things, in millimetres on the page.
struct CutListPage {
    QSizeF page_mm;         // the page's size: at least A4 landscape, wide enough for the board
    double board_left = 0;  // where the board's reference edge is drawn
    double board_top = 0;
};

CutListPage cut_list_page(const JobPlan& plan);

// Writes the cut list of board A and board B of the joint: plan is the board chosen, its
// mate (when it can be cut) the other. The file is replaced only when complete. Returns
// why it cannot be written, in the operator's words.
std::optional<QString> write_cut_list(const QString& path, const JobPlan& plan,
                                      const std::optional<JobPlan>& mate, LengthUnit unit);

}  // namespace kerf
