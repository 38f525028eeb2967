#pragma once

// The on-screen remote-control interface.
//
// Still to come with the remote interface: the window itself, its navigation and
// its drawing. What stands is its shown state, which the application's event
// routing asks and ends.
class ZRRemoteInterfaceWindow {
public:
    // Whether the window is on screen.
    static bool isVisible();
    // Shows the window.
    static void showWindow();
    // Fades the window out and closes it when it is shown.
    static void vanishAndClose();
    // Moves the selection by the delta (Up -1, Down +1).
    static void step(int delta);
};
