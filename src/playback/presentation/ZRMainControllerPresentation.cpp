// Presentation mode: the current movie alone on a black window covering its screen,
// fitted into it or filling it, the other screens dimmed on request, and keeping
// the player window in front.

#include "playback/ZRMainControllerPlayback.h"

#include "app/ZRMainController.h"
#include "app/ZRMainWindow.h"
#include "kit/windows/ZRAlphaValueAnimationWindowExtensions.h"
#include "kit/windows/ZRShieldWindow.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "playback/ZRPlayerContainerView.h"
#include "playback/ZRPlayerWindow.h"
#include "playback/ZRPlayerWindowPrototype.h"
#include "playback/presentation/ZRPresentationWindow.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {
// The facet is a base of the controller, so the static downcast holds only while the object really
// is a ZRMainController; nothing checks it at run time.
ZRMainController& controllerOf(ZRMainControllerPlayback* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// Key of the stored mode: 1 fills the screen and cuts off what sticks out, any other value fits
// the whole movie in.
const QString kPresentationMode = QStringLiteral("Presentation Mode");

// A shield nobody holds any more fades out, closes and goes.
void vanishAndDestroy(std::unique_ptr<ZRShieldWindow> shield)
{
    if (!shield)
        return;
    // From here on the window owns itself: a visible one is deleted by the close that ends its
    // fade, a hidden one has nothing to fade and goes with the next round of the event loop.
    ZRShieldWindow* window = shield.release();
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (window->isVisible())
        vanishAndClose(window);
    else
        window->deleteLater();
}

// Falls back to the primary screen when there is no window or the window has no screen.
QScreen* screenOf(const QWidget* window)
{
    QScreen* screen = window ? window->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

bool isStillImage(const ZRValue& item)
{
    auto movie = item.objectAs<ZRMovieRepresentationPrototype>();
    return movie && movie->isConsideredStillImage();
}
} // namespace

// Centres a movie of the given width-to-height ratio in the area. With 1920x1080 and ratio 2,
// fitting takes the full width and gives 1920x960 at y 60; filling takes the full height and gives
// 2160x1080 at x -120, so both sides are cut off.
QRect ZRMainControllerPlayback::presentationMovieFrame(const QSize& area, double ratio, bool fill)
{
    // Written as a negation so that a NaN ratio is caught as well; an empty area would divide by a
    // zero height below. Both cases give the whole area.
    if (!(ratio > 0) || area.isEmpty())
        return QRect(QPoint(0, 0), area);
    const double areaRatio = double(area.width()) / area.height();
    // Fitting a wide movie and filling with a narrow one both keep the area's width, the other two
    // cases its height; one comparison covers all four.
    if ((areaRatio > ratio) == fill) {
        const int height = int(std::lround(area.width() / ratio));
        return QRect(0, int(std::lround((area.height() - height) / 2.0)), area.width(), height);
    }
    const int width = int(std::lround(ratio * area.height()));
    return QRect(int(std::lround((area.width() - width) / 2.0)), 0, width, area.height());
}

void ZRMainControllerPlayback::togglePresentation(QObject* sender) { togglePresentationWithShieldWindow(nullptr, sender); }

// Takes over the shield, if there is one. The order is: pause, cover the player window, move the
// player view to its new window, bring the controls up to date, uncover, play again. The early
// returns change neither the window nor m_isPresenting.
void ZRMainControllerPlayback::togglePresentationWithShieldWindow(std::unique_ptr<ZRShieldWindow> shield, QObject* sender)
{
    ZRMainController& controller = controllerOf(this);
    // A toggle arriving while a toggle waits for its shield (the fade runs the event
    // loop) would find the player view between windows.
    if (m_isTogglingPresentation) {
        vanishAndDestroy(std::move(shield));
        return;
    }
    // Without a picture presentation can't be entered, but it can still be left, for instance
    // after the movie was closed while presenting.
    if (!m_currentMovieHasVideo && !m_isPresenting) {
        QApplication::beep();
        vanishAndDestroy(std::move(shield));
        updatePresentationShieldWindows();
        controller.updateWindowTitles();
        controller.updateStatusFields();
        return;
    }
    // A click in the picture means more than a button: while presenting it swaps filling and
    // fitting, and only from a click count of 3 does it go on to leave as well.
    const bool clickInPlayer = sender
        && (qobject_cast<ZRMovieView*>(sender) || qobject_cast<ZRPlayerContainerView*>(sender));
    if (clickInPlayer && m_currentMovieHasVideo) {
        if (m_isPresenting) {
            setPresentationMode(defaults().integerForKey(kPresentationMode) == 1 ? 0 : 1, sender);
            if (m_presentationClickCount < 3)
                return;
        } else if (defaults().boolForKey(QStringLiteral("Double-Click Returns To Library"))) {
            chooseNoMovie();
            return;
        }
    }

    m_isTogglingPresentation = true;
    // Flipped before the windows change, so that whatever is called from here on already sees the
    // new state.
    m_isPresenting = !m_isPresenting;
    // Remembered before pausing, since isPlaying() can't tell any more once the movie is halted
    // for the move.
    const bool wasPlaying = isPlaying();
    if (wasPlaying)
        pause();
    if (!shield && !defaults().boolForKey(QStringLiteral("Disable Presentation Fading")))
        shield = ZRShieldWindow::fadeInShieldWindowForWindow(playerWindow(), true);
    if (ZRWindowAlphaValueAnimationManager* manager = alphaValueAnimationManagerIfImplemented(m_playbackControlWindow))
        manager->setAlphaValue(0.0f);

    bool playAfterwards = false;
    bool closeStillImage = false;
    if (m_isPresenting) {
        enterPresentation();
        // Entering starts a paused movie too unless "Do Not Play On Present" is set; a still image
        // is not played. Leaving only goes on with what was playing.
        playAfterwards = (wasPlaying || !defaults().boolForKey(QStringLiteral("Do Not Play On Present")))
            && !isStillImage(m_currentMovieRepresentation);
    } else {
        leavePresentation();
        // An image that opens in presentation of its own accord is closed on leaving instead of
        // moving into the player window.
        closeStillImage = isStillImage(m_currentMovieRepresentation)
            && defaults().boolForKey(QStringLiteral("Open Images In Presentation Mode"));
        playAfterwards = wasPlaying && !defaults().boolForKey(QStringLiteral("Pause On Window"));
    }

    if (m_presentationSwitch)
        m_presentationSwitch->setChecked(m_isPresenting);
    updateAspectRatioLockSwitch();
    const bool hideTurnAndCrop = m_isPresenting
        && !defaults().boolForKey(QStringLiteral("Static Presentation Playback Controls"));
    if (m_cropButton)
        m_cropButton->setHidden(hideTurnAndCrop);
    if (m_rotateButton)
        m_rotateButton->setHidden(hideTurnAndCrop);
    selectCurrentMagnificationMenuItem();

    if (closeStillImage) {
        chooseNoMovie();
    } else {
        showPlayerWindowAndPlaybackControlsByFadingIn(false, true, nullptr);
    }
    // The shield goes only now that the new window stands behind it, and the flag stays up until
    // then to turn other toggles away.
    vanishAndDestroy(std::move(shield));
    m_isTogglingPresentation = false;
    if (!closeStillImage && playAfterwards)
        play();
    // Comes last because it depends on both the new m_isPresenting and the window the movie now
    // plays in.
    updatePresentationShieldWindows();
    controller.updateWindowTitles();
    controller.updateStatusFields();
}

// Moves the player view into a new window on the screen of the one being left.
// togglePresentationWithShieldWindow calls it with m_isPresenting already set.
void ZRMainControllerPlayback::enterPresentation()
{
    // Read before m_presentationWindow is assigned, as the window being left tells which screen to
    // cover and has to be hidden.
    ZRPlayerWindowPrototype* previous = playerWindow();
    QWidget* oldContainer = m_playerView ? m_playerView->parentWidget() : nullptr;
    auto* window = new ZRPresentationWindow();
    m_presentationWindow = window;
    QScreen* screen = previous ? screenOf(previous) : screenOf(window);
    window->setGeometry(screen->geometry());
    // On the screen with the desktop's panels the window goes full screen, which
    // hides them; elsewhere it simply covers its screen.
    m_presentationHidesPanels = screen == QGuiApplication::primaryScreen();
    if (previous)
        previous->hide();
    auto* container = new ZRPlayerContainerView(window->centralWidget());
    // The new container starts at the old one's size, or at 100x100 without one, until
    // updatePresentationWindowForScreen lays it out.
    container->setGeometry(oldContainer ? oldContainer->rect() : QRect(0, 0, 100, 100));
    window->setPlayerContainer(container);
    if (m_playerView) {
        // Qt hides a widget when its parent changes, so it has to be shown again.
        m_playerView->setParent(container);
        m_playerView->show();
    }
    container->show();
    if (m_presentationHidesPanels)
        window->showFullScreen();
    else
        window->show();
    updatePresentationWindowForScreen(screen);
    updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(false);
    window->raise();
    window->activateWindow();
    if (m_playerView)
        m_playerView->setFocus();
}

// Gives the player view back to a normal window and drops the presentation window. The view must
// be out of it first, because Qt deletes children along with their parent.
void ZRMainControllerPlayback::leavePresentation()
{
    ZRMainController& controller = controllerOf(this);
    QWidget* window = m_presentationWindow;
    if (window && window->isFullScreen())
        window->showNormal();
    if (window)
        window->hide();
    if (!m_currentMovieRepresentation.isNil() && m_playerView) {
        // The main window takes the movie when there is no dedicated player window or when "Single
        // Window Mode" is set.
        const bool mainWindowPlays = !m_dedicatedPlayerWindow || defaults().boolForKey(QStringLiteral("Single Window Mode"));
        auto* target = qobject_cast<ZRPlayerWindowPrototype*>(
            mainWindowPlays ? static_cast<QWidget*>(controller.mainWindow()) : m_dedicatedPlayerWindow.data());
        if (QWidget* container = target ? target->playerContainer() : nullptr) {
            m_playerView->setParent(container);
            m_playerView->show();
            updatePlayerViewFrame();
        }
    } else if (m_playerView && controller.mainWindow() && controller.mainWindow()->playerContainer()) {
        // With no movie open the view is only parked in the main window and, after the change of
        // parent, stays hidden.
        m_playerView->setParent(controller.mainWindow()->playerContainer());
    }
    updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(false);
    // Deletion waits for the event loop, so an event still being handled in that window can
    // finish.
    if (window)
        window->deleteLater();
    m_presentationWindow = nullptr;
    if (m_playerView)
        m_playerView->update();
    controller.showPlayerWindowIfNotVisible(false);
    if (m_playerView && m_playerView->isVisible())
        m_playerView->setFocus();
}

// Lays out the presentation again after a change of screen, mode, ratio, crop or turn. A null
// screen means the one the window is on.
void ZRMainControllerPlayback::updatePresentationWindowForScreen(QScreen* givenScreen)
{
    ZRMainController& controller = controllerOf(this);
    ZRPlayerWindowPrototype* window = playerWindow();
    if (!window)
        return;
    QScreen* screen = givenScreen ? givenScreen : screenOf(window);
    if (screen && window->geometry() != screen->geometry())
        window->setGeometry(screen->geometry());
    const bool replacing = m_playerView && !m_playerView->movieReplacingImage().isNull();
    if (!replacing && m_currentMovieRepresentation.isNil())
        return;
    QSize area = screen ? screen->geometry().size() : window->size();
    // Static controls take a strip plus one pixel off the bottom: with controls 60 high, 1080
    // leaves 1019 for the movie.
    if (defaults().boolForKey(QStringLiteral("Static Presentation Playback Controls")))
        area.setHeight(area.height() - (ZRPlaybackControlWindow::staticControlViewHeight() + 1));
    const QSizeF movie = rotationAdjustedNaturalMovieSize();
    // A size without height gives ratio 0, for which presentationMovieFrame returns the whole
    // area.
    const double ratio = movie.height() > 0 ? movie.width() / movie.height() : 0;
    if (QWidget* container = window->playerContainer()) {
        container->setGeometry(presentationMovieFrame(area, ratio, defaults().integerForKey(kPresentationMode) == 1));
        updatePlayerViewFrame();
        container->update();
        if (container->parentWidget())
            container->parentWidget()->update();
    }
    if (m_playerView)
        m_playerView->update();
    controller.updateWindowTitles();
}

// Rebuilds the dimming from nothing: the old shields fade out, then each screen but the presented
// one gets a new shield if presenting and asked for.
void ZRMainControllerPlayback::updatePresentationShieldWindows()
{
    for (const QPointer<ZRShieldWindow>& shield : std::as_const(m_presentationShieldWindows)) {
        // The list holds guarded pointers and owns nothing; a shield that is already gone reads as
        // null, the others are taken back into ownership to be destroyed.
        if (shield)
            vanishAndDestroy(std::unique_ptr<ZRShieldWindow>(shield.data()));
    }
    m_presentationShieldWindows.clear();
    if (!m_isPresenting || !defaults().boolForKey(QStringLiteral("Dim Non-Presentation Screens")))
        return;
    QScreen* presented = screenOf(playerWindow());
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen == presented)
            continue;
        if (std::unique_ptr<ZRShieldWindow> shield = ZRShieldWindow::fadeInShieldWindowForScreen(screen, false))
            m_presentationShieldWindows.append(shield.release());
    }
}

