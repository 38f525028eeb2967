/*
 * Fades a window in and out by stepping its opacity. Appearing and vanishing both cancel the
 * pending requests, fix the limit to reach and announce the start; then they either jump to the
 * limit or step towards it, and announce the end there. Delayed work is queued under a name for
 * each kind, so a new command can revoke an older one. Closing after a fade rests on a flag:
 * vanishAndClose sets it, didVanish acts on it, and the appearing methods clear it before anything
 * else.
 */
#include "kit/windows/ZRWindowAlphaValueAnimationManager.h"

#include "foundation/ZRDelayedPerformer.h"
#include "foundation/gui/ZRCursorExtensions.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "kit/windows/ZRAlphaValueAnimationWindowProtocol.h"
#include "platform/values/ZRUserDefaults.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>

#include <cmath>

namespace {
// The pending requests, one of each kind.
const QString kStepRequest = QStringLiteral("performAsynchronousAlphaValueAnimationStep");
const QString kVanishRequest = QStringLiteral("vanishWithReferenceWindow");
const QString kStartVanishingToCloseRequest = QStringLiteral("startVanishingToClose");
const QString kNextEventTimeoutRequest = QStringLiteral("vanishAndCloseAfterNextEvent");

constexpr double kStartVanishingToCloseDelay = 0.01;
// Without any input the window still closes, after this many seconds.
constexpr double kNextEventTimeout = 60.0;

// Read anew for each fade, so a changed default counts from the next one.
bool defaultsFlag(const char* key)
{
    return ZRUserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(key));
}

// Mouse moves are left out, so moving the pointer alone does not end the wait for input.
bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

