/*
 * Gives the group view's tiles their common drawing, selection state and mouse handling. Painting
 * on screen, the snapshot and drawPreviewViewInRect all end in the virtual
 * drawPreviewViewContentWithBounds, so a subclass overrides one method to change them all. Mouse
 * events go to the enclosing grid, found by walking up the parents; the grid runs the gesture and
 * calls back when it ends. The snapshot and the live widget exclude each other: while a snapshot
 * is held, paintEvent draws nothing.
 */
#include "browser/tiles/ZRPreviewView.h"

#include "app/ZRMainController.h"
#include "browser/ZRGroupView.h"
#include "browser/tiles/ZRMoviePreviewView.h"
#include "browser/grid/ZRGroupPreviewView.h"
#include "foundation/gui/ZRFontExtensions.h"
#include "foundation/gui/ZRPlusDarker.h"
#include "foundation/gui/ZRTextAttributes.h"
#include "foundation/images/ZRImageExtensions.h"
#include "library/items/ZRLibraryItem.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovieView.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

bool ZRUseLayeredPreviewViews()
{
    return ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Layered Preview Views"));
}

// The strips lie inside the rectangle: at height 100 and thickness 3 the bottom one covers 97 to
// 100. They overlap in the corners, where a translucent colour would come out denser.
void ZRDrawPreviewBorder(QPainter& painter, const QColor& color, const QRectF& rect, double thickness)
{
    painter.fillRect(QRectF(rect.x(), rect.y(), rect.width(), thickness), color);
    painter.fillRect(QRectF(rect.x(), rect.bottom() - thickness, rect.width(), thickness), color);
    painter.fillRect(QRectF(rect.x(), rect.y(), thickness, rect.height()), color);
    painter.fillRect(QRectF(rect.right() - thickness, rect.y(), thickness, rect.height()), color);
}

ZRPreviewView::ZRPreviewView(const ZRValue& item, QWidget* parent) : QWidget(parent), m_item(item)
{
    setGeometry(0, 0, 100, 100);
    // Qt no longer erases the background before a paint, so the drawing must cover the whole tile.
    // The base class paints just the border; the area inside has to come from an override.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // Keyboard focus stays with the grid, whose hasFocus() decides in selectionColor between the
    // highlight colour and gray.
    setFocusPolicy(Qt::NoFocus);
}

ZRPreviewView::~ZRPreviewView() = default;

ZRPreviewView* ZRPreviewView::previewViewForItem(const ZRValue& item, QWidget* parent)
{
    const auto libraryItem = ZRLibraryItemFromValue(item);
    if (libraryItem && libraryItem->isMovieRepresentation())
        return new ZRMoviePreviewView(item, parent);
    return new ZRGroupPreviewView(item, parent);
}

void ZRPreviewView::setRepresentedItem(const ZRValue& item)
{
    m_item = item;
    // The snapshot shows the previous item. Once dropped, it is drawn afresh by the next
    // curtainImage() call if snapshots are still switched on.
    m_curtainImage = QPixmap();
    update();
}

ZRGroupView* ZRPreviewView::groupView() const
{
    for (QWidget* view = parentWidget(); view; view = view->parentWidget()) {
        if (auto* grid = qobject_cast<ZRGroupView*>(view))
            return grid;
    }
    return nullptr;
}

void ZRPreviewView::setDocumentFrame(const QRectF& frame)
{
    m_documentFrame = frame;
    // The widget sits at the document position less the scroll offset: a frame at y 500 with the
    // grid scrolled by 420 lands at y 80. Without a grid the offset is zero.
    const QPointF offset = groupView() ? groupView()->documentOffset() : QPointF();
    setGeometry(frame.translated(-offset).toRect());
}

void ZRPreviewView::setSelected(bool selected, bool updateUserInterface)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    if (!updateUserInterface)
        return;
    update();
    if (ZRGroupView* grid = groupView())
        grid->viewport()->update();
    if (ZRMainController* controller = ZRMainController::defaultController())
        controller->updateStatusFields();
}

void ZRPreviewView::setCanHover(bool canHover)
{
    if (canHover == m_canHover)
        return;
    m_canHover = canHover;
    update();
}

void ZRPreviewView::setDisplaysMenu(bool displaysMenu)
{
    if (displaysMenu == m_displaysMenu)
        return;
    m_displaysMenu = displaysMenu;
    update();
}