// Stores the mode, lays out a running presentation anew and lets the preferences follow.
void ZRMainControllerPlayback::setPresentationMode(int mode, QObject* sender)
{
    defaults().setInteger(mode, kPresentationMode);
    if (m_isPresenting) {
        updateAspectRatioLockSwitch();
        updatePresentationWindowForScreen(nullptr);
    }
    auto* popUp = qobject_cast<QComboBox*>(controllerOf(this).preferencesControl(QStringLiteral("presentationModeSelector")));
    // The selector is left alone when the change came from it, and a mode outside its entries is
    // not selected.
    if (popUp && popUp != sender && mode >= 0 && mode < popUp->count())
        popUp->setCurrentIndex(mode);
}

void ZRMainControllerPlayback::setPresentationModeFromMenuItem(QObject* menuItem)
{
    // An item without a tag property reads as 0, which means fitting.
    if (menuItem)
        setPresentationMode(menuItem->property("tag").toInt(), menuItem);
}

void ZRMainControllerPlayback::toggleStayInFront(QObject*)
{
    const bool stayInFront = !defaults().boolForKey(QStringLiteral("Stay In Front"));
    defaults().setBool(stayInFront, QStringLiteral("Stay In Front"));
    // The setting changes whatever the window, but only a ZRPlayerWindow outside presentation is
    // kept in front.
    if (auto* window = qobject_cast<ZRPlayerWindow*>(playerWindow()))
        window->setKeptInFront(stayInFront && !m_isPresenting);
}
