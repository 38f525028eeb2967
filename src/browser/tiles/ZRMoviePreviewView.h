#pragma once

#include "browser/tiles/ZRPreviewView.h"
#include "browser/controls/ZRRatingCell.h"
#include "platform/values/ZRValue.h"

#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class QInputEvent;
class ZRMoviePreviewMovieView;
class ZRMoviePreviewWebView;
class ZRMovieRepresentationPrototype;

// The tile of a movie in the grid: its poster (or cover) under a 22-point header
// with a menu button, the name and the star rating, a duration bezel and badges.
// While the pointer rests on the picture a play badge fades in and, after "Hover
// Preview Delay", the movie plays in the tile: a local movie in a small movie view
// with the shared slider window over it, an online result in its site's embedded
// player. One preview plays at a time, in the one core of the playing tile, which
// ends at every stop. A click on the picture plays the movie in the player.
//
// Painting never opens nor decodes a movie: it draws the images the background
// loader holds.
class ZRMoviePreviewView : public ZRPreviewView {
    Q_OBJECT
public:
    explicit ZRMoviePreviewView(const ZRValue& item = ZRValue(), QWidget* parent = nullptr);
    ~ZRMoviePreviewView() override;

    void setRepresentedItem(const ZRValue& item) override;

    // --- Geometry, for the tile's bounds (a snapshot draws at its own origin).
    QRectF headerFrame() const { return headerFrameForBounds(bounds()); }
    QRectF previewFrame() const { return previewFrameForBounds(bounds()); }
    QRectF contextMenuButtonFrame() const { return contextMenuButtonFrameForBounds(bounds()); }
    QRectF ratingCellFrame() const { return ratingCellFrameForBounds(bounds()); }
    static QRectF headerFrameForBounds(const QRectF& bounds);
    static QRectF previewFrameForBounds(const QRectF& bounds);
    // Only while the header is hovered or the menu is open, and the stars are not
    // being dragged; else empty.
    QRectF contextMenuButtonFrameForBounds(const QRectF& bounds) const;
    // Empty without stars; while hovered (not with the menu open) or dragged, shown
    // from 89 points of width; otherwise only for a rating of 1 or more above 140.
    QRectF ratingCellFrameForBounds(const QRectF& bounds) const;

    // --- State.
    // An online result, or a movie that plays here or opens in its application
    // (and is not missing), while the tile may hover.
    bool canTriggerAction() const;
    bool canTriggerActionWithSingleClick() const;
    bool isHoveringHeader() const { return m_isHoveringHeader; }
    bool isHoveringPreview() const { return m_isHoveringPreview; }
    double badgeAnimationStage() const { return m_badgeAnimationStage; }
    void setBadgeAnimationStage(double stage);
    bool hasRatingCell() const { return m_ratingCell.has_value(); }
    void setCanHover(bool canHover) override;

    // --- Pointer areas: the header and the picture of the tile's visible part.
    void mouseEnteredHeader();
    void mouseExitedHeader();
    void mouseEnteredPreview();
    void mouseExitedPreview();
    // The pointing hand while the pointer is over the picture and a single click acts;
    // asked again when the single-click behaviour changes.
    void cursorUpdate();

    // --- Hover preview.
    // "Hover Preview Delay" in seconds (1.0 when absent), read on every start.
    static double previewPlaybackDelay();
    static void setPreviewPlaybackDelay(double delay);
    // The tile whose preview plays now, or none.
    static ZRMoviePreviewView* playingPreviewView();
    void startPreviewPlayerTimer();
    void stopPreviewPlayerTimer();
    bool isPreviewPlayerTimerActive() const { return m_previewPlayerTimer.isActive(); }
    void playPreviewMovieAfterDelay();
    // Every stop: the timer, the slider window, the file and the core (the view
    // hides when asked); an online preview's page goes.
    void stopPreviewMovieAndHide(bool hide);
    void checkPreviewMovieFrame();
    // The hover view: the movie view of a local movie, or null.
    ZRMoviePreviewMovieView* moviePreviewMovieView() const;
    ZRMoviePreviewWebView* moviePreviewWebView() const;

    // --- Rating.
    bool tracksRatingCell() const { return m_tracksRatingCell; }
    void setTracksRatingCell(bool tracks);
    // The tiles whose stars move together during one drag.
    static QList<QPointer<ZRMoviePreviewView>>& trackingMoviePreviewViews();
    // The stars' action: with Shift or Alt every tile of the drag gets the value,
    // else this one. The release also refreshes the library after the event.
    void setRatingFromCell(int value, const QInputEvent* event, bool mouseUp);
    // Only when the whole number differs from the item's rating.
    void setRating(int rating);

    // --- The movie and its texts.
    void updateMovie() override;
    QString errorMessage() const override;
    void drawDummyInRect(QPainter& painter, const QRectF& rect) const;
    // The duration bezel's text: the duration above 0.1 s, "?" for a missing movie
    // shown under a veil, an ellipsis while the crawler works; else none.
    QString durationText() const;
    // A movie never played carries the unwatched mark (unless "Hide Zero-Counter
    // Indicators").
    bool showsUnwatchedMark() const;
    // The status of a running download scaled into the picture, and below it a
    // progress capsule once the fraction is above 0.0001.
    static void drawDownloadStatusInRect(QPainter& painter, const QString& status, double fraction, const QRectF& preview);
    void drawPreviewViewContentWithBounds(QPainter& painter, const QRectF& bounds) override;

    // The page's request of a movie file: stored once as "Preview Movie URL".
    void storePreviewMovieURL(const QUrl& url);

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRectF bounds() const { return QRectF(QPointF(), QSizeF(size())); }
    std::shared_ptr<ZRMovieRepresentationPrototype> movie() const;
    bool headersAreHoverOnly() const;
    bool isHoverActive() const;
    // Re-reads which area the pointer is in (the last position the tile saw).
    void updateTrackingAreas();
    bool pointerIsInside(const QRectF& area) const;
    void restartBadgeFade();
    void animateBadge();
    void startLocalPreview();
    void startOnlinePreview();
    void startRatingDrag(QMouseEvent* event);
    void endRatingDrag(QMouseEvent* event);
    void popUpHeaderMenu();
    void drawContent(QPainter& painter, const QRectF& bounds);
    void drawHeader(QPainter& painter, const QRectF& bounds, bool displayAsMissing, bool hoverOnly, bool missingVolume,
        double opacity);

    std::optional<ZRRatingCell> m_ratingCell;
    QPointer<ZRMoviePreviewMovieView> m_movieView;
    QPointer<ZRMoviePreviewWebView> m_webView;
    std::optional<QPointF> m_pointer;
    QRectF m_previewDocumentFrame;
    QTimer m_previewPlayerTimer;
    QTimer m_checkFrameTimer;
    QTimer m_badgeTimer;
    double m_badgeAnimationStage = 0;
    bool m_isHoveringHeader = false;
    bool m_isHoveringPreview = false;
    bool m_tracksRatingCell = false;
    bool m_dragsRating = false;
    bool m_opensMovieForPreview = false;
    QImage m_uprightPosterSource;
    QImage m_uprightPoster;
};
