// Choosing, opening, playing, stopping and closing the current movie.

#include "playback/ZRMainControllerPlayback.h"

#include "kit/windows/ZRFullScreenMessageWindow.h"

#include "app/ZRMainController.h"
#include "app/ZRMainWindow.h"
#include "browser/ZRMovieOutlineView.h"
#include "foundation/ZRUtilities.h"
#include "foundation/gui/ZRDrawingUtilities.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/ZRDelayedPerformer.h"
#include "app/outline/ZRLibraryOutlineModel.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "kit/windows/ZRShieldWindow.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "playback/ZRMovie.h"
#include "playback/ZRPlayerWindowPrototype.h"
#include "playback/presentation/ZRRemoteInterfaceWindow.h"
#include "platform/ZRDistributedNotificationCenter.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/player/ZRMoviePlayer.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {
// Runs the current movie from being chosen to being closed. chooseMovieRepresentation pauses,
// locates and opens the item, swaps it in, hands it to the player view and calls
// enablePlaybackForCurrentMovie, which sizes and shows the window; a movie not yet playable gets
// that call from movieLoadStateDidChange. At the end movieDidStop, or play for a still image,
// stores m_nextMovieRepresentation and schedules chooseNextMovieRepresentation, while pause clears
// that member to cancel the step. connectPlayerViews must run once the player view exists, as it
// ties the view's signals to these methods.
ZRMainController& controllerOf(ZRMainControllerPlayback* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

std::shared_ptr<ZRMovieRepresentationPrototype> movieOf(const ZRValue& value)
{
    return value.objectAs<ZRMovieRepresentationPrototype>();
}

// Nil equals nothing, not even nil, so choosing a movie when none is current counts as a change.
bool sameObject(const ZRValue& a, const ZRValue& b) { return !a.isNil() && a.isIdenticalTo(b); }

// Gives nil for anything that is not a movie.
ZRValue unproxied(const ZRValue& movie)
{
    auto representation = movieOf(movie);
    return representation ? representation->unproxiedSelf() : ZRValue();
}

const QString kChangedMovie = QStringLiteral("com.orbitfold.Movra: Changed Movie");
} // namespace

ZRMainControllerPlayback::ZRMainControllerPlayback() = default;
ZRMainControllerPlayback::~ZRMainControllerPlayback() = default;

// Null when nothing is current or the item has no instance to give, as with a still drawn
// directly, so callers have to check it.
std::shared_ptr<ZRMovie> ZRMainControllerPlayback::currentMovie() const
{
    auto movie = movieOf(m_currentMovieRepresentation);
    return movie ? movie->movieInstanceOnly(true, false) : nullptr;
}

ZRPlayerWindowPrototype* ZRMainControllerPlayback::playerWindow() const
{
    return m_playerView ? m_playerView->playerWindow() : nullptr;
}

// The empty URL makes the longer overload use the item's own.
bool ZRMainControllerPlayback::chooseMovieRepresentation(
    const ZRValue& movie, bool changeSelection, bool startPlaying, bool byContinuing)
{
    return chooseMovieRepresentation(movie, QUrl(), changeSelection, startPlaying, byContinuing);
}