void ZRPreviewView::setDrawsCurtainImage(bool draws)
{
    if (draws == m_drawsCurtainImage)
        return;
    m_drawsCurtainImage = draws;
    // A snapshot left behind would make paintEvent return early, and the tile would come back
    // blank.
    if (!draws)
        m_curtainImage = QPixmap();
    setVisible(!draws);
}

QPixmap ZRPreviewView::curtainImage()
{
    if (!m_drawsCurtainImage)
        return QPixmap();
    if (m_curtainImage.isNull()) {
        // At least 1 x 1, because a zero-sized pixmap is null: it cannot be painted on, and each
        // request would try to make it again.
        const QSize size = m_documentFrame.size().toSize().expandedTo(QSize(1, 1));
        const qreal ratio = devicePixelRatioF();
        // The pixmap is sized in device pixels but drawn in tile units: a 160 x 90 tile at ratio 2
        // gets 320 x 180 pixels.
        m_curtainImage = QPixmap(size * ratio);
        m_curtainImage.setDevicePixelRatio(ratio);
        m_curtainImage.fill(Qt::transparent);
        QPainter painter(&m_curtainImage);
        drawPreviewViewInRect(painter, QRectF(QPointF(), QSizeF(size)));
    }
    return m_curtainImage;
}

int ZRPreviewView::singleClickBehavior() const
{
    return int(ZRUserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Preview Single-Click Behavior")));
}

void ZRPreviewView::drawPreviewViewInRect(QPainter& painter, const QRectF& rect)
{
    painter.save();
    // Just the origin of the rectangle counts. The content keeps the size of the document frame
    // and is not scaled to fit, and intersecting the clip preserves one the caller has set.
    painter.translate(rect.topLeft());
    const QRectF bounds(QPointF(), m_documentFrame.size());
    painter.setClipRect(bounds, Qt::IntersectClip);
    drawPreviewViewContentWithBounds(painter, bounds);
    painter.restore();
}

QColor ZRPreviewView::selectionColor() const
{
    const ZRGroupView* grid = groupView();
    const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive && window()
        && window()->isActiveWindow() && grid && grid->hasFocus();
    return active ? palette().color(QPalette::Active, QPalette::Highlight) : QColor(Qt::gray);
}

void ZRPreviewView::drawPreviewViewContentWithBounds(QPainter& painter, const QRectF& bounds)
{
    // The selection goes down first and the thin border over its outer edge, so of the 3 units 2.5
    // stay uncovered at a pixel ratio of 2, and 2 at a ratio of 1.
    if (m_selected)
        ZRDrawPreviewBorder(painter, selectionColor(), bounds, 3.0);
    const bool retina = (screen() ? screen()->devicePixelRatio() : 1.0) > 1.5;
    ZRDrawPreviewBorder(painter, ZRMovieView::borderColor(), bounds, retina ? 0.5 : 1.0);
}

void ZRPreviewView::drawHeaderBackgroundInRect(
    QPainter& painter, const QRectF& rect, double highlightFraction, bool displayAsMissing, bool pseudoSelect)
{
    // Drawn into an image of its own so that the highlight can compose with it.
    const QRect area = rect.toAlignedRect();
    QImage header(area.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    {
        // This painter lives in a block of its own so that it has finished with the image before
        // the highlight is composed into it.
        QPainter headerPainter(&header);
        const QRectF local(QPointF(), QSizeF(area.size()));
        // Missing wins over selected: a selected tile shown as missing gets the missing colour. A
        // pseudo-selected tile that is not selected turns gray.
        if (!m_selected && !pseudoSelect && !displayAsMissing) {
            QLinearGradient gradient(local.topLeft(), local.bottomLeft());
            gradient.setColorAt(0, QColor::fromRgbF(0.24, 0.24, 0.24));
            gradient.setColorAt(1, QColor::fromRgbF(0.16, 0.16, 0.16));
            headerPainter.fillRect(local, gradient);
        } else if (displayAsMissing) {
            const auto movie = m_item.objectAs<ZRMovieRepresentationPrototype>();
            const bool missingVolume = movie && movie->isMissingVolume();
            headerPainter.fillRect(local, missingVolume ? QColor::fromRgbF(0.8, 0.8, 0.8) : QColor::fromRgbF(0.6, 0, 0));
        } else {
            headerPainter.fillRect(local, m_selected ? selectionColor() : QColor(Qt::gray));
        }
    }
    if (highlightFraction > 0.05)
        ZRFillPlusDarker(header, header.rect(), QColor::fromRgbF(0.95, 0.95, 0.95, highlightFraction));
    painter.drawImage(area.topLeft(), header);
}

void ZRPreviewView::drawHeaderContentInRect(
    QPainter& painter, const QRectF& rect, const QColor& color, double highlightFraction)
{
    const auto item = ZRLibraryItemFromValue(m_item);
    const QString name = item ? item->displayName() : QString();
    if (name.isEmpty())
        return;
    static ZRTextAttributes attributes = [] {
        ZRTextAttributes made;
        made.font = backwardsCompatibleSystemFontOfSize(11, 2);
        made.truncation = Qt::ElideRight;
        return made;
    }();
    // The attributes are shared by all tiles, so the colour must be set again on each call.
    // Without a valid colour the text goes from 0.8 gray at fraction 0 through 0.9 at 0.5 to white
    // at 1.
    attributes.foregroundColor = color.isValid() ? color : QColor::fromRgbF(0.8 + 0.2 * highlightFraction,
        0.8 + 0.2 * highlightFraction, 0.8 + 0.2 * highlightFraction);
    attributes.drawStringInRect(painter, name, rect);
}

void ZRPreviewView::drawPosterImage(QPainter& painter, const QImage& poster, const QRectF& rect, qreal fraction)
{
    if (imageName(poster).endsWith(QLatin1String("_ARD_")))
        fitAndDrawFlippedInRect(painter, flippedImage(poster), rect, fraction);
    else
        fitAndDrawFlippedInRect(painter, poster, rect, fraction);
}

void ZRPreviewView::paintEvent(QPaintEvent*)
{
    if (!m_curtainImage.isNull())
        return;
    QPainter painter(this);
    drawPreviewViewContentWithBounds(painter, QRectF(rect()));
}

void ZRPreviewView::moveOrSelectWithEvent(QMouseEvent* event, std::function<void()> whenClicked)
{
    ZRGroupView* grid = groupView();
    if (!grid)
        return;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) {
        // Control toggles this tile and takes precedence when Shift is held too. The empty
        // callback means that such a press never runs the click action.
        if (modifiers & Qt::ControlModifier)
            grid->setSelectedForPreviewView(!m_selected, this);
        else
            grid->selectToPreviewView(this);
        grid->dragMouseWithEvent(event, this, true, false, {});
        return;
    }
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    // With behavior 1 a single click selects and a double click acts; with other values both act.
    const bool selectOnly = singleClickBehavior() == 1 && !doubleClick;
    const ZRValue item = m_item;
    // The callback captures copies and a guarded grid pointer, never the tile, because the grid
    // may drop tiles, or go away itself, before the gesture ends.
    QPointer<ZRGroupView> gridPointer(grid);
    grid->dragMouseWithEvent(event, this, false, true,
        [gridPointer, item, selectOnly, whenClicked = std::move(whenClicked)](bool dragged) {
            if (dragged)
                return;
            if (!selectOnly) {
                if (whenClicked)
                    whenClicked();
            } else if (gridPointer) {
                gridPointer->selectItems(ZRArray { item }, true, false, false);
            }
        });
}

// QWidget's default double-click handler calls this method too, which is how a double click
// reaches moveOrSelectWithEvent. The action is fetched at the press, not at the release.
void ZRPreviewView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    moveOrSelectWithEvent(event, clickAction());
}

void ZRPreviewView::mouseMoveEvent(QMouseEvent* event)
{
    if (ZRGroupView* grid = groupView())
        grid->trackMouseEvent(event, this);
}

void ZRPreviewView::mouseReleaseEvent(QMouseEvent* event)
{
    // The release ends the grid's gesture; it never reaches the views behind.
    if (ZRGroupView* grid = groupView())
        grid->trackMouseEvent(event, this);
}

void ZRPreviewView::contextMenuEvent(QContextMenuEvent* event)
{
    ZRGroupView* grid = groupView();
    if (!grid)
        return;
    ZRArray items = ZRArray::create();
    QList<ZRPreviewView*> tiles;
    grid->getSelectedItems(&items, &tiles);
    // Compared by identity, so an equal but different item in the selection does not count. A tile
    // outside the selection gets a menu for itself alone, and the selection stays unchanged; both
    // lists are replaced together to keep them matching.
    if (items.indexOfObjectIdenticalTo(m_item) < 0) {
        items = ZRArray { m_item };
        tiles = { this };
    }
    grid->popUpContextMenu(items, tiles, event->globalPos());
}
