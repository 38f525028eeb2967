#pragma once

#include "browser/ZRSolomonShiftButton.h"
#include "playback/ZRPlayerWindow.h"

#include <QPointer>

// The main window's class: the library outline beside the player container, which
// holds the browser of the shown group or the player, above the footer with the
// status line. It is a player window. Kit classes recognise the main window by its
// class: the adaptive views take their dark look and the scope bar counts as the
// main window's bar only inside a window of this class.
//
// Its views come from the interface file "MainWindow" (app/ZRMainWindowInterfaceFile.cpp),
// which also sets the window's own outlets below.
//
// A left press anywhere in the window is offered to the split handle first, so that
// its grab strip works over the views beside it.
class ZRMainWindow : public ZRPlayerWindow {
    Q_OBJECT
public:
    explicit ZRMainWindow(QWidget* parent = nullptr);
    ~ZRMainWindow() override;

    ZRSolomonShiftButton* solomonButton() const { return m_solomonButton; }
    void setSolomonButton(ZRSolomonShiftButton* button) { m_solomonButton = button; }

    // Fades in from alpha 0 when hidden, then stays regardless of other windows.
    void makeKeyAndOrderFrontByFadingIn(bool fadeIn) override;
    // Fades out and closes (another library opens).
    void fadeOutAndClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<ZRSolomonShiftButton> m_solomonButton;
};
