#pragma once

#include "browser/tiles/ZRPreviewView.h"
#include "browser/grid/ZRGroupViewItemProxy.h"
#include "browser/grid/ZRGroupViewSection.h"
#include "platform/values/ZRValue.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QProgressBar>
#include <QSize>
#include <QSizeF>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QMimeData;
class ZRGroupViewMouseTracking;
class ZRPreviewView;

// The grid of the browser: the children of one group, subgroups as one-line tiles
// and movies as preview tiles or covers, in rows that fill the width. Every item
// has a light proxy that holds its place and selection; tile widgets exist only for
// the proxies that meet the visible rectangle or move, found from the scroll
// offset's rows, so a group of 100,000 movies costs no more per scroll step than
// one of a hundred. When the layout changes, tiles move to their new places, new
// ones grow and gone ones shrink away. The view keeps no library logic: the main
// controller fills it (clear, the represented group, each item, then tiling) and
// decides what a click, a drop or a deletion does.
class ZRGroupView : public QAbstractScrollArea {
    Q_OBJECT
public:
    using ProxyPointer = std::shared_ptr<ZRGroupViewItemProxy>;

    explicit ZRGroupView(QWidget* parent = nullptr);
    ~ZRGroupView() override;

    // The room between tiles and around them: "Preview Spacing" (10 when absent),
    // read on the first call and kept for the process.
    static double spacing();
    static double moviePreviewViewHeaderHeight() { return 22.0; }
    static double moviePreviewViewMinimumWidth() { return 71.0; }
    // How many tiles of the width fit the canvas with the spacing around them: at
    // least 1, at most 999.
    static int numberOfColumnsForWidth(double width, double spacing, double canvasWidth);
    // Stores the tile width of the current mode, in the group with "Individual
    // Preview Widths", else in the user defaults.
    static void setMoviePreviewWidth(double width, const ZRValue& container);
    static double coverOverlayAlpha();
    static void setCoverOverlayAlpha(double alpha);
    static double coverOverlayPosition();
    static void setCoverOverlayPosition(double position);

    // --- Refill: clear, the represented group, addItem for each child, then tiling.
    // The proxies of the group shown last survive a refill of the same group for a
    // second, so that its tiles move from their old places.
    ZRValue representedGroup() const { return m_representedGroup; }
    void setRepresentedGroup(const ZRValue& group) { m_representedGroup = group; }
    void clear();
    void addItem(const ZRValue& item);
    // The items in the order added.
    ZRArray items() const;
    const std::vector<ProxyPointer>& proxies() const { return m_proxies; }
    const std::vector<ProxyPointer>& movieProxies() const { return m_movieProxies; }
    const std::vector<ProxyPointer>& groupProxies() const { return m_groupProxies; }

    // --- Layout.
    // Lays every proxy out for the current width, moving tiles when animating.
    void tileByAnimating(bool animate);
    bool isTiling() const { return m_isTiling; }
    // The size of a movie tile of the group (nil: none) for a canvas: its stored
    // width ("Preview Width", or "Cover Width" in cover mode, the group's own with
    // "Individual Preview Widths"; 191 without any, never below 71) and the height
    // of its picture, with the 22-point header unless headers show only on hover;
    // with "Adjust Preview Size" / "Adjust Cover Size" N the tiles grow to fill the
    // canvas's height down to N columns.
    QSizeF moviePreviewViewSizeForContainer(const ZRValue& group, const QSizeF& canvasSize) const;
    // The width the tiles fill (the viewport's) and the document's height.
    double canvasWidth() const;
    double documentHeight() const { return m_documentHeight; }
    // The visible part of the document, and where the document's origin lies.
    QRectF visibleRect() const;
    QPointF documentOffset() const;
    // Scrolls so that the document rectangle shows.
    void scrollRectToVisible(const QRectF& rect);

    // --- Tiles.
    // Makes tiles for the proxies that meet the rectangle or move, and drops the
    // others; every redraw request and every scroll step runs it for the visible
    // rectangle.
    void checkPreviewViewsInRect(const QRectF& rect);
    void checkPreviewViewsForProxies(const std::vector<ProxyPointer>& proxies, const QRectF& rect);
    // Marks a document rectangle for redrawing.
    void setNeedsDisplayInRect(const QRectF& rect);
    ZRPreviewView* previewViewForMovieRepresentation(const ZRValue& movie) const;
    ZRGroupViewItemProxy* proxyForPreviewView(const ZRPreviewView* tile) const;
    ZRGroupViewItemProxy* proxyForItem(const ZRValue& item) const;
    // The tiles alive now (visible or moving).
    QList<ZRPreviewView*> previewViews() const;
    // Drawn over the whole visible area instead of background and tiles while set
    // (hides the refill after a drop); cancels a pending removal.
    void setCurtainImage(const QImage& image);
    QImage curtainImage() const { return m_curtainImage; }

