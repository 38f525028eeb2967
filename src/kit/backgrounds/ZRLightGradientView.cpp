/*
 * Supplies the light gradient image, or the dark view's black one, to the inherited painting code.
 * The static functions serve callers that name the class; the virtual hook at the end serves
 * painting.
 */
#include "kit/backgrounds/ZRLightGradientView.h"

#include "kit/backgrounds/ZRGradientImages.h"

ZRLightGradientView::ZRLightGradientView(QWidget* parent)
    : ZRDarkGradientView(parent)
{
}

QImage ZRLightGradientView::gradientImageForBlackInterface(bool black)
{
    return black ? ZRDarkGradientView::gradientImageForBlackInterface(true)
                 : ZRGradientImages::resourceImage(ZRGradientImages::Light);
}

QImage ZRLightGradientView::gradientImage()
{
    return gradientImageForBlackInterface(false);
}

QImage ZRLightGradientView::gradientImageOfClassForBlackInterface(bool black) const
{
    return gradientImageForBlackInterface(black);
}
