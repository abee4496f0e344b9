// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "run_key_settle.h"

#include <cmath>

#include "ini_store.h"
#include "numbers.h"

// The operator's texts below are marked for lupdate, which reads the mark's name and text
// only. This file includes no Qt: without it the mark is what Qt defines it as, the text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace kerf {

std::optional<std::chrono::milliseconds> read_run_key_settle(const IniStore& store) {
    const auto text = store.text(kRunKeySettleKey);
    if (!text || text->empty()) return kDefaultRunKeySettle;
    const auto seconds = parse_decimal(*text);
    if (!seconds || !(*seconds >= 0) || *seconds * 1000 > double(kMostRunKeySettle.count()))
        return std::nullopt;
    return std::chrono::milliseconds(std::llround(*seconds * 1000));
}

void RunKeySettle::waiting_for_cut(Clock::time_point now) { ready_at_ = now; }

void RunKeySettle::not_waiting() { ready_at_.reset(); }

RunKeySettle::Verdict RunKeySettle::press(int key, bool auto_repeat, Clock::time_point now) {
    if (!ready_at_) return Verdict::not_waiting;
    if (auto_repeat || must_release_.count(key)) return Verdict::held;
    if (now - *ready_at_ < settle_) {
        must_release_.insert(key);
        return Verdict::too_soon;
    }
    ready_at_.reset();
    return Verdict::perform;
}

void RunKeySettle::release(int key, bool auto_repeat) {
    if (!auto_repeat) must_release_.erase(key);
}

Text RunKeySettle::refusal() const {
    return {QT_TRANSLATE_NOOP("kerf::Text",
                              "The key came less than %1 s after the carriage arrived and did "
                              "nothing: make the cut, release the key, and press it again for "
                              "the next move."),
            {format_general(double(settle_.count()) / 1000)}};
}

}  // namespace kerf
