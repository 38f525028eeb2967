/*
 * Shows a title with a down arrow and opens a menu beneath itself on a left press. The press
 * handler holds the down state for as long as the menu is open, and painting turns the down and
 * bordered flags into a bezel. That bezel comes from the cell when one is set, otherwise from the
 * base class's static drawing. The button is not checkable, so the base class's checked and hover
 * looks play no part here.
 */
#include "kit/scopebar/ZRLTScopePopUpButton.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr int kHeight = 20;
constexpr int kLeftPadding = 8;
constexpr int kArrowWidth = 7;
// The arrow, 8 points to its right and 4 between it and the title: 19 in all. paintEvent() repeats
// the 8 and the 4 as literals.
constexpr int kArrowAreaWidth = kArrowWidth + 8 + 4;
} // namespace

ZRLTScopePopUpButton::ZRLTScopePopUpButton(QWidget* parent)
    : ZRLTScopeButton(parent)
    , m_menu(std::make_unique<QMenu>())
{
    setCheckable(false);
    setShowsBorderOnlyWhileMouseInside(false);
}

ZRLTScopePopUpButton::~ZRLTScopePopUpButton() = default;

void ZRLTScopePopUpButton::setBordered(bool bordered)
{
    if (m_bordered == bordered)
        return;
    m_bordered = bordered;
    update();
}

QSize ZRLTScopePopUpButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Starting from the title keeps it readable when it is wider than the menu's items. A widest
    // text of 60.2 gives 8 + 60.2 + 19 = 87.2, so 88.
    double widest = metrics.horizontalAdvance(text());
    for (QAction* action : m_menu->actions())
        widest = std::max(widest, metrics.horizontalAdvance(action->text()) + (action->icon().isNull() ? 0 : 19));
    return QSize(int(std::ceil(kLeftPadding + widest + kArrowAreaWidth)), kHeight);
}

void ZRLTScopePopUpButton::sizeToFit()
{
    resize(sizeHint());
}

void ZRLTScopePopUpButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    setDown(true);
    m_menu->setFont(font());
    // exec() returns once the menu has closed, so the lines around it bracket the pressed look.
    // The menu opens at the button's lower-left corner.
    m_menu->exec(mapToGlobal(QPoint(0, height())));
    setDown(false);
}

void ZRLTScopePopUpButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Down wins over bordered, so an unbordered button still gets a plate while its menu is open.
    Bezel bezel = Bezel::None;
    if (isDown())
        bezel = Bezel::Pressed;
    else if (m_bordered)
        bezel = Bezel::On;
    if (m_cell && bezel != Bezel::None)
        m_cell->drawBezelWithFrame(painter, rect());
    else
        drawRecessedBezel(painter, rect(), bezel);

    // A bezel drawn by the cell takes the pressed title colour, whichever state caused it.
    const QColor color = titleColorForBezel(m_cell && bezel != Bezel::None ? Bezel::Pressed : bezel);
    double x = kLeftPadding;
    if (!image().isNull()) {
        const QSizeF size = image().deviceIndependentSize();
        painter.drawImage(QRectF(QPointF(x, std::floor((height() - size.height()) / 2)), size), image());
        x += size.width() + 3;
    }
    const double arrowLeft = width() - kArrowWidth - 8;
    // The title ends 4 points before the arrow. The clamp keeps a very narrow button from passing
    // a negative width to the eliding below.
    const QRectF titleRect(x, 0, std::max(0.0, arrowLeft - 4 - x), height());
    painter.setFont(font());
    painter.setPen(color);
    const QString title = QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, titleRect.width());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, title);

    // The arrow at the bottom: one small triangle pointing down.
    QPainterPath arrow;
    // At a height of 20 the flat edge lies at 8.5 and the tip at 12.5.
    const double top = std::floor(height() / 2.0) - 1.5;
    arrow.moveTo(arrowLeft, top);
    arrow.lineTo(arrowLeft + kArrowWidth, top);
    arrow.lineTo(arrowLeft + kArrowWidth / 2.0, top + 4);
    arrow.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(arrow, color);
}
