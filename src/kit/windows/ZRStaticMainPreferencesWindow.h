#pragma once

#include "kit/windows/ZRPreferencesWindow.h"

class QAction;

// The application's preferences window: the menu item that opens it carries a
// check mark exactly while the window is shown and active.
class ZRStaticMainPreferencesWindow : public ZRPreferencesWindow {
    Q_OBJECT
public:
    explicit ZRStaticMainPreferencesWindow(QWidget* parent = nullptr);

    // The menu item that opens the window (owned by the window).
    QAction* makeKeyAndOrderFrontAction() const { return m_makeKeyAndOrderFrontAction; }
    // Brings the item's state up to date: the opening item is always enabled and
    // checked while the window is visible and active; any other item is enabled.
    bool validateMenuItem(QAction* item) const;

protected:
    bool event(QEvent* event) override;

private:
    QAction* m_makeKeyAndOrderFrontAction = nullptr;
};