// Returns false when no movie is found or it cannot be opened; the former movie then stays
// current, though paused. Returns true also when another application took the file or when the
// movie is still downloading. Nothing is swapped before step 9, so the early returns need not
// restore the current item.
bool ZRMainControllerPlayback::chooseMovieRepresentation(
    const ZRValue& givenItem, const QUrl& givenURL, bool changeSelection, bool startPlaying, bool byContinuing)
{
    ZRMainController& controller = controllerOf(this);
    ZRValue item = givenItem;
    // 1. Online results are downloaded, not played.
    if (auto chosen = movieOf(item); chosen && chosen->isOnlineItem())
        return controller.downloadMovieRepresentationOnlineStubs(ZRArray { item });

    // 2. Winding starts afresh; the player pauses.
    m_lastWindDate = QDateTime();
    // This also empties m_nextMovieRepresentation, so a caller passing that member has to hand
    // over its own copy.
    pause();
    // Read once here, so that the remembered size is both compared and stored under the same lock
    // state.
    const bool locked = isAspectRatioLocked();

    // 3. Where the item is in the library.
    QUrl url = givenURL;
    ZRArray ancestors;
    ZRValue parent;
    bool inLibrary = false;
    if (auto chosen = movieOf(item)) {
        // A URL given by the caller wins over the item's own.
        if (url.isEmpty())
            url = chosen->URL();
        qsizetype index = ZRMainController::NotFound;
        ZRArray siblings = controller.siblingsOfLibraryItem(item, controller.library(), &index, nullptr, &ancestors);
        // A proxy that left the tree is replaced by the one with the same ID in the selected
        // container, or else by its original. The siblings are then searched again, because the
        // first search says nothing about the new item.
        if (siblings.isNil() && chosen->isProxy()) {
            ZRValue replacement;
            ZRDictionary selected = controller.selectedContainer();
            if (!selected.isNil())
                replacement = ZRLibraryContainer::fromValue(selected).childWithUniqueLibraryID(chosen->uniqueLibraryID());
            item = replacement.isNil() ? chosen->proxyOriginal() : replacement;
            siblings = controller.siblingsOfLibraryItem(item, controller.library(), &index, nullptr, &ancestors);
        }
        inLibrary = !siblings.isNil();
        if (inLibrary && !ancestors.isNil() && !ancestors.isEmpty())
            parent = ancestors.firstObject();
    } else if (!url.isEmpty()) {
        ZRDictionary foundParent;
        // The search by URL writes the found library item into item, so the later steps work on
        // the library's object.
        ZRArray siblings = controller.nonSmartPlaylistSiblingsOfLibraryItemWithURL(
            url, controller.library(), &item, nullptr, nullptr, &foundParent);
        inLibrary = !siblings.isNil() && !item.isNil();
        if (inLibrary)
            parent = foundParent;
    }

    // 4. Already open?
    bool wasAlreadyOpen = false;
    if (inLibrary) {
        auto chosen = movieOf(item);
        // Must be asked before step 6, which opens an instance itself and would make every movie
        // look already open.
        wasAlreadyOpen = chosen && chosen->movieInstanceOnly(true, true) != nullptr;
        // The saved frame size belongs to one lock state, so it can be reused only if the lock is
        // the same now. The test of wasAlreadyOpen also protects the use of chosen, which may be
        // null.
        m_currentMovieCanRememberState = wasAlreadyOpen && chosen->lastMovieIsLocked() == locked;
    } else {
        // A file outside the library gets a fresh representation, which step 12 puts into the
        // temporary storage.
        if (item.isNil() && !url.isEmpty())
            item = ZRValue(std::static_pointer_cast<ZRObject>(ZRMovieRepresentationPrototype::movieRepresentationWithURL(url)));
        m_currentMovieCanRememberState = false;
    }
    auto chosen = movieOf(item);
    if (!chosen)
        return false;

    // 5. Another application.
    const QString applicationPath = chosen->applicationPath();
    if (!applicationPath.isEmpty()) {
        // The current movie is not swapped in this case; the play is counted and the method ends.
        if (chosen->openWithApplication(applicationPath)) {
            incrementCounterForMovieRepresentation(item, true);
            controller.updateButtons();
            return true;
        }
        ZRLog(QStringLiteral("cannot open <%1> with <%2>, will try opening it in Movra")
                  .arg(chosen->locationKey(), applicationPath));
        QApplication::beep();
        // The application is forgotten only if the file exists or the item has no path; a missing
        // file does not speak against the application.
        if (chosen->path().isEmpty() || QFileInfo::exists(chosen->path()))
            chosen->setApplicationPath(QString());
    }

    // 6. Opening.
    setSystemEventTapEnabled(false);
    const bool drawnDirectly = chosen->isConsideredStillImage()
        && defaults().boolForKey(QStringLiteral("Draw Images Directly"));
    // A still drawn directly gets no ZRMovie; the player view shows a replacing image instead.
    std::shared_ptr<ZRMovie> movie = drawnDirectly ? nullptr : chosen->movieInstanceOnly(false, true);
    setSystemEventTapEnabled(true);
    // No instance is acceptable for a download in progress: the item becomes current but not
    // playable, and movieLoadStateDidChange can enable it later.
    if (!movie && !drawnDirectly && !chosen->isDownloading()) {
        controller.updateButtons();
        QApplication::beep();
        return false;
    }

    // 7. The stop callback of the previous movie goes.
    disposeStopCallback();

    // 8. The previous movie's frame.
    ZRPlayerWindowPrototype* window = playerWindow();
    // Has to come before the swap, while the old movie is still the current one.
    // enablePlaybackForCurrentMovie later compares this size with the new movie's and fits the
    // window to the screen again if the old one was zoomed.
    if (m_currentMovieHasVideo) {
        m_lastMovieSize = rotationAdjustedNaturalMovieSize();
        m_lastMovieWasZoomed = playerWindowIsZoomedWithAspectRatioLock(locked);
        if (window) {
            if (auto previous = movieOf(m_currentMovieRepresentation)) {
                // The superview's size is the picture's frame; a width of 0 is later read as no
                // remembered size.
                QWidget* superview = m_playerView ? m_playerView->parentWidget() : nullptr;
                previous->setLastMovieSize(superview ? QSizeF(superview->size()) : QSizeF(0, 0), locked);
            }
        }
    } else {
        // Zero matches no new movie, so the magnification is worked out afresh.
        m_lastMovieSize = QSizeF(0, 0);
        m_lastMovieWasZoomed = false;
    }

    // 9. Swapping.
    bool movieChanged = false;
    if (!sameObject(item, m_currentMovieRepresentation)) {
        // Another proxy of the same movie becomes current, but movieChanged stays false: the
        // position is not restored and Last Watched is not touched.
        if (!sameObject(unproxied(item), unproxied(m_currentMovieRepresentation))) {
            movieChanged = true;
            // Stills are closed at once; other movies stay open and just store their time, as the
            // Last Watched list decides when to release them.
            if (auto previous = movieOf(m_currentMovieRepresentation)) {
                if (previous->isConsideredStillImage())
                    previous->releaseMovie();
                else
                    previous->saveCurrentTime();
            }
            const ZRArray shown = controller.groupMovieItems();
            auto contains = [&shown](const ZRValue& value) {
                for (const ZRValue& entry : shown)
                    if (sameObject(entry, value))
                        return true;
                return false;
            };
            // The selection follows to the new parent only if the shown group holds the old movie
            // and not the new one. A parent with a top-level role is not selected. This must
            // precede the assignment below, which would replace the old movie in the test.
            if (!parent.isNil() && ZRLibraryContainer::fromValue(parent).topLevelRole().isEmpty() && !contains(item)
                && !m_currentMovieRepresentation.isNil() && contains(m_currentMovieRepresentation)
                && !defaults().boolForKey(QStringLiteral("Keep Selection When Current Movie Parent Changes")))
                controller.selectLibraryItem(parent);
        }
        m_currentMovieRepresentation = item;
    }

    // 10.
    if (m_timeSlider)
        m_timeSlider->update();
    m_currentMovieIsContinuing = byContinuing;
    // Stays false for a movie that is open but still loading; movieLoadStateDidChange tests it to
    // catch the moment it becomes playable.
    m_currentMovieIsPlayable = drawnDirectly || (movie && chosen->isMoviePlayable());
    // Playing a still means starting a slideshow, so a still goes on by itself only when the
    // slideshow brought it here.
    m_currentMovieShouldAutoplay = startPlaying && (byContinuing || !chosen->isConsideredStillImage());

    // 11. The player view gets the movie.
    if (m_playerView) {
        // Null for a still drawn directly and for a download without an instance.
        m_playerView->setMovie(movie);
        // The replacing image must be in place before step 14, where enablePlaybackForCurrentMovie
        // tests for it to treat the still as video.
        if (drawnDirectly)
            controller.showMovieReplacingImage();
        m_playerView->update();
        // The keyboard focus moves only for a movie chosen to play, not when one movie continues
        // into the next.
        if (startPlaying && !byContinuing && m_playerView->window())
            makeViewFirstResponderIfAppropriate(m_playerView->window(), m_playerView);
    }

    // 12. Library bookkeeping.
    const bool shownInMainWindow = window && window == static_cast<QWidget*>(controller.mainWindow());
    if (inLibrary) {
        invalidateCurrentMovieRepresentationAncestors();
        if (!shownInMainWindow)
            incrementCounterForMovieRepresentation(m_currentMovieRepresentation, true);
    } else {
        ZRLibraryContainer temporary = ZRLibraryContainer::fromValue(controller.temporaryStorage());
        if (!temporary.isNil()) {
            // Added before the ancestors are looked up below, so the movie already has its place
            // in the tree by then.
            temporary.rawChildren().addObject(m_currentMovieRepresentation);
            incrementCounterForMovieRepresentation(m_currentMovieRepresentation, false);
            controller.updateLibraryAndInvalidateDependencies(true, false, true);
        }
        invalidateCurrentMovieRepresentationAncestors();
    }

    // 13. The movie's row.
    if (changeSelection && controller.libraryList()) {
        if (auto* model = qobject_cast<ZRLibraryOutlineModel*>(controller.libraryList()->model())) {
            const QModelIndex index = model->indexForItem(m_currentMovieRepresentation);
            if (index.isValid() && controller.libraryList()->currentIndex() != index)
                controller.libraryList()->setCurrentIndex(index);
        }
    }

    // 14. The interface, then playback once the movie can play.
    controller.updateUserInterface();
    // Cleared first, because enablePlaybackForCurrentMovie sets it anew, and the movieLoaded
    // handler takes false together with a movie that has video as a sign that the setup is still
    // due.
    m_currentMovieHasVideo = false;
    if (m_currentMovieIsPlayable)
        enablePlaybackForCurrentMovie();

    // 15.
    if (inLibrary && shownInMainWindow)
        incrementCounterForMovieRepresentation(m_currentMovieRepresentation, true);

    // 16. Last Watched and the remembered position.
    if (movieChanged) {
        // The list is updated after the swap, so the releases it makes spare the new current
        // movie.
        addLastWatchedMovieRepresentation(m_currentMovieRepresentation, parent);
        restorePositionOfCurrentMovie(wasAlreadyOpen);
    }

    // 17.
    if (m_currentMovieIsPlayable && m_currentMovieShouldAutoplay)
        play();

    // 18.
    controller.updateButtons();
    postChangedMovieNotification();
    return true;
}

