// The player window's size from the movie, magnification and its menu, zooming,
// live resizing, and where the playback controls go.

#include "playback/ZRMainControllerPlayback.h"

#include "app/ZRMainController.h"
#include "app/ZRMainWindow.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "kit/help/ZRHelpManager.h"
#include "kit/windows/ZRAlphaValueAnimationWindowExtensions.h"
#include "metadata/info/ZRPropertyEditorPanel.h"
#include "metadata/smarteditor/ZRSmartPlaylistPanel.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "playback/ZRDedicatedPlayerWindow.h"
#include "playback/ZRMovie.h"
#include "playback/ZRMovieView.h"
#include "playback/ZRPlaybackControlWindow.h"
#include "playback/ZRPlayerWindow.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRAutoresizing.h"
#include "platform/gui/ZRWindowFrameTracker.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QInputEvent>
#include <QMenu>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QScreen>
#include <QWebEngineView>

#include <cmath>

namespace {
ZRMainController& controllerOf(ZRMainControllerPlayback* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// Falls back from the window's screen to the primary one. Without any screen the result is an
// empty rectangle, which callers that clamp to it should test for.
QRect visibleFrameOf(const QWidget* window)
{
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

// An image standing in for the movie takes precedence, measured in device-independent pixels to
// match widget sizes. Without image or movie the size is zero, so callers check it before dividing
// by it.
QSizeF ZRMainControllerPlayback::rotationAdjustedNaturalMovieSize() const
{
    if (m_playerView && !m_playerView->movieReplacingImage().isNull())
        return QSizeF(m_playerView->movieReplacingImage().deviceIndependentSize());
    std::shared_ptr<ZRMovie> movie = currentMovie();
    return movie ? movie->rotationAdjustedNaturalMovieSize() : QSizeF(0, 0);
}

// Having no movie counts as linear.
bool ZRMainControllerPlayback::isLinearMovie() const
{
    std::shared_ptr<ZRMovie> movie = currentMovie();
    return !movie || movie->isLinearMovie();
}

// The size is meant for the player container, not the window. Returns the window that was resized,
// or null when the target is no player window or has no container.
QWidget* ZRMainControllerPlayback::resizeWindowForSize(QWidget* window, const QSizeF& size)
{
    QWidget* target = window ? window : (playerWindow() ? playerWindow() : controllerOf(this).mainWindow());
    auto* player = qobject_cast<ZRPlayerWindowPrototype*>(target);
    QWidget* container = player ? player->playerContainer() : nullptr;
    if (!player || !container)
        return nullptr;
    const QRect frame = target->frameGeometry();
    const QMargins margins = windowFrameMargins(target);
    // Only the difference is added to the frame, so everything around the container keeps its
    // size. A 640 by 360 container asked for 1280 by 720 makes the frame 640 wider and 360 taller.
    const int growWidth = int(std::lround(size.width())) - container->width();
    const int growHeight = int(std::lround(size.height())) - container->height();
    // The top-left corner stays.
    QRect wanted(frame.topLeft(), QSize(frame.width() + growWidth, frame.height() + growHeight));
    // The minimum size excludes the window frame while the wanted rectangle includes it, hence the
    // added margins.
    wanted.setSize(wanted.size().expandedTo(target->minimumSize().grownBy(margins)));
    const QRect visible = visibleFrameOf(target);
    // A window reaching below the screen moves up if it fits. If it is too tall, it takes the
    // visible height when no movie is current; otherwise it takes the zoom frame, which also
    // changes the current magnification and its menu.
    if (!visible.isEmpty() && wanted.bottom() > visible.bottom()) {
        if (wanted.height() <= visible.height())
            wanted.moveBottom(visible.bottom());
        else if (m_currentMovieRepresentation.isNil())
            wanted = QRect(wanted.x(), visible.y(), wanted.width(), visible.height());
        else
            wanted = playerWindowZoomFrameWithAspectRatioLock(true, false, true);
    }
    setWindowFrame(target, wanted);
    return target;
}

QWidget* ZRMainControllerPlayback::resizeWindowForCustomSize(QWidget* window, const QString& sizeText)
{
    // The platform's text form of a size: "{width, height}".
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*\\{\\s*([-+0-9.eE]+)\\s*,\\s*([-+0-9.eE]+)\\s*\\}\\s*$"));
    // Text in any other form leaves the window alone and returns null.
    const QRegularExpressionMatch match = pattern.match(sizeText);
    if (!match.hasMatch())
        return nullptr;
    const double width = match.captured(1).toDouble();
    const double height = match.captured(2).toDouble();
    // Written as a negated condition so that NaN is refused too. Text that matches the pattern but
    // isn't a number, such as "1e", converts to 0 and fails here as well.
    if (!(width >= 1 && height >= 1 && width < 100000 && height < 100000))
        return nullptr;
    QWidget* target = resizeWindowForSize(window ? window : controllerOf(this).mainWindow(), QSizeF(width, height));
    if (!target)
        return nullptr;
    // Back inside the screen: from the right edge, then the bottom and the top.
    const QRect visible = visibleFrameOf(target);
    QRect frame = target->frameGeometry();
    // A positive value is how far the frame sticks out on the right. It moves left by that much,
    // but not past the left edge of the visible area, so a window that is too wide keeps its left
    // side in view.
    const int right = frame.right() - visible.right();
    if (right > 0)
        frame.moveLeft(std::max(visible.left(), frame.left() - right));
    if (frame.bottom() > visible.bottom()) {
        // The top is corrected after the bottom, so for a window taller than the screen the top
        // edge wins and the title bar stays reachable.
        frame.moveBottom(visible.bottom());
        if (frame.top() < visible.top())
            frame.moveTop(visible.top());
    }
    if (frame != target->frameGeometry())
        setWindowFrame(target, frame);
    return target;
}

void ZRMainControllerPlayback::resizePlayerWindowForCurrentMagnification()
{
    if (m_playerView)
        resizeWindowForSize(nullptr, m_playerView->rotationAdjustedNaturalMovieSizeWithMagnification(m_currentMagnification));
}

// Finds the largest frame for the window on its screen. With the lock, the container starts at
// full height and shrinks if it gets too wide. For a visible area of 1920 by 1040, 40 points of
// height around the container and a 1920 by 800 movie, height 1000 would need width 2400; so width
// becomes 1920, the container 800 high, the frame 840 high and the magnification 1.0.
QRect ZRMainControllerPlayback::playerWindowZoomFrameWithAspectRatioLock(bool lock, bool center, bool changeMagnification)
{
    ZRPlayerWindowPrototype* window = playerWindow();
    if (!window)
        return visibleFrameOf(nullptr);
    const QRect visible = visibleFrameOf(window);
    QRect result = visible;
    const QSizeF movie = rotationAdjustedNaturalMovieSize();
    QWidget* container = window->playerContainer();
    // Without video or a usable size there is no ratio to keep: the whole visible area is returned
    // and the magnification stays as it was.
    if (!m_currentMovieHasVideo || !container || movie.width() <= 0 || movie.height() <= 0)
        return result;
    const QRect frame = window->frameGeometry();
    // The space the window takes around the container, frame included; it stays constant while the
    // container is scaled.
    const int dw = frame.width() - container->width();
    const int dh = frame.height() - container->height();
    double containerWidth = 0;
    if (!lock) {
        // Unlocked, the window fills the visible area, and the magnification below follows from
        // the width alone.
        containerWidth = container->width() + visible.width() - frame.width();
    } else {
        double containerHeight = visible.height() - dh;
        containerWidth = containerHeight * movie.width() / movie.height();
        if (containerWidth + dw > visible.width()) {
            containerWidth = visible.width() - dw;
            containerHeight = containerWidth * movie.height() / movie.width();
            const int height = int(std::lround(containerHeight)) + dh;
            // Without centring, the axis that doesn't fill the screen keeps the window's present
            // position.
            const int top = center ? visible.y() + int(std::lround((visible.height() - height) / 2.0)) : frame.y();
            result = QRect(visible.x(), top, visible.width(), height);
        } else {
            const int width = int(std::lround(containerWidth)) + dw;
            const int left = center ? visible.x() + int(std::lround((visible.width() - width) / 2.0)) : frame.x();
            result = QRect(left, visible.y(), width, visible.height());
        }
    }
    // Callers that just ask for the frame pass false, so that the question alters neither
    // magnification nor menu.
    if (changeMagnification) {
        m_currentMagnification = containerWidth / movie.width();
        selectCurrentMagnificationMenuItem();
    }
    return result;
}

bool ZRMainControllerPlayback::playerWindowIsZoomedWithAspectRatioLock(bool lock)
{
    ZRPlayerWindowPrototype* window = playerWindow();
    // Compares the frames exactly, so moving or resizing the window by one pixel makes it count as
    // not zoomed.
    return window && window->frameGeometry() == playerWindowZoomFrameWithAspectRatioLock(lock, true, false);
}

void ZRMainControllerPlayback::fitPlayerWindowToScreen(QObject*)
{
    if (ZRPlayerWindowPrototype* window = playerWindow())
        setWindowFrame(window, playerWindowZoomFrameWithAspectRatioLock(isAspectRatioLocked(), true, true));
}

double ZRMainControllerPlayback::increasedMagnification(double magnification)
{
    // Goes to the next half step strictly above: 1.0 gives (2 + 1) / 2 = 1.5, and 1.2 gives 1.5 as
    // well.
    return (std::floor(2 * magnification) + 1) / 2;
}

double ZRMainControllerPlayback::decreasedMagnification(double magnification)
{
    // One half step down from any magnification between steps: 1.2 gives 1.0.
    return std::max(0.5, (std::ceil(2 * magnification) - 1) / 2);
}

// Ticks the scale item that matches the present size, or shows an extra disabled item with the
// percentage when none does. Must be called after each change of magnification or of the
// presentation mode.
void ZRMainControllerPlayback::selectCurrentMagnificationMenuItem()
{
    ZRMainController& controller = controllerOf(this);
    QAction* presentationItem = controller.presentationMenuItem();
    QAction* currentItem = controller.currentScaleMenuItem();
    const QSizeF movie = rotationAdjustedNaturalMovieSize();
    // While presenting, the percentage comes from the view's real width, since the stored
    // magnification describes the window. Both forms cut off the fraction.
    const int percentage = m_isPresenting && m_playerView && movie.width() > 0
        ? int(m_playerView->width() / movie.width() * 100)
        : int(m_currentMagnification * 100);
    QMenu* menu = nullptr;
    // The menu is found through the presentation item it contains; without that item or a menu
    // there is nothing to update.
    for (QObject* object : presentationItem ? presentationItem->associatedObjects() : QList<QObject*>())
        if (auto* owner = qobject_cast<QMenu*>(object))
            menu = owner;
    if (!menu)
        return;
    bool matched = false;
    for (QAction* item : menu->actions()) {
        if (actionNameOfItem(item) == QLatin1String("setScale")) {
            // A scale item's tag is a whole percentage, so 150 matches a magnification of 1.5.
            // While presenting, no scale item is ticked.
            const bool on = m_currentMovieHasVideo && !m_isPresenting && tagOfItem(item) == percentage;
            setStateOfItem(item, on);
            matched = matched || on;
        }
    }
    setStateOfItem(presentationItem, m_currentMovieHasVideo && m_isPresenting);
    if (!currentItem)
        return;
    if (m_currentMovieHasVideo && !matched) {
        currentItem->setText(ZRLocalizedString("Current Size: %1%").arg(percentage).toUpper());
        currentItem->setFont(smallMenuAttributes().font);
        currentItem->setEnabled(false);
        // The item is inserted once and then just gets new text. It goes before the fourth entry,
        // or at the end of a menu with three entries or fewer.
        if (!menu->actions().contains(currentItem)) {
            const QList<QAction*> actions = menu->actions();
            menu->insertAction(actions.size() > 3 ? actions.at(3) : nullptr, currentItem);
        }
    } else {
        // Also reached without video. Qt ignores the removal when the item isn't in the menu.
        menu->removeAction(currentItem);
    }
}

// The sender's tag is a percentage: 200 gives 2.0. A null sender means original size.
void ZRMainControllerPlayback::setScale(QObject* sender)
{
    if (m_isPresenting) {
        QApplication::beep();
        return;
    }
    const double scale = sender ? sender->property("tag").toDouble() / 100 : 1.0;
    m_currentMagnification = m_currentMagnificationQuantum = scale;
    // With no movie current, the scale is stored without resizing the window.
    if (!m_currentMovieRepresentation.isNil())
        resizePlayerWindowForCurrentMagnification();
    selectCurrentMagnificationMenuItem();
}

void ZRMainControllerPlayback::increaseScale(QObject*)
{
    // A help viewer with the keyboard focus takes the zoom command, and the player stays as it is.
    if (ZRHelpManager* help = ZRHelpManager::keyHelpViewer())
        return help->zoomIn();
    if (m_isPresenting) {
        QApplication::beep();
        return;
    }
    m_currentMagnification = m_currentMagnificationQuantum = increasedMagnification(m_currentMagnification);
    resizePlayerWindowForCurrentMagnification();
    selectCurrentMagnificationMenuItem();
}

void ZRMainControllerPlayback::decreaseScale(QObject*)
{
    if (ZRHelpManager* help = ZRHelpManager::keyHelpViewer())
        return help->zoomOut();
    if (m_isPresenting) {
        QApplication::beep();
        return;
    }
    // Kept so that the step can be undone. If the view gets no narrower after the resize, both
    // magnification values return to this one; otherwise they would go on falling while the window
    // stood still.
    const double previousQuantum = m_currentMagnificationQuantum;
    const int widthBefore = m_playerView ? m_playerView->width() : 0;
    m_currentMagnification = m_currentMagnificationQuantum = decreasedMagnification(m_currentMagnification);
    resizePlayerWindowForCurrentMagnification();
    // A window at its minimum refuses the step.
    if (m_playerView && widthBefore - m_playerView->width() < 0.1 && !m_currentMovieRepresentation.isNil())
        m_currentMagnification = m_currentMagnificationQuantum = previousQuantum;
    selectCurrentMagnificationMenuItem();
}

// Puts the control view either into the hovering control window or beside the movie inside the
// player window. The order matters: detach the hovering window, switch mode, move the view,
// restore the movie's size, and attach and position the window again at the end.
void ZRMainControllerPlayback::updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(bool maintainPlayerFrame)
{
    ZRMainController& controller = controllerOf(this);
    if (!m_playbackControlView)
        return;
    if (!m_playbackControlWindow) {
        m_playbackControlWindow = new ZRPlaybackControlWindow;
        m_playbackControlWindow->resize(500, ZRPlaybackControlWindow::staticControlViewHeight());
    }
    ZRPlayerWindowPrototype* window = playerWindow();
    // Without a player window or a movie the controls are static whatever the defaults say.
    // Otherwise windowed and presentation mode each have their own setting.
    const bool isStatic = !window || m_currentMovieRepresentation.isNil()
        || defaults().boolForKey(m_isPresenting ? QStringLiteral("Static Presentation Playback Controls")
                                                : QStringLiteral("Static Window Playback Controls"));
    QWidget* hoveringParent = !m_currentMovieRepresentation.isNil() && !isStatic ? window : nullptr;
    // Detached before the mode changes, so the window doesn't stay attached to a parent it no
    // longer belongs to.
    if (m_playbackControlWindow->parentWindow() != hoveringParent) {
        m_playbackControlWindow->setParentWindow(nullptr);
        m_playbackControlWindow->hide();
    }
    QSize rememberedSize;
    // Making or giving back room for the controls changes the container's size. It is noted before
    // the switch so that the movie can keep its size and the window around it change instead.
    if (isStatic != m_playbackControlWindow->isStatic()) {
        auto* framed = qobject_cast<ZRPlayerWindow*>(window);
        if (maintainPlayerFrame && framed && !m_currentMovieRepresentation.isNil() && framed->playerContainer())
            rememberedSize = framed->playerContainer()->size();
        m_playbackControlWindow->setStatic(isStatic);
    }
    QWidget* reference = window ? window->playerContainerForControls(true) : nullptr;
    if (reference && m_isPresenting && !isStatic && reference->parentWidget())
        reference = reference->parentWidget();
    if (!reference && controller.mainWindow())
        reference = controller.mainWindow()->playerContainer();
    if (!isStatic) {
        // The room in the player window is given back before the view leaves, and just when the
        // view really changes windows; later calls skip this.
        if (m_playbackControlView->window() != m_playbackControlWindow) {
            if (window)
                window->makeRoomForPlaybackControls(false);
            m_playbackControlView->setParent(m_playbackControlWindow);
            setFrame(m_playbackControlView, m_playbackControlWindow->rect(), ZRViewFlexibleWidth | ZRViewFlexibleHeight);
            m_playbackControlView->show();
        }
    } else if (reference && window && !m_currentMovieRepresentation.isNil()) {
        // Room is made and the view moved only if it has another parent, but its frame is computed
        // on each call because the reference may have been resized.
        if (m_playbackControlView->parentWidget() != reference->parentWidget()) {
            window->makeRoomForPlaybackControls(true);
            m_playbackControlView->setParent(reference->parentWidget());
        }
        const QRect frame = ZRPlaybackControlWindow::playbackControlViewFrameWithReferenceView(
            reference, reference->parentWidget(), m_isPresenting, true, nullptr);
        setFrame(m_playbackControlView, frame, ZRViewFlexibleWidth | ZRViewFlexibleTopMargin);
        m_playbackControlView->show();
    }
    if (auto* dedicated = qobject_cast<ZRDedicatedPlayerWindow*>(window))
        dedicated->updateCanVanishFrame();
    // An unset QSize has width -1, so this runs only if a size was noted above.
    if (rememberedSize.width() > 0.1)
        resizeWindowForSize(window, QSizeF(rememberedSize));
    // Below 410 points, or without a reference view, the volume slider and the rotate button give
    // up their space.
    const bool narrow = !reference || reference->width() < 410;
    if (m_volumeSlider)
        m_volumeSlider->setVisible(!narrow);
    if (m_rotateButton)
        m_rotateButton->setVisible(!narrow);
    // Comes last because the position depends on the reference view's final size.
    if (hoveringParent && reference) {
        m_playbackControlWindow->setParentWindow(hoveringParent);
        m_playbackControlWindow->positionWithReferenceView(reference, m_isPresenting);
    }
}

// Returns whether the hovering controls were brought up. Threshold 2 keeps them away, 1 demands
// user activity, and other values let them appear.
bool ZRMainControllerPlayback::showPlaybackControlsByFadingIn(bool fadeIn, bool inResponseToUserActivity)
{
    const qint64 threshold = defaults().integerForKey(QStringLiteral("Hovering Playback Controls: Activation Threshold"));
    if (threshold == 2 || (threshold == 1 && !inResponseToUserActivity))
        return false;
    // Static controls are part of the player window and need no showing. A control window without
    // a parent hasn't been placed by updatePlaybackControlViewFrameWhileMaintainingPlayerFrame.
    if (!m_playbackControlWindow || m_playbackControlWindow->isStatic() || !m_playbackControlWindow->parentWindow())
        return false;
    if (!m_playbackControlWindow->isVisible()) {
        m_playbackControlWindow->show();
        m_playbackControlWindow->raise();
    }
    return appearWithReferenceWindowByFadingIn(m_playbackControlWindow, fadeIn);
}

bool ZRMainControllerPlayback::showPlayerWindowAndPlaybackControlsByFadingIn(
    bool fadeIn, bool inResponseToUserActivity, QInputEvent* event)
{
    if (m_standIns.showPlaybackControls)
        return m_standIns.showPlaybackControls(event);
    ZRPlayerWindowPrototype* window = playerWindow();
    if (event) {
        // An event counts only while the application is active and the player window visible. A
        // call without an event skips this and can show a hidden dedicated window.
        if (!QApplication::activeWindow() || !window || !window->isVisible())
            return false;
        // Events that carry no position, such as key presses, use the cursor's place instead.
        auto* pointer = dynamic_cast<QSinglePointEvent*>(event);
        const QPoint at = pointer ? pointer->globalPosition().toPoint() : QCursor::pos();
        // The pointer may be outside the window as long as it is on the same screen.
        if (!window->frameGeometry().contains(at) && !(window->screen() && window->screen()->geometry().contains(at)))
            return false;
    }
    // The window must be shown before the controls that hover over it.
    if (window && window == m_dedicatedPlayerWindow && !window->isVisible())
        window->makeKeyAndOrderFrontByFadingIn(fadeIn);
    return showPlaybackControlsByFadingIn(fadeIn, inResponseToUserActivity);
}

// Turns a proposed size into the one the window may take, and updates the magnification on the
// way. The width leads: with no space beside the container, a 1920 by 1080 movie and a proposed
// width of 960 give magnification 0.5 and a container height of 540.
QSize ZRMainControllerPlayback::windowWillResizeToSize(QWidget* window, const QSize& proposed)
{
    ZRMainController& controller = controllerOf(this);
    auto* player = qobject_cast<ZRPlayerWindowPrototype*>(window);
    const QSizeF movie = rotationAdjustedNaturalMovieSize();
    if (player && player == playerWindow() && m_currentMovieHasVideo && player->playerContainer() && movie.width() > 0
        && movie.height() > 0) {
        QWidget* container = player->playerContainer();
        const int chromeWidth = window->width() - container->width();
        m_currentMagnification = double(proposed.width() - chromeWidth) / movie.width();
        QSize result = proposed;
        if (isAspectRatioLocked()) {
            int containerHeight = int(std::floor(m_currentMagnification * movie.height()));
            // Keeping its top, the window must not reach below its screen's visible frame.
            const QRect visible = visibleFrameOf(window);
            const QMargins margins = windowFrameMargins(window);
            // Where the frame's bottom edge would be with the new container height; the 1 is taken
            // off because QRect::bottom is the last row inside.
            const int bottom = window->frameGeometry().top() + margins.top() + window->height() + containerHeight
                - container->height() + margins.bottom() - 1;
            if (!visible.isEmpty() && bottom > visible.bottom()) {
                // The excess comes off the container, though not below the movie view's minimum
                // height. The width is then derived from the height, the reverse of the usual
                // direction, to keep the ratio.
                containerHeight = std::max(containerHeight - (bottom - visible.bottom()), ZRMovieView::minimumSize().height());
                m_currentMagnification = containerHeight / movie.height();
                result.setWidth(int(std::lround(m_currentMagnification * movie.width())) + chromeWidth);
            }
            // Checked after the screen limit, so the minimum width wins over it and the height is
            // computed once more.
            if (result.width() < window->minimumWidth()) {
                result.setWidth(window->minimumWidth());
                m_currentMagnification = double(result.width() - chromeWidth) / movie.width();
                containerHeight = int(std::lround(m_currentMagnification * movie.height()));
            }
            // Adds the new container height to the height the window needs around it.
            result.setHeight(window->height() + containerHeight - container->height());
        }
        selectCurrentMagnificationMenuItem();
        return result;
    }
    if (window == controller.mainWindow() && controller.groupContainerView()
        && controller.groupContainerView()->window() == window) {
        // Reached when the resize isn't governed by a movie. The group container keeps at least
        // 550 points: with 200 points beside it, the window gets no narrower than 750.
        const int groupWidth = controller.groupContainerView()->width();
        const int chrome = window->width() - groupWidth;
        return QSize(std::max(proposed.width(), chrome + 550), proposed.height());
    }
    return proposed;
}

QRect ZRMainControllerPlayback::windowWillUseStandardFrame(QWidget* window, const QRect& defaultFrame)
{
    ZRMainController& controller = controllerOf(this);
    // Zooming the player also sets the magnification, because the window is about to take this
    // frame.
    if (window && window == playerWindow())
        return playerWindowZoomFrameWithAspectRatioLock(isAspectRatioLocked(), true, true);
    const bool isPanel = window && window == controller.smartPlaylistPanel();
    if (!window || (window != controller.infoWindow() && !isPanel))
        return defaultFrame;
    // The content takes the screen's visible height in steps of 20 points; the smart
    // playlist panel 10 points more, when they fit.
    const QRect visible = visibleFrameOf(window);
    const QRect content = visible.marginsRemoved(windowFrameMargins(window));
    // Integer division rounds down to whole steps: 1015 gives 1000. The panel then asks for 1010;
    // with 1005 available that is too much, and it drops to 990.
    int height = 20 * (content.height() / 20);
    if (isPanel) {
        height += 10;
        if (height > content.height())
            height -= 20;
    }
    // The height was computed for the content, so the margins are added again to give a window
    // frame.
    return QRect(content.left(), content.top(), content.width(), height).marginsAdded(windowFrameMargins(window));
}

ZRWindowFrameTracker* ZRMainControllerPlayback::addFrameTracker(QWidget* window)
{
    return new ZRWindowFrameTracker(window, [window](const QRect& defaultFrame) {
        // Looked up at each call instead of captured, so the tracker falls back to the default
        // frame when there is no controller.
        ZRMainController* controller = ZRMainController::defaultController();
        return controller ? controller->windowWillUseStandardFrame(window, defaultFrame) : defaultFrame;
    });
}

void ZRMainControllerPlayback::windowDidEndLiveResize(QWidget* window)
{
    if (!window || window != playerWindow())
        return;
    // A window whose title bar left every screen is brought back by it.
    const QRect frame = window->frameGeometry();
    // One row of pixels at the top stands for the title bar; touching the usable area of any
    // screen is enough to leave the window where it is.
    const QRect topStrip(frame.left(), frame.top(), frame.width(), 1);
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(topStrip))
            return;
    const QRect visible = visibleFrameOf(window);
    if (visible.isEmpty())
        return;
    // The window owns the animation, so closing and deleting the window midway takes the animation
    // along.
    auto* animation = new QPropertyAnimation(window, "pos", window);
    animation->setDuration(200);
    // Only the height on the screen changes; the horizontal position is kept.
    animation->setEndValue(QPoint(frame.left(), visible.top()));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ZRMainControllerPlayback::windowDidMove(QWidget* window)
{
    // Hovering controls have to follow the window. Moves of other windows are ignored.
    if (window && (window == controllerOf(this).mainWindow() || window == m_dedicatedPlayerWindow))
        updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(false);
}

QString ZRMainControllerPlayback::alternateSliderMinimumMessage()
{
    if (m_currentMovieRepresentation.isNil() || m_currentMovieRepresentationAncestors.isNil()
        || m_currentMovieRepresentationAncestors.isEmpty())
        return {};
    // With this setting on, hovering controls in presentation mode get no index from here.
    if (m_isPresenting && defaults().boolForKey(QStringLiteral("Presentation Playback Controls Show Index"))
        && m_playbackControlWindow && !m_playbackControlWindow->isStatic())
        return {};
    ZRLibraryContainer parent = ZRLibraryContainer::fromValue(m_currentMovieRepresentationAncestors.firstObject());
    qsizetype index = 0;
    qsizetype count = 0;
    // A position is of use only among several movies, so a container with one entry gives an empty
    // message.
    if (parent.isNil() || !parent.getIndex(&index, &count, m_currentMovieRepresentation) || count <= 1)
        return {};
    // The index counts from 0 and is shown from 1: the first of 12 reads "1 / 12".
    return QStringLiteral("%1 / %2").arg(index + 1).arg(count);
}

QString ZRMainControllerPlayback::alternateSliderMaximumMessage()
{
    if (m_currentMovieRepresentation.isNil())
        return {};
    const bool replacing = m_playerView && !m_playerView->movieReplacingImage().isNull();
    // A replacing image has a size of its own, so the message works without a loaded movie.
    if (!replacing && !currentMovie())
        return {};
    const QSizeF size = rotationAdjustedNaturalMovieSize();
    // Covers movies without a picture and keeps the division below from dividing by zero.
    if (size.width() <= 0.9)
        return {};
    const int width = int(size.width());
    const int height = int(size.height());
    QString text;
    // Hovering presentation controls with this setting show the dimensions alone. Otherwise the
    // view's scale follows: a 1920 wide movie in a 960 wide view adds 960 * 100 / 1920 = 50
    // percent.
    if (m_isPresenting && defaults().boolForKey(QStringLiteral("Presentation Playback Controls Show Scale"))
        && m_playbackControlWindow && !m_playbackControlWindow->isStatic())
        text = QStringLiteral("%1 %2 %3").arg(width).arg(QChar(0x00D7)).arg(height);
    else
        text = QStringLiteral("%1 %2 %3 %4 %5%").arg(width).arg(QChar(0x00D7)).arg(height).arg(QChar(0x2014))
                   .arg(int((m_playerView ? m_playerView->width() : 0) * 100 / size.width()));
    // The prefix marks sizes that come from the movie itself and is left out for a replacing
    // image.
    return replacing ? text : QStringLiteral("M ") + text;
}
