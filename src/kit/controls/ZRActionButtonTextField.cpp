/*
 * Connects the field's mouse, tool tip and paint events to two helpers: a cell that lays out and
 * draws text and image, and a press tracker that lives from a left press to its release.
 * trackPress() takes each tracked event, copies the pressed look into the cell, starts a window
 * move where one is due and calls finishPress() once there is an outcome. Hover, tool tip and the
 * start of a press share trackingArea(), so they agree on where the button is.
 */
#include "kit/controls/ZRActionButtonTextField.h"

#include "kit/controls/ZRActionButtonPressTracker.h"
#include "kit/controls/ZRStatusFieldsDelegate.h"
#include "platform/values/ZRUserDefaults.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWindow>

namespace {
using Phase = ZRActionButtonPressTracker::Phase;
using Outcome = ZRActionButtonPressTracker::Outcome;
const QString kPathLinkDisplayMode = QStringLiteral("Path Link Display Mode");
} // namespace

ZRActionButtonTextField::ZRActionButtonTextField(QWidget* parent)
    : ZRShadowedTextField(parent)
    , m_cell(this)
{
    // Without tracking, Qt sends moves only while a mouse button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
}

ZRActionButtonTextField::~ZRActionButtonTextField()
{
    // Override cursors form an application-wide stack, so a field destroyed in mid-drag must take
    // its arrow off.
    if (m_pushedCursor)
        QGuiApplication::restoreOverrideCursor();
}

void ZRActionButtonTextField::setActionButtonImage(const QImage& image)
{
    m_actionButtonImage = image;
    update();
}

void ZRActionButtonTextField::setExtendActionButtonClickArea(bool extend)
{
    m_extendActionButtonClickArea = extend;
}

void ZRActionButtonTextField::setAction(Action action)
{
    m_action = std::move(action);
    if (!m_action)
        setHoveredAndRedraw(false);
}

QRectF ZRActionButtonTextField::effectiveActionButtonFrameForCell(const ZRActionButtonTextFieldCell* cell) const
{
    if (!cell)
        return {};
    const QRectF bounds = rect();
    QRectF frame = cell->actionButtonFrameForCellFrame(bounds);
    if (frame.isEmpty())
        return {};
    // Take an image 12 points square at (62, 4) after a text frame 60 wide and 20 high: the plain
    // area is 59 to 77 across and 1 to 19 down. With the text included it is -3 to 77 and -3 to
    // 23.
    if (m_extendActionButtonClickArea)
        frame = frame.united(cell->textFrameForCellFrame(bounds, false));
    return frame.adjusted(-3, -3, 3, 3);
}

void ZRActionButtonTextField::setStringValue(const QString& text)
{
    setText(text);
    // The button follows the text; the pointer may now be over it or not.
    updateHover(mapFromGlobal(QCursor::pos()));
}

bool ZRActionButtonTextField::movesWindowWhenDragged() const
{
    return window() && window()->property("movableByWindowBackground").toBool();
}

bool ZRActionButtonTextField::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTipChange:
        // A tool tip given to the field is the button's: it shows only there.
        if (!toolTip().isEmpty()) {
            m_actionButtonToolTip = toolTip();
            // Clearing the tool tip sends a second ToolTipChange; it finds an empty text and stops
            // there. The copy must therefore be made first, and an empty tool tip leaves the
            // button's own unchanged.
            setToolTip(QString());
        }
        return true;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        // The area also goes to showText(), which hides the tip when the pointer leaves it.
        const QRectF area = trackingArea();
        if (!m_actionButtonToolTip.isEmpty() && area.contains(help->pos()))
            QToolTip::showText(help->globalPos(), m_actionButtonToolTip, this, area.toAlignedRect());
        else
            QToolTip::hideText();
        return true;
    }
    default:
        return ZRShadowedTextField::event(event);
    }
}

void ZRActionButtonTextField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto draw = [this](QPainter& p) { m_cell.drawWithFrame(p, rect()); };
    // A lit cell is drawn without the tag's shadow; for the pressed state the cell adds a shadow
    // of its own.
    if (m_cell.hovered() || m_cell.clicked())
        draw(painter);
    else
        drawWithShadow(painter, rect(), shadowForTag(tag()), draw);
}

