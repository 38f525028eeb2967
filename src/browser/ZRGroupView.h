#pragma once

#include "platform/values/ZRValue.h"

#include <QSize>
#include <QStringList>
#include <QWidget>

#include <functional>

class QMimeData;

// The grid of preview tiles or covers that shows the children of a group.
//
// Still to come with the browser views: the grid itself, its item proxies, covers,
// hover previews and drags. What stands is what the library model relies on: the
// preview size becomes the movie-image loader's maximum size, and children
// reordered by a drop inside the shown group go, with the drag's pasteboard, to
// whoever stores them (the application controller registers itself when it is made).
class ZRGroupView : public QWidget {
    Q_OBJECT
public:
    explicit ZRGroupView(QWidget* parent = nullptr);

    // The room between tiles and around them: "Preview Spacing" (10 when absent),
    // read on the first call and kept for the process.
    static double spacing();

    QSize previewSize() const { return m_previewSize; }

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
    ZRArray m_selectedItems = ZRArray::create();
    QStringList m_selectedIDs;
};
