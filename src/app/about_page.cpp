// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers

#include "about_page.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "file_paths.h"
#include "image_view.h"
#include "kerf_resources.h"
#include "magnifier.h"

namespace {

QLabel* about_label(const char* name, const QString& text, QWidget* parent) {
    auto* label = kerf::named(new QLabel(text, parent), name);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(0, 5, 0, 5);
    // One line each that never widens the tab: a magnified text too wide for the panel gets
    // a smaller font instead (fit_texts).
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// The text a label shows (a link's words without its markup).
QString shown_text(const QLabel* label) {
    if (label->textFormat() != Qt::RichText) return label->text();
    return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
}

// Fits one-line labels to their widths: their design fonts magnified by factor, all made
// smaller by the same ratio where a text would not fit its label otherwise, so that lines
// of one kind keep one size; never below a readable size.
void fit_one_line(std::initializer_list<QLabel*> labels, double factor) {
    constexpr int kSmallestPixels = 9;
    double ratio = factor;
    for (QLabel* label : labels) {
        const QFont font = kerf::design_font(label);
        const double room = label->contentsRect().width();
        const double wide = QFontMetricsF(font).horizontalAdvance(shown_text(label));
        if (room > 0 && wide > 0) ratio = std::min(ratio, room / wide);
    }
    for (QLabel* label : labels) {
        QFont font = kerf::design_font(label);
        const double design_pixels =
            font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
        font.setPixelSize(std::max(kSmallestPixels, static_cast<int>(design_pixels * ratio)));
        // Sizes do not scale text exactly: step down until it fits.
        while (font.pixelSize() > kSmallestPixels &&
               QFontMetricsF(font).horizontalAdvance(shown_text(label)) > label->contentsRect().width())
            font.setPixelSize(font.pixelSize() - 1);
        label->setFont(font);
    }
}

// Fits a check box's one-line text to the room its panel gives it, in the same way.
void fit_check_box(QCheckBox* box, const QWidget* panel, double factor) {
    constexpr int kSmallestPixels = 9;
    const QMargins margins = panel->layout() ? panel->layout()->contentsMargins() : QMargins();
    const int room = panel->contentsRect().width() - margins.left() - margins.right();
    QFont font = kerf::design_font(box);
    const double design_pixels =
        font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    font.setPixelSize(std::max(kSmallestPixels, static_cast<int>(design_pixels * factor)));
    box->setFont(font);
    while (font.pixelSize() > kSmallestPixels && box->sizeHint().width() > room) {
        font.setPixelSize(font.pixelSize() - 1);
        box->setFont(font);
    }
}

}  // namespace

kerf::AboutPage::AboutPage(QWidget* parent) : ScrollPage("TabItem4", "VertScrollBox4", parent) {
    head_ = named(new QFrame(content()), "Panel9");
    head_->setFixedHeight(150);
    auto* head = new QHBoxLayout(head_);
    head->setContentsMargins(8, 12, 0, 0);
    head->setSpacing(8);
    logo_ = named(new kerf::ImageView(QStringLiteral(":/images/logo.svg"), head_), "ImageControl2");
    logo_->setFixedSize(100, 100);
    head->addWidget(logo_, 0, Qt::AlignTop);
    texts_ = named(new QFrame(head_), "Panel10");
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
    show_manual_link();
    version_label_ = about_label("Version", tr("Version 5.0 2024"), texts_);
    licence_label_ = about_label("Licence", tr("Free software: GNU GPL v3 or later"), texts_);
    licence_label_->setToolTip(tr(
        "Kerfplanner is free software under the GNU General Public License, version 3 or "
        "later (GPL-3.0-or-later). It comes with no warranty."));
    for (QLabel* label : {title_label_, purpose_label_, help_label_, version_label_, licence_label_})
        about->addWidget(label);
    about->addStretch(1);
    head->addWidget(texts_, 1);
    add_widget(head_);

    safety_notice_ = named(new QPlainTextEdit(content()), "Safety");
    safety_notice_->setReadOnly(true);
    safety_notice_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    safety_notice_->document()->setDocumentMargin(8);
    safety_notice_->setPlainText(kerf::safety_notice());
    add_widget(safety_notice_, 1);

    acknowledgement_panel_ = named(new QFrame(content()), "Safety_Panel");
    acknowledgement_panel_->setMinimumHeight(30);
    auto* check_layout = new QHBoxLayout(acknowledgement_panel_);
    check_layout->setContentsMargins(40, 4, 40, 4);
    acknowledgement_ = named(
        new QCheckBox(tr("I know the risks involved using Kerfplanner"), acknowledgement_panel_),
        "Safety_check");
    acknowledgement_->setChecked(false);
    // Never widens the tab: a magnified text too wide for the panel gets a smaller font
    // instead (fit_texts).
    acknowledgement_->setMinimumWidth(1);
    check_layout->addStretch(1);
    check_layout->addWidget(acknowledgement_);
    check_layout->addStretch(1);
    add_widget(acknowledgement_panel_);

    connect(acknowledgement_, &QCheckBox::toggled, this,
            [this](bool checked) { Q_EMIT acknowledged_changed(checked); });
}

void kerf::AboutPage::show_manual_link() {
    // The manual installed with the program, else the source tree's (a program run from its
    // build folder); without either, the manual page that the package always brings.
    const auto manual = kerf::manual_file(QCoreApplication::applicationDirPath().toStdString());
    if (!manual) {
        help_label_->setTextFormat(Qt::PlainText);
        help_label_->setText(tr("Help and notes: man kerfplanner"));
        return;
    }
    const QUrl target = QUrl::fromLocalFile(QString::fromStdString(*manual));
    help_label_->setTextFormat(Qt::RichText);
    help_label_->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                             .arg(target.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                  tr("Help and notes: open the manual").toHtmlEscaped()));
    help_label_->setToolTip(QDir::toNativeSeparators(QString::fromStdString(*manual)));
    help_label_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    help_label_->setFocusPolicy(Qt::TabFocus);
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

void kerf::AboutPage::fit_width(double w, double scale) {
    // The text panel beside the logo: as wide as w leaves beside the logo, never over it.
    kerf::set_logical_maximum_width(texts_, w - kerf::logical_width(logo_, scale), scale);
}

void kerf::AboutPage::fit_texts(double scale) {
    if (!contents_visible()) return;
    fit_one_line({title_label_}, scale);
    fit_one_line({purpose_label_, help_label_, version_label_, licence_label_}, scale);
    if (!acknowledgement_panel_->isHidden())
        fit_check_box(acknowledgement_, acknowledgement_panel_, scale);
}
