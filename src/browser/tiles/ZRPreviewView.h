#pragma once

#include "platform/values/ZRValue.h"

#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QWidget>

#include <functional>

class QMouseEvent;
class QPainter;
class ZRGroupView;

// The user default "Layered Preview Views" (read on every call): tiles are moved
// themselves during the grid's animations instead of being drawn as snapshots.
bool ZRUseLayeredPreviewViews();

// Fills four strips inside the rectangle with the colour: top and bottom the full
// width and `thickness` high, left and right the full height and `thickness` wide.
void ZRDrawPreviewBorder(QPainter& painter, const QColor& color, const QRectF& rect, double thickness);

// A tile of the group view while its item is visible: the item, its selection, its
// hover permission and menu mark, the common header and border, and the snapshot
// the grid draws while the tile moves. Mouse presses become selections through the
// grid; the grid makes and drops tiles as they scroll in and out, so a tile never
// counts on living long.
class ZRPreviewView : public QWidget {
    Q_OBJECT
public:
    explicit ZRPreviewView(const ZRValue& item = ZRValue(), QWidget* parent = nullptr);
    ~ZRPreviewView() override;

    // A movie tile for a movie, else a subgroup tile.
    static ZRPreviewView* previewViewForItem(const ZRValue& item, QWidget* parent = nullptr);

    ZRValue representedItem() const { return m_item; }
    virtual void setRepresentedItem(const ZRValue& item);
    // The grid the tile shows in (the nearest such ancestor), or none.
    ZRGroupView* groupView() const;

    // The tile's place in the grid's document coordinates; the widget follows it
    // at the grid's scroll offset.
    QRectF documentFrame() const { return m_documentFrame; }
    void setDocumentFrame(const QRectF& frame);

    bool selected() const { return m_selected; }
    // Only on a change; with the interface update the tile redraws and the main
    // controller updates its status fields.
    void setSelected(bool selected, bool updateUserInterface = true);
    bool canHover() const { return m_canHover; }
    virtual void setCanHover(bool canHover);
    bool displaysMenu() const { return m_displaysMenu; }
    void setDisplaysMenu(bool displaysMenu);
    // While set, the tile hides and the grid draws its snapshot instead.
    bool drawsCurtainImage() const { return m_drawsCurtainImage; }
    void setDrawsCurtainImage(bool draws);
    // The snapshot, made on first request while drawsCurtainImage is set; else null.
    QPixmap curtainImage();

    // 1: a single click only selects; any other value: a click also acts.
    virtual int singleClickBehavior() const;
    // What a click that acts does (the subgroup tile opens its subgroup); none here.
    // The action holds the item, not the tile, which may be gone when it runs.
    virtual std::function<void()> clickAction() const { return {}; }
    // Re-reads the movie (movie tiles); nothing here.
    virtual void updateMovie() {}
    virtual QString errorMessage() const { return QString(); }

    // Draws the tile's content translated to the rectangle's origin and clipped to
    // the tile's bounds (snapshots, drag images).
    void drawPreviewViewInRect(QPainter& painter, const QRectF& rect);
    virtual void drawPreviewViewContentWithBounds(QPainter& painter, const QRectF& bounds);
    void drawHeaderBackgroundInRect(QPainter& painter, const QRectF& rect, double highlightFraction,
        bool displayAsMissing, bool pseudoSelect);
    void drawHeaderContentInRect(QPainter& painter, const QRectF& rect, const QColor& color, double highlightFraction);

    // The poster fitted into the rectangle. A poster read from a legacy archive is
    // kept as a vertically flipped copy whose name ends in "_ARD_"; it is drawn with
    // the flipped drawing call, which turns it upright again.
    static void drawPosterImage(QPainter& painter, const QImage& poster, const QRectF& rect, qreal fraction = 1.0);

protected:
    // The selection colour of a selected tile: the active one while the application
    // is active, the window key and the grid the focus; else gray.
    QColor selectionColor() const;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Turns the press into a selection or the start of a move through the grid;
    // `whenClicked` runs when the gesture ends as a plain click that is to act.
    void moveOrSelectWithEvent(QMouseEvent* event, std::function<void()> whenClicked);

private:
    ZRValue m_item;
    QRectF m_documentFrame{0, 0, 100, 100};
    bool m_selected = false;
    bool m_canHover = false;
    bool m_displaysMenu = false;
    bool m_drawsCurtainImage = false;
    QPixmap m_curtainImage;
};
