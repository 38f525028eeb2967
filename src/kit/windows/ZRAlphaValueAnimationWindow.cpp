/*
 * Ties a fade engine's lifetime to its window: the engine is built with the window and stopped
 * before either is torn down.
 */
#include "kit/windows/ZRAlphaValueAnimationWindow.h"

ZRAlphaValueAnimationWindow::ZRAlphaValueAnimationWindow(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags | Qt::Window)
    , m_manager(std::make_unique<ZRWindowAlphaValueAnimationManager>(this))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

ZRAlphaValueAnimationWindow::~ZRAlphaValueAnimationWindow()
{
    // The engine still exists here; members and the QWidget base go after this body.
    m_manager->disconnectAndCancelPerformRequests();
}

ZRAlphaValueAnimationPanel::ZRAlphaValueAnimationPanel(QWidget* parent, Qt::WindowFlags flags)
    : ZRAlphaValueAnimationWindow(parent, flags | Qt::Tool)
{
}
