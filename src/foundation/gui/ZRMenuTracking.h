#pragma once

#include <QObject>
#include <QSet>

#include <functional>

class QKeyEvent;
class QMenu;
class QWidget;

// Watches the application's open menus and other popups, once for the whole
// process (one event filter on the application object). Main thread only.
//
// - Open popups: Qt runs timers, D-Bus calls, downloads and mount events while a
//   menu shows (inside QMenu::exec too). Work that must not change what an open
//   menu was built from asks isPopupOpen() and, when one is, waits with
//   runWhenPopupsClose(): it runs once the last popup has closed and the chosen
//   item's action has run (on the next pass of the event loop after the close).
// - Validation: when a menu is about to be drawn, the handler set by the
//   application validates its items; when a shortcut is about to be matched, the
//   shortcut handler validates the items it may fire, so that a disabled item's
//   shortcut does nothing.
// - Alternates: an open menu follows the held modifiers (updateAlternates); the
//   Alt key alone, which the style would take for menu navigation and close the
//   menu with, is kept from the menu.
class ZRMenuTracking : public QObject {
    Q_OBJECT
public:
    static ZRMenuTracking& shared();

    // Whether a menu or another popup window shows.
    bool isPopupOpen() const { return !m_openPopups.isEmpty(); }
    // Runs the work after the last popup closed (at once when none is open). Work
    // whose context is gone is dropped.
    void runWhenPopupsClose(QObject* context, std::function<void()> work);

    // A menu whose items changed while it shows (the library menu's filter
    // rebuilds it) is validated again and follows the held modifiers.
    void menuDidChange(QMenu* menu);

    // Called for each menu just before it shows, after its filling.
    void setMenuWillShowHandler(std::function<void(QMenu*)> handler) { m_menuWillShow = std::move(handler); }
    // Called with the key press before shortcuts are matched to it.
    void setShortcutOverrideHandler(std::function<void(QKeyEvent*)> handler)
    {
        m_shortcutOverride = std::move(handler);
    }

signals:
    // The last open popup closed.
    void popupsDidClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ZRMenuTracking();
    void popupShown(QWidget* popup);
    void popupHidden(QWidget* popup);
    void runWaitingWork();
    bool followModifiers(QMenu* menu, QKeyEvent* event);

    QSet<QWidget*> m_openPopups;
    struct Waiting {
        std::function<void()> work;
    };
    QList<Waiting> m_waiting;
    bool m_runScheduled = false;
    std::function<void(QMenu*)> m_menuWillShow;
    std::function<void(QKeyEvent*)> m_shortcutOverride;
};
