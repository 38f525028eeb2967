#include "app/ZRMainWindow.h"

#include "app/ZRMainController.h"
#include "browser/ZRSolomonShiftButton.h"
#include "platform/ZRLog.h"

#include <QCloseEvent>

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
    m_statusField->setAction({});
    m_statusField->setActionButtonImage(QImage());
    m_statusField->setStringValue(text, link.isEmpty() ? QVariant() : QVariant(link), toolTip);
}

void ZRMainWindow::setStatus(
    const QString& text, std::function<void()> action, const QString& toolTip, const QImage& image)
{
    m_statusText = text;
    m_statusLink.clear();
    m_statusToolTip = toolTip;
    m_statusAction = std::move(action);
    if (!m_statusField)
        return;
    // Image, action, target and tool tip first, then the text, which keeps the link.
    m_statusField->setActionButtonImage(image);
    std::function<void()> run = m_statusAction;
    m_statusField->setAction([run](ZRActionButtonTextField*) {
        if (run)
            run();
    });
    m_statusField->setTarget(this);
    m_statusField->setActionButtonToolTip(toolTip);
    m_statusField->setStringValueClearLink(text, false);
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
