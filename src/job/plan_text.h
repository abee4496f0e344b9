// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// A text of the job plan for the operator (a rejection, a chart title, where a job stands)
// as an English pattern and the values that go into it. The plan is standard C++ and speaks
// English (the tool prints english()); the window shows the same text in the operator's
// language by translating the pattern and filling in the same values (kerf::translated).

#include <string>
#include <string_view>
#include <vector>

namespace kerf {

struct PlanText {
    // English, with %1 .. %9 where the values go; one of the patterns marked for the
    // translations in the context "kerf::JobPlan", or empty.
    const char* pattern = "";
    // The values, written out as the English text shows them (numbers with their decimals).
    std::vector<std::string> args;

    std::string english() const;
    bool empty() const { return !pattern || !*pattern; }
};

// The translation context of the plan's patterns.
inline constexpr char kPlanTextContext[] = "kerf::JobPlan";

// pattern with each %1 .. %9 replaced by its value, in one pass: a value that holds "%2"
// stays as it is. A placeholder without a value stays too.
std::string fill_in(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace kerf
