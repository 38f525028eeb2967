#pragma once

#include <QWidget>

// A panel without a title bar on a dark gray background that never activates the
// application by itself. It stays at the normal window level whatever is asked,
// takes the keyboard, and lives until the application quits (closing only hides
// it).
class ZRNoTitleBarPanel : public QWidget {
    Q_OBJECT
public:
    explicit ZRNoTitleBarPanel(QWidget* parent = nullptr);
    // A panel with a parent window never becomes the main window.
    bool canBecomeMainWindow() const { return parentWidget() == nullptr; }
    bool canBecomeKeyWindow() const { return true; }
    // Requested levels are ignored: the panel floats like any window.
    void setLevel(int) { }
    int level() const { return 0; }
};
