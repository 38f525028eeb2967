/*
 * Paints a gradient over the whole view and takes mouse presses. paintEvent calls the virtual
 * drawGradientInRect, which uses a shared flat brush or an image. For the image,
 * currentGradientImage asks hasBlackInterface and then the virtual
 * gradientImageOfClassForBlackInterface, because the static image functions cannot be overridden.
 */
#include "kit/backgrounds/ZRDarkGradientView.h"

#include "kit/backgrounds/ZRGradientImages.h"
#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"

#include <QMouseEvent>
#include <QPainter>

ZRDarkGradientView::ZRDarkGradientView(QWidget* parent)
    : QWidget(parent)
{
    // Qt does not clear the background beforehand, so painting must cover the whole view.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage ZRDarkGradientView::gradientImageForBlackInterface(bool black)
{
    return black ? ZRGradientImages::blackImage() : ZRGradientImages::resourceImage(ZRGradientImages::Dark);
}

QImage ZRDarkGradientView::gradientImage()
{
    return gradientImageForBlackInterface(false);
}

QImage ZRDarkGradientView::currentGradientImage() const
{
    return gradientImageOfClassForBlackInterface(hasBlackInterface());
}

QImage ZRDarkGradientView::gradientImageOfClassForBlackInterface(bool black) const
{
    return gradientImageForBlackInterface(black);
}

void ZRDarkGradientView::drawGradientInRect(QPainter& painter, const QRectF& rect)
{
    if (ZRDrawFlatUserInterface()) {
        // The flat brush depends on the black look alone; the class's own image plays no part
        // here.
        painter.fillRect(rect, ZRGradientImages::flatGradient(hasBlackInterface()));
        return;
    }
    painter.drawImage(rect, currentGradientImage());
}

void ZRDarkGradientView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    drawGradientInRect(painter, bounds);
    if (drawWhiteStripeAtTop()) {
        // Replaces the gradient's pixels in the top row instead of blending the white over them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRectF(bounds.x(), bounds.y(), bounds.width(), 1), QColor::fromRgbF(1, 1, 1, 0.9f));
    }
}

void ZRDarkGradientView::mousePressEvent(QMouseEvent* event)
{
    if (m_mouseDownActionBlock)
        m_mouseDownActionBlock(event);
    // Accepted after the block has run, so a block that ignores the event still does not pass it
    // to the parent.
    event->accept();
}
