/*
 * Wraps a rating cell in a widget: mouse and keyboard input change the cell, then changeRating()
 * ticks the switch, repaints and emits the signal. setRating() only stores and repaints, so
 * loading a value neither ticks the switch nor emits.
 */
#include "browser/controls/ZRRatingView.h"

#include "browser/controls/ZROnStateViaActionSwitch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ZRRatingView::ZRRatingView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    m_cell.setHighlighted(true);
}

void ZRRatingView::setRating(int rating)
{
    if (rating == m_cell.value())
        return;
    m_cell.setValue(rating);
    update();
}

// The cell must already hold the new value. The switch is ticked before the signal goes out, so a
// listener finds it on.
void ZRRatingView::changeRating()
{
    if (m_onStateSwitch)
        m_onStateSwitch->setOnStateViaAction(this);
    update();
    emit ratingChanged(m_cell.value());
}

namespace {
// The rating of Ctrl with exactly one of "012345", else -1.
int ratingForKey(const QKeyEvent* event)
{
    // Key_3 gives 3; a key below Key_0 gives a negative digit and is refused.
    const int digit = event->key() - Qt::Key_0;
    if (!(event->modifiers() & Qt::ControlModifier) || event->text().size() > 1 || digit < 0
        || digit > ZRRatingCell::maximumValue())
        return -1;
    return digit;
}
} // namespace

bool ZRRatingView::performKeyEquivalent(QKeyEvent* event)
{
    const int rating = ratingForKey(event);
    if (rating < 0)
        return false;
    // Unlike the mouse path, this reports a rating equal to the current one too, so Ctrl with the
    // digit already shown still ticks the switch.
    m_cell.setValue(rating);
    changeRating();
    return true;
}

bool ZRRatingView::event(QEvent* event)
{
    // Claimed before the window's shortcuts, as key equivalents are; the key press
    // that follows sets the rating.
    if (event->type() == QEvent::ShortcutOverride && ratingForKey(static_cast<QKeyEvent*>(event)) >= 0) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void ZRRatingView::keyPressEvent(QKeyEvent* event)
{
    if (!performKeyEquivalent(event))
        QWidget::keyPressEvent(event);
}

void ZRRatingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_cell.drawWithFrame(painter, QRectF(rect()));
}

void ZRRatingView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_cell.startTrackingAt(event->position(), QRectF(rect())))
        changeRating();
}

void ZRRatingView::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && m_cell.continueTracking(event->position(), QRectF(rect())))
        changeRating();
}
