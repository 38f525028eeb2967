#pragma once

#include <QList>

class QWidget;

// The application's windows in the order they were last activated, the most
// recent first: this desktop tells no stacking order of its own, and the window
// activated last is the one in front. Made on first use; main thread only.
class ZRWindowActivationOrder {
public:
    // Starts following activations (the application object calls it at start).
    static void startFollowing();
    // The visible top-level windows, most recently activated first; windows never
    // activated follow in the order Qt lists them.
    static QList<QWidget*> orderedWindows();
    // Notes a window as activated now (tests, and windows shown without focus).
    static void noteActivation(QWidget* window);
};
