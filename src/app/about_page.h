// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The About page: the program's name, purpose, version and licence beside the logo, the
// safety notice, and the operator's acknowledgement of its risks, without which the job
// tabs stay hidden (the page is then called "Before you begin").

#include "scroll_page.h"

class QBoxLayout;
class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QUrl;

namespace kerf {

class ImageView;

class AboutPage : public ScrollPage {
    Q_OBJECT
  public:
    explicit AboutPage(QWidget* parent = nullptr);

    bool is_acknowledged() const;
    // Ticks or clears the box (acknowledged_changed() follows when that changes it).
    void set_acknowledged(bool acknowledged);
    // The acknowledgement can be changed (not under a run).
    void set_acknowledgement_enabled(bool enabled);

    // Puts the texts beside the logo where the page is wide enough for the title there,
    // else below the logo (after a change of the page's width or of the viewing scale).
    void arrange_head();

  Q_SIGNALS:
    // The operator ticked or cleared the acknowledgement.
    void acknowledged_changed(bool acknowledged);
    // The operator followed the link to the manual (a local file).
    void manual_requested(const QUrl& manual);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void show_manual_link();

    QFrame* head_ = nullptr;
    QBoxLayout* head_layout_ = nullptr;
    ImageView* logo_ = nullptr;
    QFrame* texts_ = nullptr;
    QLabel* title_label_ = nullptr;
    QLabel* purpose_label_ = nullptr;
    QLabel* help_label_ = nullptr;
    QLabel* version_label_ = nullptr;
    QLabel* licence_label_ = nullptr;
    QPlainTextEdit* safety_notice_ = nullptr;
    QFrame* acknowledgement_panel_ = nullptr;
    QCheckBox* acknowledgement_ = nullptr;
};

}  // namespace kerf
