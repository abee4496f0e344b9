// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The frame's side of the joint designed from the board: the design panel in a window of
// its own beside the frame, opened by a button in the top right corner of the joint's
// drawing on the Program page (over it: the page's layout stays as it is); the five fields
// filled from its layout, the job made from its slots, and the joint opened or saved last
// opened again at start.

#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QStandardPaths>

#include "file_paths.h"
#include "frameUnit.h"
#include "job_controller.h"
#include "job_form.h"
#include "joint_preview.h"
#include "joint_design_panel.h"
#include "joint_library.h"
#include "main_window.h"
#include "program_page.h"
#include "push_button.h"

namespace {

// Keeps a button in the top right corner of the widget it lies over, shown where the
// widget has room for it.
class CornerButton : public QObject {
  public:
    CornerButton(QWidget* host, QWidget* button) : QObject(button), host_(host), button_(button) {
        host->installEventFilter(this);
        place();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == host_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) place();
        return false;
    }
    void place() {
        const QSize size = button_->sizeHint();
        button_->resize(size);
        button_->move(host_->width() - size.width() - 4, 4);
        button_->setVisible(host_->height() >= 3 * size.height() && host_->width() >= 2 * size.width());
    }

  private:
    QWidget* host_;
    QWidget* button_;
};

QString text_of(double mm, kerf::LengthUnit unit) {
    return QString::fromStdString(kerf::format_length(kerf::from_mm(mm, unit), unit));
}

}  // namespace

void kerf::MainWindow::setup_design() {
    const QString data = QString::fromStdString(kerf::step_signal_folder(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString()));
    design_window_ = new QDialog(this);
    design_window_->setObjectName(QStringLiteral("design_window"));
    design_window_->setWindowTitle(tr("Design the joint"));
    auto* layout = new QVBoxLayout(design_window_);
    design_panel_ = new kerf::JointDesignPanel(kerf::joints_folder(data), design_window_);
    layout->addWidget(design_panel_);
    auto* preview = program_page_->findChild<kerf::JointPreview*>(QStringLiteral("preview"));
    design_button_ = new kerf::PushButton(tr("Design…"), preview);
    design_button_->setObjectName(QStringLiteral("design_joint"));
    new CornerButton(preview, design_button_);
    connect(design_button_, &QPushButton::clicked, this, [this] {
        // Beside the frame where the screen has room, so that the drawing stays in sight.
        if (!design_window_->isVisible()) {
            const QRect frame = frameGeometry();
            design_window_->adjustSize();
            const int left = frame.left() - design_window_->width() - 8;
            design_window_->move(left >= 0 ? left : 0, frame.top());
        }
        design_window_->show();
        design_window_->raise();
        design_window_->activateWindow();
    });
    design_panel_->set_unit(length_unit());
    connect(design_panel_, &kerf::JointDesignPanel::designChanged, this, [this] { apply_design(); });
    connect(design_panel_, &kerf::JointDesignPanel::report, this,
            [this](const QString& text, bool critical) { log(text, critical); });
    connect(design_panel_, &kerf::JointDesignPanel::lastJointChanged, this, [this](const QString& name) {
        last_joint_ = name;
        if (loading_settings_) return;
        // Kept with the settings now, so that the joint opens at the next start; settings
        // that cannot be kept say so when the operator saves them or starts a job.
        (void)save_settings();
    });
    TFrame1* saw = kerf::field_in(*this, kerf::form_field("saw_width"));
    connect(saw->Ed, &QLineEdit::textChanged, this, [this, saw] {
        const auto value = kerf::parse_length(kerf::decimal_point_text(saw->text().toStdString()), length_unit());
        design_panel_->set_saw_width(value ? kerf::to_mm(*value, length_unit()) : 0);
    });
}

void kerf::MainWindow::apply_design() {
    if (!design_panel_ || !design_panel_->from_board() || loading_design_) return;
    if (job_->state() != kerf::RunState::Idle) return;
    const auto made = design_panel_->layout();
    const auto design = design_panel_->design();
    const auto* laid = std::get_if<kerf::Layout>(&made);
    if (!laid || !std::holds_alternative<kerf::JointDesign>(design)) {
        update_preview();
        return;
    }
    // The five fields where the layout is equal slots equally spaced; the drawing and the
    // job take the layout's slots in any case.
    const kerf::LengthUnit unit = length_unit();
    loading_design_ = true;
    if (laid->classic) {
        kerf::field_in(*this, kerf::form_field("start_x"))->setText(text_of(laid->classic->start_x, unit));
        kerf::field_in(*this, kerf::form_field("no_cuts"))->setText(QString::number(laid->classic->cuts));
        kerf::field_in(*this, kerf::form_field("pin_width"))->setText(text_of(laid->classic->pin_width, unit));
        kerf::field_in(*this, kerf::form_field("cut_width"))->setText(text_of(laid->classic->cut_width, unit));
    }
    kerf::field_in(*this, kerf::form_field("fit"))->setText(text_of(std::get<kerf::JointDesign>(design).fit, unit));
    loading_design_ = false;
    update_preview();
}

std::optional<kerf::JobInputs> kerf::MainWindow::designed_inputs(const kerf::JobInputs& typed, QString* problem) const {
    if (!design_panel_ || !design_panel_->from_board()) return typed;
    auto made = design_panel_->job_inputs(typed.board, typed.saw_width);
    if (auto* refusal = std::get_if<QString>(&made)) {
        *problem = *refusal;
        return std::nullopt;
    }
    return std::get<kerf::JobInputs>(made);
}

void kerf::MainWindow::open_last_joint() {
    if (!design_panel_ || last_joint_.isEmpty()) return;
    // Opening it at start writes nothing: the settings file stays as it was read.
    loading_settings_ = true;
    if (const auto fault = design_panel_->open_joint(last_joint_)) log(*fault, true);
    loading_settings_ = false;
}
