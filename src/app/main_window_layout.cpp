// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The viewing scale.
//
// The contents of the four tabs are magnified by the viewing scale (see magnifier.h); Qt's
// layouts place them. Every size follows from the window's size and the scale alone, so
// that a scale and back, or a size and back, leaves the window as it was.

#include <QCoreApplication>

#include "about_page.h"
#include "layout_rules.h"
#include "magnifier.h"
#include "main_window.h"
#include "program_page.h"
#include "settings_page.h"

void kerf::MainWindow::apply_viewing_scale() {
    scale_ = kerf::viewing_scale(settings_page_->scale_position());
    settings_page_->show_scale(scale_);
    magnifier_->set_factor(scale_);
    about_page_->arrange_head();
    // The joint's bar holds texts of the new size: it is placed once the layouts have taken
    // the new sizes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    program_page_->place_joint(scale_);
}
