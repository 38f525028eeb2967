/*
 * Lets the user drag out a rectangle over a widget and hands it back as a plain return value.
 * run() shows the window, grabs input and waits in a nested event loop while the mouse, key and
 * hide handlers work on m_area. They all end the wait through finish(), which notes the outcome
 * and quits the loop.
 */
#include "playback/presentation/ZRMovieAreaSelectionWindow.h"

#include "platform/ZRLocalizedString.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ZRMovieAreaSelectionWindow::ZRMovieAreaSelectionWindow(QWidget* container)
    : QWidget(container ? container->window() : nullptr,
          Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("movieAreaSelectionWindow"));
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::CrossCursor);
    // The window lies exactly over the container, so its own coordinates are the container's and
    // the result needs no conversion.
    if (container)
        setGeometry(QRect(container->mapToGlobal(QPoint(0, 0)), container->size()));
}

ZRMovieAreaSelectionWindow::~ZRMovieAreaSelectionWindow() { finish(false); }

std::optional<QRect> ZRMovieAreaSelectionWindow::run()
{
    show();
    raise();
    grabMouse();
    grabKeyboard();
    QEventLoop loop;
    m_loop = &loop;
    loop.exec();
    // Cleared before hide(): hideEvent() calls finish(false), which would otherwise turn a
    // finished selection into a cancelled one.
    m_loop = nullptr;
    releaseKeyboard();
    releaseMouse();
    hide();
    if (!m_selected)
        return std::nullopt;
    return m_area;
}

void ZRMovieAreaSelectionWindow::finish(bool selected)
{
    if (!m_loop)
        return;
    m_selected = selected;
    m_loop->quit();
}

void ZRMovieAreaSelectionWindow::updateArea(const QPoint& position)
{
    // Normalizing allows drags up or to the left. Both corners count: (10, 10) to (30, 20) gives
    // 21 by 11.
    m_area = QRect(m_start, position).normalized().intersected(rect());
    update();
}

void ZRMovieAreaSelectionWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        finish(false);
        return;
    }
    m_start = event->position().toPoint();
    m_dragging = true;
    updateArea(m_start);
}

void ZRMovieAreaSelectionWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        updateArea(event->position().toPoint());
}

void ZRMovieAreaSelectionWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    updateArea(event->position().toPoint());
    finish(true);
}

void ZRMovieAreaSelectionWindow::keyPressEvent(QKeyEvent*) { finish(false); }

void ZRMovieAreaSelectionWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    finish(false);
}

void ZRMovieAreaSelectionWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor tint(255, 255, 255, int(0.5 * 0.8 * 255));
    QRegion tinted(rect());
    if (m_dragging && !m_area.isEmpty())
        tinted -= QRegion(m_area);
    painter.setClipRegion(tinted);
    painter.fillRect(rect(), tint);
    painter.setClipping(false);
    const QRect textArea = m_dragging && !m_area.isEmpty() ? m_area : rect();
    if (m_dragging && !m_area.isEmpty()) {
        painter.setPen(QColor(255, 255, 255, int(0.7 * 255)));
        // A one-pixel pen draws one pixel beyond a rectangle's width and height, so this keeps the
        // outline inside the area.
        painter.drawRect(m_area.adjusted(0, 0, -1, -1));
    }
    const QString text = m_dragging && m_ratioText ? m_ratioText(m_area) : ZRLocalizedString("Select Area");
    QFont font = painter.font();
    // A quarter of the height within 12 to 48: 100 pixels give 25, 400 give 48.
    font.setPixelSize(std::max(12, std::min(textArea.height() / 4, 48)));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, int(0.9 * 255)));
    painter.drawText(textArea, Qt::AlignCenter, text);
}
