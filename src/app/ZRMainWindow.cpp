#include "app/ZRMainWindow.h"

#include "app/ZRMainController.h"
#include "browser/ZRSolomonShiftButton.h"
#include "platform/ZRLog.h"

#include <QCloseEvent>
#include <QLabel>

ZRMainWindow::ZRMainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
}

ZRMainWindow::~ZRMainWindow() = default;

void ZRMainWindow::setPlayerContainer(QWidget* container)
{
    if (m_playerContainer) {
        ZRLog(QStringLiteral("<%1> already has a player container").arg(objectName()));
        return;
    }
    m_playerContainer = container;
}

void ZRMainWindow::setStatus(const QString& text, const QString& link, const QString& toolTip)
{
    m_statusText = text;
    m_statusLink = link;
    m_statusToolTip = toolTip;
    m_statusAction = nullptr;
    if (!m_statusField)
        return;
    // Still to come with the link text field: the arrow button at the field's end
    // that opens the link or runs the action.
    m_statusField->setText(text.toHtmlEscaped());
    m_statusField->setToolTip(toolTip);
    m_statusField->setCursor(link.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void ZRMainWindow::setStatus(
    const QString& text, std::function<void()> action, const QString& toolTip, const QImage& image)
{
    setStatus(text, QString(), toolTip);
    m_statusAction = std::move(action);
    if (m_statusField)
        m_statusField->setCursor(m_statusAction ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ZRMainWindow::makeKeyAndOrderFrontByFadingIn(bool fadeIn)
{
    show();
    raise();
    activateWindow();
}

namespace {
// The controller, when this window is its main window.
ZRMainController* delegateOf(const ZRMainWindow* window)
{
    ZRMainController* controller = ZRMainController::defaultController();
    return controller && controller->mainWindow() == window ? controller : nullptr;
}
} // namespace

void ZRMainWindow::closeEvent(QCloseEvent* event)
{
    if (ZRMainController* controller = delegateOf(this); controller && !controller->windowShouldClose(this)) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void ZRMainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (ZRMainController* controller = delegateOf(this))
        controller->windowDidResize(this);
}

void ZRMainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (ZRMainController* controller = delegateOf(this)) {
        if (isActiveWindow())
            controller->windowDidBecomeKey(this);
        else
            controller->windowDidResignKey(this);
    }
}
