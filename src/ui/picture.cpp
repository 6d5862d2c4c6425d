#include "ui/picture.h"

#include <QImageReader>
#include <QPainter>

namespace halvex {

namespace {
constexpr int kOpaque = 255;
// Few distinct stretches are painted per picture (its looks at one size); beyond that the oldest
// copy goes.
constexpr std::size_t kScaledCopies = 8;
}  // namespace

Picture::Picture(QImage image) { Adopt(std::move(image)); }

void Picture::Adopt(QImage image)
{
    scaled_.clear();
    prepared_ = false;
    if (image.isNull()) {
        image_ = QImage();
        has_alpha_ = false;
        return;
    }
    has_alpha_ = image.hasAlphaChannel();
    image_ = image.convertToFormat(has_alpha_ ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

bool Picture::load(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(false);
    Adopt(reader.read());
    return !isEmpty();
}

void Picture::release()
{
    Adopt(QImage());
}

void Picture::prepare()
{
    if (!has_alpha_ || prepared_) {
        return;
    }
    for (int y = 0; y < image_.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < image_.width(); ++x) {
            const QRgb p = row[x];
            const int a = qAlpha(p);
            row[x] = qRgba(qRed(p) * a / kOpaque, qGreen(p) * a / kOpaque, qBlue(p) * a / kOpaque, a);
        }
    }
    image_.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    prepared_ = true;
    scaled_.clear();
}

const QImage& Picture::ScaledCopy(const QRect& source, const QSize& size) const
{
    for (const Scaled& s : scaled_) {
        if (s.source == source && s.size == size) {
            return s.image;
        }
    }
    if (scaled_.size() >= kScaledCopies) {
        scaled_.erase(scaled_.begin());
    }
    QImage part = image_.copy(source).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (part.format() == QImage::Format_ARGB32) {
        part = part.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    scaled_.push_back(Scaled{source, size, std::move(part)});
    return scaled_.back().image;
}

void Picture::draw(QPainter& painter, const QRect& destination, const QRect& source) const
{
    if (isEmpty() || destination.isEmpty()) {
        return;
    }
    const QRect from = (source.isNull() ? image_.rect() : source).intersected(image_.rect());
    if (from.isEmpty()) {
        return;
    }
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(has_alpha_ ? QPainter::CompositionMode_SourceOver
                                          : QPainter::CompositionMode_Source);
    // Straight-alpha pictures go through the kept copy too, which is converted once for blending.
    // So an unprepared picture (spin arrows, strength strips) blends by its own alpha instead of
    // being taken as premultiplied, which would add the colour of its see-through pixels.
    if (from.size() == destination.size() && image_.format() != QImage::Format_ARGB32) {
        painter.drawImage(destination.topLeft(), image_, from);
    } else {
        painter.drawImage(destination.topLeft(), ScaledCopy(from, destination.size()));
    }
    painter.setCompositionMode(mode);
}

}  // namespace halvex