void ZRActionButtonTextField::setHoveredAndRedraw(bool hovered)
{
    if (m_cell.hovered() == hovered)
        return;
    m_cell.setHovered(hovered);
    update();
}

void ZRActionButtonTextField::updateHover(const QPointF& position)
{
    setHoveredAndRedraw(hasAction() && trackingArea().contains(position));
}

void ZRActionButtonTextField::leaveEvent(QEvent* event)
{
    ZRShadowedTextField::leaveEvent(event);
    // A drag may leave the field and come back, so the plate stays lit during a press and
    // finishPress() settles it.
    if (!m_press)
        setHoveredAndRedraw(false);
}

void ZRActionButtonTextField::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_press || (!hasAction() && !canChangePathLinkDisplayMode())) {
        ZRShadowedTextField::mousePressEvent(event);
        return;
    }
    event->accept();
    // The tracker keeps the area as it is now; a text change during the press does not move the
    // button it tests against.
    m_press = std::make_unique<ZRActionButtonPressTracker>(
        hasAction(), canChangePathLinkDisplayMode(), movesWindowWhenDragged(), trackingArea());
    trackPress(int(Phase::Press), event->position());
}

void ZRActionButtonTextField::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_press) {
        updateHover(event->position());
        ZRShadowedTextField::mouseMoveEvent(event);
        return;
    }
    event->accept();
    trackPress(int(Phase::Drag), event->position());
}

void ZRActionButtonTextField::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_press || event->button() != Qt::LeftButton) {
        ZRShadowedTextField::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    trackPress(int(Phase::Release), event->position());
}

void ZRActionButtonTextField::trackPress(int phase, const QPointF& position)
{
    // Remembered before the event is handled, so that the window move starts once, on the drag
    // that sets the flag, and not again on later drags.
    const bool wasWindowDrag = m_press->endedByWindowDrag();
    if (m_press->handle(Phase(phase), position)) {
        m_cell.setClicked(m_press->isShownPressed());
        repaint();
    }
    if (m_press->endedByWindowDrag() && !wasWindowDrag) {
        setHoveredAndRedraw(false);
        if (m_press->wantsArrowCursor() && !m_pushedCursor) {
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
            m_pushedCursor = true;
        }
        // windowHandle() is null while the window has no native counterpart.
        if (QWindow* handle = window()->windowHandle())
            handle->startSystemMove();
    }
    if (m_press->outcome() != Outcome::Pending)
        finishPress();
}

void ZRActionButtonTextField::finishPress()
{
    // Copied out because the next line destroys the tracker. With m_press already empty, an action
    // that leads to a new press on this field finds it ready.
    const Outcome outcome = m_press->outcome();
    m_press.reset();
    if (m_pushedCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_pushedCursor = false;
    }
    // After a release on the button the pointer is still there, so the hover look stays. In the
    // other cases trackPress() has already cleared the pressed look, and only the hover is left to
    // drop.
    if (outcome == Outcome::SendAction)
        m_cell.setClicked(false);
    else
        m_cell.setHovered(false);
    update();
    // Last, as the action or the delegate may take the field away.
    if (outcome == Outcome::SendAction)
        sendAction();
    else if (outcome == Outcome::ToggleDisplayMode)
        togglePathLinkDisplayMode();
}

void ZRActionButtonTextField::sendAction()
{
    // The target is a QPointer and turns null when its object is destroyed. It only decides
    // whether to send; the action itself receives the field.
    if (m_action && m_target)
        m_action(this);
}

void ZRActionButtonTextField::togglePathLinkDisplayMode()
{
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    // Stored before the delegate is told, so a refresh that reads the default finds the new mode.
    defaults.setInteger(
        ZRActionButtonPressTracker::nextPathLinkDisplayMode(defaults.integerForKey(kPathLinkDisplayMode)), kPathLinkDisplayMode);
    if (auto* statusFields = dynamic_cast<ZRStatusFieldsDelegate*>(m_delegate.data()))
        statusFields->updateStatusFields();
}
