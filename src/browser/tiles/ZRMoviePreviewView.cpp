/*
 * Turns the pointer's place on a movie tile into header controls, a fading badge, a hover preview
 * and rating drags. Pointer events store m_pointer, and updateTrackingAreas compares it with the
 * header and picture frames and calls the enter and exit handlers. Entering the picture starts a
 * one-shot delay, after which a local or web preview plays, on one tile at a time. A repeating
 * check ends the preview when the tile has moved or lost the pointer, and stopPreviewMovieAndHide
 * is the common way to end it. A rating drag shares one static list of tiles between press and
 * release.
 */
#include "browser/tiles/ZRMoviePreviewView.h"

#include "app/ZRMainController.h"
#include "browser/ZRGroupView.h"
#include "browser/tiles/ZRMoviePreviewSliderWindow.h"
#include "browser/tiles/ZRMoviePreviewMovieView.h"
#include "browser/tiles/ZRMoviePreviewWebView.h"
#include "foundation/gui/ZRDrawingUtilities.h"
#include "foundation/gui/ZREventExtensions.h"
#include "library/movies/ZRMovieRepresentationOnlineStub.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovie.h"
#include "playback/ZRMovieView.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <cmath>

namespace {
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

bool isCoverMode() { return defaults().integerForKey(QStringLiteral("Preview Mode (Current)")) >= 1; }

// The tile whose preview runs now, shared by all tiles. It reads null once that tile is deleted.
QPointer<ZRMoviePreviewView>& playingTile()
{
    static QPointer<ZRMoviePreviewView> tile;
    return tile;
}

} // namespace

ZRMoviePreviewView::ZRMoviePreviewView(const ZRValue& item, QWidget* parent) : ZRPreviewView(item, parent)
{
    m_previewPlayerTimer.setSingleShot(true);
    connect(&m_previewPlayerTimer, &QTimer::timeout, this, &ZRMoviePreviewView::playPreviewMovieAfterDelay);
    m_checkFrameTimer.setSingleShot(true);
    connect(&m_checkFrameTimer, &QTimer::timeout, this, &ZRMoviePreviewView::checkPreviewMovieFrame);
    m_badgeTimer.setSingleShot(true);
    // Each tick is a single shot: animateBadge starts the timer again until the fade has reached
    // its end.
    m_badgeTimer.setInterval(15);
    connect(&m_badgeTimer, &QTimer::timeout, this, &ZRMoviePreviewView::animateBadge);
    // Tiles made while "Hide Preview Ratings" is on keep no stars.
    if (!defaults().boolForKey(QStringLiteral("Hide Preview Ratings")))
        m_ratingCell.emplace();
    // Comes after the rating cell is made, because it loads the item's rating into that cell.
    setRepresentedItem(item);
}

ZRMoviePreviewView::~ZRMoviePreviewView()
{
    // Gives back a movie opened only for the preview and closes the slider window if it belongs to
    // this tile.
    stopPreviewMovieAndHide(true);
    trackingMoviePreviewViews().removeAll(QPointer<ZRMoviePreviewView>(this));
}

void ZRMoviePreviewView::setRepresentedItem(const ZRValue& item)
{
    // Has to run before the base class takes the new item: the stop releases the movie through
    // movie(), which reads the represented item and would otherwise find the new one.
    if (!item.isIdenticalTo(representedItem()) || m_movieView || m_webView)
        stopPreviewMovieAndHide(true);
    ZRPreviewView::setRepresentedItem(item);
    m_badgeAnimationStage = 0;
    m_isHoveringHeader = false;
    m_isHoveringPreview = false;
    // Both images were derived from the previous item, so they are dropped with it.
    m_uprightPosterSource = QImage();
    m_uprightPoster = QImage();
    const auto shown = movie();
    if (m_ratingCell) {
        m_ratingCell->setValue(shown ? shown->rating().intValue() : 0);
    }
}

bool ZRMoviePreviewView::event(QEvent* event)
{
    // The tool tip is made when it is asked for, not for every tile that shows.
    if (event->type() == QEvent::ToolTip) {
        const auto shown = movie();
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), shown ? shown->toolTip() : QString(), this);
        return true;
    }
    return ZRPreviewView::event(event);
}

