// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The panel of an interrupted or failed job on the Program page: where the job stands and
// how it can go on (the next pass, the pass again, a later pass), or why it cannot; and
// giving it up. Where the program does not know where the carriage stands (it ended during
// a move, or the output could not confirm a count), the panel asks for that first: a
// measured length, or one end of the move. It shows what the frame hands it and sends the
// operator's choice as a signal: whether a choice may go on is the engine's to say.

#include <QFrame>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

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
        std::vector<Pass> later;     // the passes from next on, next first
        // Where the carriage stands must be said first: the caption of the measured length
        // (with its unit), and the ends of the move that never ended, as steps and texts.
        bool ask_position = false;
        QString position_caption;
        std::optional<Pass> did_not_move;
        std::optional<Pass> got_there;
    };

    // A job of very many passes lists this many later passes at most.
    static constexpr std::size_t kMostListed = 5000;

    explicit ResumePanel(QWidget* parent = nullptr);

    // Shows the offer (and the panel); nothing hides it.
    void show_offer(const std::optional<View>& view);
    // The choices can be made (not during a run).
    void set_choices_enabled(bool enabled);
    // What a run key does here: the safe choice, which moves nothing by itself. It goes on at
    // the due pass (the frame asks first), or, where the carriage's place is not known,
    // takes the operator to the field of the measured length.
    void press_default();
    // The measured length as typed.
    QString measured_text() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  Q_SIGNALS:
    void resume_requested(qint64 stage);
    void give_up_requested();
    // The operator says where the carriage stands: a length typed, or an end of the move.
    void position_entered(const QString& text);
    void position_chosen(qint64 steps);

  private:
    QLabel* text_ = nullptr;
    PushButton* next_ = nullptr;
    PushButton* repeat_ = nullptr;
    QComboBox* later_choice_ = nullptr;
    PushButton* later_ = nullptr;
    PushButton* give_up_ = nullptr;
    QLabel* position_caption_ = nullptr;
    QLineEdit* measured_ = nullptr;
    PushButton* use_measured_ = nullptr;
    PushButton* did_not_move_ = nullptr;
    PushButton* got_there_ = nullptr;
    std::optional<View> view_;
};

}  // namespace kerf
