#pragma once

#include "playback/ZRPlayerWindow.h"

#include <QPointer>

#include "playback/ZRPlayerContainerView.h"

// The frameless child window that carries the picture of a dedicated player window
// whose frame can vanish: a tool window that goes where its parent goes.
class ZRDedicatedPlayerContainerWindow : public QWidget {
    Q_OBJECT
public:
    explicit ZRDedicatedPlayerContainerWindow(QWidget* parentWindow);
    // Takes clicks (the picture floats alone) or lets them through to the frame.
    void setTakesMouseEvents(bool takes);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The player window of "Single Window Mode" off (interface file "DedicatedPlayer").
// Unless the settings keep its frame, the movie lives in a child container window
// over an empty stand-in container, so the frame, footer and status line can fade
// away while the picture stays; a click on the picture brings the frame back.
class ZRDedicatedPlayerWindow : public ZRPlayerWindow {
    Q_OBJECT
public:
    explicit ZRDedicatedPlayerWindow(QWidget* parent = nullptr);
    ~ZRDedicatedPlayerWindow() override;

    bool canVanishFrame() const { return m_playerContainerDummy != nullptr; }
    // Moves the container into or out of the child window as the settings want.
    void updateCanVanishFrame();
    // Keeps the child window over the stand-in container.
    void updatePlayerContainerFrame();
    ZRDedicatedPlayerContainerWindow* playerContainerWindow() const { return m_playerContainerWindow; }
    QWidget* playerContainerDummy() const { return m_playerContainerDummy; }

    QWidget* playerContainerForControls(bool forControls) const override;
    void addPlayerContainerHeight(int height) override;
    bool hasAlternateBorderColorSchemeForActiveWindow(bool active, bool keptInFront) const override;
    void makeKeyAndOrderFrontByFadingIn(bool fadeIn) override;
    QWidget* alphaValueAnimationReferenceWindow() const override;
    void didAppear() override;
    void willVanish() override;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void raisePlayerContainerWindowSoon();

    QPointer<ZRDedicatedPlayerContainerWindow> m_playerContainerWindow;
    QPointer<ZRPlayerContainerView> m_playerContainerDummy;
};
