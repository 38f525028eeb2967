#include "playback/ZRPlayerWindow.h"

#include "app/ZRMainController.h"
#include "foundation/gui/ZRImageResources.h"
#include "kit/controls/ZRLinkTextField.h"
#include "playback/ZRPlaybackControlWindow.h"
#include "platform/gui/ZRAutoresizing.h"
#include "platform/gui/ZRWindowFrameTracker.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPalette>
#include <QResizeEvent>

namespace {
// The user's resizing has ended when the window system sent no resize for so long
// (the window manager holds the pointer while it drags, so the button's release
// does not reach the window).
constexpr int kUserResizeEndMilliseconds = 400;

// The controller, when the window is one of its player windows (it is their delegate).
ZRMainController* delegateOf(const QWidget* window)
{
    ZRMainController* controller = ZRMainController::defaultController();
    if (!controller)
        return nullptr;
    return controller->mainWindow() == window || controller->dedicatedPlayerWindow() == window ? controller : nullptr;
}
} // namespace

ZRPlayerWindow::ZRPlayerWindow(QWidget* parent, Qt::WindowFlags flags)
    : ZRPlayerWindowPrototype(parent, flags)
{
    updateBorderColorScheme();
    setStatus(QString());
    // The zoom button takes the frame the delegate gives.
    m_frameTracker = ZRMainController::addFrameTracker(this);
    m_userResizeEnd.setSingleShot(true);
    m_userResizeEnd.setInterval(kUserResizeEndMilliseconds);
    connect(&m_userResizeEnd, &QTimer::timeout, this, [this] {
        m_lastProposedSize = QSize();
        if (ZRMainController* controller = delegateOf(this))
            controller->windowDidEndLiveResize(this);
    });
}

ZRPlayerWindow::~ZRPlayerWindow() = default;

void ZRPlayerWindow::setStatusField(ZRLinkTextField* field)
{
    m_statusField = field;
    updateBorderColorScheme();
}

void ZRPlayerWindow::setStatus(const QString& text, const QString& link, const QString& toolTip)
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

void ZRPlayerWindow::setStatus(const QString& text, std::function<void()> action, const QString& toolTip, const QImage& image)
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

void ZRPlayerWindow::addPlayerContainerHeight(int height)
{
    QWidget* container = playerContainerForControls(true);
    if (!container)
        return;
    // The container's top stays; its bottom edge moves by the height.
    const QRect frame = container->geometry();
    setFrame(container, QRect(frame.x(), frame.y(), frame.width(), frame.height() + height));
    container->update();
    if (container->parentWidget())
        container->parentWidget()->update();
}

void ZRPlayerWindow::makeRoomForPlaybackControls(bool makeRoom)
{
    if (makeRoom == m_hasRoomForPlaybackControls)
        return;
    m_hasRoomForPlaybackControls = makeRoom;
    const int room = ZRPlaybackControlWindow::staticControlViewHeight() + 1;
    addPlayerContainerHeight(makeRoom ? -room : room);
}

void ZRPlayerWindow::orderFrontReadyToFadeIn(bool fadeIn)
{
    if (fadeIn && !isVisible())
        windowAlphaValueAnimationManager()->setAlphaValue(0);
    show();
    raise();
    activateWindow();
}

bool ZRPlayerWindow::isKeptInFront() const { return m_keptInFront; }

void ZRPlayerWindow::setKeptInFront(bool keptInFront)
{
    if (keptInFront == m_keptInFront)
        return;
    m_keptInFront = keptInFront;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, keptInFront);
    if (visible)
        show();
    updateBorderColorScheme();
}

bool ZRPlayerWindow::isActiveMainWindow() const { return QApplication::activeWindow() == this; }

bool ZRPlayerWindow::hasAlternateBorderColorSchemeForActiveWindow(bool, bool keptInFront) const
{
    return keptInFront
        && !ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Use Standard Interface Elements"));
}

void ZRPlayerWindow::updateBorderColorScheme()
{
    const bool active = isActiveMainWindow();
    const bool keptInFront = isKeptInFront();
    QString patternName;
    if (hasAlternateBorderColorSchemeForActiveWindow(active, keptInFront)) {
        m_statusTextColor = QColor::fromRgbF(keptInFront ? 0.2f : 0.02f, keptInFront ? 0.2f : 0.02f,
            keptInFront ? 0.2f : 0.02f);
        patternName = keptInFront ? QStringLiteral("ZRKeepInFrontWindowBackground")
                                  : QStringLiteral("ZRDarkerWindowBackground");
    } else {
        const float grey = active ? 0.11f : 0.22f;
        m_statusTextColor = QColor::fromRgbF(grey, grey, grey);
    }
    if (m_statusField) {
        QPalette palette = m_statusField->palette();
        palette.setColor(QPalette::WindowText, m_statusTextColor);
        palette.setColor(QPalette::Text, m_statusTextColor);
        m_statusField->setPalette(palette);
    }
    if (patternName == m_backgroundPatternName)
        return;
    // The background changes (and the footer redraws) only when it differs.
    m_backgroundPatternName = patternName;
    static const QImage keepInFront = ZRImageNamed(QStringLiteral("ZRKeepInFrontWindowBackground"));
    static const QImage darker = ZRImageNamed(QStringLiteral("ZRDarkerWindowBackground"));
    m_backgroundPattern = patternName.isEmpty() ? QImage() : (keptInFront ? keepInFront : darker);
    QPalette palette = this->palette();
    if (m_backgroundPattern.isNull())
        palette.setBrush(QPalette::Window, QApplication::palette().window());
    else
        palette.setBrush(QPalette::Window, QBrush(m_backgroundPattern));
    setPalette(palette);
    if (m_statusField && m_statusField->parentWidget())
        m_statusField->parentWidget()->update();
}

void ZRPlayerWindow::closeEvent(QCloseEvent* event)
{
    if (ZRMainController* controller = delegateOf(this); controller && !controller->windowShouldClose(this)) {
        event->ignore();
        return;
    }
    ZRPlayerWindowPrototype::closeEvent(event);
}

void ZRPlayerWindow::resizeEvent(QResizeEvent* event)
{
    ZRPlayerWindowPrototype::resizeEvent(event);
    ZRMainController* controller = delegateOf(this);
    // The delegate hears of changes of the size only: showing a window sends a
    // resize event for the size its views took while it was hidden.
    if (!controller || size() == m_sizeToldToDelegate)
        return;
    m_sizeToldToDelegate = size();
    controller->windowDidResize(this);
    // Only the window system's resizes are the user's, and of those not the ones
    // that confirm a size we set.
    if (m_frameTracker->isUserResize())
        takeUserResize(*controller, size());
}

void ZRPlayerWindow::takeUserResize(ZRMainController& controller, const QSize& proposed)
{
    m_userResizeEnd.start();
    if (proposed == m_lastProposedSize)
        return;
    m_lastProposedSize = proposed;
    // The views inside follow the proposed size already, so the controller sees
    // the window and its player container as one state.
    const QSize adjusted = controller.windowWillResizeToSize(this, proposed);
    if (adjusted != size())
        resize(adjusted);
}

void ZRPlayerWindow::changeEvent(QEvent* event)
{
    ZRPlayerWindowPrototype::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    updateBorderColorScheme();
    if (ZRMainController* controller = delegateOf(this)) {
        if (isActiveWindow())
            controller->windowDidBecomeKey(this);
        else
            controller->windowDidResignKey(this);
    }
}