std::shared_ptr<ZRMovieRepresentationPrototype> ZRMoviePreviewView::movie() const
{
    return representedItem().objectAs<ZRMovieRepresentationPrototype>();
}

// --- Geometry ---------------------------------------------------------------------

QRectF ZRMoviePreviewView::headerFrameForBounds(const QRectF& bounds)
{
    return QRectF(bounds.x(), bounds.y(), bounds.width(), ZRGroupView::moviePreviewViewHeaderHeight());
}

QRectF ZRMoviePreviewView::previewFrameForBounds(const QRectF& bounds)
{
    // Header and picture share the bounds without gap or overlap. With a header 24 high, bounds
    // from 0 to 200 give a header from 0 to 24 and a picture from 24 to 200.
    const double header = ZRGroupView::moviePreviewViewHeaderHeight();
    return QRectF(bounds.x(), bounds.y() + header, bounds.width(), bounds.height() - header);
}

QRectF ZRMoviePreviewView::contextMenuButtonFrameForBounds(const QRectF& bounds) const
{
    // An empty rectangle means that there is no button, and mousePressEvent relies on that. The
    // button gives way while stars are dragged and stays while the tile's menu is open.
    if ((!m_isHoveringHeader && !displaysMenu()) || m_tracksRatingCell)
        return QRectF();
    const double header = ZRGroupView::moviePreviewViewHeaderHeight();
    return QRectF(bounds.x(), bounds.y() + std::floor((header - 18) / 2), 18, 18);
}

QRectF ZRMoviePreviewView::ratingCellFrameForBounds(const QRectF& bounds) const
{
    const auto shown = movie();
    if (!m_ratingCell || !shown || shown->isOnlineItem())
        return QRectF();
    // While the header is hovered or the stars are dragged, even an unrated movie shows stars, if
    // the tile is wide enough. The 0.1 lets a width of exactly the minimum plus 18 pass the strict
    // comparison. Otherwise stars need a rating of at least 1 and a width above 140, so a rated
    // tile 140 wide shows none until it is hovered.
    bool shows;
    if ((m_isHoveringHeader || m_tracksRatingCell) && !displaysMenu())
        shows = bounds.width() > ZRGroupView::moviePreviewViewMinimumWidth() + 18 - 0.1;
    else
        shows = shown->rating().intValue() >= 1 && bounds.width() > 140;
    if (!shows)
        return QRectF();
    // The frame sits at the right edge: in bounds 200 wide starting at 0 it runs from 132 to 200.
    return QRectF(bounds.x() + bounds.width() - 68, bounds.y() + 1, 68, 21);
}

// --- State ------------------------------------------------------------------------

bool ZRMoviePreviewView::canTriggerAction() const
{
    const auto shown = movie();
    if (!canHover() || !shown)
        return false;
    // A movie that cannot be played here still has an action when an application path is known for
    // it and it is not missing.
    return shown->isOnlineItem() || shown->canPlay() || (!shown->applicationPath().isEmpty() && !shown->isMissing());
}

bool ZRMoviePreviewView::canTriggerActionWithSingleClick() const
{
    return canTriggerAction() && singleClickBehavior() != 1;
}

void ZRMoviePreviewView::setBadgeAnimationStage(double stage)
{
    m_badgeAnimationStage = std::clamp(stage, 0.0, 1.0);
    update();
}

bool ZRMoviePreviewView::headersAreHoverOnly() const
{
    return defaults().boolForKey(isCoverMode() ? QStringLiteral("Hover Cover Headers") : QStringLiteral("Hover Preview Headers"));
}

// The pointer counts only in the active window, and not while a button is held
// (the grid's gestures, the rating drag).
bool ZRMoviePreviewView::isHoverActive() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive && window() && window()->isActiveWindow()
        && QGuiApplication::mouseButtons() == Qt::NoButton;
}

void ZRMoviePreviewView::setCanHover(bool canHover)
{
    // Compared before the base class stores the new value; afterwards the two would no longer
    // differ.
    const bool changed = canHover != this->canHover();
    ZRPreviewView::setCanHover(canHover);
    if (!changed)
        return;
    if (canHover) {
        // The pointer may already rest on the tile, so the areas are checked now instead of at its
        // next move.
        updateTrackingAreas();
    } else {
        m_badgeTimer.stop();
        m_badgeAnimationStage = 0;
        update();
    }
}

