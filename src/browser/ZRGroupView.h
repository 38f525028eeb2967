#pragma once

#include "platform/values/ZRValue.h"

#include <QSize>
#include <QSizeF>
#include <QStringList>
#include <QWidget>

#include <functional>

class QMimeData;

// The grid of preview tiles or covers that shows the children of a group.
//
// Still to come with the browser views: the grid itself, its item proxies, covers,
// hover previews and drags. What stands is what the library model and the
// interface refresh rely on: the controller refills it (clear, the represented
// group, each item) and asks it to tile; the tile size of a group and the columns
// for a width; the preview size becomes the movie-image loader's maximum size, and
// children reordered by a drop inside the shown group go, with the drag's
// pasteboard, to whoever stores them (the application controller registers itself
// when it is made).
class ZRGroupView : public QWidget {
    Q_OBJECT
public:
    explicit ZRGroupView(QWidget* parent = nullptr);

    // The room between tiles and around them: "Preview Spacing" (10 when absent),
    // read on the first call and kept for the process.
    static double spacing();

    QSize previewSize() const { return m_previewSize; }

    // The refill: the group shown and its items in the order added.
    ZRValue representedGroup() const { return m_representedGroup; }
    void setRepresentedGroup(const ZRValue& group) { m_representedGroup = group; }
    void clear();
    void addItem(const ZRValue& item);
    ZRArray items() const { return m_items; }
    // Lays the items out. Still to come with the grid: the tiles, their places and
    // their animation; until then the grid redraws.
    void tileByAnimating(bool animate);
    // The tile of a movie; still to come with the tiles: until then none.
    QWidget* previewViewForMovieRepresentation(const ZRValue& movie) const { return nullptr; }
    // Every item becomes selected.
    void selectAll() { setSelectedItems(m_items.copy()); }

    // The size of a movie tile of the group (nil: none) for a canvas: its stored
    // width ("Preview Width", or "Cover Width" in cover mode, the group's own with
    // "Individual Preview Widths"; 191 without any, never below 71) and the height
    // of its picture, with the 22-point header unless headers show only on hover.
    // Still to come with the grid: tiles enlarged to fill the canvas's height
    // ("Adjust Preview Size", "Adjust Cover Size").
    QSizeF moviePreviewViewSizeForContainer(const ZRValue& group, const QSizeF& canvasSize) const;
    // How many tiles of the width fit the canvas with the spacing around them: at
    // least 1, at most 999.
    static int numberOfColumnsForWidth(double width, double spacing, double canvasWidth);
    // Stores the tile width of the current mode, in the group with "Individual
    // Preview Widths", else in the user defaults.
    static void setMoviePreviewWidth(double width, const ZRValue& container);
    static double moviePreviewViewHeaderHeight() { return 22.0; }
    static double moviePreviewViewMinimumWidth() { return 71.0; }

    // The selected tiles' items. Still to come with the grid's interaction: selecting
    // by click, rubber band and keys; the selection is kept as set.
    ZRArray selectedItems() const { return m_selectedItems; }
    void setSelectedItems(const ZRArray& items) { m_selectedItems = items.isNil() ? ZRArray::create() : items; }
    // Selects the tiles of the items with these unique IDs (the refresh restores the
    // grid's selection so). Still to come with the tiles: until then no tile is found.
    void selectItemsWithIDs(const QStringList& uniqueIDs) { m_selectedIDs = uniqueIDs; }
    QStringList selectedIDs() const { return m_selectedIDs; }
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

private:
    QSize m_previewSize{128, 96};
    ZRValue m_representedGroup;
    ZRArray m_items = ZRArray::create();
    ZRArray m_selectedItems = ZRArray::create();
    QStringList m_selectedIDs;
};
