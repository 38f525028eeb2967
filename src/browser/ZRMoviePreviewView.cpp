/*
 * Paints a movie's tile in layers: border colour, poster or cover, header, then the base class's
 * content on top. The defaults are read anew at each paint, so a changed mode shows at the next
 * repaint.
 */
#include "browser/ZRMoviePreviewView.h"

#include "browser/ZRGroupView.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovieView.h"

#include <QPainter>

ZRMoviePreviewView::ZRMoviePreviewView(const ZRValue& item, QWidget* parent) : ZRPreviewView(item, parent)
{
}

void ZRMoviePreviewView::drawPreviewViewContentWithBounds(QPainter& painter, const QRectF& bounds)
{
    painter.fillRect(bounds, ZRMovieView::borderColor());
    const ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    const bool coverMode = defaults.integerForKey(QStringLiteral("Preview Mode (Current)")) > 0;
    const bool hoverOnly = defaults.boolForKey(
        coverMode ? QStringLiteral("Hover Cover Headers") : QStringLiteral("Hover Preview Headers"));
    // In hover-only mode an unselected tile has a header height of 0, which also skips the header
    // drawing below.
    const double header = hoverOnly && !selected() ? 0.0 : ZRGroupView::moviePreviewViewHeaderHeight();
    const QRectF headerFrame(bounds.x(), bounds.y(), bounds.width(), header);
    // In hover-only mode the image keeps the whole tile, so selecting the tile lays the header
    // over it instead of moving it.
    const QRectF imageFrame = hoverOnly ? bounds : bounds.adjusted(0, header, 0, 0);
    if (const auto movie = representedItem().objectAs<ZRMovieRepresentationPrototype>()) {
        movie->loadImagesInBackgroundIfNecessary();
        const QImage image = coverMode ? movie->coverImageInstanceOnly(true, false, false)
                                       : movie->posterImageInstanceOnly(true, false, false, false);
        // Without an image yet, the border colour filled above stays visible.
        if (!image.isNull())
            drawPosterImage(painter, image, imageFrame);
    }
    if (header > 0) {
        drawHeaderBackgroundInRect(painter, headerFrame, 0.0, false, false);
        drawHeaderContentInRect(painter, headerFrame.adjusted(5, 4, -5, 0), QColor(), selected() ? 1.0 : 0.0);
    }
    ZRPreviewView::drawPreviewViewContentWithBounds(painter, bounds);
}

QString ZRMoviePreviewView::playPreviewMovieAfterDelay(int delayMilliseconds)
{
    Q_UNUSED(delayMilliseconds); // the player comes with the movie tiles
    return m_settings.stringForKey(QStringLiteral("Match ID"));
}

void ZRMoviePreviewView::storePreviewMovieURL(const QString& url)
{
    // An empty address is handed on as an empty value, not as an empty string.
    m_settings.setOrRemoveObject(url.isEmpty() ? ZRValue() : ZRValue(url), QStringLiteral("Preview Movie URL"));
}
