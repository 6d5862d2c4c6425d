#pragma once
// A decoded screen picture. Pictures with alpha are blended over what is below, others are copied
// opaque; both are stretched with smooth scaling. Stretched copies are kept, so painting the same
// part at the same size again is a plain copy.

#include <vector>

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace halvex {

inline constexpr int kDepthOpaque = 24;
inline constexpr int kDepthAlpha = 32;

class Picture {
public:
    Picture() = default;
    explicit Picture(QImage image);  // takes a decoded image as if loaded

    // Decodes the file; on failure the picture is empty. Returns whether it decoded.
    bool load(const QString& path);
    void release();
    // Premultiplies colour by alpha, truncating (v * a / 255); only for 32-bit pictures.
    void prepare();

    // The source part (whole picture when null) stretched onto the destination. Nothing when empty.
    void draw(QPainter& painter, const QRect& destination, const QRect& source = QRect()) const;

    [[nodiscard]] bool isEmpty() const { return image_.isNull(); }
    [[nodiscard]] int width() const { return image_.width(); }
    [[nodiscard]] int height() const { return image_.height(); }
    [[nodiscard]] int depth() const { return isEmpty() ? 0 : (has_alpha_ ? kDepthAlpha : kDepthOpaque); }
    [[nodiscard]] bool hasAlpha() const { return has_alpha_; }
    [[nodiscard]] bool prepared() const { return prepared_; }
    [[nodiscard]] const QImage& image() const { return image_; }

private:
    struct Scaled {
        QRect source;
        QSize size;
        QImage image;
    };
    [[nodiscard]] const QImage& ScaledCopy(const QRect& source, const QSize& size) const;
    void Adopt(QImage image);

    QImage image_;
    bool has_alpha_ = false;
    bool prepared_ = false;
    mutable std::vector<Scaled> scaled_;
};

}  // namespace halvex
