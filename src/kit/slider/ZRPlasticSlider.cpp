/*
 * Connects a Qt slider to a cell that does the drawing and the pointer arithmetic. A left press
 * asks the cell to start tracking, moves and the release convert the pointer's x through
 * valueAtX(), and the release ends tracking. The cell's tracking flag decides whether moves and
 * releases are handled, while QSlider keeps the value itself.
 */
#include "kit/slider/ZRPlasticSlider.h"

#include <QMouseEvent>
#include <QPainter>

ZRPlasticSlider::ZRPlasticSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
    , m_cell(std::make_unique<ZRPlasticSliderCell>(this))
{
    setFocusPolicy(Qt::TabFocus);
}

ZRPlasticSlider::~ZRPlasticSlider() = default;

void ZRPlasticSlider::setCell(std::unique_ptr<ZRPlasticSliderCell> cell)
{
    m_cell = std::move(cell);
    // A null cell is allowed: the slider then paints nothing and ignores mouse events.
    if (m_cell)
        m_cell->setControlView(this);
    update();
}

QSize ZRPlasticSlider::sizeHint() const
{
    return QSize(100, 20);
}

QSize ZRPlasticSlider::minimumSizeHint() const
{
    return QSize(24, 20);
}

void ZRPlasticSlider::paintEvent(QPaintEvent*)
{
    if (!m_cell)
        return;
    QPainter painter(this);
    m_cell->drawWithFrame(painter, rect());
}

void ZRPlasticSlider::mousePressEvent(QMouseEvent* event)
{
    // startTrackingAt() comes last because it changes the cell's state; another button must not
    // switch tracking on.
    if (event->button() != Qt::LeftButton || !m_cell || !m_cell->startTrackingAt(event->position())) {
        event->ignore();
        return;
    }
    event->accept();
    // Down is set before the position, so QSlider reports this first jump as a slider move too.
    setSliderDown(true);
    setSliderPosition(m_cell->valueAtX(event->position().x()));
    update();
}

void ZRPlasticSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_cell || !m_cell->isTracking()) {
        event->ignore();
        return;
    }
    event->accept();
    setSliderPosition(m_cell->valueAtX(event->position().x()));
}

void ZRPlasticSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_cell || !m_cell->isTracking() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // The final position goes in before the slider is let go, since with QSlider's tracking off
    // the release is what turns the position into the value.
    setSliderPosition(m_cell->valueAtX(event->position().x()));
    m_cell->stopTracking(event->position(), true);
    setSliderDown(false);
    update();
}
