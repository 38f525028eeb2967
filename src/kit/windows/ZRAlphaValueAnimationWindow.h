#pragma once

#include "kit/windows/ZRAlphaValueAnimationWindowProtocol.h"
#include "kit/windows/ZRWindowAlphaValueAnimationManager.h"

#include <QWidget>

#include <memory>

// A top-level window that owns a fade engine. Closing only hides it (it is not
// deleted on close), so its owner can show it again; destroying it disconnects
// the engine first, so no pending step reaches a window that is gone.
// Subclasses override the timing and the four hooks of the protocol.
class ZRAlphaValueAnimationWindow : public QWidget, public ZRAlphaValueAnimationWindowProtocol {
    Q_OBJECT
public:
    explicit ZRAlphaValueAnimationWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);
    ~ZRAlphaValueAnimationWindow() override;

    ZRWindowAlphaValueAnimationManager* windowAlphaValueAnimationManager() const override { return m_manager.get(); }

private:
    std::unique_ptr<ZRWindowAlphaValueAnimationManager> m_manager;
};

// The panel twin: a utility window (Qt::Tool) that floats over its parent.
class ZRAlphaValueAnimationPanel : public ZRAlphaValueAnimationWindow {
    Q_OBJECT
public:
    explicit ZRAlphaValueAnimationPanel(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
};
