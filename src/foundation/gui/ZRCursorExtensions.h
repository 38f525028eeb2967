#pragma once

// Extensions of the mouse pointer. Main thread only.

// Hides the pointer over the application's windows until the mouse moves (or a
// button is pressed), as players do while a movie plays; false shows it again.
void setCursorHiddenUntilMouseMoves(bool hidden);
bool isCursorHiddenUntilMouseMoves();
