// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "image_view.h"

#include <QPainter>
#include <QSvgRenderer>

namespace kerf {

// An empty picture or area gives a null rect. Example: a 100 x 50 picture in a 200 x 200 area at
// the origin scales to 200 x 100 and is placed at (0, 50).
QRectF fit_centred(const QSizeF& picture, const QRectF& area) {
    if (picture.isEmpty() || area.isEmpty()) return {};
    const QSizeF size = picture.scaled(area.size(), Qt::KeepAspectRatio);
    return {area.center().x() - size.width() / 2, area.center().y() - size.height() / 2,
            size.width(), size.height()};
}

ImageView::ImageView(const QString& resource, QWidget* parent)
    : QWidget(parent), resource_(resource), renderer_(std::make_unique<QSvgRenderer>(resource)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

ImageView::~ImageView() = default;

bool ImageView::hasPicture() const { return renderer_->isValid(); }

// This is only the preferred size; the expanding policy lets the view grow in both directions.
QSize ImageView::sizeHint() const { return {200, 200}; }

void ImageView::paintEvent(QPaintEvent*) {
    if (!renderer_->isValid()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer_->render(&painter, fit_centred(renderer_->defaultSize(), rect()));
}

}  // namespace kerf
