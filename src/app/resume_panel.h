// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The panel of an interrupted job on the Program page: where the job stands and how it can
// go on (the next pass, the pass again, a later pass), or why it cannot; and giving it up.
// It shows what the frame hands it and sends the operator's choice as a signal: whether a
// choice may go on is the engine's to say.

#include <QFrame>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;

namespace kerf {

class PushButton;

class ResumePanel : public QFrame {
    Q_OBJECT
  public:
    // A pass the job can go on at: its stage and its name ("Pass 3 of 4, slot 2 of 6").
    using Pass = std::pair<std::int64_t, QString>;
    struct View {
        QString text;                // where the job stands, or why it cannot go on
        std::optional<Pass> next;    // the pass after the last one reached
        std::optional<Pass> repeat;  // the pass the carriage stands at
        std::vector<Pass> later;     // the passes after next
    };

    // A job of very many passes lists this many later passes at most.
    static constexpr std::size_t kMostListed = 5000;

    explicit ResumePanel(QWidget* parent = nullptr);

    // Shows the offer (and the panel); nothing hides it.
    void show_offer(const std::optional<View>& view);
    // The choices can be made (not during a run).
    void set_choices_enabled(bool enabled);

  Q_SIGNALS:
    void resume_requested(qint64 stage);
    void give_up_requested();

  private:
    QLabel* text_ = nullptr;
    PushButton* next_ = nullptr;
    PushButton* repeat_ = nullptr;
    QComboBox* later_choice_ = nullptr;
    PushButton* later_ = nullptr;
    PushButton* give_up_ = nullptr;
    std::optional<View> view_;
};

}  // namespace kerf
