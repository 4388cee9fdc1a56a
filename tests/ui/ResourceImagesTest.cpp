/*
 * Checks that the pictures built into the program load from Qt's resources and are neither blank
 * nor solid squares. The parameterised test loads each listed picture in two densities and counts
 * its opaque pixels; the last test asks the finished program icon which sizes it offers.
 */
#include "ui/ResourceImages.h"

#include "support/QtPrinters.h"

#include <QImage>
#include <gtest/gtest.h>

namespace verbilon {
namespace {

struct Image {
    const char* path; // without ".png"
    // Side of the square in pixels at normal density; the @2x file has twice that.
    int size;
    friend void PrintTo(const Image& i, std::ostream* out) { *out << i.path; }
};

class ResourceImages : public ::testing::TestWithParam<Image> {};

// Each image exists at its size and twice that, and draws something on a transparent ground.
TEST_P(ResourceImages, BothDensitiesArePresentAndDrawn) {
    // Paths that start with a colon are looked up in Qt's resources, so these are registered
    // before the first load.
    registerResources();
    for (const int scale : {1, 2}) {
        const QString path = QString::fromLatin1(GetParam().path) +
                             (scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
        const QImage image(path);
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(image.size(), QSize(GetParam().size, GetParam().size) * scale);
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The comparison adds 0 or 1; half-transparent edge pixels do not count.
                opaque += qAlpha(image.pixel(x, y)) == 255;
            }
        }
        // For a 16 by 16 picture, more than 64 and fewer than 256 pixels must be opaque, so an
        // empty picture fails here and a filled square fails at the next check.
        EXPECT_GT(opaque, image.width() * image.height() / 4) << path.toStdString();
        EXPECT_LT(opaque, image.width() * image.height()) << path.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, ResourceImages,
    ::testing::Values(Image{":/icons/app", 32}, Image{":/toolbar/load", 16},
                      Image{":/toolbar/save", 16}, Image{":/toolbar/clear", 16},
                      Image{":/toolbar/addword", 16}, Image{":/toolbar/harvest", 16},
                      Image{":/toolbar/settings", 16}, Image{":/toolbar/help", 16}));

TEST(ProgramIcon, OffersBothSizes) {
    const QList<QSize> sizes = programIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(64, 64)));
}

} // namespace
} // namespace verbilon
