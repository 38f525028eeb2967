#pragma once

class QScreen;
class QWidget;

// The screen of the window, else the first screen of the system.
QScreen* screenForWindow(const QWidget* window);
