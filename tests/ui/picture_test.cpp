/*
 * Checks Picture loading, preparation and drawing, and PictureCache sharing. prepare() turns a
 * picture with alpha into premultiplied ARGB, scaling each channel by alpha and truncating, and
 * leaves pictures without alpha untouched. load() sets the depth from whether the file has alpha
 * and leaves an empty picture on failure. draw() stretches a source rectangle onto the destination
 * and blends by alpha whether or not the picture was prepared. The cache keeps one decoded picture
 * per file and preparation.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ui/picture.h"
#include "ui/picture_cache.h"
#include "ui_test_support.h"

namespace halvex {
namespace {

using test::At;
using test::Canvas;

// A single non-premultiplied pixel, so each case checks the arithmetic on exactly one set of
// channels.
QImage OnePixel(int alpha, int r, int g, int b)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(r, g, b, alpha));
    return image;
}

TEST(PicturePreparation, PremultipliesEachPixelTruncating)
{
    struct Case {
        int alpha, r, g, b;
        int er, eg, eb;
    };
    // Worked rows: 200 * 128 / 255 = 100.4 gives 100, and 128 * 254 / 255 = 127.5 gives 127, so
    // the result is truncated, not rounded. 255 * 1 / 255 = 1 stays, but 254 * 1 / 255 falls to 0.
    const Case cases[] = {
        {128, 200, 100, 50, 100, 50, 25},
        {0, 200, 100, 50, 0, 0, 0},
        {255, 200, 100, 50, 200, 100, 50},
        {1, 255, 254, 128, 1, 0, 0},
        {254, 255, 1, 128, 254, 0, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        Picture picture(OnePixel(c.alpha, c.r, c.g, c.b));
        picture.prepare();
        EXPECT_EQ(picture.image().format(), QImage::Format_ARGB32_Premultiplied);
        // pixel() un-premultiplies; read the stored word instead.
        const QRgb stored = reinterpret_cast<const QRgb*>(picture.image().constScanLine(0))[0];
        EXPECT_EQ(qAlpha(stored), c.alpha);
        EXPECT_EQ(qRed(stored), c.er);
        EXPECT_EQ(qGreen(stored), c.eg);
        EXPECT_EQ(qBlue(stored), c.eb);
    }
}

TEST(PicturePreparation, LeavesPicturesWithoutAlphaAlone)
{
    QImage opaque(1, 1, QImage::Format_RGB32);
    opaque.setPixel(0, 0, qRgb(200, 100, 50));
    Picture picture(opaque);
    picture.prepare();
    // An RGB32 image has no alpha channel, so prepare() does nothing: prepared() stays false and
    // the pixel keeps its colour.
    EXPECT_FALSE(picture.prepared());
    EXPECT_EQ(picture.depth(), kDepthOpaque);
    EXPECT_EQ(picture.image().pixel(0, 0), qRgb(200, 100, 50));
}

class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Save(const QString& name, const QImage& image)
    {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(PictureFiles, OpaquePngLoadsAs24BitAndCoversWhatIsBelow)
{
    // RGB888 has no alpha, so the saved PNG loads as opaque. Drawn from 4 x 4 onto a 16 x 16 blue
    // canvas, it must cover the corners and the middle with no blue showing.
    QImage image(4, 4, QImage::Format_RGB888);
    image.fill(QColor(10, 200, 30));
    Picture picture;
    ASSERT_TRUE(picture.load(Save("flat.png", image)));
    EXPECT_EQ(picture.depth(), kDepthOpaque);
    EXPECT_FALSE(picture.hasAlpha());

    QImage canvas = Canvas(QSize(16, 16), QColor(0, 0, 255));
    QPainter painter(&canvas);
    picture.draw(painter, canvas.rect());
    painter.end();
    for (const QPoint p : {QPoint(0, 0), QPoint(15, 15), QPoint(7, 9)}) {
        EXPECT_EQ(At(canvas, p.x(), p.y()), QColor(10, 200, 30));
    }
}

// Prepared or not, a picture with alpha blends over what is below by its alpha.
TEST_F(PictureFiles, AlphaPngLoadsAs32BitAndBlends)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    // Half-alpha red over blue gives about 255 * 128 / 255 = 128 red and 255 * 127 / 255 = 127
    // blue. The tolerance of 2 allows for rounding on either path.
    image.fill(qRgba(255, 0, 0, 128));
    for (const bool prepared : {true, false}) {
        SCOPED_TRACE(prepared);
        // A fresh Picture each round, because prepare() changes the picture that is drawn.
        Picture picture;
        ASSERT_TRUE(picture.load(Save("half.png", image)));
        EXPECT_EQ(picture.depth(), kDepthAlpha);
        if (prepared) {
            picture.prepare();
        }
        QImage canvas = Canvas(QSize(8, 8), QColor(0, 0, 255));
        QPainter painter(&canvas);
        picture.draw(painter, canvas.rect());
        painter.end();
        const QColor mixed = At(canvas, 4, 4);
        EXPECT_NEAR(mixed.red(), 128, 2);
        EXPECT_NEAR(mixed.blue(), 127, 2);
    }
}

TEST_F(PictureFiles, MissingOrBrokenFileLeavesAnEmptyPictureThatDrawsNothing)
{
    QFile broken(dir_.filePath("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The file starts like a PNG but cannot be decoded, so it fails the same way as a file that is
    // missing: the picture is empty, its depth is 0, and the canvas keeps its colour.
    broken.write("\x89PNG not really");
    broken.close();
    for (const QString& path : {dir_.filePath("missing.png"), broken.fileName()}) {
        Picture picture;
        EXPECT_FALSE(picture.load(path));
        EXPECT_TRUE(picture.isEmpty());
        EXPECT_EQ(picture.depth(), 0);
        QImage canvas = Canvas(QSize(4, 4), QColor(1, 2, 3));
        QPainter painter(&canvas);
        picture.draw(painter, canvas.rect());
        painter.end();
        EXPECT_EQ(At(canvas, 2, 2), QColor(1, 2, 3));
    }
}

TEST_F(PictureFiles, ReleaseEmptiesThePicture)
{
    Picture picture(test::Strip({Qt::red}, 2, 2));
    picture.release();
    EXPECT_TRUE(picture.isEmpty());
    EXPECT_EQ(picture.width(), 0);
}

TEST(PictureDrawing, StretchesTheSourcePartOntoTheDestination)
{
    const Picture picture(test::Strip({QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)}, 4, 4));
    QImage canvas = Canvas(QSize(40, 40));
    QPainter painter(&canvas);
    // The source rectangle (4, 0, 4, 4) is the middle 4 x 4 part, the green one. Stretched over 40
    // x 40, it must reach both opposite corners.
    picture.draw(painter, QRect(0, 0, 40, 40), QRect(4, 0, 4, 4));  // middle part only
    picture.draw(painter, QRect(0, 0, 40, 40), QRect(4, 0, 4, 4));  // again from the kept copy
    painter.end();
    EXPECT_EQ(At(canvas, 0, 0), QColor(0, 255, 0));
    EXPECT_EQ(At(canvas, 39, 39), QColor(0, 255, 0));
}

TEST_F(PictureFiles, CacheDecodesEachFileOncePerPreparation)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(qRgba(200, 100, 50, 128));
    const QString path = Save("shared.png", image);
    PictureCache cache;
    // The two Premultiply requests share one image, as their equal cacheKey shows. The None
    // request is a separate entry, which makes 2. The missing file comes back empty, and the size
    // was checked before that request.
    const Picture a = cache.Get(path, Preparation::Premultiply);
    const Picture b = cache.Get(path, Preparation::Premultiply);
    const Picture plain = cache.Get(path, Preparation::None);
    EXPECT_EQ(a.image().cacheKey(), b.image().cacheKey());
    EXPECT_TRUE(a.prepared());
    EXPECT_FALSE(plain.prepared());
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_TRUE(cache.Get(dir_.filePath("none.png"), Preparation::None).isEmpty());
}

}  // namespace
}  // namespace halvex
