// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "image_button.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QSvgRenderer>
#include <cmath>

#include "image_list.h"
#include "image_view.h"

namespace kerf {
namespace {

constexpr int kFaceInset = 3;      // the style's frame stays visible around the white face
constexpr int kImageMargin = 5;    // left, top and bottom of the picture
constexpr int kCaptionMargin = 4;  // around the caption
// Captions never go below 9 pixels: fitting_font falls back to this size even when the text still
// does not fit.
constexpr int kSmallestCaption = 9;

// The largest pixel size up to wanted at which text, wrapped at word boundaries, fits area.
QFont fitting_font(QFont font, int wanted, const QString& text, const QRect& area) {
    // Sizes are tried from wanted downwards, one pixel at a time. Measuring in a very tall rect of
    // the caption's width leaves only the wrapped height and any word wider than the area to fail.
    // If wanted is 9 or less, the loop does not run.
    for (int size = wanted; size > kSmallestCaption; --size) {
        font.setPixelSize(size);
        const QRect needed = QFontMetrics(font).boundingRect(
            QRect(0, 0, area.width(), 100000), Qt::TextWordWrap | Qt::AlignLeft, text);
        if (needed.width() <= area.width() && needed.height() <= area.height()) return font;
    }
    font.setPixelSize(kSmallestCaption);
    return font;
}

}  // namespace

ImageButton::ImageButton(const QString& text, int image_index, int caption_pixel_size,
                         QWidget* parent)
    : PushButton(text, parent),
      caption_pixel_size_(caption_pixel_size),
      renderer_(std::make_unique<QSvgRenderer>()) {
    // image_index_ starts at -1, so this first call always loads the picture and emits
    // imageIndexChanged, even for index 0.
    setImageIndex(image_index);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

ImageButton::~ImageButton() = default;

void ImageButton::setImageIndex(int index) {
    // The same index returns early: there is no reload, no repaint and no signal.
    if (index == image_index_) return;
    image_index_ = index;
    renderer_->load(image_path(index));
    update();
    Q_EMIT imageIndexChanged(index);
}

void ImageButton::setCaptionScale(double scale) {
    // The negated test also refuses NaN, along with zero and negative scales.
    if (!(scale > 0) || scale == caption_scale_) return;
    caption_scale_ = scale;
    // updateGeometry is needed because both size hints scale with the caption scale.
    updateGeometry();
    update();
}

QColor ImageButton::captionColor() const {
    if (!isEnabled()) return palette().color(QPalette::Disabled, QPalette::ButtonText);
    if (hasFocus()) return QColor(0, 0, 255);
    return QColor(0, 0, 0);
}

// Example: scale 1.5 gives a hint of 300 x 195.
QSize ImageButton::sizeHint() const { return QSize(200, 130) * caption_scale_; }

QSize ImageButton::minimumSizeHint() const { return QSize(60, 40) * caption_scale_; }

void ImageButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Text and icon are cleared so that the style draws only the bevel; the picture and caption
    // are painted by hand below.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const QRect face = rect().adjusted(kFaceInset, kFaceInset, -kFaceInset, -kFaceInset);
    // A checked button is shown grey like a pressed one.
    const bool pressed = isDown() || isChecked();
    painter.fillRect(face, pressed ? QColor(0xE4, 0xE4, 0xE4) : QColor(Qt::white));
    if (hasFocus()) {
        QPen pen(QColor(0, 0, 255));
        pen.setWidth(2);
        painter.setPen(pen);
        painter.drawRect(face.adjusted(1, 1, -1, -1));
    }

    // With an odd width, the right half gets the extra pixel.
    const int half = face.width() / 2;
    const QRect left(face.left(), face.top(), half, face.height());
    const QRect right(face.left() + half, face.top(), face.width() - half, face.height());

    if (renderer_->isValid()) {
        painter.setRenderHint(QPainter::Antialiasing);
        // The margin is kept on the left, top and bottom only, so the picture reaches the middle
        // of the face.
        const QRectF area = QRectF(left).adjusted(kImageMargin, kImageMargin, 0, -kImageMargin);
        renderer_->render(&painter, fit_centred(renderer_->defaultSize(), area));
    }

    const QRect caption =
        right.adjusted(kCaptionMargin, kCaptionMargin, -kCaptionMargin, -kCaptionMargin);
    // Example: design size 14 at scale 1.5 asks for 21 pixels, then fitting_font shrinks it until
    // the wrapped caption fits.
    const int wanted = static_cast<int>(std::lround(caption_pixel_size_ * caption_scale_));
    painter.setFont(fitting_font(font(), wanted, text(), caption));
    painter.setPen(captionColor());
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text());
}

}  // namespace kerf