// --- Pointer areas -------------------------------------------------------------------

bool ZRMoviePreviewView::pointerIsInside(const QRectF& area) const
{
    // m_pointer is empty after the pointer has left or the tile was hidden, and then no area
    // contains it.
    if (!m_pointer || !canHover() || !window() || !window()->isActiveWindow() || !isVisible())
        return false;
    // The part of the tile inside the grid's viewport (the hover view over the
    // picture does not count as covering it).
    QRectF visible(rect());
    // The parent's rectangle is moved into the tile's coordinates. A tile 150 high at y -50 in a
    // parent 400 high is visible from 50 to 150, so a pointer at y 30 does not count as inside.
    if (const QWidget* parent = parentWidget())
        visible &= QRectF(QRectF(parent->rect()).translated(-QPointF(pos())));
    return visible.intersected(area).contains(*m_pointer);
}

void ZRMoviePreviewView::updateTrackingAreas()
{
    // The handlers run only when an area's state differs from the stored flag. Moves within the
    // picture therefore do not start the preview delay over and over.
    const bool inHeader = pointerIsInside(headerFrame());
    if (inHeader != m_isHoveringHeader)
        inHeader ? mouseEnteredHeader() : mouseExitedHeader();
    const bool inPreview = pointerIsInside(previewFrame());
    if (m_isHoveringPreview && !inPreview)
        mouseExitedPreview();
    else if (!m_isHoveringPreview && inPreview)
        mouseEnteredPreview();
    cursorUpdate();
}

