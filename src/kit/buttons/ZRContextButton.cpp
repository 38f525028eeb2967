/*
 * Routes left presses on a push button either to a pop-up menu or to the ordinary click path, and
 * paints the button to match. event() sees a press before QPushButton does and asks primaryMenu()
 * for a menu; without one the press goes on to the base class. paintEvent() asks the same
 * question, so the look agrees with what a press would do. Each menu obtained here is held by a
 * unique_ptr and destroyed when the pop-up or the drawing is over.
 */
#include "kit/buttons/ZRContextButton.h"

#include "app/ZRMainController.h"
#include "foundation/gui/ZRFontExtensions.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/images/ZRImageExtensions.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <memory>

ZRContextButton::ZRContextButton(QWidget* parent)
    : QPushButton(parent)
{
}

QMenu* ZRContextButton::primaryMenu()
{
    ZRMainController* controller = ZRMainController::defaultController();
    return controller ? controller->menuForView(this) : nullptr;
}

void ZRContextButton::showPrimaryMenu(QMenu* menu, const QMouseEvent* event)
{
    popUpWithEvent(menu, event, this, primaryMenuLocation(), ZRSmallControlSize);
}

void ZRContextButton::showPrimaryMenuForEvent(const QMouseEvent* event)
{
    std::unique_ptr<QMenu> menu(primaryMenu());
    showPrimaryMenu(menu.get(), event);
}

void ZRContextButton::performClick(QObject* sender)
{
    // An answer of true means the request is dealt with, so click() runs only for a subclass that
    // answers false.
    if (!handlePerformClickRequestFromSender(sender))
        click();
}

bool ZRContextButton::handlePerformClickRequestFromSender(QObject*)
{
    if (isEnabled() && hasTarget()) {
        setDown(true);
        // Paints at once; update() would wait for the event loop, which is not reached before the
        // handlers of clicked() have run.
        repaint();
        // Emitted directly instead of through click(), so a checkable button keeps its checked
        // state and merely reports it.
        emit clicked(isChecked());
        setDown(false);
    }
    return true;
}

bool ZRContextButton::validateMenuItem(const QAction* item) const
{
    if (targetControl(item) != this)
        return true;
    if (!isEnabled())
        return false;
    // The button of a child window works only while that window's parent shows.
    if (const QWidget* parentWindow = window()->parentWidget())
        return parentWindow->window()->isVisible();
    return true;
}

void ZRContextButton::drawBackgroundInBounds(QPainter&, const QRectF&, bool)
{
}

bool ZRContextButton::hasTarget() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&QAbstractButton::clicked));
}

bool ZRContextButton::event(QEvent* event)
{
    // The second press of a quick pair arrives as a double click and has to open the menu too.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (std::unique_ptr<QMenu> menu{primaryMenu()}) {
            setDown(true);
            // Drawn now because showPrimaryMenu() does not return until the menu closes.
            repaint();
            showPrimaryMenu(menu.get(), static_cast<QMouseEvent*>(event));
            setDown(false);
            update();
            event->accept();
            return true;
        }
    }
    return QPushButton::event(event);
}

void ZRContextButton::paintEvent(QPaintEvent* event)
{
    const std::unique_ptr<QMenu> menu(primaryMenu());
    const bool active = (isEnabled() && hasTarget()) || menu;
    const bool pressed = active && isDown();
    {
        // This painter must end before QPushButton::paintEvent() opens its own, as a widget takes
        // one active painter at a time.
        QPainter painter(this);
        drawBackgroundInBounds(painter, QRectF(rect()), pressed);
    }
    if (!text().isEmpty()) {
        QPushButton::paintEvent(event);
        return;
    }
    // An idle button up to 16 points wide shows no image at all; a wider one shows it at half
    // strength.
    if (!active && width() <= 16)
        return;
    QPainter painter(this);
    drawImage(painter, active, pressed);
}

void ZRContextButton::drawImage(QPainter& painter, bool active, bool pressed)
{
    const QIcon::State state = isCheckable() && isChecked() ? QIcon::On : QIcon::Off;
    QImage image = icon().pixmap(iconSize(), devicePixelRatioF(), QIcon::Normal, state).toImage();
    if (image.isNull())
        return;
    const bool inBackground
        = QGuiApplication::applicationState() != Qt::ApplicationActive || !window()->isActiveWindow();
    if (pressed) {
        const qreal darkening = width() > 16 || inBackground ? 0.2 : 0.1;
        image = imageDarkenedWithColor(image, QColor::fromRgbF(0, 0, 0, float(darkening)));
    }
    // A 16 by 16 image in a 24 by 20 button gets the corner (4, 18) and so covers 4 to 20 across
    // and 2 to 18 down.
    const QSizeF imageSize = image.deviceIndependentSize();
    const QRectF bounds(rect());
    // The image's lower-left corner goes there, which centres it in the button.
    const QPointF corner(bounds.x() + std::floor((bounds.width() - imageSize.width()) * 0.5),
        bounds.y() + std::floor((imageSize.height() + bounds.height()) * 0.5));
    const qreal fraction = !active ? 0.5 : inBackground ? 0.8 : 1.0;
    deprecatedDissolveToPoint(painter, image, corner, fraction);
}