// Gives whole seconds, or -1 for starting at the beginning. Less than 2 s in, or 5 s or less from
// the end, is not worth resuming. A value of 90500 at scale 600 gives 150 s: with a duration of
// 156 s it is used, as 151 > 150, but with 155 s it is not.
qint64 ZRMainControllerPlayback::resumeSecondsForTime(const ZRMovieTime& time, double durationSeconds)
{
    if (time.timeScale <= 0)
        return -1;
    const qint64 seconds = time.timeValue / time.timeScale;
    return seconds >= 2 && durationSeconds - 5.0 > double(seconds) ? seconds : -1;
}

// Moves the new movie to its earlier position, if there is one worth resuming. An unknown duration
// counts as 0 s, which resumeSecondsForTime turns down.
void ZRMainControllerPlayback::restorePositionOfCurrentMovie(bool wasAlreadyOpen)
{
    auto item = movieOf(m_currentMovieRepresentation);
    std::shared_ptr<ZRMovie> movie = currentMovie();
    if (!item || !movie)
        return;
    const ZRMovieTime duration = movie->duration();
    const double seconds = duration.timeScale > 0 ? double(duration.timeValue) / duration.timeScale : 0;
    // The criterion is in minutes with one added: a setting of 5 asks for a movie longer than 360
    // s. A movie that was already open resumes whatever its length.
    const double criterion = double(defaults().integerForKey(QStringLiteral("Remember Player Position Criterion")));
    ZRMovieTime start;
    if (wasAlreadyOpen
        || (!defaults().boolForKey(QStringLiteral("Do Not Remember Player Position")) && seconds > criterion * 60 + 60))
        start = item->savedCurrentTime();
    else
        start = item->currentTime();
    const qint64 resume = resumeSecondsForTime(start, seconds);
    if (resume < 0)
        return;
    // Times here are in the movie's own scale: 150 s at scale 600 is passed as 90000. Going
    // through seconds lets the saved time have a different scale.
    goToTimeInCurrentMovie(resume * qint64(movie->timeScale()),
        ZRLocalizedString("Waiting for previous player position %1")
            .arg(ZRDurationStringFromTimeInterval(double(resume), false, false)));
}

// Without a current movie the notification carries neither name nor URL, which tells observers
// that the movie was closed.
void ZRMainControllerPlayback::postChangedMovieNotification()
{
    auto item = movieOf(m_currentMovieRepresentation);
    if (!item) {
        ZRDistributedNotificationCenter::defaultCenter().postNotificationName(kChangedMovie);
        return;
    }
    ZRDistributedNotificationCenter::defaultCenter().postNotificationName(
        kChangedMovie, item->displayName(), ZRDictionary { { "URL", item->URL().toString() } });
}

