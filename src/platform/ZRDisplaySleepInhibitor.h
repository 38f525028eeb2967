#pragma once

#include <QObject>

// Keeps the display awake while a video plays, through the desktop's
// org.freedesktop.ScreenSaver service (Inhibit and UnInhibit). Calls never block:
// a cookie that arrives after the wish went away is given back at once, and a
// missing service leaves nothing held.
class ZRDisplaySleepInhibitor : public QObject {
    Q_OBJECT
public:
    static ZRDisplaySleepInhibitor& sharedInhibitor();

    // Asks for the display to stay awake (true) or to be allowed to sleep again.
    void setInhibited(bool inhibited);
    bool isInhibited() const { return m_wanted; }
    // The cookie the service gave, 0 while none is held.
    quint32 cookie() const { return m_cookie; }

private:
    ZRDisplaySleepInhibitor() = default;
    void inhibit();
    void uninhibit(quint32 cookie);

    bool m_wanted = false;
    bool m_pending = false; // an Inhibit call is on its way
    quint32 m_cookie = 0;
};
