#pragma once

#include "kit/windows/ZRAlphaValueAnimationWindowProtocol.h"
#include "kit/windows/ZRWindowAlphaValueAnimationManager.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class ZRPlayerContainerView;

// The base of every window a movie plays in: the main window, the dedicated player
// window and the presentation window. It holds the player container (set once),
// offers key presses to the controller's key handling first, and fades through its
// own engine. It is a QMainWindow (not the kit's fading QWidget window) because
// the main window carries the menu bar.
class ZRPlayerWindowPrototype : public QMainWindow, public ZRAlphaValueAnimationWindowProtocol {
    Q_OBJECT
public:
    explicit ZRPlayerWindowPrototype(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~ZRPlayerWindowPrototype() override;

    ZRWindowAlphaValueAnimationManager* windowAlphaValueAnimationManager() const override { return m_manager.get(); }

    // The view that holds the player view; a second one is refused with the line
    // "<window> already has a player container".
    QWidget* playerContainer() const { return m_playerContainer; }
    void setPlayerContainer(QWidget* container);
    // The container the controls are laid out against.
    virtual QWidget* playerContainerForControls(bool forControls) const { return m_playerContainer; }
    virtual void makeRoomForPlaybackControls(bool makeRoom) { }
    virtual void makeKeyAndOrderFrontByFadingIn(bool fadeIn);
    // Offers a key press in a player window to the controller's key handling before
    // the focused view gets it; true when it was handled.
    static bool offerKeyPress(QKeyEvent* event);
    // Notes that the key handling has seen the press (it may hand it to a view,
    // from where it must not come back to it).
    static void noteKeyPressOffered(const QKeyEvent* event);

protected:
    // Key presses that reach the window unoffered (from a child window) go to the
    // key handling too.
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    std::unique_ptr<ZRWindowAlphaValueAnimationManager> m_manager;
    QPointer<QWidget> m_playerContainer;
};