    // --- Selection (held in the proxies, in the order of the items).
    void getSelectedItems(ZRArray* items, QList<ZRPreviewView*>* tiles = nullptr,
        std::vector<ZRGroupViewItemProxy*>* proxies = nullptr) const;
    ZRArray selectedItems() const;
    std::vector<ZRGroupViewItemProxy*> selectedProxies() const;
    // Selects the proxies whose item is among the items (same object), which are
    // among the proxies, or whose item's unique ID is among the IDs; the others are
    // deselected when asked. Scrolls the newly selected into view and spotlights the
    // first when asked.
    void selectItems(const ZRArray& items, const std::vector<ZRGroupViewItemProxy*>& proxies,
        const QStringList& uniqueIDs, bool deselectOthers, bool selectAll, bool scrollToVisible, bool spotlight);
    void selectItems(const ZRArray& items, bool deselectOthers, bool scrollToVisible, bool spotlight);
    void setSelectedItems(const ZRArray& items) { selectItems(items, true, false, false); }
    // Restores a selection by unique IDs (after a library refresh).
    void selectItemsWithIDs(const QStringList& uniqueIDs);
    void selectAll();
    void setSelectedForPreviewView(bool selected, ZRPreviewView* tile);
    void selectToPreviewView(ZRPreviewView* tile);
    // Extends the selection from its first item through the proxy.
    void selectToProxy(ZRGroupViewItemProxy* proxy);
    // Draws the user's eye to the proxy's tile with a tinted window that leaves it clear.
    void spotlightProxy(ZRGroupViewItemProxy* proxy);
    // Deletes the selection through the main controller when it allows it; beeps
    // when nothing goes.
    bool doDelete();
    // Whether the selection may be deleted now (Delete follows it).
    bool canDeleteSelection() const;
    bool canSelectAll() const { return !m_proxies.empty(); }

    // --- Mouse gesture.
    // Starts the gesture of a press on a tile (or the background, tile nil): a
    // rubber band, a held press that starts a move, or a plain click; the
    // completion learns at the end whether the pointer was dragged.
    void dragMouseWithEvent(QMouseEvent* event, ZRPreviewView* tile, bool keepInitialSelection, bool move,
        std::function<void(bool dragged)> completion);
    // Moves and releases of the gesture, from the tile or the viewport they reach.
    void trackMouseEvent(QMouseEvent* event, QWidget* receiver);
    bool isTrackingMouse() const;

    // --- Drags, menus and messages.
    // Starts dragging the items (their proxies given); answers whether a drag ran.
    bool moveItems(const ZRArray& items, const std::vector<ZRGroupViewItemProxy*>& proxies, const QPointF& mouse);
    // Dragging fewer than all movies of a group that can be rearranged prepares
    // their tentative order; answers whether it did.
    bool prepareLocalRearrangement(const std::vector<ZRGroupViewItemProxy*>& proxies);
    // A drag of this grid's movies over it: the movies take the order the pointer
    // asks for; answers whether the drag is such a rearrangement.
    bool draggingLocally(const QPointF& location, const ZRArray& draggedItems, bool moveOneItemOnly, bool tileRegardless);
    bool isDragTarget() const { return m_isDragTarget; }
    bool isHighlighted() const { return m_isHighlighted; }
    const std::vector<ProxyPointer>* localDragMovieProxies() const { return m_localDragMovieProxies.get(); }
    // The context menu of the items (the controller's; the background has none),
    // with their tiles marked while it shows.
    void popUpContextMenu(const ZRArray& items, const QList<ZRPreviewView*>& tiles, const QPoint& globalPosition);
    void setDisplaysMenu(bool displaysMenu, const QList<ZRPreviewView*>& tiles);
    // The menu of hidden settings opened by a double-click on the background.
    QMenu* makeHiddenDefaultsMenu();
    static QStringList hiddenDefaultsKeys(); // an empty entry is a separator
    void toggleHiddenDefault(const QString& key);
    // The text the empty grid shows: "No Matches", "Empty" or none (localized).
    QString backgroundMessage() const;
    double arrowAlpha() const { return m_arrowAlpha; }

