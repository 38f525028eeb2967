#pragma once

class QWidget;

// Questions the drawing code of the kit asks before it draws. Main thread only.

// Whether controls and backgrounds are drawn flat (plain fills in place of
// gradients and bevels): the boolean user default "ZRFlatUserInterfaceDrawing",
// on unless the user turned it off. The first call registers the default as on;
// every call reads it afresh, so a change shows at the next drawing.
bool ZRDrawFlatUserInterface();

// Whether the interface should take its dark look: the user default
// "AppleInterfaceStyle" holds the text "dark" in any letter case, or the desktop
// prefers a dark colour scheme (see ZRDesktopAppearance).
bool ZRSystemIsInDarkMode();

// Whether the window lies on a high-resolution screen: a device pixel ratio above
// 1.5. False without a window.
bool isOnRetinaDisplay(const QWidget* window);
