/*
 * Checks two small contracts of the browser's views. A poster whose image name has the legacy form
 * must be drawn flipped back, which is read from a single pixel of a tiny canvas. A group view
 * must hand its preview size and a reordered list of children to the static handlers installed for
 * them.
 */
#include "browser/ZRGroupView.h"
#include "browser/tiles/ZRPreviewView.h"
#include "foundation/images/ZRImageExtensions.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QPainter>

namespace {

// A 2x2 image: red on top, blue below.
QImage topRedBottomBlue()
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(1, 0, Qt::red);
    return image;
}

QColor topPixelDrawn(const QImage& poster)
{
    // The canvas is as large as the poster and the target rectangle, so nothing is scaled and the
    // pixel read is purely one of the poster's upper row.
    QImage canvas(2, 2, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    ZRPreviewView::drawPosterImage(painter, poster, QRectF(0, 0, 2, 2));
    painter.end();
    return canvas.pixelColor(0, 0);
}

TEST(ZRPreviewView, DrawsLegacyArchivePostersTheRightWayUp)
{
    const QImage upright = topRedBottomBlue();
    EXPECT_EQ(topPixelDrawn(upright), QColor(Qt::red));
    QImage legacyCopy = flippedImage(upright); // kept flipped, named "_<ID>_ARD_"
    setImageName(legacyCopy, "_ABC_ARD_");
    EXPECT_EQ(topPixelDrawn(legacyCopy), QColor(Qt::red));
    QImage otherFlipped = flippedImage(upright);
    setImageName(otherFlipped, "poster");
    EXPECT_EQ(topPixelDrawn(otherFlipped), QColor(Qt::blue)) << "only the legacy suffix is drawn flipped";
}

TEST(ZRGroupView, HandsItsPreviewSizeAndReorderedChildrenOn)
{
    QSize maximum;
    ZRArray stored;
    const QMimeData* storedPasteboard = nullptr;
    ZRGroupView::setMaximumPreviewSizeHandler([&](const QSize& size) { maximum = size; });
    ZRGroupView::setStoreSequenceHandler([&](const ZRArray& children, const QMimeData* pasteboard) {
        stored = children;
        storedPasteboard = pasteboard;
    });
    ZRGroupView view;
    view.setPreviewSize(QSize(240, 180));
    EXPECT_EQ(maximum, QSize(240, 180));
    const ZRArray order{ZRValue("B"), ZRValue("A")};
    QMimeData pasteboard;
    view.childrenWereReordered(order, &pasteboard);
    EXPECT_TRUE(stored.isIdenticalTo(order));
    EXPECT_EQ(storedPasteboard, &pasteboard);
    // The handlers are static and refer to locals of this test, so they are taken back before
    // those locals go.
    ZRGroupView::setMaximumPreviewSizeHandler({});
    ZRGroupView::setStoreSequenceHandler({});
}

} // namespace
