// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "joint_design_panel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "translated_text.h"

namespace kerf {
namespace {

// These values match the item order of the design_mode and count_by combos built in build;
// reordering those items means changing these.
enum Mode { kCustom = 0, kFromBoard = 1 };
enum CountBy { kByFingers = 0, kByFingerWidth = 1 };

// The helpers give each control an object name, so it can be found by that name with findChild.
QPushButton* button(const char* name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLineEdit* line(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// The items are added in the order given, so each item's index is its position in items.
QComboBox* choice(const char* name, const QStringList& items, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

}  // namespace

// build must run before refresh_library and changed, since both use the widgets it creates.
JointDesignPanel::JointDesignPanel(const QString& library_folder, QWidget* parent)
    : QWidget(parent), library_(library_folder) {
    setObjectName(QStringLiteral("joint_design"));
    // Only a Yes answer counts as consent; any other answer, closing the box included, reads as a
    // refusal.
    confirm_ = [this](const QString& question) {
        return QMessageBox::question(this, tr("Joints"), question) == QMessageBox::Yes;
    };
    // Returns the typed text; a cancelled dialog gives an empty string, which rename_clicked
    // treats as no rename.
    ask_name_ = [this](const QString& name) {
        return QInputDialog::getText(this, tr("Rename joint"), tr("New name of \"%1\":").arg(name), QLineEdit::Normal, name);
    };
    build();
    refresh_library();
    // changed runs once so that the board part's enabled state, the spacing page and the message
    // match the starting combo values.
    changed();
}

void JointDesignPanel::build() {
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    mode_ = choice("design_mode", {tr("Custom (the fields as typed)"), tr("From the board")}, this);
    form->addRow(tr("Joint"), mode_);
    outer->addLayout(form);

    board_part_ = new QWidget(this);
    auto* board_form = new QFormLayout(board_part_);
    board_form->setContentsMargins(0, 0, 0, 0);
    board_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    board_width_ = line("board_width", board_part_);
    board_form->addRow(tr("Board width"), board_width_);
    count_by_ = choice("count_by", {tr("Number of fingers"), tr("Finger width")}, board_part_);
    count_value_ = line("count_value", board_part_);
    auto* count_row = new QHBoxLayout;
    count_row->addWidget(count_by_);
    count_row->addWidget(count_value_);
    board_form->addRow(tr("Fingers by"), count_row);
    // The item order is cast straight to EdgeStyle in design and back in show_design, so it must
    // follow that enum.
    edges_ = choice("edges", {tr("Finger at both edges"), tr("Slot at both edges"), tr("Centred")}, board_part_);
    board_form->addRow(tr("Edges"), edges_);
    // The item index is cast to SpacingKind and also picks the page of spacing_part_, so the
    // items, the enum and the pages share one order.
    spacing_ = choice("spacing", {tr("Equal"), tr("Graduated"), tr("Free list of slots")}, board_part_);
    board_form->addRow(tr("Spacing"), spacing_);
    fit_ = line("design_fit", board_part_);
    board_form->addRow(tr("Fit"), fit_);

    // The pages follow spacing_'s items: an empty page for Equal, the graduated controls, then the
    // free slot table.
    spacing_part_ = new QStackedWidget(board_part_);
    spacing_part_->addWidget(new QWidget(spacing_part_));
    auto* graduated = new QWidget(spacing_part_);
    auto* graduated_form = new QFormLayout(graduated);
    graduated_form->setContentsMargins(0, 0, 0, 0);
    // Cast to Grows and GrowsFrom by index in design, so the item order must follow those enums.
    grows_ = choice("grows", {tr("Slots grow"), tr("Fingers grow")}, graduated);
    grows_from_ = choice("grows_from", {tr("from the reference edge"), tr("from the centre")}, graduated);
    step_ = line("step", graduated);
    graduated_form->addRow(tr("What grows"), grows_);
    graduated_form->addRow(tr("From"), grows_from_);
    graduated_form->addRow(tr("Step"), step_);
    spacing_part_->addWidget(graduated);
    auto* free = new QWidget(spacing_part_);
    auto* free_layout = new QVBoxLayout(free);
    free_layout->setContentsMargins(0, 0, 0, 0);
    // Two columns, the slot's start and its width, each a length in the panel's unit that
    // table_slots parses.
    slots_ = new QTableWidget(0, 2, free);
    slots_->setObjectName(QStringLiteral("slot_table"));
    slots_->setHorizontalHeaderLabels({tr("From"), tr("Width")});
    slots_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    slots_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // At most one row is current, and the remove, move and width buttons act on that row.
    slots_->setSelectionMode(QAbstractItemView::SingleSelection);
    free_layout->addWidget(slots_);
    auto* slot_buttons = new QHBoxLayout;
    auto* add = button("add_slot", tr("Add"), free);
    auto* remove = button("remove_slot", tr("Remove"), free);
    auto* left = button("move_slot_left", tr("Move ◀"), free);
    auto* right = button("move_slot_right", tr("Move ▶"), free);
    auto* narrow = button("narrow_slot", tr("Narrower"), free);
    auto* widen = button("widen_slot", tr("Wider"), free);
    for (QPushButton* b : {add, remove, left, right, narrow, widen}) slot_buttons->addWidget(b);
    free_layout->addLayout(slot_buttons);
    spacing_part_->addWidget(free);
    board_form->addRow(spacing_part_);
    outer->addWidget(board_part_);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("design_message"));
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: #b00000;"));
    outer->addWidget(message_);

    // The library of joints.
    auto* library_form = new QFormLayout;
    library_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    names_ = choice("joint_names", {}, this);
    library_form->addRow(tr("Saved joints"), names_);
    name_ = line("joint_name", this);
    library_form->addRow(tr("Name"), name_);
    note_ = new QPlainTextEdit(this);
    note_->setObjectName(QStringLiteral("joint_note"));
    note_->setMaximumHeight(60);
    library_form->addRow(tr("Note"), note_);
    outer->addLayout(library_form);
    auto* library_buttons = new QHBoxLayout;
    auto* open = button("open_joint", tr("Open"), this);
    auto* save = button("save_joint", tr("Save"), this);
    auto* rename = button("rename_joint", tr("Rename"), this);
    auto* remove_joint = button("delete_joint", tr("Delete"), this);
    for (QPushButton* b : {open, save, rename, remove_joint}) library_buttons->addWidget(b);
    outer->addLayout(library_buttons);
    outer->addStretch(1);

    // count_value_ is watched in both count modes; it holds a whole number when counting fingers
    // and a length when counting by finger width.
    for (QLineEdit* e : {board_width_, count_value_, step_, fit_})
        connect(e, &QLineEdit::textChanged, this, [this] { changed(); });
    for (QComboBox* c : {mode_, count_by_, edges_, grows_, grows_from_})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { changed(); });
    // spacing_ has its own handler because choosing the free list may first fill the slot table.
    connect(spacing_, &QComboBox::currentIndexChanged, this, [this] { spacing_changed(); });
    // cellChanged also fires when code writes cells, so every writer sets filling_ to keep changed
    // from running once per cell.
    connect(slots_, &QTableWidget::cellChanged, this, [this] { changed(); });
    connect(add, &QPushButton::clicked, this, [this] { add_slot(); });
    connect(remove, &QPushButton::clicked, this, [this] { remove_slot(); });
    // Each press moves or resizes by one nudge_mm step; left and narrower pass it negated.
    connect(left, &QPushButton::clicked, this, [this] { move_slot(-nudge_mm()); });
    connect(right, &QPushButton::clicked, this, [this] { move_slot(nudge_mm()); });
    connect(narrow, &QPushButton::clicked, this, [this] { widen_slot(-nudge_mm()); });
    connect(widen, &QPushButton::clicked, this, [this] { widen_slot(nudge_mm()); });
    connect(open, &QPushButton::clicked, this, [this] { open_clicked(); });
    connect(save, &QPushButton::clicked, this, [this] { save_clicked(); });
    connect(rename, &QPushButton::clicked, this, [this] { rename_clicked(); });
    connect(remove_joint, &QPushButton::clicked, this, [this] { delete_clicked(); });
}

bool JointDesignPanel::from_board() const { return mode_->currentIndex() == kFromBoard; }

// Only a different width re-checks the design; a width of 0 or less makes changed check the layout
// alone.
void JointDesignPanel::set_saw_width(double mm) {
    if (mm == saw_width_) return;
    saw_width_ = mm;
    changed();
}

// Parses the trimmed text in the panel's unit after decimal_point_text and converts it to mm; text
// that parse_length refuses gives nullopt.
std::optional<double> JointDesignPanel::length_of(const QLineEdit* edit) const {
    const auto value = parse_length(decimal_point_text(edit->text().trimmed().toStdString()), unit_);
    if (!value) return std::nullopt;
    return to_mm(*value, unit_);
}

// Converts mm into the panel's unit and formats it, the reverse of length_of.
QString JointDesignPanel::length_text(double mm) const {
    return QString::fromStdString(format_length(from_mm(mm, unit_), unit_));
}

// Only inch lengths are checked; a '/' anywhere counts, in any of the four edits or in any slot
// cell.
bool JointDesignPanel::typed_fractions() const {
    if (unit_ != LengthUnit::inch) return false;
    for (const QLineEdit* e : {board_width_, count_value_, step_, fit_})
        if (e->text().contains(QLatin1Char('/'))) return true;
    for (int r = 0; r < slots_->rowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            if (const QTableWidgetItem* item = slots_->item(r, c); item && item->text().contains(QLatin1Char('/')))
                return true;
    return false;
}

// An unchanged unit returns at once, so no text is rewritten.
void JointDesignPanel::set_unit(LengthUnit unit) {
    if (unit == unit_) return;
    // Every length as the length it was, written in the new unit; a text that holds no
    // length stays for the operator to mend.
    const LengthUnit from = unit_;
    // Each text is parsed in the old unit, taken through mm and formatted in the new one; e.g.
    // 25.4 in mm becomes the text for 1 inch.
    const auto convert = [&](const QString& text) {
        const auto value = parse_length(decimal_point_text(text.trimmed().toStdString()), from);
        if (!value) return text;
        return QString::fromStdString(format_length(from_mm(to_mm(*value, from), unit), unit));
    };
    // filling_ keeps each setText from running changed while unit_ still holds the old unit; unit_
    // changes after every text is rewritten, then changed runs once.
    filling_ = true;
    for (QLineEdit* e : {board_width_, step_, fit_}) e->setText(convert(e->text()));
    // count_value_ is converted only when it is a finger width; a finger count stays as typed.
    if (count_by_->currentIndex() == kByFingerWidth) count_value_->setText(convert(count_value_->text()));
    for (int r = 0; r < slots_->rowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            if (QTableWidgetItem* item = slots_->item(r, c)) item->setText(convert(item->text()));
    unit_ = unit;
    filling_ = false;
    changed();
}

// Stops at the first cell that holds no length, naming its row counted from 1; a missing cell is
// parsed as an empty text.
std::variant<std::vector<SlotSpan>, QString> JointDesignPanel::table_slots() const {
    std::vector<SlotSpan> slots;
    for (int r = 0; r < slots_->rowCount(); ++r) {
        SlotSpan slot;
        for (int c = 0; c < 2; ++c) {
            const QTableWidgetItem* item = slots_->item(r, c);
            const QString text = item ? item->text() : QString();
            const auto value = parse_length(decimal_point_text(text.trimmed().toStdString()), unit_);
            if (!value)
                return tr("Slot %1: \"%2\" is not a length in %3")
                    .arg(r + 1)
                    .arg(text, QString::fromLatin1(unit_name(unit_)));
            (c == 0 ? slot.from : slot.width) = to_mm(*value, unit_);
        }
        slots.push_back(slot);
    }
    return slots;
}

// Reads the controls into a JointDesign or returns the first problem's message; the step is read
// only for graduated spacing and the table only for a free list, so other settings keep the
// struct's defaults.
std::variant<JointDesign, QString> JointDesignPanel::design() const {
    JointDesign d;
    d.name = name_->text().trimmed().toStdString();
    d.note = note_->toPlainText().toStdString();
    d.unit = unit_;
    d.saw_width = 0;  // the saw of the day cuts it
    const auto need = [&](const QLineEdit* edit, const QString& what) -> std::variant<double, QString> {
        if (const auto mm = length_of(edit)) return *mm;
        return tr("%1: type a length in %2").arg(what, QString::fromLatin1(unit_name(unit_)));
    };
    LayoutRequest& l = d.layout;
    auto width = need(board_width_, tr("Board width"));
    if (auto* problem = std::get_if<QString>(&width)) return *problem;
    l.board_width = std::get<double>(width);
    // A finger count must be a whole number; toInt refuses "3.5", so that text gets a message and
    // is not rounded.
    if (count_by_->currentIndex() == kByFingers) {
        bool ok = false;
        const int fingers = count_value_->text().trimmed().toInt(&ok);
        if (!ok) return tr("Number of fingers: type a whole number");
        l.fingers = fingers;
    } else {
        auto finger = need(count_value_, tr("Finger width"));
        if (auto* problem = std::get_if<QString>(&finger)) return *problem;
        l.finger_width = std::get<double>(finger);
    }
    l.edges = EdgeStyle(edges_->currentIndex());
    l.spacing = SpacingKind(spacing_->currentIndex());
    if (l.spacing == SpacingKind::graduated) {
        l.grows = Grows(grows_->currentIndex());
        l.grows_from = GrowsFrom(grows_from_->currentIndex());
        // A step typed with a sign shrinks.
        const QString text = step_->text().trimmed();
        // The minus is stripped before parsing and applied after conversion, so parse_length sees
        // only the size; e.g. "-0.5" in mm gives a step of −0.5.
        const bool negative = text.startsWith(QLatin1Char('-'));
        const auto step =
            parse_length(decimal_point_text((negative ? text.mid(1) : text).trimmed().toStdString()), unit_);
        if (!step) return tr("%1: type a length in %2").arg(tr("Step"), QString::fromLatin1(unit_name(unit_)));
        l.step = (negative ? -1 : 1) * to_mm(*step, unit_);
    } else if (l.spacing == SpacingKind::free) {
        auto slots = table_slots();
        if (auto* problem = std::get_if<QString>(&slots)) return *problem;
        l.free_slots = std::get<std::vector<SlotSpan>>(slots);
    }
    // A blank fit means 0, so the field may be left empty.
    if (fit_->text().trimmed().isEmpty()) {
        d.fit = 0;
    } else {
        auto fit = need(fit_, tr("Fit"));
        if (auto* problem = std::get_if<QString>(&fit)) return *problem;
        d.fit = std::get<double>(fit);
    }
    return d;
}

// The form's own message comes first, then lay_out's refusal translated; e.g. an unreadable board
// width never reaches lay_out.
std::variant<Layout, QString> JointDesignPanel::layout() const {
    auto made = design();
    if (auto* problem = std::get_if<QString>(&made)) return *problem;
    auto laid = lay_out(std::get<JointDesign>(made));
    if (auto* refusal = std::get_if<Text>(&laid)) return translated(*refusal);
    return std::get<Layout>(laid);
}

// The caller's saw width is passed to kerf::job_inputs; the design itself keeps a saw width of 0.
std::variant<JobInputs, QString> JointDesignPanel::job_inputs(Board board, double saw_width) const {
    auto made = design();
    if (auto* problem = std::get_if<QString>(&made)) return *problem;
    auto inputs = kerf::job_inputs(std::get<JointDesign>(made), board, saw_width);
    if (auto* refusal = std::get_if<Text>(&inputs)) return translated(*refusal);
    return std::get<JobInputs>(inputs);
}

QString JointDesignPanel::problem() const { return message_->text(); }

void JointDesignPanel::spacing_changed() {
    // A free list starts from the layout as it stands, for the operator to edit.
    if (spacing_->currentIndex() == int(SpacingKind::free) && slots_->rowCount() == 0) {
        const int kept = spacing_->currentIndex();
        {
            // The blocker keeps the brief switch to Equal from calling this handler again; the
            // Equal layout seeds the table, then the operator's choice is put back.
            const QSignalBlocker blocker(spacing_);
            spacing_->setCurrentIndex(int(SpacingKind::equal));
        }
        const auto laid = layout();
        {
            const QSignalBlocker blocker(spacing_);
            spacing_->setCurrentIndex(kept);
        }
        // If that layout is refused, the table stays empty.
        if (const auto* l = std::get_if<Layout>(&laid)) fill_slot_table(l->slots);
    }
    changed();
}

// Returns at once while code fills the form, so a half-filled form is not checked; otherwise
// designChanged is emitted on each call, in custom mode too.
void JointDesignPanel::changed() {
    if (filling_) return;
    const bool board = from_board();
    board_part_->setEnabled(board);
    spacing_part_->setCurrentIndex(spacing_->currentIndex());
    QString problem;
    if (board) {
        auto made = design();
        if (auto* p = std::get_if<QString>(&made)) {
            problem = *p;
        } else if (saw_width_ > 0) {
            if (auto refusal = design_refusal(std::get<JointDesign>(made), saw_width_)) problem = translated(*refusal);
        } else {
            auto laid = lay_out(std::get<JointDesign>(made));
            if (auto* refusal = std::get_if<Text>(&laid)) problem = translated(*refusal);
        }
    }
    // An empty message hides the label.
    message_->setText(problem);
    message_->setVisible(!problem.isEmpty());
    Q_EMIT designChanged();
}

// filling_ keeps cellChanged from running changed for each cell; the callers run changed
// themselves afterwards.
void JointDesignPanel::fill_slot_table(const std::vector<SlotSpan>& slots) {
    filling_ = true;
    slots_->setRowCount(int(slots.size()));
    for (int r = 0; r < int(slots.size()); ++r) {
        slots_->setItem(r, 0, new QTableWidgetItem(length_text(slots[std::size_t(r)].from)));
        slots_->setItem(r, 1, new QTableWidgetItem(length_text(slots[std::size_t(r)].width)));
    }
    filling_ = false;
}

// One step is a 64th of an inch in inch mode and 0.1 mm otherwise.
double JointDesignPanel::nudge_mm() const { return unit_ == LengthUnit::inch ? kMmPerInch / 64 : 0.1; }

// A cell that holds no length stops the add, and its message is reported as a fault.
void JointDesignPanel::add_slot() {
    auto current = table_slots();
    if (auto* problem = std::get_if<QString>(&current)) {
        Q_EMIT report(*problem, true);
        return;
    }
    auto& slots = std::get<std::vector<SlotSpan>>(current);
    const auto width = length_of(board_width_);
    // A new slot after the last, as wide as the last (or 10 mm), a slot's width of wood
    // between; the operator moves and widens it.
    SlotSpan slot{0, 10};
    if (!slots.empty()) {
        // The last slot is the one with the greatest from, because the rows may stand in any
        // order.
        const SlotSpan last = *std::max_element(slots.begin(), slots.end(),
                                                [](const SlotSpan& a, const SlotSpan& b) { return a.from < b.from; });
        slot = {last.to() + last.width, last.width};
    }
    // A slot that would run past the board is moved so that from plus width equals the board
    // width, but never below 0; with no readable board width it stays as placed.
    if (width && slot.to() > *width) slot.from = std::max(0.0, *width - slot.width);
    slots.push_back(slot);
    // The rows are written back sorted by from, and the new slot is found again by value so it can
    // be selected.
    std::sort(slots.begin(), slots.end(), [](const SlotSpan& a, const SlotSpan& b) { return a.from < b.from; });
    fill_slot_table(slots);
    const auto at = std::find(slots.begin(), slots.end(), slot) - slots.begin();
    slots_->selectRow(int(at));
    changed();
}

void JointDesignPanel::remove_slot() {
    const int row = slots_->currentRow();
    // With no current row there is nothing to remove.
    if (row < 0) return;
    slots_->removeRow(row);
    changed();
}

void JointDesignPanel::move_slot(double by_mm) {
    edit_current_slot(0, [by_mm](const SlotSpan& slot) -> std::optional<double> {
        // A move to the left stops at 0 instead of going negative.
        return std::max(0.0, slot.from + by_mm);
    });
}

void JointDesignPanel::widen_slot(double by_mm) {
    edit_current_slot(1, [by_mm](const SlotSpan& slot) -> std::optional<double> {
        const double width = slot.width + by_mm;
        // A width that would be 0 or less is refused, so the cell keeps its text.
        if (!(width > 0)) return std::nullopt;
        return width;
    });
}

// The whole table is parsed first, so a bad cell anywhere blocks the edit; only the one cell is
// rewritten, under filling_, and changed then runs once.
void JointDesignPanel::edit_current_slot(
    int column, const std::function<std::optional<double>(const SlotSpan&)>& edit) {
    const int row = slots_->currentRow();
    auto current = table_slots();
    if (row < 0 || std::holds_alternative<QString>(current)) return;
    const auto value = edit(std::get<std::vector<SlotSpan>>(current)[std::size_t(row)]);
    if (!value) return;
    filling_ = true;
    slots_->item(row, column)->setText(length_text(*value));
    filling_ = false;
    changed();
}

// Always switches to From the board; unit_ is set before any text so length_text writes in the
// design's unit.
void JointDesignPanel::show_design(const JointDesign& d) {
    filling_ = true;
    unit_ = d.unit;
    const LayoutRequest& l = d.layout;
    mode_->setCurrentIndex(kFromBoard);
    board_width_->setText(length_text(l.board_width));
    // A finger count above 0 selects counting by fingers; otherwise the finger width is shown.
    if (l.fingers > 0) {
        count_by_->setCurrentIndex(kByFingers);
        count_value_->setText(QString::number(l.fingers));
    } else {
        count_by_->setCurrentIndex(kByFingerWidth);
        count_value_->setText(length_text(l.finger_width));
    }
    edges_->setCurrentIndex(int(l.edges));
    spacing_->setCurrentIndex(int(l.spacing));
    grows_->setCurrentIndex(int(l.grows));
    grows_from_->setCurrentIndex(int(l.grows_from));
    // A negative step is written with a leading minus, the form design parses back.
    step_->setText(l.step < 0 ? QLatin1Char('-') + length_text(-l.step) : length_text(l.step));
    fit_->setText(length_text(d.fit));
    name_->setText(QString::fromStdString(d.name));
    note_->setPlainText(QString::fromStdString(d.note));
    filling_ = false;
    // Runs after filling_ is cleared because fill_slot_table sets and clears filling_ itself.
    fill_slot_table(l.free_slots);
    changed();
}

void JointDesignPanel::refresh_library(const QString& select) {
    const JointLibrary::Listing listing = library_.list();
    // The signals of names_ are blocked while it is refilled.
    const QSignalBlocker blocker(names_);
    names_->clear();
    names_->addItems(listing.names);
    // A name not in the list gives -1 from indexOf, which falls back to the first entry.
    if (!select.isEmpty()) names_->setCurrentIndex(std::max(0, int(listing.names.indexOf(select))));
    // Each problem of the listing is reported as a fault.
    for (const QString& problem : listing.problems) Q_EMIT report(problem, true);
}

// On failure the form is left as it was; on success the form shows the joint, the list selects it
// and lastJointChanged carries its name.
std::optional<QString> JointDesignPanel::open_joint(const QString& name) {
    auto opened = library_.open(name);
    if (auto* problem = std::get_if<QString>(&opened)) return *problem;
    show_design(std::get<JointDesign>(opened));
    refresh_library(name);
    Q_EMIT lastJointChanged(name);
    return std::nullopt;
}

std::optional<QString> JointDesignPanel::save_joint() {
    auto made = design();
    if (auto* problem = std::get_if<QString>(&made)) return *problem;
    const JointDesign& d = std::get<JointDesign>(made);
    const QString name = QString::fromStdString(d.name);
    // An empty name is refused before the library is touched.
    if (name.trimmed().isEmpty()) return tr("Give the joint a name before you save it.");
    bool replace = false;
    if (library_.list().names.contains(name)) {
        // Declining to replace returns no message, so save_clicked then reports nothing.
        if (!confirm_(tr("A joint named \"%1\" is saved already. Replace it?").arg(name))) return std::nullopt;
        replace = true;
    }
    if (auto fault = library_.save(d, replace)) return fault;
    refresh_library(name);
    Q_EMIT lastJointChanged(name);
    Q_EMIT report(tr("Joint saved: %1").arg(name), false);
    return std::nullopt;
}

void JointDesignPanel::save_clicked() {
    if (auto fault = save_joint()) Q_EMIT report(*fault, true);
}

void JointDesignPanel::open_clicked() {
    if (names_->currentText().isEmpty()) return;
    if (auto fault = open_joint(names_->currentText())) Q_EMIT report(*fault, true);
}

void JointDesignPanel::rename_clicked() {
    const QString name = names_->currentText();
    if (name.isEmpty()) return;
    // Leading and trailing spaces are dropped from the new name.
    const QString new_name = ask_name_(name).trimmed();
    // An empty or unchanged name does nothing, and a cancelled dialog gives an empty name.
    if (new_name.isEmpty() || new_name == name) return;
    if (auto fault = library_.rename(name, new_name)) {
        Q_EMIT report(*fault, true);
        return;
    }
    // The Name field follows the rename only when it showed the old name.
    if (name_->text().trimmed() == name) name_->setText(new_name);
    refresh_library(new_name);
    Q_EMIT lastJointChanged(new_name);
}

void JointDesignPanel::delete_clicked() {
    const QString name = names_->currentText();
    // Nothing is deleted without a Yes to the question.
    if (name.isEmpty() || !confirm_(tr("Delete the joint \"%1\"? Its file is removed.").arg(name))) return;
    if (auto fault = library_.remove(name)) {
        Q_EMIT report(*fault, true);
        return;
    }
    // After deleting, the list is refreshed without asking for a selection.
    refresh_library();
    Q_EMIT report(tr("Joint deleted: %1").arg(name), false);
}

}  // namespace kerf
