/*
 * Supplies the light or black gradient image according to the window the view sits in. The
 * inherited painting code asks hasBlackInterface at each paint, so a change shows at the next
 * repaint.
 */
#include "kit/backgrounds/ZRAdaptiveGradientView.h"

#include "app/ZRMainController.h"
#include "foundation/images/ZRImageExtensions.h"

ZRAdaptiveGradientView::ZRAdaptiveGradientView(QWidget* parent)
    : ZRLightGradientView(parent)
{
}

QImage ZRAdaptiveGradientView::gradientImageForBlackInterface(bool black)
{
    if (black)
        return ZRLightGradientView::gradientImageForBlackInterface(true);
    // Made at the first light request and shared by later ones; black requests return before it.
    static const QImage image
        = imageDarkenedWithColor(ZRLightGradientView::gradientImageForBlackInterface(false), QColor::fromRgbF(0, 0, 0, 0.03f));
    return image;
}

QImage ZRAdaptiveGradientView::gradientImage()
{
    return gradientImageForBlackInterface(false);
}

bool ZRAdaptiveGradientView::hasBlackInterface() const
{
    // Only the main window (known by its class) has a black interface.
    ZRMainController* controller = ZRMainController::defaultController();
    return window()->inherits("ZRMainWindow") && controller && controller->hasBlackInterface();
}

QImage ZRAdaptiveGradientView::gradientImageOfClassForBlackInterface(bool black) const
{
    // Resolves to this class's static function; without this override the light view's undarkened
    // image would be painted.
    return gradientImageForBlackInterface(black);
}