// Calls back once at the application's next input event, which goes on to be
// handled as usual.
class NextEventWatcher : public QObject {
public:
    NextEventWatcher(QObject* parent, std::function<void()> action)
        : QObject(parent)
        , m_action(std::move(action))
    {
        // A filter on the application sees events before the objects they are meant for.
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // One key press can pass through here several times, for the native window and then for
        // widgets; the emptied action lets only the first one count.
        if (m_action && isInputEvent(event->type())) {
            qApp->removeEventFilter(this);
            // A moved-from function is left in an unspecified state, so the member is cleared
            // explicitly on the next line.
            const std::function<void()> action = std::move(m_action);
            m_action = nullptr;
            // After the event, so that it reaches its window first.
            ZRDelayedPerformer::performSelector(parent(), kNextEventTimeoutRequest, action, 0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

// Starts from the opacity the window has now, so a first fade continues from there without a jump.
ZRWindowAlphaValueAnimationManager::ZRWindowAlphaValueAnimationManager(QWidget* window)
    : m_window(window)
    , m_alphaValue(window ? float(window->windowOpacity()) : 1.0f)
{
}

ZRWindowAlphaValueAnimationManager::~ZRWindowAlphaValueAnimationManager()
{
    disconnectAndCancelPerformRequests();
}

void ZRWindowAlphaValueAnimationManager::setAlphaValue(float value)
{
    // The steps add to this copy instead of reading the opacity back from the widget, so rounding
    // there cannot build up over a fade.
    m_alphaValue = value;
    if (m_window)
        m_window->setWindowOpacity(value);
    emit alphaValueChanged(value);
}

// Null when the window is gone or does not implement the protocol; the getters below then fall
// back to the protocol's defaults, and there is no reference window.
ZRAlphaValueAnimationWindowProtocol* ZRWindowAlphaValueAnimationManager::protocol() const
{
    return dynamic_cast<ZRAlphaValueAnimationWindowProtocol*>(m_window.data());
}

double ZRWindowAlphaValueAnimationManager::vanishIntervalFromWindow() const
{
    const ZRAlphaValueAnimationWindowProtocol* window = protocol();
    return window ? window->vanishInterval() : ZRAlphaValueAnimationWindowProtocol::defaultVanishInterval();
}

double ZRWindowAlphaValueAnimationManager::alphaValueAnimationStepIntervalFromWindow() const
{
    const ZRAlphaValueAnimationWindowProtocol* window = protocol();
    return window ? window->alphaValueAnimationStepInterval() : ZRAlphaValueAnimationWindowProtocol::defaultStepInterval;
}

float ZRWindowAlphaValueAnimationManager::alphaValueAnimationQuantumFromWindow() const
{
    const ZRAlphaValueAnimationWindowProtocol* window = protocol();
    return window ? window->alphaValueAnimationQuantum() : ZRAlphaValueAnimationWindowProtocol::defaultQuantum;
}

QWidget* ZRWindowAlphaValueAnimationManager::alphaValueAnimationReferenceWindow() const
{
    const ZRAlphaValueAnimationWindowProtocol* window = protocol();
    return window ? window->alphaValueAnimationReferenceWindow() : nullptr;
}

// Answers false without a window or a reference window, and then leaves both results untouched.
// The pointer is compared with the frame geometry, so the title bar counts as part of the window.
bool ZRWindowAlphaValueAnimationManager::shouldAnimateAlphaValueForMainOrKeyReferenceWindow(
    bool* mainOrKey, bool* hoveringMouse) const
{
    QWidget* reference = alphaValueAnimationReferenceWindow();
    if (!m_window || !reference)
        return false;
    if (mainOrKey)
        *mainOrKey = reference->isActiveWindow();
    if (hoveringMouse)
        *hoveringMouse = m_window->frameGeometry().contains(QCursor::pos());
    return true;
}

// With regardless, no reference window is needed and the window stays until told to vanish;
// otherwise a vanish request follows. Even when this returns false, a running fade and a pending
// close have already been called off.
bool ZRWindowAlphaValueAnimationManager::appearRegardless(
    bool regardless, bool fadeIn, float alphaValue, bool synchronously)
{
    stopVanishingToCloseAfterClosing(false);
    cancelAlphaValueAnimationPerformRequests();
    if (!m_window)
        return false;
    if (!regardless && !shouldAnimateAlphaValueForMainOrKeyReferenceWindow(nullptr, nullptr))
        return false;
    // Close to opaque counts as opaque: 0.995 becomes 1, while 0.9 stays as it is.
    m_maximumAlphaValue = alphaValue > 0.99f ? 1.0f : alphaValue;
    // The hook and the signal run other code here, so the window is tested again before the vanish
    // request is queued.
    willAppear();
    if (fadeIn && !defaultsFlag("ZRWindowAlphaValueAnimationManager: Always Appear Instantly")) {
        performAlphaValueAnimationWithQuantum(alphaValueAnimationQuantumFromWindow(), synchronously);
    } else {
        setAlphaValue(m_maximumAlphaValue);
        didAppear();
    }
    // The interval runs from the start of the fade-in.
    if (!regardless && m_window)
        ZRDelayedPerformer::performSelector(this, kVanishRequest, [this] { vanishWithReferenceWindow(); },
            vanishIntervalFromWindow());
    return true;
}

bool ZRWindowAlphaValueAnimationManager::appearWithReferenceWindowByFadingIn(bool fadeIn)
{
    return appearRegardless(false, fadeIn, 1.0f, false);
}

// Sets the opacity in one go and sends none of the appear notifications. Cancelling first keeps a
// leftover step from changing the alpha value afterwards.
void ZRWindowAlphaValueAnimationManager::orderFrontWithAlpha(float alphaValue)
{
    stopVanishingToCloseAfterClosing(false);
    cancelAlphaValueAnimationPerformRequests();
    if (!m_window)
        return;
    setAlphaValue(alphaValue);
    ::orderFront(m_window);
}

bool ZRWindowAlphaValueAnimationManager::orderFront(
    bool orderFront, ZRWindowOrderingMode mode, QWidget* relativeTo, float alphaValue, bool synchronously)
{
    stopVanishingToCloseAfterClosing(false);
    cancelAlphaValueAnimationPerformRequests();
    if (!m_window)
        return false;
    // A hidden window starts out invisible, so it does not flash up before the fade; a visible one
    // goes on from its present opacity.
    if (!m_window->isVisible())
        setAlphaValue(0.0f);
    // With this flag set, the mode and the relative window are ignored.
    if (orderFront) {
        ::orderFront(m_window);
    } else if (mode == ZRWindowOrderingMode::Out) {
        m_window->hide();
    } else {
        m_window->show();
        if (mode == ZRWindowOrderingMode::Below && relativeTo)
            m_window->stackUnder(relativeTo);
        else if (mode == ZRWindowOrderingMode::Below)
            m_window->lower();
        else
            m_window->raise();
    }
    return appearRegardless(true, true, alphaValue, synchronously);
}

// Without regardless, a missing reference window or a pointer resting over the window can prevent
// the fade, and the answer is false.
bool ZRWindowAlphaValueAnimationManager::vanishRegardless(
    bool regardless, bool fadeOut, float alphaValue, bool synchronously, bool hideMouse)
{
    // The flag for closing is left alone here, unlike when appearing: startVanishingToClose comes
    // through this method and didVanish still needs it.
    cancelAlphaValueAnimationPerformRequests();
    if (!m_window)
        return false;
    if (!regardless) {
        bool mainOrKey = false;
        bool hovering = false;
        if (!shouldAnimateAlphaValueForMainOrKeyReferenceWindow(&mainOrKey, &hovering))
            return false;
        // With the application in front and its reference window active, the
        // pointer decides: over the window it keeps it, elsewhere it hides too.
        if (mainOrKey && QGuiApplication::applicationState() == Qt::ApplicationActive) {
            if (hovering) {
                // Asks again after another interval, for as long as the pointer stays over the
                // window.
                ZRDelayedPerformer::performSelector(this, kVanishRequest, [this] { vanishWithReferenceWindow(); },
                    vanishIntervalFromWindow());
                return false;
            }
            if (hideMouse)
                setCursorHiddenUntilMouseMoves(true);
        }
    }
    // The counterpart of the upper limit: 0.005 becomes 0, while 0.2 stays and leaves the window
    // faintly visible.
    m_minimumAlphaValue = alphaValue < 0.01f ? 0.0f : alphaValue;
    willVanish();
    if (fadeOut && !defaultsFlag("ZRWindowAlphaValueAnimationManager: Always Vanish Instantly")) {
        // The negative quantum is what makes the steps go down.
        performAlphaValueAnimationWithQuantum(-alphaValueAnimationQuantumFromWindow(), synchronously);
    } else {
        setAlphaValue(m_minimumAlphaValue);
        didVanish();
    }
    return true;
}

void ZRWindowAlphaValueAnimationManager::vanishWithReferenceWindow()
{
    vanishRegardless(false, true, 0.0f, false, true);
}

void ZRWindowAlphaValueAnimationManager::vanishAndClose()
{
    // A hidden window is not closed, and a second call during the fade changes nothing.
    if (!m_window || !m_window->isVisible() || m_isVanishingToClose)
        return;
    m_isVanishingToClose = true;
    // Clicks pass through the window while it fades. The flag is set only if the window took the
    // mouse before, so one that ignored it already is not changed back later.
    if (!ignoresMouseEvents(m_window)) {
        setIgnoresMouseEvents(m_window, true);
        m_didSetWindowToIgnoreMouseForVanishing = true;
    }
    // Queued instead of run at once, so a call that makes the window appear in the meantime can
    // still revoke it.
    ZRDelayedPerformer::performSelector(this, kStartVanishingToCloseRequest, [this] { startVanishingToClose(); },
        kStartVanishingToCloseDelay);
}

void ZRWindowAlphaValueAnimationManager::vanishAndCloseAfterNextEvent()
{
    // Ends an earlier wait, so that there is one watcher at a time and the timeout starts afresh.
    cancelWaitingForNextEvent();
    if (!qApp)
        return;
    m_nextEventWatcher = new NextEventWatcher(this, [this] {
        cancelWaitingForNextEvent();
        vanishAndClose();
    });
    // Input or timeout, whichever comes first, ends the wait for both.
    ZRDelayedPerformer::performSelector(this, kNextEventTimeoutRequest, [this] {
        cancelWaitingForNextEvent();
        vanishAndClose();
    }, kNextEventTimeout);
}

void ZRWindowAlphaValueAnimationManager::cancelWaitingForNextEvent()
{
    if (m_nextEventWatcher) {
        // Removed right away, since deleteLater keeps the watcher alive until control is back in
        // the event loop.
        qApp->removeEventFilter(m_nextEventWatcher);
        m_nextEventWatcher->deleteLater();
        m_nextEventWatcher = nullptr;
    }
    // The watcher queues its action under the same name as the timeout, so this drops either of
    // them.
    ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(this, kNextEventTimeoutRequest);
}

void ZRWindowAlphaValueAnimationManager::startVanishingToClose()
{
    // The flag may have been cleared since the request was made; then the window stays.
    if (m_isVanishingToClose)
        vanishRegardless(true, true, 0.0f, false, false);
}

// Ends the closing state, either by closing the window or by calling the close off. In both cases
// the window takes the mouse again if vanishAndClose had switched that off.
void ZRWindowAlphaValueAnimationManager::stopVanishingToCloseAfterClosing(bool close)
{
    if (m_isVanishingToClose) {
        // Cleared before close(), so that code run by the closing does not find the flag set and
        // close again.
        m_isVanishingToClose = false;
        if (close && m_window)
            m_window->close();
    }
    if (m_didSetWindowToIgnoreMouseForVanishing) {
        m_didSetWindowToIgnoreMouseForVanishing = false;
        setIgnoresMouseEvents(m_window, false);
    }
}

// The window's own hook runs first, then the signal; a window without the protocol gets only the
// signal.
void ZRWindowAlphaValueAnimationManager::notify(
    void (ZRAlphaValueAnimationWindowProtocol::*hook)(), void (ZRWindowAlphaValueAnimationManager::*signal)(QWidget*))
{
    if (ZRAlphaValueAnimationWindowProtocol* window = protocol())
        (window->*hook)();
    emit(this->*signal)(m_window);
}

void ZRWindowAlphaValueAnimationManager::willAppear()
{
    notify(&ZRAlphaValueAnimationWindowProtocol::willAppear, &ZRWindowAlphaValueAnimationManager::windowWillAppear);
}

void ZRWindowAlphaValueAnimationManager::didAppear()
{
    notify(&ZRAlphaValueAnimationWindowProtocol::didAppear, &ZRWindowAlphaValueAnimationManager::windowDidAppear);
}

void ZRWindowAlphaValueAnimationManager::willVanish()
{
    notify(&ZRAlphaValueAnimationWindowProtocol::willVanish, &ZRWindowAlphaValueAnimationManager::windowWillVanish);
}

void ZRWindowAlphaValueAnimationManager::didVanish()
{
    notify(&ZRAlphaValueAnimationWindowProtocol::didVanish, &ZRWindowAlphaValueAnimationManager::windowDidVanish);
    // Comes last, so that hook and signal still find the window open.
    stopVanishingToCloseAfterClosing(true);
}

// Answers whether more steps are needed; the last one sets the exact limit and announces the end.
// From 0 to 1 with a quantum of 0.1, nine steps bring about 0.9; the tenth would give about 1.0,
// which is above 0.99, so it sets 1 and stops. The margin of 0.01 absorbs the rounding of repeated
// float additions.
bool ZRWindowAlphaValueAnimationManager::performNextAlphaValueAnimationStep()
{
    if (!m_window)
        return false;
    const float next = m_alphaValue + m_alphaValueAnimationQuantum;
    if (m_alphaValueAnimationQuantum > 0.0f) {
        // Also true if the window is already above the limit: from 1 towards 0.2, the first step
        // sets 0.2.
        if (next > m_maximumAlphaValue - 0.01f) {
            setAlphaValue(m_maximumAlphaValue);
            didAppear();
            return false;
        }
    } else if (m_minimumAlphaValue + 0.01f > next) {
        setAlphaValue(m_minimumAlphaValue);
        didVanish();
        return false;
    }
    setAlphaValue(next);
    return true;
}

// The first step is taken immediately; each later one is queued by the one before, so cancelling
// the single pending request stops the fade.
void ZRWindowAlphaValueAnimationManager::performAsynchronousAlphaValueAnimationStep()
{
    if (performNextAlphaValueAnimationStep())
        ZRDelayedPerformer::performSelector(this, kStepRequest, [this] { performAsynchronousAlphaValueAnimationStep(); },
            alphaValueAnimationStepIntervalFromWindow());
}

void ZRWindowAlphaValueAnimationManager::performAlphaValueAnimationWithQuantum(float quantum, bool synchronously)
{
    // The sign gives the direction, and with it the limit that ends the fade.
    m_alphaValueAnimationQuantum = quantum;
    if (!synchronously) {
        performAsynchronousAlphaValueAnimationStep();
        return;
    }
    // Returns only after the last step, with the end already announced.
    const double interval = alphaValueAnimationStepIntervalFromWindow();
    while (performNextAlphaValueAnimationStep()) {
        // The window system sees each step although no events are handled meanwhile.
        QGuiApplication::sync();
        // From seconds to microseconds: 0.02 becomes 20000.
        QThread::usleep(static_cast<unsigned long>(std::lround(interval * 1e6)));
    }
}

// Stops a fade, a planned vanish and the start of a closing fade. The wait for the next input is
// not included and has its own cancel method.
void ZRWindowAlphaValueAnimationManager::cancelAlphaValueAnimationPerformRequests()
{
    for (const QString& request : {kStartVanishingToCloseRequest, kVanishRequest, kStepRequest})
        ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(this, request);
}

void ZRWindowAlphaValueAnimationManager::disconnectAndCancelPerformRequests()
{
    cancelWaitingForNextEvent();
    ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(this);
    // From here on, the methods that make the window appear or vanish find no window and return
    // early.
    m_window = nullptr;
}