void ZRMoviePreviewView::cursorUpdate()
{
    const bool hand = canTriggerActionWithSingleClick() && pointerIsInside(previewFrame());
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ZRMoviePreviewView::mouseEnteredHeader()
{
    m_isHoveringHeader = true;
    update();
}

void ZRMoviePreviewView::mouseExitedHeader()
{
    m_isHoveringHeader = false;
    update();
}

void ZRMoviePreviewView::mouseEnteredPreview()
{
    if (!canHover())
        return;
    // Set before restartBadgeFade, because animateBadge takes the direction of the fade from this
    // flag.
    m_isHoveringPreview = true;
    startPreviewPlayerTimer();
    restartBadgeFade();
}

void ZRMoviePreviewView::mouseExitedPreview()
{

    m_isHoveringPreview = false;
    // Cancels a delay that is still running as well as a preview that already plays.
    stopPreviewMovieAndHide(true);
    restartBadgeFade();
}

void ZRMoviePreviewView::enterEvent(QEnterEvent* event)
{
    m_pointer = event->position();
    updateTrackingAreas();
}

void ZRMoviePreviewView::leaveEvent(QEvent*)
{

    // With the position gone, both areas count as left and their exit handlers run.
    m_pointer.reset();
    updateTrackingAreas();
}

void ZRMoviePreviewView::mouseMoveEvent(QMouseEvent* event)
{
    // During a rating drag the move belongs to the stars alone: neither the base class nor the
    // hover areas see it.
    if (m_dragsRating) {
        if (m_ratingCell && m_ratingCell->continueTracking(event->position(), ratingCellFrame()))
            setRatingFromCell(m_ratingCell->value(), event, false);
        return;
    }
    ZRPreviewView::mouseMoveEvent(event);
    // The position is kept even while a button is held, but the hover state stays frozen until a
    // move without buttons.
    m_pointer = event->position();
    if (event->buttons() == Qt::NoButton)
        updateTrackingAreas();
}

void ZRMoviePreviewView::changeEvent(QEvent* event)
{
    ZRPreviewView::changeEvent(event);
    // A window that is no longer active ends the hover, as leaving it does.
    if (event->type() == QEvent::ActivationChange)
        updateTrackingAreas();
}

void ZRMoviePreviewView::hideEvent(QHideEvent* event)
{
    // Dropped by the grid, moved as a snapshot, or its window went.
    ZRPreviewView::hideEvent(event);
    stopPreviewMovieAndHide(true);
    m_isHoveringPreview = false;
    m_isHoveringHeader = false;
    // Without a stored position, a tile that is shown again counts as not hovered until a new
    // pointer event arrives.
    m_pointer.reset();
    m_badgeTimer.stop();
    m_badgeAnimationStage = 0;
    // A tile the grid let go of: its item may drop its images a while later (a
    // tile hidden for its snapshot during a move comes back at once).
    if (!drawsCurtainImage()) {
        if (const auto shown = movie())
            shown->uncacheImagesAfterDelay();
    }
}

// --- Badge fade -------------------------------------------------------------------------

void ZRMoviePreviewView::restartBadgeFade()
{
    // Drops a tick still pending from the other direction and takes the first step at once.
    m_badgeTimer.stop();
    animateBadge();
}

void ZRMoviePreviewView::animateBadge()
{
    const auto shown = movie();
    const bool active = canHover() && QGuiApplication::applicationState() == Qt::ApplicationActive && window()
        && window()->isActiveWindow();
    // The badge fades for a missing movie, for any single-click behavior other than 1, and for
    // hover-only headers unless the movie is downloading. In the remaining cases, or in an
    // inactive window, the stage drops to 0 without steps.
    const bool fades = shown
        && (shown->isMissing() || singleClickBehavior() != 1 || (headersAreHoverOnly() && !shown->isDownloading()));
    if (!active || !fades) {
        m_badgeAnimationStage = 0;
        update();
        return;
    }
    if (m_isHoveringPreview) {
        // From 0 the stage goes 0.15, 0.30, 0.45, 0.60, 0.75, and the sixth step, 0.90, passes 0.8
        // and snaps to 1. The first step is immediate and the other five wait 15 ms each, so the
        // fade takes about 75 ms.
        m_badgeAnimationStage += 0.15;
        if (m_badgeAnimationStage > 0.8)
            m_badgeAnimationStage = 1.0;
        else
            m_badgeTimer.start();
    } else {
        // From 1 the stage goes 0.85, 0.70, 0.55, 0.40, 0.25, and the sixth step, 0.10, falls
        // below 0.2 and snaps to 0. A fade that is turned round midway goes on from the stage it
        // had reached.
        m_badgeAnimationStage -= 0.15;
        if (m_badgeAnimationStage < 0.2)
            m_badgeAnimationStage = 0;
        else
            m_badgeTimer.start();
    }
    update();
}

// --- Hover preview ---------------------------------------------------------------------

double ZRMoviePreviewView::previewPlaybackDelay()
{
    const ZRValue stored = defaults().objectForKey(QStringLiteral("Hover Preview Delay"));
    // Seconds. A value that is not a number counts as 1 second and a negative one as 0.
    return stored.isNumber() ? std::max(0.0, stored.doubleValue()) : 1.0;
}

void ZRMoviePreviewView::setPreviewPlaybackDelay(double delay)
{
    defaults().setDouble(delay, QStringLiteral("Hover Preview Delay"));
}

ZRMoviePreviewMovieView* ZRMoviePreviewView::moviePreviewMovieView() const { return m_movieView; }

ZRMoviePreviewWebView* ZRMoviePreviewView::moviePreviewWebView() const { return m_webView; }

ZRMoviePreviewView* ZRMoviePreviewView::playingPreviewView() { return playingTile(); }

void ZRMoviePreviewView::startPreviewPlayerTimer()
{
    // Stopped before the conditions are tested, so that an earlier delay cannot fire when this
    // start is refused.
    stopPreviewPlayerTimer();
    const auto shown = movie();
    // Cover mode never plays hover previews.
    if (!shown || !shown->canPlayPreview() || defaults().boolForKey(QStringLiteral("Do Not Start Preview On Hover"))
        || isCoverMode())
        return;
    // The setting is in seconds and the timer in milliseconds: 0.25 becomes 250.
    m_previewPlayerTimer.start(int(std::lround(previewPlaybackDelay() * 1000)));
}

void ZRMoviePreviewView::stopPreviewPlayerTimer() { m_previewPlayerTimer.stop(); }

void ZRMoviePreviewView::playPreviewMovieAfterDelay()
{
    stopPreviewPlayerTimer();
    const auto shown = movie();
    // The tile may have lost its window or its movie while the delay ran.
    if (!window() || !shown)
        return;
    // One preview at a time.
    if (playingTile() && playingTile() != this)
        playingTile()->stopPreviewMovieAndHide(true);
    if (shown->isOnlineItem())
        startOnlinePreview();
    else
        startLocalPreview();
}

void ZRMoviePreviewView::startLocalPreview()
{
    const auto shown = movie();
    // A movie opened for the preview alone is let go again at its stop.
    m_opensMovieForPreview = !shown->movieInstanceOnly(true, false);
    // The test above must come first: it records whether an instance existed before this call asks
    // for one to be opened.
    shown->movieInstanceOnly(false, false);
    // The pointer may have left by now. The preview is then given up, and a movie opened just
    // above is released again.
    if (!pointerIsInside(previewFrame())) {
        m_isHoveringPreview = false;
        if (m_opensMovieForPreview)
            shown->releaseMovie();
        m_opensMovieForPreview = false;
        update();
        return;
    }
    // The view is made once per tile and reused, since a stop only hides it. Its failure handler
    // is therefore connected once too.
    if (!m_movieView) {
        m_movieView = new ZRMoviePreviewMovieView(this);
        connect(m_movieView, &ZRMovieView::movieLoadFailed, this, [this] {
            // The error text shows where the picture would be; nothing beeps.
            if (m_movieView)
                m_movieView->releasePlayer();
            update();
        });
    }
    m_movieView->setGeometry(previewFrame().toRect());
    // Shown before updateMovie is called, which does nothing for a view that is not visible.
    m_movieView->show();
    // Kept for checkPreviewMovieFrame, which takes a different document frame as a sign that the
    // tile has moved.
    m_previewDocumentFrame = documentFrame();
    playingTile() = this;
    updateMovie();
    if (const std::shared_ptr<ZRMovie> playing = m_movieView->movie()) {
        // Set before play, so the preview does not start at another volume.
        playing->setVolume(float(ZRMainController::volume()));
        m_movieView->play();
        // The slider shows a fraction of the duration, so it needs a linear movie whose duration
        // is definite.
        if (!defaults().boolForKey(QStringLiteral("Hide Preview Controls")) && playing->isLinearMovie()
            && !playing->duration().isIndefinite())
            ZRMoviePreviewSliderWindow::fadeInForMovieView(m_movieView);
    }
    update();
    // The first check comes early, after 200 ms; as long as nothing has changed, the next ones
    // follow every 1100 ms.
    m_checkFrameTimer.start(200);
}

void ZRMoviePreviewView::startOnlinePreview()
{
    const auto stub = std::dynamic_pointer_cast<ZRMovieRepresentationOnlineStub>(movie());
    const QString videoID = stub ? ZRMoviePreviewWebView::videoIDForItem(*stub) : QString();
    // Without a video ID or an embed address there is nothing to load, so no web view is made.
    if (videoID.isEmpty() || ZRMoviePreviewWebView::embedURLForSite(stub->site(), videoID).isEmpty()) {
        m_isHoveringPreview = false;
        update();
        return;
    }
    // stopPreviewMovieAndHide gives its web view away, so each new web preview usually gets a
    // fresh one here.
    if (!m_webView) {
        m_webView = new ZRMoviePreviewWebView(this);
        connect(m_webView, &ZRMoviePreviewWebView::movieFileRequested, this, &ZRMoviePreviewView::storePreviewMovieURL);
    }
    m_webView->setGeometry(previewFrame().toRect());
    m_webView->show();
    m_previewDocumentFrame = documentFrame();
    playingTile() = this;
    m_webView->loadPreview(stub->site(), videoID, previewFrame().size().toSize());
    update();
    m_checkFrameTimer.start(200);
}

void ZRMoviePreviewView::checkPreviewMovieFrame()
{
    QWidget* hoverView = m_movieView ? static_cast<QWidget*>(m_movieView) : static_cast<QWidget*>(m_webView);
    if (!hoverView || !hoverView->isVisible())
        return;
    // A tile that moved, changed its size or lost the pointer ends its preview.
    if (hoverView->geometry() == previewFrame().toRect() && documentFrame() == m_previewDocumentFrame
        && pointerIsInside(previewFrame()))
        m_checkFrameTimer.start(1100);
    else
        stopPreviewMovieAndHide(true);
}

void ZRMoviePreviewView::stopPreviewMovieAndHide(bool hide)
{
    // Many paths lead here, often with nothing playing, so each step tests its own state and a
    // second call does no harm. With hide false the movie view stays in place after its player is
    // released.
    stopPreviewPlayerTimer();
    m_checkFrameTimer.stop();
    if (playingTile() == this)
        playingTile() = nullptr;
    const ZRMoviePreviewSliderWindow* sliderWindow = ZRMoviePreviewSliderWindow::sharedWindow();
    // The slider window is shared: it is closed when it serves this tile's view or none, and left
    // alone when it serves another tile.
    if (sliderWindow && (!sliderWindow->movieView() || sliderWindow->movieView() == m_movieView))
        ZRMoviePreviewSliderWindow::close();
    if (m_webView) {
        ZRMoviePreviewWebView* webView = m_webView;
        // Cleared before the call, so the tile already counts as having no web preview while the
        // page shuts down.
        m_webView = nullptr;
        webView->stopLoadingAndReleaseWhenDone();
    }
    if (m_movieView) {
        // The local shared pointer keeps the movie alive beyond releasePlayer, so that it can
        // still be set back to its start.
        if (const std::shared_ptr<ZRMovie> shown = m_movieView->movie()) {
            m_movieView->pause();
            // The file, its decoders and the audio output go with the core.
            m_movieView->releasePlayer();
            shown->setCurrentTime(ZRMovieTime::make(0, shown->timeScale()));
        } else if (m_movieView->hasPlayer()) {
            m_movieView->releasePlayer();
        }
        if (hide)
            m_movieView->hide();
    }
    if (m_opensMovieForPreview) {
        // Only a movie opened for the preview is released; one that was open before stays open.
        // Clearing the flag first keeps a repeated stop from releasing it twice.
        m_opensMovieForPreview = false;
        if (const auto item = movie())
            item->releaseMovie();
    }
}

void ZRMoviePreviewView::updateMovie()
{
    const auto shown = movie();
    if (!m_movieView || !shown || !m_movieView->isVisible())
        return;
    // Asks only for an instance that exists already; startLocalPreview has opened it before. The
    // comparison avoids setting the same movie on the view again.
    const std::shared_ptr<ZRMovie> opened = shown->movieInstanceOnly(true, false);
    if (opened != m_movieView->movie())
        m_movieView->setMovie(opened);
}

// --- Mouse ----------------------------------------------------------------------------

void ZRMoviePreviewView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        ZRPreviewView::mousePressEvent(event);
        return;
    }
    const QPointF point = event->position();
    // The stars are tested before the menu, because a hovered header can offer both. The menu test
    // below asks only whether the button is present, so a press anywhere else in the header opens
    // the menu.
    if (headerFrame().contains(point) && !ratingCellFrame().isEmpty() && ratingCellFrame().contains(point)) {
        startRatingDrag(event);
        return;
    }
    if (headerFrame().contains(point) && !contextMenuButtonFrame().isEmpty()) {
        popUpHeaderMenu();
        return;
    }
    const bool inPreview = previewFrame().contains(point);
    // The tile may be deleted or given another item before the callback runs. The QPointer and the
    // kept item let it notice either case and do nothing.
    QPointer<ZRMoviePreviewView> tile(this);
    const ZRValue item = representedItem();
    moveOrSelectWithEvent(event, [tile, item, inPreview] {
        if (!inPreview || !tile || !tile->representedItem().isIdenticalTo(item))
            return;
        const auto shown = tile->movie();
        // The view of an online item is hidden at once, while a local movie's view stays visible
        // when its player stops.
        tile->stopPreviewMovieAndHide(shown && shown->isOnlineItem());
        if (!tile->canTriggerAction())
            return;
        if (ZRMainController* controller = ZRMainController::defaultController())
            controller->chooseMovieRepresentation(item, shown->URL(), true,
                !defaults().boolForKey(QStringLiteral("Do Not Play On Open")), false);
    });
}