void ZRMainControllerPlayback::chooseMovieRepresentationFromMenuItem(QObject* menuItem)
{
    if (!menuItem)
        return;
    ZRMainController& controller = controllerOf(this);
    const ZRValue movie = representedObject(qobject_cast<QAction*>(menuItem));
    // Tag 1 marks an item that also shows the movie's container. It is selected first, so that the
    // movie's row can then be found in the list.
    if (menuItem->property("tag").toInt() == 1) {
        const ZRDictionary parent = controller.parentOfLibraryItem(movie);
        if (!parent.isNil())
            controller.selectLibraryItem(parent);
    }
    chooseMovieRepresentation(movie, true, !defaults().boolForKey(QStringLiteral("Do Not Play On Open")), false);
}

// Runs from a delayed call, so the world may have changed: a pause has emptied the member, or no
// movie is current any more. In both cases nothing is chosen.
void ZRMainControllerPlayback::chooseNextMovieRepresentation()
{
    // Copied and cleared before choosing, since the pause inside chooseMovieRepresentation would
    // clear it anyway.
    ZRValue next = m_nextMovieRepresentation;
    if (next.isNil())
        return;
    m_nextMovieRepresentation = ZRValue();
    if (m_currentMovieRepresentation.isNil())
        return;
    if (m_isPresenting && !defaults().boolForKey(QStringLiteral("Disable Presentation Fading")) && m_playerView)
        m_playerView->fadeInSelfDestroyingShieldWindow();
    // The last argument marks the choice as continuing, which lets a still schedule its successor
    // and keeps a slideshow going.
    chooseMovieRepresentation(next, false, true, true);
    updatePlayPauseControls();
    updateTimeDisplay(m_playerView);
}

// Closes the player without choosing another movie. The time is saved while the item is still
// known; the ancestors are refreshed after it is cleared, which empties them too. The movie
// instance itself is not released here.
void ZRMainControllerPlayback::chooseNoMovie()
{
    ZRMainController& controller = controllerOf(this);
    disposeStopCallback();
    pause();
    if (auto previous = movieOf(m_currentMovieRepresentation))
        previous->saveCurrentTime();
    m_currentMovieRepresentation = ZRValue();
    invalidateCurrentMovieRepresentationAncestors();
    m_currentMovieHasVideo = false;
    m_currentMovieIsPlayable = false;
    if (m_playerView) {
        m_playerView->setMovie(nullptr);
        m_playerView->update();
    }
    if (controller.libraryList())
        controller.libraryList()->viewport()->update();
    controller.updateUserInterface();
    postChangedMovieNotification();
}

// Sets up picture, window and controls for a current movie that can play. It relies on
// m_lastMovieSize, m_lastMovieWasZoomed and m_currentMovieCanRememberState from
// chooseMovieRepresentation and does not start playback itself.
void ZRMainControllerPlayback::enablePlaybackForCurrentMovie()
{
    ZRMainController& controller = controllerOf(this);
    // A replacing image counts as video although there is no movie, so the sizing below runs for
    // it, while the stop callback and volume are left alone.
    const bool replacing = m_playerView && !m_playerView->movieReplacingImage().isNull();
    std::shared_ptr<ZRMovie> movie = replacing ? nullptr : currentMovie();
    if (m_playerView)
        m_playerView->update();
    if (m_timeSlider)
        m_timeSlider->update();
    // Becomes true only for stills. Holding Shift reverses the setting: with it on, Shift keeps
    // the still in the window; with it off, Shift opens it in presentation.
    bool toBePresented = false;
    if (movie && !movie->hasVideo()) {
        m_currentMovieHasVideo = false;
        // Sound alone has nothing to present, so a running presentation is left.
        if (m_isPresenting)
            togglePresentation(nullptr);
    } else {
        m_currentMovieHasVideo = movie != nullptr || replacing;
        auto item = movieOf(m_currentMovieRepresentation);
        // 3. Stills may open in presentation.
        toBePresented = item && item->isConsideredStillImage()
            && defaults().boolForKey(QStringLiteral("Open Images In Presentation Mode")) != ZRIsShiftHeld();
        // The shield covers the screen before the window changes size and is handed to the
        // presentation further down.
        if (!m_isPresenting && toBePresented && !defaults().boolForKey(QStringLiteral("Disable Presentation Fading"))
            && m_playerView)
            m_keptShield = m_playerView->fadeInShieldWindow();
        // 4. The magnification.
        const QSizeF size = rotationAdjustedNaturalMovieSize();
        if (defaults().boolForKey(QStringLiteral("Variable Window Width"))) {
            // The same natural size as the previous movie keeps the present magnification, so the
            // window does not jump between alike movies.
            if (m_lastMovieSize.width() >= 1.0 && m_lastMovieSize == size) {
                m_currentMovieCanRememberState = false;
            } else if (m_currentMovieCanRememberState && item) {
                m_lastMovieSize = item->lastMovieSize();
                if (m_lastMovieSize.width() < 1.0 || size.width() <= 0) {
                    m_currentMagnification = 1.0;
                    m_currentMovieCanRememberState = false;
                } else {
                    // A frame remembered as 960 wide for a movie 640 wide gives 1.5. Without a
                    // usable width the magnification falls back to 1.
                    m_currentMagnification = m_lastMovieSize.width() / size.width();
                }
            } else {
                m_currentMagnification = 1.0;
            }
        } else {
            // With a fixed window width the picture follows the space it has: 800 points for a
            // movie 1600 wide gives 0.5.
            QWidget* reference = m_playerView ? (m_playerView->parentWidget() ? m_playerView->parentWidget()
                                                                               : static_cast<QWidget*>(m_playerView))
                                              : nullptr;
            const double width = reference ? reference->width() : 0;
            if (size.width() > 0)
                m_currentMagnification = width / size.width();
            m_currentMovieCanRememberState = false;
        }
        // 5. The window's size.
        selectCurrentMagnificationMenuItem();
        // A zoomed predecessor comes first, then the movie's own remembered size, then the
        // magnification computed above.
        if (m_lastMovieWasZoomed)
            fitPlayerWindowToScreen(nullptr);
        else if (m_currentMovieCanRememberState)
            resizeWindowForSize(nullptr, m_lastMovieSize);
        else
            resizePlayerWindowForCurrentMagnification();
        // 6.
        if (!m_isPresenting) {
            if (toBePresented)
                togglePresentationWithShieldWindow(std::move(m_keptShield), nullptr);
            updatePlayerViewFrame();
        } else {
            updatePresentationWindowForScreen(nullptr);
        }
        // Drops a shield that was not handed over, so that it does not stay on the screen.
        m_keptShield.reset();
        // 7.
        if (!m_isPresenting) {
            QWidget* window = playerWindow();
            // Centred while still hidden, so the window does not visibly move after it appears.
            if (window && window == m_dedicatedPlayerWindow && !window->isVisible())
                centerOnce(window);
            controller.showPlayerWindowIfNotVisible(m_currentMovieIsContinuing);
        }
        // 8.
        updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(false);
        if (!(item && item->isConsideredStillImage()))
            showPlaybackControlsByFadingIn(true, !m_currentMovieIsContinuing);
    }
    // 9. The end of the movie continues the road; the volume follows the slider.
    if (movie) {
        // Needs a movie: a still drawn directly has no end to report, and play uses a delay for
        // stills instead.
        armStopCallback();
        // The slider gives a fraction, 500 of 1000 being 0.5; the lower bound of 1 prevents a
        // division by zero. Without a slider the stored volume is used.
        movie->setVolume(m_volumeSlider ? float(m_volumeSlider->value()) / std::max(1, m_volumeSlider->maximum())
                                        : float(volume()));
    }
    // 10.
    if (controller.libraryList() && controller.libraryList()->currentIndex().isValid())
        controller.libraryList()->scrollTo(controller.libraryList()->currentIndex());
    // Comes last, when the video flag and the sizes are settled.
    presentMovieIfWaitingToBePresented();
}

