#pragma once

#include "browser/ZRPreviewView.h"
#include "platform/values/ZRValue.h"

#include <QString>

// The tile of a movie in the grid.
//
// Still to come with the movie tiles: the tile's own layout, header controls,
// badges, hover previews and click actions. What stands is a poster under the
// movie's name, drawn from the image the background loader holds (never decoded
// while painting), and what an online item's settings hold for its hover preview:
// "Match ID" (the video site's identifier of the result), read when the preview
// starts, and "Preview Movie URL", stored when the page asks for the movie.
class ZRMoviePreviewView : public ZRPreviewView {
    Q_OBJECT
public:
    explicit ZRMoviePreviewView(const ZRValue& item = ZRValue(), QWidget* parent = nullptr);

    void drawPreviewViewContentWithBounds(QPainter& painter, const QRectF& bounds) override;

    // The online item's settings record shown by the preview.
    void setItemSettings(const ZRDictionary& settings) { m_settings = settings; }

    // Starts the preview of the shown item after the delay; answers the "Match ID"
    // it starts with (empty when the item has none, and nothing starts).
    QString playPreviewMovieAfterDelay(int delayMilliseconds);
    // The page asked for its preview movie at this address.
    void storePreviewMovieURL(const QString& url);

private:
    ZRDictionary m_settings;
};
