/*
 * Turns key events of the application into button signals. While listening, an event filter on the
 * application maps keys to buttons and passes them to press and release, which keep the buttons
 * that are down in m_down. A null timer there marks a button that reports at once; a real timer
 * marks one that waits to learn whether it is held.
 */
#include "platform/ZRRemoteControl.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

namespace {
// Counts the listening remotes of the whole process; startListening and stopListening each change
// it once per remote, guarded by m_listening.
int gListeningRemotes = 0;
constexpr int kDeactivationGraceMilliseconds = 100;

bool isHoldingButton(int button)
{
    return button == ZRRemoteControl::ZRMenu || button == ZRRemoteControl::ZRPlay
        || button == ZRRemoteControl::ZRRight || button == ZRRemoteControl::ZRLeft;
}
} // namespace

ZRRemoteControl::ZRRemoteControl(QObject* parent)
    : QObject(parent)
{
}

ZRRemoteControl::~ZRRemoteControl() { stopListening(); }

bool ZRRemoteControl::isAnyListening() { return gListeningRemotes > 0; }

int ZRRemoteControl::buttonForKey(int key)
{
    switch (key) {
    case Qt::Key_VolumeUp:
        return ZRPlus;
    case Qt::Key_VolumeDown:
        return ZRMinus;
    case Qt::Key_MenuKB:
        return ZRMenu;
    case Qt::Key_MediaPlay:
        return ZRPlay;
    case Qt::Key_Forward:
        return ZRRight;
    case Qt::Key_Back:
        return ZRLeft;
    default:
        return 0;
    }
}

void ZRRemoteControl::startListening()
{
    if (m_listening || !qApp)
        return;
    m_listening = true;
    ++gListeningRemotes;
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // The focus hopping between Movra's own windows (a window that shows and
        // goes) leaves the application inactive for a moment: only a deactivation
        // that lasts loses the releases.
        if (state != Qt::ApplicationActive)
            QTimer::singleShot(kDeactivationGraceMilliseconds, this, [this] {
                // The state is asked again after the delay, so a return to the application in the
                // meantime keeps the buttons down.
                if (QGuiApplication::applicationState() != Qt::ApplicationActive)
                    releaseEverything();
            });
    });
}

void ZRRemoteControl::stopListening()
{
    if (!m_listening)
        return;
    releaseEverything();
    m_listening = false;
    --gListeningRemotes;
    if (qApp) {
        // Without the disconnect, a later startListening would add a second connection to the
        // state change.
        qApp->removeEventFilter(this);
        disconnect(qApp, nullptr, this, nullptr);
    }
}

bool ZRRemoteControl::eventFilter(QObject* watched, QEvent* event)
{
    // An application-wide filter sees the same key again as it passes from the window to the
    // objects inside; taking it only at the window counts it once.
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || !watched->isWindowType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int button = buttonForKey(key->key());
    if (!button)
        return false;
    if (!key->isAutoRepeat()) {
        if (event->type() == QEvent::KeyPress)
            press(button);
        else
            release(button);
    }
    // Repeats are swallowed too, so the windows see nothing of a remote's key.
    return true;
}

void ZRRemoteControl::press(int button)
{
    if (m_down.contains(button))
        return;
    if (!isHoldingButton(button)) {
        m_down.insert(button, nullptr);
        emit buttonChanged(button, true);
        return;
    }
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    // Shifting by 6 bits makes the held identifier: ZRMenu 8 becomes ZRMenuHeld 512.
    connect(timer, &QTimer::timeout, this, [this, button] {
        m_reportedHeld.insert(button, true);
        emit buttonChanged(button << 6, true);
    });
    m_down.insert(button, timer);
    m_reportedHeld.insert(button, false);
    timer->start(holdMilliseconds());
}

void ZRRemoteControl::release(int button)
{
    if (!m_down.contains(button))
        return;
    QTimer* timer = m_down.take(button);
    const bool held = m_reportedHeld.take(button);
    if (!timer) {
        emit buttonChanged(button, false);
        return;
    }
    // Deleting the timer also stops it, so a short press can't be reported as held later.
    delete timer;
    // Menu let go after 200 ms sends 8 down and 8 up here; after 700 ms the timer has already sent
    // 512 and nothing follows.
    if (!held) {
        emit buttonChanged(button, true);
        emit buttonChanged(button, false);
    }
}

void ZRRemoteControl::releaseEverything()
{
    // A lost release: the repeating buttons are let go, a press not yet held is
    // dropped.
    const QList<int> buttons = m_down.keys();
    // The loop runs over a copy of the keys because each turn removes one from m_down.
    for (int button : buttons) {
        QTimer* timer = m_down.take(button);
        m_reportedHeld.remove(button);
        if (timer)
            delete timer;
        else
            emit buttonChanged(button, false);
    }
}