// Only sets a flag: the connection to the view's end signal is made once in connectPlayerViews,
// and movieDidStop checks this flag before acting.
void ZRMainControllerPlayback::armStopCallback() { m_isStopCallbackInstalled = m_playerView && m_playerView->player(); }

void ZRMainControllerPlayback::disposeStopCallback() { m_isStopCallbackInstalled = false; }

// Completes a choice made before the movie was playable, including the autoplay asked for then.
// The early return makes later load signals of a movie already playable do nothing.
void ZRMainControllerPlayback::movieLoadStateDidChange()
{
    if (m_currentMovieIsPlayable)
        return;
    auto item = movieOf(m_currentMovieRepresentation);
    m_currentMovieIsPlayable = item && item->isMoviePlayable();
    if (!m_currentMovieIsPlayable)
        return;
    enablePlaybackForCurrentMovie();
    if (m_currentMovieShouldAutoplay)
        play();
    controllerOf(this).updateButtons();
}

void ZRMainControllerPlayback::movieLoadDidFail(const QString& reason)
{
    auto item = movieOf(m_currentMovieRepresentation);
    // An error is no end: the player stays on the movie and nothing continues.
    ZRLog(QStringLiteral("cannot play %1: %2").arg(item ? item->path() : QString(), reason));
    QApplication::beep();
    updatePlayPauseControls();
}

// Either schedules the next movie or ends the run. If continuing is turned off, the finished movie
// stays in the player; if it is on and nothing follows, the player is emptied and the parent group
// selected.
void ZRMainControllerPlayback::movieDidStop()
{
    if (!m_isStopCallbackInstalled)
        return;
    ZRMainController& controller = controllerOf(this);
    ZRArray ancestors;
    bool searched = false;
    if (!defaults().boolForKey(QStringLiteral("Do Not Continue With Next Group Movie"))) {
        searched = true;
        // The ancestors are filled in even if no movie follows; they supply the group to select
        // below.
        m_nextMovieRepresentation = playableSiblingOfMovieRepresentation(m_currentMovieRepresentation, 1, &ancestors);
        if (!m_nextMovieRepresentation.isNil()) {
            updateTimeDisplay(m_playerView);
            // The next movie is chosen on the next pass, never inside the callback.
            ZRDelayedPerformer::performSelector(
                &controller, QStringLiteral("chooseNextMovieRepresentation"), [&controller] { controller.chooseNextMovieRepresentation(); }, 0);
            return;
        }
    }
    if (m_isPresenting)
        togglePresentation(nullptr);
    updatePlayPauseControls();
    updateTimeDisplay(m_playerView);
    // Armed again so that a movie left in the player can report its end after another play.
    armStopCallback();
    if (searched && !ancestors.isNil() && !ancestors.isEmpty()) {
        // Taken before chooseNoMovie, after which no current movie is left to find a parent from.
        const ZRValue parent = ancestors.firstObject();
        chooseNoMovie();
        if (auto* model = controller.libraryList()
                ? qobject_cast<ZRLibraryOutlineModel*>(controller.libraryList()->model())
                : nullptr;
            model && model->indexForItem(parent).isValid())
            controller.selectLibraryItems(ZRArray { parent });
    }
}

