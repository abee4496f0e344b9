// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers

#include "about_page.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include "file_paths.h"
#include "image_view.h"
#include "kerf_resources.h"
#include "wrapping_check_box.h"

namespace {

// Every label of the head is built here: centred, with five pixels above and below, and given the
// object name passed in.
QLabel* about_label(const char* name, const QString& text, QWidget* parent) {
    auto* label = kerf::named(new QLabel(text, parent), name);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(0, 5, 0, 5);
    // A text too long for its line at the viewing scale goes on to the next.
    label->setWordWrap(true);
    return label;
}

}  // namespace

// The page runs top to bottom: the head with the logo and its texts, the safety notice, then the
// centred acknowledgement box. arrange_head() picks the head's direction on each resize.
kerf::AboutPage::AboutPage(QWidget* parent) : ScrollPage("TabItem4", "VertScrollBox4", parent) {
    head_ = named(new QFrame(content()), "Panel9");
    head_->setMinimumHeight(150);
    // The texts beside the logo where the window is wide enough for them, else below it.
    head_layout_ = new QBoxLayout(QBoxLayout::LeftToRight, head_);
    head_layout_->setContentsMargins(8, 12, 0, 0);
    head_layout_->setSpacing(8);
    logo_ = named(new kerf::ImageView(QStringLiteral(":/images/logo.svg"), head_), "ImageControl2");
    // arrange_head() counts the logo by its maximumWidth(), which this fixed size makes 100, so
    // the two must change together.
    logo_->setFixedSize(100, 100);
    head_layout_->addWidget(logo_, 0, Qt::AlignTop | Qt::AlignHCenter);
    texts_ = named(new QFrame(head_), "Panel10");
    // Without auto-fill the frame paints no background, and the grey set in its palette's Window
    // role would not show.
    texts_->setAutoFillBackground(true);
    QPalette grey = texts_->palette();
    grey.setColor(QPalette::Window, QColor(0xF3, 0xF3, 0xF3));
    texts_->setPalette(grey);
    auto* about = column_layout(texts_);
    title_label_ = about_label("Label11", QStringLiteral("Kerfplanner"), texts_);
    QFont title = title_label_->font();
    title.setPixelSize(20);
    title_label_->setFont(title);
    purpose_label_ = about_label("Label12", tr("Made for the home workshop"), texts_);
    help_label_ = about_label("Label13", QString(), texts_);
    // It fills help_label_, so it must come after that label is made.
    show_manual_link();
    version_label_ = about_label("Version", tr("Version 5.0 2024"), texts_);
    licence_label_ = about_label("Licence", tr("Free software: GNU GPL v3 or later"), texts_);
    licence_label_->setToolTip(tr(
        "Kerfplanner is free software under the GNU General Public License, version 3 or "
        "later (GPL-3.0-or-later). It comes with no warranty."));
    for (QLabel* label : {title_label_, purpose_label_, help_label_, version_label_, licence_label_})
        about->addWidget(label);
    about->addStretch(1);
    // Stretch 1 gives the texts all the head's width that the logo leaves, or the full width when
    // they sit below it.
    head_layout_->addWidget(texts_, 1);
    add_widget(head_);

    safety_notice_ = named(new QPlainTextEdit(content()), "Safety");
    safety_notice_->setReadOnly(true);
    safety_notice_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    safety_notice_->document()->setDocumentMargin(8);
    safety_notice_->setPlainText(kerf::safety_notice());
    // The notice is the only part added with a stretch, so it takes whatever height the page has
    // beyond the others.
    add_widget(safety_notice_, 1);

    acknowledgement_panel_ = named(new QFrame(content()), "Safety_Panel");
    acknowledgement_panel_->setMinimumHeight(30);
    auto* check_layout = new QHBoxLayout(acknowledgement_panel_);
    check_layout->setContentsMargins(40, 4, 40, 4);
    acknowledgement_ = named(
        new kerf::WrappingCheckBox(tr("I know the risks involved using Kerfplanner"), acknowledgement_panel_),
        "Safety_check");
    acknowledgement_->setChecked(false);
    check_layout->addStretch(1);
    // Stretches of 1, 100 and 1 give the box almost all the width between the margins while
    // keeping it centred.
    check_layout->addWidget(acknowledgement_, 100);
    check_layout->addStretch(1);
    add_widget(acknowledgement_panel_);

    // toggled fires on any change of state, so a set_acknowledged() call that changes the box is
    // reported here just as a click is.
    connect(acknowledgement_, &QCheckBox::toggled, this,
            [this](bool checked) { Q_EMIT acknowledged_changed(checked); });
}

void kerf::AboutPage::show_manual_link() {
    // The manual installed with the program, else the source tree's (a program run from its
    // build folder); without either, the manual page that the package always brings.
    const auto manual = kerf::manual_file(QCoreApplication::applicationDirPath().toStdString());
    // Plain text, so the command is shown as typed and not read as markup.
    if (!manual) {
        help_label_->setTextFormat(Qt::PlainText);
        help_label_->setText(tr("Help and notes: man kerfplanner"));
        return;
    }
    const QUrl target = QUrl::fromLocalFile(QString::fromStdString(*manual));
    help_label_->setTextFormat(Qt::RichText);
    // The address is fully encoded and both parts are HTML-escaped, so a path with spaces, quotes
    // or ampersands cannot break out of the href attribute.
    help_label_->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                             .arg(target.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                  tr("Help and notes: open the manual").toHtmlEscaped()));
    help_label_->setToolTip(QDir::toNativeSeparators(QString::fromStdString(*manual)));
    // The link can be followed by mouse or keyboard, and TabFocus lets the keyboard reach the
    // label.
    help_label_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    help_label_->setFocusPolicy(Qt::TabFocus);
    // The label does not open the link itself; the receiver of manual_requested decides how the
    // local file is shown.
    connect(help_label_, &QLabel::linkActivated, this,
            [this](const QString& link) { Q_EMIT manual_requested(QUrl(link)); });
}

bool kerf::AboutPage::is_acknowledged() const { return acknowledgement_->isChecked(); }

void kerf::AboutPage::set_acknowledged(bool acknowledged) {
    acknowledgement_->setChecked(acknowledged);
}

void kerf::AboutPage::set_acknowledgement_enabled(bool enabled) {
    acknowledgement_->setEnabled(enabled);
}

void kerf::AboutPage::arrange_head() {
    // The title is the longest word beside the logo; the other lines wrap.
    const QMargins margins = head_layout_->contentsMargins();
    // Example: margins 8 and 0, the 100-pixel logo, spacing 8 and a title 120 pixels wide need
    // 236; a page 300 wide with margins 10 and 10 and a 15-pixel scroll bar has room 265, so the
    // texts go beside the logo; at 250 wide the room is 215 and they go below.
    const int title = title_label_->minimumSizeHint().width();
    const int needs = margins.left() + margins.right() + logo_->maximumWidth() +
                      head_layout_->spacing() + title;
    // The room inside the page, as though its scroll bar were shown: the choice must not
    // change with the scroll bar, or the one would undo the other.
    const QMargins page = column()->contentsMargins();
    const int room = width() - page.left() - page.right() -
                     style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const auto direction = needs <= room ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (head_layout_->direction() != direction) head_layout_->setDirection(direction);
}

void kerf::AboutPage::resizeEvent(QResizeEvent* event) {
    // The base class sees the resize first; arrange_head() then works from the new width().
    ScrollPage::resizeEvent(event);
    arrange_head();
}
