#pragma once

class QKeyEvent;
class QMenu;
class ZRMainController;

// Validation of the menu bar's and the context menus' items: every item of a menu
// that validates its items (setValidatesItems) is enabled, titled and checked by
// the controller's rules just before the menu shows, and the items a pressed
// shortcut may fire are validated before Qt matches it, so a disabled item's
// shortcut does nothing.
class ZRMenuValidation {
public:
    // Hooks the controller's rules into the menu tracking (once).
    static void install(ZRMainController& controller);
    static void validateItemsOfMenu(ZRMainController& controller, QMenu* menu);
    static void validateItemsForShortcut(ZRMainController& controller, const QKeyEvent* event);
};