void ZRMoviePreviewView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragsRating) {
        endRatingDrag(event);
        return;
    }
    ZRPreviewView::mouseReleaseEvent(event);
}

void ZRMoviePreviewView::popUpHeaderMenu()
{
    ZRGroupView* grid = groupView();
    if (!grid)
        return;
    const QRectF button = contextMenuButtonFrame();
    ZRArray items = ZRArray::create();
    QList<ZRPreviewView*> tiles;
    grid->getSelectedItems(&items, &tiles);
    // A tile outside the selection gets a menu for itself alone; a tile inside it gets the menu
    // for the whole selection.
    if (items.indexOfObjectIdenticalTo(representedItem()) < 0) {
        items = ZRArray { representedItem() };
        tiles = { this };
    }
    m_badgeAnimationStage = 0;
    // The menu opens 4 to the left of the button's edge and 2 below it.
    grid->popUpContextMenu(items, tiles, mapToGlobal(QPointF(button.x() - 4, button.bottom() + 2)).toPoint());
}

void ZRMoviePreviewView::contextMenuEvent(QContextMenuEvent* event)
{
    m_badgeAnimationStage = 0;
    ZRPreviewView::contextMenuEvent(event);
    // When the menu has closed: the badge shows at once while the pointer rests on
    // the picture.
    QPointer<ZRMoviePreviewView> tile(this);
    QTimer::singleShot(0, this, [tile] {
        if (tile && !tile->displaysMenu())
            tile->setBadgeAnimationStage(tile->pointerIsInside(tile->previewFrame()) ? 1.0 : 0.0);
    });
}

