/*
 * Draws a subgroup as a header line with an optional count and tracks whether the pointer is over
 * it. Hover changes from enter, leave and setCanHover() go through updateHovering(), which sets
 * the cursor and repaints; drawing then reads the flag. The count from status() also decides how
 * much width the name gets, so both must come from the same text.
 */
#include "browser/grid/ZRGroupPreviewView.h"

#include "app/ZRMainController.h"
#include "foundation/gui/ZRStringDrawing.h"
#include "library/items/ZRLibraryContainer.h"
#include "platform/values/ZRUserDefaults.h"

#include <QPainter>

ZRGroupPreviewView::ZRGroupPreviewView(const ZRValue& item, QWidget* parent) : ZRPreviewView(item, parent)
{
}

void ZRGroupPreviewView::setCanHover(bool canHover)
{
    ZRPreviewView::setCanHover(canHover);
    // Worked out afresh, because a pointer already resting on the tile sends no new enter event
    // when hovering is turned on.
    const bool inside = canHover && window() && window()->isActiveWindow() && underMouse();
    updateHovering(inside);
}

void ZRGroupPreviewView::updateHovering(bool inside)
{
    // Repeated reports of the same state cost no repaint.
    if (inside == m_isHovering)
        return;
    m_isHovering = inside;
    setCursor(inside ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

// The pointer counts only while the window is active, as a tracking area active
// in the key window does.
void ZRGroupPreviewView::enterEvent(QEnterEvent*)
{
    updateHovering(canHover() && window() && window()->isActiveWindow());
}

void ZRGroupPreviewView::leaveEvent(QEvent*) { updateHovering(false); }

QString ZRGroupPreviewView::status() const
{
    // An item that is not a container yields null here and so shows no count.
    const auto group = std::dynamic_pointer_cast<ZRLibraryContainer>(ZRLibraryItemFromValue(representedItem()));
    if (!group)
        return QString();
    const quint64 count = group->numberOfChildrenToDisplay();
    const ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    if (count == 0
        && (defaults.integerForKey(QStringLiteral("Item Count Mode")) == 1
            || !defaults.boolForKey(QStringLiteral("Show Zero Item Counts"))))
        return QString();
    return QString::number(count);
}

int ZRGroupPreviewView::singleClickBehavior() const
{
    if (ZRUserDefaults::standardUserDefaults().boolForKey(
            QStringLiteral("Subgroup Single-Click Behavior: Inherit Preview Behavior")))
        return ZRPreviewView::singleClickBehavior();
    return 0;
}

std::function<void()> ZRGroupPreviewView::clickAction() const
{
    const ZRValue item = representedItem();
    // The item is captured by value and the controller looked up at the click, so the action does
    // not depend on this view still existing.
    return [item] {
        if (ZRMainController* controller = ZRMainController::defaultController())
            controller->chooseContainer(item);
    };
}

QRectF ZRGroupPreviewView::textFrameForFrame(const QRectF& frame) const
{
    const QString count = status();
    // The text starts 5 in. At a width of 200 without a count it is 190 wide and ends at 195; a
    // count 20 wide takes 36, so the text ends at 169 and leaves 31 for the bezel.
    const double countWidth = count.isEmpty() ? 10.0 : bezelTextWidth(count) + 16.0;
    return QRectF(frame.x() + 5, frame.y() + 4, frame.width() - countWidth, frame.height() - 3);
}

void ZRGroupPreviewView::drawPreviewViewContentWithBounds(QPainter& painter, const QRectF& bounds)
{
    // A tile can move away from the pointer without a leave event. The flag is cleared directly,
    // since updateHovering() would request another repaint during painting.
    if (m_isHovering && !underMouse())
        m_isHovering = false;
    const double highlight = m_isHovering ? 1.0 : 0.0;
    drawHeaderBackgroundInRect(painter, bounds, highlight, false, false);
    drawHeaderContentInRect(painter, textFrameForFrame(bounds), QColor(), m_isHovering || selected() ? 1.0 : 0.0);
    const QString count = status();
    if (!count.isEmpty())
        drawAsBezelTextInRect(painter, count, bounds.translated(0, -1), QColor::fromRgbF(0, 0, 0, 0.2), 3, 3);
    // The base content comes last and so lies over the header and the count.
    ZRPreviewView::drawPreviewViewContentWithBounds(painter, bounds);
}