// For a still, playing means waiting the slideshow interval and going to the next item.
// m_nextMovieRepresentation is set during that wait and is what playPause recognizes as a running
// slideshow. With no next item it beeps and schedules nothing.
void ZRMainControllerPlayback::play()
{
    auto item = movieOf(m_currentMovieRepresentation);
    if (item && item->isConsideredStillImage()) {
        m_nextMovieRepresentation = playableSiblingOfMovieRepresentation(m_currentMovieRepresentation, 1, nullptr);
        if (m_nextMovieRepresentation.isNil()) {
            QApplication::beep();
            return;
        }
        ZRMainController& controller = controllerOf(this);
        ZRDelayedPerformer::performSelector(&controller, QStringLiteral("chooseNextMovieRepresentation"),
            [&controller] { controller.chooseNextMovieRepresentation(); }, slideshowInterval());
    } else if (m_playerView && !m_playerView->isPlaying()) {
        m_playerView->play();
    }
    updatePlayPauseControls();
    updateTimeDisplay(m_playerView);
}

// In seconds: 1.5 without a setting, and at least 0.1, so a stored 0 cannot make the stills follow
// without a delay.
double ZRMainControllerPlayback::slideshowInterval()
{
    const ZRValue stored = defaults().objectForKey(QStringLiteral("Slideshow Interval"));
    if (stored.isNil())
        return 1.5;
    return std::max(0.1, defaults().doubleForKey(QStringLiteral("Slideshow Interval")));
}

void ZRMainControllerPlayback::pause()
{
    // A pending slideshow step finds nothing to take.
    m_nextMovieRepresentation = ZRValue();
    if (m_playerView && m_playerView->isPlaying())
        m_playerView->pause();
    updatePlayPauseControls();
    updateTimeDisplay(m_playerView);
}

// A waiting slideshow has no playing player, so the stored next movie is tested as well; otherwise
// a second press would schedule another step instead of stopping.
void ZRMainControllerPlayback::playPause(QObject*)
{
    if (!m_nextMovieRepresentation.isNil() || isPlaying())
        pause();
    else
        play();
}

bool ZRMainControllerPlayback::isPlaying() const { return m_playerView && m_playerView->isPlaying(); }

// timeValue is in the movie's time scale. Negative times, times at or past the end, and a still
// shown by a replacing image are refused with false. True means the seek was requested; it does
// not tell whether the player arrived in time.
bool ZRMainControllerPlayback::goToTimeInCurrentMovie(qint64 timeValue, const QString& message)
{
    std::shared_ptr<ZRMovie> movie = currentMovie();
    if (timeValue < 0 || !movie || (m_playerView && !m_playerView->movieReplacingImage().isNull())
        || timeValue >= movie->duration().timeValue)
        return false;
    setTimeForMovie(timeValue, movie);
    const double target = movie->timeScale() > 0 ? double(timeValue) / movie->timeScale() : 0;
    waitForSeek(target, message);
    updateTimeDisplay(m_playerView);
    return true;
}