// --- Rating ------------------------------------------------------------------------------

QList<QPointer<ZRMoviePreviewView>>& ZRMoviePreviewView::trackingMoviePreviewViews()
{
    // The tiles that take part in the rating drag now: filled by startRatingDrag, read by
    // setRatingFromCell and emptied by endRatingDrag.
    static QList<QPointer<ZRMoviePreviewView>> tiles;
    return tiles;
}

void ZRMoviePreviewView::setTracksRatingCell(bool tracks)
{
    if (tracks == m_tracksRatingCell)
        return;
    m_tracksRatingCell = tracks;
    update();
}

void ZRMoviePreviewView::startRatingDrag(QMouseEvent* event)
{
    QList<QPointer<ZRMoviePreviewView>>& tracking = trackingMoviePreviewViews();
    tracking.clear();
    ZRGroupView* grid = groupView();
    ZRArray selected = ZRArray::create();
    QList<ZRPreviewView*> selectedTiles;
    if (grid)
        grid->getSelectedItems(&selected, &selectedTiles);
    for (ZRPreviewView* tile : selectedTiles) {
        if (auto* movieTile = qobject_cast<ZRMoviePreviewView*>(tile))
            tracking.append(movieTile);
    }
    // The drag covers the selected movie tiles only if this tile is one of them; otherwise it
    // covers this tile alone. With 5 items selected and 3 of them movie tiles, the list holds 3
    // and the selection shrinks to those.
    if (!tracking.isEmpty() && tracking.contains(QPointer<ZRMoviePreviewView>(this))) {
        // The drag rates the selected movie tiles only: the rest leaves the selection.
        if (selected.count() > tracking.size()) {
            ZRArray kept = ZRArray::create();
            for (const QPointer<ZRMoviePreviewView>& tile : std::as_const(tracking))
                kept.addObject(tile->representedItem());
            grid->selectItems(kept, true, false, false);
        }
    } else {
        tracking.clear();
    }
    if (tracking.isEmpty())
        tracking.append(this);
    for (const QPointer<ZRMoviePreviewView>& tile : std::as_const(tracking))
        tile->setTracksRatingCell(true);
    // From here on, moves and the release go to the rating code instead of the base class.
    m_dragsRating = true;
    // The cell exists here: a press reaches this method only through a rating frame that is not
    // empty, and that frame needs a cell.
    m_ratingCell->startTrackingAt(event->position(), ratingCellFrame());
    // The press alone already sets a rating; no move is needed.
    setRatingFromCell(m_ratingCell->value(), event, false);
}

