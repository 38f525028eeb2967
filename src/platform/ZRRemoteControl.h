#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

// An infrared remote with six buttons. The kernel's IR drivers report the remote
// as key events, so the listener watches the application's key events while it
// listens: Volume Up is Plus, Volume Down Minus, the Menu key Menu, Media Play Play,
// Forward Right and Back Left. The window system's own key repeats are ignored.
//
// Menu, Play, Right and Left held for 0.5 s report their held identifier (the
// button's shifted left by 6 bits); a shorter press reports press and release when
// the button is let go. Plus and Minus report press and release as they happen. A
// release that never comes (the application went inactive for longer than a focus
// hop between its own windows) is reported then, so no repeat runs on forever.
class ZRRemoteControl final : public QObject {
    Q_OBJECT
public:
    enum ZRRemoteButton {
        ZRPlus = 2,
        ZRMinus = 4,
        ZRMenu = 8,
        ZRPlay = 16,
        ZRRight = 32,
        ZRLeft = 64,
        ZRMenuHeld = 512,
        ZRPlayHeld = 1024,
        ZRRightHeld = 2048,
        ZRLeftHeld = 4096,
    };
    Q_ENUM(ZRRemoteButton)

    explicit ZRRemoteControl(QObject* parent = nullptr);
    ~ZRRemoteControl() override;

    void startListening();
    void stopListening();
    bool isListening() const { return m_listening; }
    // Whether any remote listens (the play key is then the remote's).
    static bool isAnyListening();
    // The button of a key, or 0.
    static int buttonForKey(int key);
    // How long a press must last to count as held.
    static constexpr int holdMilliseconds() { return 500; }

signals:
    void buttonChanged(int identifier, bool pressedDown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(int button);
    void release(int button);
    void releaseEverything();

    bool m_listening = false;
    // The buttons down and, for the holding ones, their hold timers.
    QHash<int, QTimer*> m_down;
    QHash<int, bool> m_reportedHeld;
};