// Returns at once with true if there is no player or no seek is running; otherwise the result
// tells whether the seek finished.
bool ZRMainControllerPlayback::waitForSeek(double targetSeconds, const QString& message)
{
    // A guarded pointer, because the player can be destroyed while the event loop below runs.
    QPointer<ZRMoviePlayer> player = m_playerView ? m_playerView->player() : nullptr;
    if (!player || !player->isSeeking())
        return true;
    // The seek completes in the player's own time: the event loop runs meanwhile,
    // the sheet shows only when it takes longer than a quarter of a second, and the
    // wait gives up after the loading time-out.
    ZRMainController& controller = controllerOf(this);
    // In seconds; a missing, non-numeric, zero or negative setting gives 10.
    const ZRValue timeout = defaults().objectForKey(QStringLiteral("Asynchronous Movie Loading Timeout"));
    const double limit = timeout.isNumber() && timeout.doubleValue() > 0 ? timeout.doubleValue() : 10.0;
    QEventLoop loop;
    bool cancelled = false;
    QTimer sheetTimer;
    sheetTimer.setSingleShot(true);
    // The loop is the context object of these connections, including the one to the cancel button,
    // which outlives this call. They end with the loop, so the handlers cannot run after the local
    // variables they refer to are gone.
    QObject::connect(&sheetTimer, &QTimer::timeout, &loop, [&] {
        controller.showProgressSheetWithStatus(message, true, controller.mainWindow(), true);
        if (QPushButton* cancel = controller.progressCancelButton())
            QObject::connect(cancel, &QPushButton::clicked, &loop, [&] {
                cancelled = true;
                loop.quit();
            });
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A finished seek, a failed load and the player's destruction each end the wait early;
    // otherwise the timer or the cancel button does.
    QObject::connect(player.data(), &ZRMoviePlayer::seekFinished, &loop, &QEventLoop::quit);
    QObject::connect(player.data(), &ZRMoviePlayer::loadFailed, &loop, &QEventLoop::quit);
    QObject::connect(player.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    sheetTimer.start(250);
    giveUp.start(int(limit * 1000));
    loop.exec();
    // The reason for leaving the loop is not recorded, so the player is asked again; one that was
    // destroyed counts as unfinished.
    const bool finished = player && !player->isSeeking();
    // Cancelling is the user's choice and is not logged as giving up.
    if (!finished && !cancelled)
        ZRLog(QStringLiteral("gave up waiting for the player to reach %1 s").arg(targetSeconds));
    controller.hideProgressSheetIfVisible();
    return finished;
}

// Counts a play and refreshes what depends on it. A full library update is made only if some
// container selects, divides or sorts by count or playback date; otherwise the list is merely
// repainted. Without updateCounterDisplay that check is left out, as for temporary items, whose
// caller updates the library itself.
void ZRMainControllerPlayback::incrementCounterForMovieRepresentation(const ZRValue& movie, bool updateCounterDisplay)
{
    ZRMainController& controller = controllerOf(this);
    const ZRValue original = unproxied(movie);
    auto representation = movieOf(original);
    if (!representation)
        return;
    // The same movie in a row counts once, under whichever proxy: A, A gives one play, but A, B, A
    // gives two for A.
    if (m_lastCountedMovie.lock() == original.toObject())
        return;
    m_lastCountedMovie = original.toObject();
    representation->incrementCounter();
    bool collected = false;
    if (updateCounterDisplay) {
        const ZRDictionary containers = controller.containersByID();
        for (const QString& key : containers.allKeys()) {
            ZRLibraryContainer container = ZRLibraryContainer::fromValue(containers.objectForKey(key));
            if (container.isNil())
                continue;
            // Subsmart groups are passed over completely, their sort order included. For other
            // smart groups the rules are tested first and then the sort order, as for ordinary
            // containers.
            if (container.isSmartGroup()) {
                if (container.record().boolForKey(QStringLiteral("Subsmart")))
                    continue;
                const ZRDictionary criteria = container.activeCriteria();
                const ZRDictionary relative = criteria.dictionaryForKey(QStringLiteral("Relative Playback Date"));
                if ((!relative.isNil() && relative.boolForKey(QStringLiteral("Enabled")))
                    || (criteria.stringForKey(QStringLiteral("Subdivider Tag")).isEmpty()
                        && criteria.boolForKey(QStringLiteral("Subdivide By Last Playback Date")))) {
                    collected = true;
                    break;
                }
            }
            const QString sort = container.sortCriterionAccordingToNonVolatileAncestor(nullptr, true);
            if (sort == QLatin1String("GroupListCounter") || sort == QLatin1String("GroupListPlaybackDate")) {
                collected = true;
                break;
            }
        }
        // Here no container has to be rebuilt, but in these count modes the cached children are
        // dropped for the current movie's outermost container and for the smart groups, once only
        // if both are the same record.
        if (!collected && !m_currentMovieRepresentationAncestors.isNil() && !m_currentMovieRepresentationAncestors.isEmpty()
            && defaults().integerForKey(QStringLiteral("Item Count Mode")) >= 3) {
            ZRLibraryContainer outermost = ZRLibraryContainer::fromValue(m_currentMovieRepresentationAncestors.lastObject());
            outermost.invalidateChildrenRecursively(true);
            ZRLibraryContainer smart = ZRLibraryContainer::fromValue(controller.smartGroupStorage());
            if (!smart.isNil() && !sameObject(smart.record(), outermost.record()))
                smart.invalidateChildrenRecursively(true);
        }
    }
    if (!collected) {
        if (controller.libraryList())
            controller.libraryList()->viewport()->update();
    } else {
        controller.updateLibraryWhileKeepingSelections();
    }
}

// Speaks only for the current movie's own instance; another movie gives an empty text. Playable is
// tested first, so a download that can already play is described as audio and not by its progress.
QString ZRMainControllerPlayback::placeholderMessageForMovie(const std::shared_ptr<ZRMovie>& movie)
{
    auto item = movieOf(m_currentMovieRepresentation);
    if (!item || !movie || item->movieInstanceOnly(true, false) != movie)
        return {};
    if (item->isMoviePlayable())
        return ZRLocalizedString("\"%1\"\nAudio Only").arg(item->displayName());
    if (item->isDownloading())
        return ZRLocalizedString("\"%1\"\n%2").arg(item->displayName(), item->longDownloadStatus());
    return {};
}

// Names a movie or container directly. For anything else, such as nil, the library selection
// decides, and a single selected item is passed through this method again to get its name.
QString ZRMainControllerPlayback::placeholderMessageForItem(const ZRValue& item)
{
    ZRMainController& controller = controllerOf(this);
    if (auto* libraryItem = dynamic_cast<ZRLibraryItem*>(item.toObject().get()))
        return libraryItem->displayName();
    if (ZRLibraryContainer::isContainerValue(item))
        return ZRLibraryContainer::fromValue(item).displayName();
    if (defaults().boolForKey(QStringLiteral("Hide Library")))
        return {};
    const ZRArray selected = controller.selectedLibraryItems();
    if (selected.isNil() || selected.isEmpty())
        return ZRLocalizedString("Nothing Selected");
    if (selected.count() > 1)
        return ZRLocalizedString("Multiple Selection");
    return placeholderMessageForItem(selected.firstObject());
}

// Besides refreshing the ancestors, this may replace m_currentMovieRepresentation, so callers
// should read that member again afterwards.
void ZRMainControllerPlayback::invalidateCurrentMovieRepresentationAncestors()
{
    ZRMainController& controller = controllerOf(this);
    if (m_currentMovieRepresentation.isNil()) {
        m_currentMovieRepresentationAncestors = ZRArray();
        return;
    }
    ZRArray ancestors = controller.ancestorsOfLibraryItem(m_currentMovieRepresentation);
    auto movie = movieOf(m_currentMovieRepresentation);
    if (ancestors.isNil() && movie && movie->isProxy()) {
        // The proxy left the tree with the refresh: its place's new proxy, else the
        // original.
        ZRValue replacement;
        // The old ancestors are still needed to find the new proxy in the same parent, which is
        // why they are overwritten only at the end.
        if (!m_currentMovieRepresentationAncestors.isNil() && !m_currentMovieRepresentationAncestors.isEmpty()) {
            ZRLibraryContainer formerParent
                = ZRLibraryContainer::fromValue(m_currentMovieRepresentationAncestors.firstObject());
            replacement = formerParent.childWithUniqueLibraryID(movie->uniqueLibraryID());
        }
        m_currentMovieRepresentation = replacement.isNil() ? movie->proxyOriginal() : replacement;
        ancestors = controller.ancestorsOfLibraryItem(m_currentMovieRepresentation);
    }
    m_currentMovieRepresentationAncestors = ancestors;
}

// Sets the fields alone; no window, menu or control is updated.
void ZRMainControllerPlayback::resetPlayerStateForLaunch()
{
    m_currentMagnification = 1.0;
    m_currentMagnificationQuantum = 1.0;
    m_isPresenting = false;
    m_isMuted = false;
}

// Connects once. Without a player view it returns before setting the flag, so it can be called
// again when the view exists; a second full run would make each click act twice.
void ZRMainControllerPlayback::connectPlayerViews()
{
    if (m_playerViewsConnected || !m_playerView)
        return;
    m_playerViewsConnected = true;
    ZRMainController& controller = controllerOf(this);
    QObject::connect(m_playerView, &ZRMovieView::movieLoaded, &controller, [&controller] {
        // A movie (or the same movie reloaded after an edit) the player can show.
        controller.movieLoadStateDidChange();
        // A movie may count as playable when chosen and show its video only after loading. The
        // setup then ran as for sound alone and is repeated here. If movieLoadStateDidChange has
        // just done it, the video flag is set and this is skipped.
        if (controller.playerView() && controller.playerView()->movie() == controller.currentMovie()
            && controller.currentMovieIsPlayable() && !controller.currentMovieHasVideo()
            && controller.currentMovie() && controller.currentMovie()->hasVideo())
            controller.enablePlaybackForCurrentMovie();
    });
    QObject::connect(m_playerView, &ZRMovieView::movieDidEnd, &controller, [&controller] { controller.movieDidStop(); });
    QObject::connect(m_playerView, &ZRMovieView::movieLoadFailed, &controller,
        [&controller](const QString& reason) { controller.movieLoadDidFail(reason); });
    if (m_timeSlider) {
        m_timeSlider->setMovieView(m_playerView);
        QObject::connect(m_timeSlider, &ZRMovieTimeSlider::timeSlid, &controller,
            [&controller, slider = m_timeSlider.data()] { controller.timeSlide(slider); });
    }
    // The controls are optional and those absent are skipped. The handlers ask the controller for
    // the control at the time of the click.
    if (m_playPauseSwitch)
        QObject::connect(m_playPauseSwitch, &QAbstractButton::clicked, &controller, [&controller] {
            controller.playPause(controller.playPauseSwitch());
        });
    if (m_fastForwardButton)
        QObject::connect(m_fastForwardButton, &QAbstractButton::clicked, &controller,
            [&controller] { controller.windForward(controller.fastForwardButton()); });
    if (m_fastBackwardButton)
        QObject::connect(m_fastBackwardButton, &QAbstractButton::clicked, &controller,
            [&controller] { controller.windBackward(controller.fastBackwardButton()); });
    if (m_nextMovieButton)
        QObject::connect(m_nextMovieButton, &QAbstractButton::clicked, &controller, [&controller] { controller.forwardPlaylist(); });
    if (m_previousMovieButton)
        QObject::connect(m_previousMovieButton, &QAbstractButton::clicked, &controller,
            [&controller] { controller.backwardPlaylist(); });
    if (m_presentationSwitch)
        QObject::connect(m_presentationSwitch, &QAbstractButton::clicked, &controller,
            [&controller] { controller.togglePresentation(controller.presentationSwitch()); });
    if (m_rotateButton)
        QObject::connect(m_rotateButton, &QAbstractButton::clicked, &controller,
            [&controller] { controller.rotate(controller.rotateButton()); });
    if (m_cropButton)
        QObject::connect(m_cropButton, &QAbstractButton::clicked, &controller, [&controller] { controller.cropMovie(); });
    if (m_aspectRatioLockSwitch)
        QObject::connect(m_aspectRatioLockSwitch, &QAbstractButton::clicked, &controller,
            [&controller] { controller.toggleAspectRatioLock(); });
    // The aspect-lock and presentation items click these switches (the launch makes
    // them the items' target controls), so the items need no connection of their own.
    if (m_volumeSlider) {
        // A volume of 0.35 becomes position 350. sliderMoved reports dragging by the user, so
        // setting the value in code does not call changeVolume.
        m_volumeSlider->setRange(0, 1000);
        m_volumeSlider->setValue(int(std::lround(volume() * 1000)));
        QObject::connect(m_volumeSlider, &QSlider::sliderMoved, &controller,
            [&controller] { controller.changeVolume(controller.volumeSlider()); });
    }
}

// --- Stand-ins of later features ---

void ZRMainControllerPlayback::userSessionDidBecomeActive()
{
    // Resumes only what userSessionDidResign paused; a movie that was already paused stays so.
    if (!defaults().boolForKey(QStringLiteral("Do Not Pause On User Switch")) && m_wasPlayingBeforeFastUserSwitch)
        play();
}

void ZRMainControllerPlayback::userSessionDidResign()
{
    if (defaults().boolForKey(QStringLiteral("Do Not Pause On User Switch")))
        return;
    // Recorded before pausing, since isPlaying() would be false afterwards.
    m_wasPlayingBeforeFastUserSwitch = isPlaying();
    if (m_wasPlayingBeforeFastUserSwitch)
        pause();
}

// Does nothing until the dedicated window has been loaded; it does not load it.
void ZRMainControllerPlayback::makeDedicatedPlayerWindowKeyAndOrderFrontByFadingIn(bool fadeIn)
{
    if (auto* window = qobject_cast<ZRPlayerWindowPrototype*>(m_dedicatedPlayerWindow.data()))
        window->makeKeyAndOrderFrontByFadingIn(fadeIn);
}

// Loads the interface file on first use, with the controller passed in, and returns the member as
// it stands afterwards, so the result is null if loading did not set it.
QWidget* ZRMainControllerPlayback::loadDedicatedPlayerWindow()
{
    if (!m_dedicatedPlayerWindow)
        ZRInterfaceFile::loadNibNamed(QStringLiteral("DedicatedPlayer"), &controllerOf(this));
    return m_dedicatedPlayerWindow;
}
