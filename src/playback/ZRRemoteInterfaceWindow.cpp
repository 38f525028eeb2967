#include "playback/ZRRemoteInterfaceWindow.h"

namespace {
bool gVisible = false;
} // namespace

bool ZRRemoteInterfaceWindow::isVisible() { return gVisible; }

void ZRRemoteInterfaceWindow::showWindow()
{
    // Still to come with the remote interface: the window on the screen.
    gVisible = true;
}

void ZRRemoteInterfaceWindow::vanishAndClose()
{
    // Still to come with the remote interface: fading the window out.
    gVisible = false;
}

void ZRRemoteInterfaceWindow::step(int)
{
    // Still to come with the remote interface: moving its selection.
}
