#pragma once

#include "platform/values/ZRValue.h"

#include <QString>
#include <QWidget>

// The hover preview of an online item: its web page plays the site's preview movie.
//
// Still to come with the browser views: the web view, its page and the player.
// What stands is what the item's settings hold for it: "Match ID" (the video site's
// identifier of the result), read when the preview starts, and "Preview Movie URL"
// (the address of the preview movie), stored when the page asks for the movie.
class ZRMoviePreviewView : public QWidget {
    Q_OBJECT
public:
    explicit ZRMoviePreviewView(QWidget* parent = nullptr);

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
