/*
 * Supplies the inverse grey image in three strengths of white tint, or the dark view's black
 * image. Painting reaches them through the overridden class hook and uses the strongest tint
 * unless the interface is black.
 */
#include "kit/backgrounds/ZRInverseGrayGradientView.h"

#include "foundation/images/ZRImageExtensions.h"
#include "kit/backgrounds/ZRGradientImages.h"

ZRInverseGrayGradientView::ZRInverseGrayGradientView(QWidget* parent)
    : ZRDarkGradientView(parent)
{
}

QImage ZRInverseGrayGradientView::gradientImageForBlackInterface(bool black)
{
    return black ? ZRDarkGradientView::gradientImageForBlackInterface(true) : gradientImageWithTintLevel(2);
}

QImage ZRInverseGrayGradientView::gradientImage()
{
    return gradientImageForBlackInterface(false);
}

QImage ZRInverseGrayGradientView::gradientImageWithTintLevel(int level)
{
    const QImage& plain = ZRGradientImages::resourceImage(ZRGradientImages::InverseGray);
    if (level < 1)
        return plain;
    // Both tinted images are made at the first call with a level of 1 or more, then kept. Despite
    // the helper's name, white lightens the image. Level 0 gives the plain image, 1 the 0.4 tint,
    // 2 and up the 0.6 tint.
    static const QImage lighter = imageDarkenedWithColor(plain, QColor::fromRgbF(1, 1, 1, 0.4f));
    static const QImage lightest = imageDarkenedWithColor(plain, QColor::fromRgbF(1, 1, 1, 0.6f));
    return level == 1 ? lighter : lightest;
}

QImage ZRInverseGrayGradientView::gradientImageOfClassForBlackInterface(bool black) const
{
    return gradientImageForBlackInterface(black);
}
