/*
 * Offers the inherited black image as this class's default; the painting is inherited.
 */
#include "kit/backgrounds/ZRBlackGradientView.h"

ZRBlackGradientView::ZRBlackGradientView(QWidget* parent)
    : ZRDarkGradientView(parent)
{
}

QImage ZRBlackGradientView::gradientImage()
{
    return gradientImageForBlackInterface(true);
}
