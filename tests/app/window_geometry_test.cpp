// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Where the window opens, and the text the settings file keeps of it.

#include "window_geometry.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(WindowGeometry, TextIsReadBackOrRefused) {
    const struct {
        const char* text;
        std::optional<QRect> read;
    } cases[] = {
        {"10,20,447,622", QRect(10, 20, 447, 622)},
        {" -1200 , 0 , 800 , 900 ", QRect(-1200, 0, 800, 900)},  // a screen left of the first
        {"10,20,447", std::nullopt},
        {"10,20,0,622", std::nullopt},
        {"10,20,447,-5", std::nullopt},
        {"10;20;447;622", std::nullopt},
        {"10,20,447,622,1", std::nullopt},
        {"10,20,447.5,622", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999,0,447,622", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kerf::parse_window_geometry(c.text), c.read);
    }
    const QRect r(-3, 40, 500, 700);
    EXPECT_EQ(kerf::parse_window_geometry(kerf::window_geometry_text(r)), r);
}

TEST(WindowGeometry, OpensWhereItSuitsTheScreen) {
    const QRect full_hd(0, 0, 1920, 1040);
    const QRect small(0, 0, 450, 380);
    const QRect right_screen(1920, 0, 1280, 1000);
    const struct {
        const char* what;
        std::optional<QRect> remembered;
        QRect available;
        QRect opens;
    } cases[] = {
        // First start: most of the height, the design's proportions, centred.
        {"first, large screen", std::nullopt, full_hd, QRect(642, 78, 635, 884)},
        {"first, screen below the design size", std::nullopt, small, QRect(1, 0, 447, 380)},
        // Remembered: as it was, where it was.
        {"remembered", QRect(100, 50, 700, 900), full_hd, QRect(100, 50, 700, 900)},
        {"remembered on a second screen", QRect(2000, 10, 500, 600), right_screen,
         QRect(2000, 10, 500, 600)},
        // A screen since removed or made smaller: on the screen, no larger than it.
        {"remembered off the screen", QRect(3000, 2000, 500, 600), full_hd,
         QRect(1420, 440, 500, 600)},
        {"remembered larger than the screen", QRect(0, 0, 1280, 900), small, QRect(0, 0, 450, 380)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect opens = kerf::opening_geometry(c.remembered, c.available);
        EXPECT_EQ(opens, c.opens);
        EXPECT_TRUE(c.available.contains(opens));
    }
}

}  // namespace