void ZRMoviePreviewView::endRatingDrag(QMouseEvent* event)
{
    if (m_ratingCell)
        m_ratingCell->continueTracking(event->position(), ratingCellFrame());
    // Runs before the list is emptied, because it may have to rate all the tiles in it.
    setRatingFromCell(m_ratingCell ? m_ratingCell->value() : 0, event, true);
    m_dragsRating = false;
    // A copy, so the loop does not depend on the shared list staying unchanged.
    const QList<QPointer<ZRMoviePreviewView>> tracking = trackingMoviePreviewViews();
    for (const QPointer<ZRMoviePreviewView>& tile : tracking) {
        if (tile)
            tile->setTracksRatingCell(false);
    }
    trackingMoviePreviewViews().clear();
}

void ZRMoviePreviewView::setRatingFromCell(int value, const QInputEvent* event, bool mouseUp)
{
    // Tested anew for each press, move and release, so the user can switch during the drag between
    // rating this tile and rating all the tiles in the list.
    if (event && isAlternateFunctionalityEvent(event)) {
        for (const QPointer<ZRMoviePreviewView>& tile : std::as_const(trackingMoviePreviewViews())) {
            if (tile)
                tile->setRating(value);
        }
    } else {
        setRating(value);
    }
    // While the button is held, the stars are painted at once and the library update waits for the
    // release.
    if (!mouseUp) {
        repaint();
        return;
    }
    if (ZRGroupView* grid = groupView()) {
        if (grid->window() == window())
            grid->setFocus(Qt::OtherFocusReason);
    }
    // Put off to the next turn of the event loop, so endRatingDrag can first reset the tiles and
    // the list. The callback captures nothing, so it does not matter whether this tile still
    // exists by then.
    QTimer::singleShot(0, [] {
        if (ZRMainController* controller = ZRMainController::defaultController())
            controller->updateLibraryWhileKeepingSelections();
    });
}

