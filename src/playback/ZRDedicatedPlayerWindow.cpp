/*
 * Runs a player window whose picture can move into a frameless window of its own, so that the
 * frame can vanish while the picture stays. updateCanVanishFrame switches between the two
 * arrangements; while the picture is outside, a dummy view keeps its place in the layout, and the
 * move, resize and show handlers lay the carrier window over that dummy. didAppear and willVanish
 * decide whether the carrier takes clicks, and a click on it fades the frame back in.
 */
#include "playback/ZRDedicatedPlayerWindow.h"

#include "app/ZRMainController.h"
#include "kit/windows/ZRAlphaValueAnimationWindowExtensions.h"
#include "playback/ZRPlaybackControlWindow.h"
#include "playback/ZRPlayerContainerView.h"
#include "platform/gui/ZRAutoresizing.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

// Shown without activation and refusing focus, so its appearance does not take the keyboard from
// the player window. It starts out ignoring the mouse, because the frame is visible at first.
ZRDedicatedPlayerContainerWindow::ZRDedicatedPlayerContainerWindow(QWidget* parentWindow)
    : QWidget(parentWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("dedicatedPlayerContainerWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.1f, 0.1f, 0.1f));
    setPalette(palette);
    setTakesMouseEvents(false);
}

void ZRDedicatedPlayerContainerWindow::setTakesMouseEvents(bool takes)
{
    // The attribute covers the children too, so the picture inside is switched along with the
    // window.
    setAttribute(Qt::WA_TransparentForMouseEvents, !takes);
}

void ZRDedicatedPlayerContainerWindow::mousePressEvent(QMouseEvent* event)
{
    // A click on the lone picture brings the frame back.
    if (event->button() == Qt::LeftButton) {
        if (auto* parent = qobject_cast<ZRPlayerWindowPrototype*>(parentWidget())) {
            parent->makeKeyAndOrderFrontByFadingIn(true);
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

ZRDedicatedPlayerWindow::ZRDedicatedPlayerWindow(QWidget* parent)
    : ZRPlayerWindow(parent)
{
    setObjectName(QStringLiteral("dedicatedPlayerWindow"));
}

ZRDedicatedPlayerWindow::~ZRDedicatedPlayerWindow()
{
    // Deleted while this object is still a complete ZRDedicatedPlayerWindow, before the base
    // destructors run. A picture container inside it is its child and goes with it.
    if (m_playerContainerWindow) {
        m_playerContainerWindow->hide();
        delete m_playerContainerWindow.data();
    }
}

QWidget* ZRDedicatedPlayerWindow::playerContainerForControls(bool forControls) const
{
    // Controls need a view inside this window; the dummy has the picture's place and size there,
    // while the real container is in another window.
    if (forControls && m_playerContainerDummy)
        return m_playerContainerDummy;
    return playerContainer();
}

void ZRDedicatedPlayerWindow::addPlayerContainerHeight(int height)
{
    // The base class changes the layout first; the carrier then follows the dummy's new size.
    ZRPlayerWindow::addPlayerContainerHeight(height);
    updatePlayerContainerFrame();
}

void ZRDedicatedPlayerWindow::updatePlayerContainerFrame()
{
    if (!m_playerContainerDummy || !m_playerContainerWindow)
        return;
    // The carrier is a top-level window and needs screen coordinates: a dummy of 640 by 360 at
    // (100, 50) on the screen puts it there, and the container fills it from (0, 0).
    m_playerContainerWindow->setGeometry(
        QRect(m_playerContainerDummy->mapToGlobal(QPoint()), m_playerContainerDummy->size()));
    if (QWidget* container = playerContainer())
        container->setGeometry(m_playerContainerWindow->rect());
}

// Brings the arrangement in line with the user defaults; either of the two keeps the picture in
// the frame. Does nothing when that is already so.
void ZRDedicatedPlayerWindow::updateCanVanishFrame()
{
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    const bool wanted = !defaults.boolForKey(QStringLiteral("Static Window Playback Controls"))
        && !defaults.boolForKey(QStringLiteral("Dedicated Player Cannot Hide Frame"));
    if (wanted == canVanishFrame())
        return;
    QPointer<QWidget> container = playerContainer();
    if (!container)
        return;
    ZRMainController* controller = ZRMainController::defaultController();
    // Playback is paused while the container changes windows and resumes at the end. An empty
    // container does not count as playing.
    const bool wasPlaying = controller && controller->isPlaying() && !container->children().isEmpty();
    if (wasPlaying)
        controller->pause();
    QWidget* superview = nullptr;
    if (!wanted) {
        superview = m_playerContainerDummy->parentWidget();
        if (superview) {
            // The frame may be faded out at this moment and must be visible again before it takes
            // the picture back.
            windowAlphaValueAnimationManager()->setAlphaValue(1.0f);
            // Taken from the dummy, as the container's own geometry is relative to the carrier.
            const QRect frame = m_playerContainerDummy->geometry();
            container->setParent(superview);
            setFrame(container, frame, ZRViewFlexibleWidth | ZRViewFlexibleHeight);
            // setParent hides a widget, so it has to be shown again.
            container->show();
            delete m_playerContainerDummy.data();
            if (m_playerContainerWindow) {
                m_playerContainerWindow->hide();
                // The container has already moved out, so it is not destroyed together with the
                // carrier.
                m_playerContainerWindow->deleteLater();
            }
        }
    } else if ((superview = container->parentWidget())) {
        // Read before the move, while it still refers to the old parent; the dummy takes over this
        // place with the same resizing flags.
        const QRect frame = container->geometry();
        auto* dummy = new ZRPlayerContainerView(superview);
        dummy->setObjectName(QStringLiteral("playerContainerDummy"));
        setFrame(dummy, frame, ZRViewFlexibleWidth | ZRViewFlexibleHeight);
        dummy->show();
        m_playerContainerDummy = dummy;
        m_playerContainerWindow = new ZRDedicatedPlayerContainerWindow(this);
        container->setParent(m_playerContainerWindow);
        container->setGeometry(QRect(QPoint(), frame.size()));
        container->show();
        updatePlayerContainerFrame();
        // If this window is hidden, showEvent shows the carrier later.
        if (isVisible())
            m_playerContainerWindow->show();
    }
    if (superview)
        superview->update();
    updateBorderColorScheme();
    if (wasPlaying)
        controller->play();
}

bool ZRDedicatedPlayerWindow::hasAlternateBorderColorSchemeForActiveWindow(bool active, bool keptInFront) const
{
    return (keptInFront || (active && canVanishFrame()))
        && !ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Use Standard Interface Elements"));
}

void ZRDedicatedPlayerWindow::makeKeyAndOrderFrontByFadingIn(bool fadeIn)
{
    orderFrontReadyToFadeIn(fadeIn);
    appearWithReferenceWindowByFadingIn(this, fadeIn);
}

// Null without a dummy, since there is then no separate picture for the frame to fade against.
QWidget* ZRDedicatedPlayerWindow::alphaValueAnimationReferenceWindow() const
{
    return m_playerContainerDummy ? const_cast<ZRDedicatedPlayerWindow*>(this) : nullptr;
}

void ZRDedicatedPlayerWindow::didAppear()
{
    // The frame is back: clicks land on the stand-in container.
    if (m_playerContainerWindow)
        m_playerContainerWindow->setTakesMouseEvents(false);
}

void ZRDedicatedPlayerWindow::willVanish()
{
    // The picture floats alone and takes the clicks.
    if (m_playerContainerWindow)
        m_playerContainerWindow->setTakesMouseEvents(true);
}

void ZRDedicatedPlayerWindow::moveEvent(QMoveEvent* event)
{
    // The carrier is a separate window, so it has to be moved along explicitly.
    ZRPlayerWindow::moveEvent(event);
    updatePlayerContainerFrame();
}

void ZRDedicatedPlayerWindow::resizeEvent(QResizeEvent* event)
{
    ZRPlayerWindow::resizeEvent(event);
    updatePlayerContainerFrame();
}

void ZRDedicatedPlayerWindow::hideEvent(QHideEvent* event)
{
    ZRPlayerWindow::hideEvent(event);
    if (m_playerContainerWindow)
        m_playerContainerWindow->hide();
}

void ZRDedicatedPlayerWindow::showEvent(QShowEvent* event)
{
    ZRPlayerWindow::showEvent(event);
    if (m_playerContainerWindow) {
        // Placed before it is shown, so that it does not appear at an outdated position.
        updatePlayerContainerFrame();
        m_playerContainerWindow->show();
        raisePlayerContainerWindowSoon();
    }
}

void ZRDedicatedPlayerWindow::changeEvent(QEvent* event)
{
    ZRPlayerWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        raisePlayerContainerWindowSoon();
}

void ZRDedicatedPlayerWindow::raisePlayerContainerWindowSoon()
{
    // The carrier is shown while this window is still being shown, so it would
    // lie beneath it where no window manager keeps a child window above its
    // parent: it goes on top once this window is on the screen or comes front,
    // and the hovering controls go above the picture again.
    QTimer::singleShot(0, this, [this] {
        // Runs from the event loop, by which time the carrier may be gone or this window hidden
        // again.
        if (!m_playerContainerWindow || !isVisible())
            return;
        // The order matters: raising the carrier covers the controls, so they are raised after it.
        m_playerContainerWindow->raise();
        ZRMainController* controller = ZRMainController::defaultController();
        if (QWidget* controls = controller ? controller->playbackControlWindow() : nullptr; controls && controls->isVisible())
            controls->raise();
    });
}
