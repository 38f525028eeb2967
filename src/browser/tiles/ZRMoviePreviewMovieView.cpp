/*
 * Paints the background of a tile's playing preview and sorts its pointer events. A left press on
 * the slider strip starts a drag, provided the shared slider window is visible and belongs to this
 * view. Moves and the release of that drag are forwarded in global coordinates. Other presses,
 * moves and releases are ignored, so Qt offers them to the parent widget.
 */
#include "browser/tiles/ZRMoviePreviewMovieView.h"

#include "browser/tiles/ZRMoviePreviewSliderWindow.h"
#include "browser/tiles/ZRPreviewView.h"
#include "foundation/gui/ZRStringDrawing.h"

#include <QMouseEvent>
#include <QPainter>

ZRMoviePreviewMovieView::ZRMoviePreviewMovieView(QWidget* parent) : ZRMovieView(parent)
{
    setCursor(Qt::PointingHandCursor);
    setControllerVisible(false);
    setPreservesAspectRatio(false);
}

void ZRMoviePreviewMovieView::drawBackgroundWithBounds(QPainter& painter, const QRectF& bounds)
{
    painter.fillRect(bounds, borderColor());
    // The text belongs to the tile, so it is drawn only while the direct parent is a
    // ZRPreviewView.
    if (auto* tile = qobject_cast<ZRPreviewView*>(parentWidget())) {
        const QString message = tile->errorMessage();
        if (!message.isEmpty())
            scaleToFitAndDrawInRect(painter, message, bounds);
    }
}

// Unaccepted events go on to the tile (clicks, the menu) and through it to the
// grid's viewport (the wheel), so only the slider strip is handled here.
void ZRMoviePreviewMovieView::mousePressEvent(QMouseEvent* event)
{
    const ZRMoviePreviewSliderWindow* sliderWindow = ZRMoviePreviewSliderWindow::sharedWindow();
    if (event->button() == Qt::LeftButton && previewSliderFrame().contains(event->position().toPoint())
        && sliderWindow && sliderWindow->movieView() == this && sliderWindow->isVisible()) {
        // Moves and the release follow this flag, not the pointer's place, so a drag goes on
        // outside the strip.
        m_tracksSlider = true;
        ZRMoviePreviewSliderWindow::mouseDownOnSlider(event->globalPosition());
        event->accept();
        return;
    }
    event->ignore();
}

void ZRMoviePreviewMovieView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracksSlider) {
        event->ignore();
        return;
    }
    ZRMoviePreviewSliderWindow::mouseDraggedOnSlider(event->globalPosition());
}

void ZRMoviePreviewMovieView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracksSlider) {
        event->ignore();
        return;
    }
    m_tracksSlider = false;
    ZRMoviePreviewSliderWindow::mouseUpOnSlider(event->globalPosition());
}