void ZRMoviePreviewView::setRating(int rating)
{
    const auto shown = movie();
    // Moves that stay on the same star end here, without writing to the movie again.
    if (!shown || shown->rating().intValue() == rating)
        return;
    shown->setRating(ZRValue(rating));
    // The dragged tile's cell already holds the value; the cells of the other tiles in the list
    // are brought in line here.
    if (m_ratingCell && m_ratingCell->value() != rating)
        m_ratingCell->setValue(rating);
    update();
}

// --- Texts ----------------------------------------------------------------------------------

QString ZRMoviePreviewView::errorMessage() const
{
    const auto shown = movie();
    // The cases are tested in order and the first match wins: no text while the item is crawled,
    // then the application's name for isLemon, then the download status. A path ending in "Some
    // Player.app" gives "Some Player", and an empty path gives "-".
    if (!shown || shown->isBeingCrawled())
        return QString();
    if (shown->isLemon()) {
        const QString application = shown->applicationPath();
        return application.isEmpty() ? QStringLiteral("-") : QFileInfo(application).completeBaseName();
    }
    if (shown->isDownloading())
        return shown->longDownloadStatus();
    return QString();
}

void ZRMoviePreviewView::drawDummyInRect(QPainter& painter, const QRectF& rect) const
{
    // The margins are 4 at the left, right and bottom and 5 at the top: a rectangle of 100 by 80
    // at the origin leaves 92 by 71 at (4, 5).
    ZRDrawDummyInRect(painter, QRectF(rect.x() + 4, rect.y() + 5, rect.width() - 8, rect.height() - 9), Qt::gray);
}

void ZRMoviePreviewView::storePreviewMovieURL(const QUrl& url)
{
    const auto shown = movie();
    if (!shown || url.isEmpty())
        return;
    ZRDictionary settings = shown->userSettings();
    // The first address found is kept; later requests of the page do not replace it.
    if (!settings.stringForKey(QStringLiteral("Preview Movie URL")).isEmpty())
        return;
    settings.setObject(ZRValue(url.toString(QUrl::FullyEncoded)), QStringLiteral("Preview Movie URL"));
}

void ZRMoviePreviewView::drawPreviewViewContentWithBounds(QPainter& painter, const QRectF& bounds)
{
    // Drawn first, so that whatever the base class paints lies over the tile's own content.
    drawContent(painter, bounds);
    ZRPreviewView::drawPreviewViewContentWithBounds(painter, bounds);
}
