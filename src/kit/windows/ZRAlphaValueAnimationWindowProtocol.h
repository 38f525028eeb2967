#pragma once

class QWidget;
class ZRWindowAlphaValueAnimationManager;

// What a window with its own fade engine answers: the engine, the timing of its
// class and the hooks the engine calls around each appearing and vanishing.
// Windows override the timing and hooks they need; the defaults apply otherwise.
class ZRAlphaValueAnimationWindowProtocol {
public:
    virtual ~ZRAlphaValueAnimationWindowProtocol() = default;

    virtual ZRWindowAlphaValueAnimationManager* windowAlphaValueAnimationManager() const = 0;

    // Seconds between two steps of a fade.
    virtual double alphaValueAnimationStepInterval() const;
    // The alpha value added or taken away per step; must be above 0.
    virtual float alphaValueAnimationQuantum() const;
    // Seconds a window shown with regard to its reference window stays before it
    // vanishes again: the integer user default "Window Vanish Interval" when above
    // 0, else 5.
    virtual double vanishInterval() const;
    // The length of a full fade from 0 to 1: the step interval over the quantum.
    double alphaValueAnimationOverallInterval() const;

    // The window whose state decides whether this one shows, or null.
    virtual QWidget* alphaValueAnimationReferenceWindow() const { return nullptr; }

    virtual void willAppear() { }
    virtual void didAppear() { }
    virtual void willVanish() { }
    virtual void didVanish() { }

    static constexpr double defaultStepInterval = 0.02;
    static constexpr float defaultQuantum = 0.05f;
    // The vanish interval the user chose, else 5 seconds.
    static double defaultVanishInterval();
};
