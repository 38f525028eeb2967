#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class ZRAlphaValueAnimationWindowProtocol;

// How a window is ordered relative to another one.
enum class ZRWindowOrderingMode { Above, Below, Out };

// The fade engine of one window: changes the window's alpha value in fixed steps on
// a timer, tells the window (its hooks) and whoever listens (the signals) before and
// after each appearing and vanishing, can hide a window again a while after it
// appeared unless the mouse rests on it, and can fade a window out and close it.
//
// The alpha value lives here: a window's opacity reads back in steps of 1/255, so
// a fade that read it back would never land on its quanta. Every fade ends exactly
// on its target. Each appear, ordering or vanish request cancels the pending steps
// and checks first, so the latest request wins.
//
// The timers run in nested event loops too, so fades go on while a menu is tracked
// or a modal dialog runs. Main thread only.
class ZRWindowAlphaValueAnimationManager : public QObject {
    Q_OBJECT
public:
    // A new engine for the window; its alpha value starts at the window's opacity.
    explicit ZRWindowAlphaValueAnimationManager(QWidget* window);
    ~ZRWindowAlphaValueAnimationManager() override;

    // The animated window; null after disconnectAndCancelPerformRequests().
    QWidget* window() const { return m_window; }
    void setWindow(QWidget* window) { m_window = window; }
    float minimumAlphaValue() const { return m_minimumAlphaValue; }
    void setMinimumAlphaValue(float value) { m_minimumAlphaValue = value; }
    float maximumAlphaValue() const { return m_maximumAlphaValue; }
    void setMaximumAlphaValue(float value) { m_maximumAlphaValue = value; }
    // Added per step: above 0 fades in, 0 or below fades out.
    float alphaValueAnimationQuantum() const { return m_alphaValueAnimationQuantum; }
    void setAlphaValueAnimationQuantum(float quantum) { m_alphaValueAnimationQuantum = quantum; }
    // A fade-out that ends in closing the window is under way.
    bool isVanishingToClose() const { return m_isVanishingToClose; }
    void setIsVanishingToClose(bool flag) { m_isVanishingToClose = flag; }
    // The engine made the window ignore the mouse for that fade-out.
    bool didSetWindowToIgnoreMouseForVanishing() const { return m_didSetWindowToIgnoreMouseForVanishing; }
    void setDidSetWindowToIgnoreMouseForVanishing(bool flag) { m_didSetWindowToIgnoreMouseForVanishing = flag; }

    // The window's alpha value, and setting it (window opacity included).
    float alphaValue() const { return m_alphaValue; }
    void setAlphaValue(float value);

    // The timing of the window (its protocol's answers, else the defaults).
    double vanishIntervalFromWindow() const;
    double alphaValueAnimationStepIntervalFromWindow() const;
    float alphaValueAnimationQuantumFromWindow() const;
    QWidget* alphaValueAnimationReferenceWindow() const;

    // False without a window or reference window (the out values untouched then);
    // otherwise true, with whether the reference window is active and whether the
    // mouse lies inside the window's frame.
    bool shouldAnimateAlphaValueForMainOrKeyReferenceWindow(bool* mainOrKey, bool* hoveringMouse) const;

    // Appearing raises the alpha value to the target (above 0.99 counts as 1); unless
    // `regardless`, only with a reference window, and the window vanishes again after
    // the vanish interval. It does not order the window front.
    bool appearRegardless(bool regardless, bool fadeIn, float alphaValue, bool synchronously);
    bool appearWithReferenceWindowByFadingIn(bool fadeIn);
    // Sets the alpha value and brings the window to the front (and makes it active
    // when it can be); no hooks, no vanish check.
    void orderFrontWithAlpha(float alphaValue);
    // Orders the window front (or as the mode says, relative to the other window),
    // starting from 0 when it was hidden, and fades it in regardless.
    bool orderFront(bool orderFront, ZRWindowOrderingMode mode, QWidget* relativeTo, float alphaValue,
        bool synchronously);

    // Vanishing lowers the alpha value to the target (below 0.01 counts as 0) and
    // leaves the window in place. Unless `regardless`: only with a reference window;
    // while the reference window is active and the application too, a mouse over the
    // window postpones the vanish by another interval, and otherwise `hideMouse`
    // hides the pointer until it moves.
    bool vanishRegardless(bool regardless, bool fadeOut, float alphaValue, bool synchronously, bool hideMouse);
    void vanishWithReferenceWindow();

    // Fades a visible window out, ignoring the mouse meanwhile, and closes it; an
    // appear or ordering request before the end keeps it open and clickable.
    void vanishAndClose();
    // vanishAndClose() once the next input event has arrived (at the latest after
    // 60 s); the event itself is handled as usual.
    void vanishAndCloseAfterNextEvent();
    void startVanishingToClose();
    void stopVanishingToCloseAfterClosing(bool close);

    // Tell the window and the listeners; didVanish() then ends a vanishing to close.
    void willAppear();
    void didAppear();
    void willVanish();
    void didVanish();

    // One step; true while more are needed.
    bool performNextAlphaValueAnimationStep();
    void performAsynchronousAlphaValueAnimationStep();
    // Runs a fade with the quantum: at once step by step, or (synchronously) with
    // the calling thread sleeping between steps.
    void performAlphaValueAnimationWithQuantum(float quantum, bool synchronously);

    // Cancels the pending step, vanish check and start of a vanishing to close.
    void cancelAlphaValueAnimationPerformRequests();
    // Cancels everything pending and forgets the window.
    void disconnectAndCancelPerformRequests();

signals:
    void windowWillAppear(QWidget* window);
    void windowDidAppear(QWidget* window);
    void windowWillVanish(QWidget* window);
    void windowDidVanish(QWidget* window);
    // Every change of the alpha value, as set.
    void alphaValueChanged(float alphaValue);

private:
    ZRAlphaValueAnimationWindowProtocol* protocol() const;
    // Calls the window's hook, then emits the signal.
    void notify(void (ZRAlphaValueAnimationWindowProtocol::*hook)(),
        void (ZRWindowAlphaValueAnimationManager::*signal)(QWidget*));
    void cancelWaitingForNextEvent();

    QPointer<QWidget> m_window;
    float m_alphaValue = 1.0f;
    float m_minimumAlphaValue = 0.0f;
    float m_maximumAlphaValue = 1.0f;
    float m_alphaValueAnimationQuantum = 1.0f;
    bool m_isVanishingToClose = false;
    bool m_didSetWindowToIgnoreMouseForVanishing = false;
    QObject* m_nextEventWatcher = nullptr;
};