    // --- Animation. Times come from a monotonic clock, in seconds; tests may set it.
    static double currentTime();
    static void setAnimationClock(std::function<double()> clock);
    // One pass of the animation loop over the moving proxies.
    void animateProxies();
    bool isAnimating() const { return !m_animatedProxies.empty(); }

    // The busy indicator shown while the shown online group searches with no
    // results yet (an outlet of the main window's interface file); a container
    // that is not the grid itself shows and hides with it.
    QProgressBar* spinner() const { return m_spinner; }
    void setSpinner(QProgressBar* spinner);

    // --- Hooks of the rest of the application.
    QSize previewSize() const { return m_previewSize; }
    void setPreviewSize(const QSize& size);
    // Called with the new maximum size of preview images (the movie-image loader
    // registers itself here once it exists).
    static void setMaximumPreviewSizeHandler(std::function<void(const QSize&)> handler);
    // Called with the reordered children of the shown group after a drop inside it
    // and the drag's pasteboard (which names the dragged items).
    static void setStoreSequenceHandler(
        std::function<void(const ZRArray& children, const QMimeData* pasteboard)> handler);
    // A drop inside the shown group left its children in this order.
    void childrenWereReordered(const ZRArray& children, const QMimeData* pasteboard);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class ZRGroupViewMouseTracking;

    struct TileSize {
        QSizeF size;
        int columns = 1;
    };
    TileSize tileSizeForCanvas(const ZRValue& group, const QSizeF& canvasSize) const;
    double visibleHeight() const;
    void tileProxies(const std::vector<ProxyPointer>& list, bool movies, const QSizeF& size, double& y, int columns,
        bool animate);
    void letLeftProxiesVanish(const std::vector<ProxyPointer>& emerging);
    void updateScrollRange();
    void updateSpinnerAndArrow();
    void animateMask();
    void clearProxyDump();
    // The proxies whose frames meet the rectangle, from the rows of each section.
    std::vector<ProxyPointer> proxiesInRect(const QRectF& rect) const;
    ZRPreviewView* dequeueTile(const ProxyPointer& proxy);
    void dropTile(ZRGroupViewItemProxy* proxy);
    void repositionTiles();
    void scheduleAnimation(bool now);
    void drawBackgroundInRect(QPainter& painter, const QRectF& rect);
    void drawSnapshots(QPainter& painter, const QRectF& rect);
    void moveSelectionByKey(int key, bool extend);
    int dragOperationFor(QDropEvent* event, bool entered);
    void endLocalDrag();

    QPointer<QProgressBar> m_spinner;
    ZRValue m_representedGroup;
    std::vector<ProxyPointer> m_proxies;
    std::vector<ProxyPointer> m_groupProxies;
    std::vector<ProxyPointer> m_movieProxies;
    QHash<QString, ZRGroupViewItemProxy*> m_proxyByID;
    std::vector<ProxyPointer> m_animatedProxies;
    std::unique_ptr<std::vector<ProxyPointer>> m_localDragMovieProxies;
    // Group unique ID -> (item unique ID -> proxy) of the last refills.
    QHash<QString, QHash<QString, ProxyPointer>> m_proxyDump;
    QHash<QString, ProxyPointer> m_vanishingProxyDump;
    // The tiled proxies: the lists of the layout's two sections, in the order of
    // the sections (the tiles' lists during a local drag).
    ZRGroupViewSection m_movieSection;
    ZRGroupViewSection m_groupSection;
    std::vector<ProxyPointer> m_tiledMovies;
    // The proxies that have a tile now.
    QHash<ZRGroupViewItemProxy*, ProxyPointer> m_tiledProxies;
    std::vector<QPointer<ZRPreviewView>> m_tilePool[2]; // movie tiles, subgroup tiles
    QImage m_curtainImage;
    double m_documentHeight = 0;
    bool m_isTiling = false;
    bool m_retileAfterTiling = false;
    bool m_retiling = false;
    bool m_isDragTarget = false;
    bool m_isHighlighted = false;
    double m_arrowAlpha = 0;
    QTimer m_animationTimer;
    QTimer m_proxyDumpTimer;
    QTimer m_curtainTimer;
    QTimer m_arrowTimer;
    QPointer<ZRGroupViewMouseTracking> m_tracking;
    QSize m_previewSize{128, 96};
};
