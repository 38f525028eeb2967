#pragma once

#include "platform/values/ZRValue.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QPointer>

#include <vector>

class QTreeView;
class ZRMainController;

// The model of the library outline (libraryList): a lazy tree over the application
// controller's data-source operations, which it asks as the view needs rows
// (outlineViewNumberOfChildrenOfItem, outlineViewChildOfItem,
// outlineViewIsItemExpandable, outlineViewObjectValueForTableColumnByItem,
// outlineViewHeightOfRowByItem, outlineViewShouldSelectItem). Only the rows of
// expanded items are ever asked for, so a large library costs only what is shown.
//
// Each node it has indexed (an item with its parent and row) is held until the next
// reloadData, as the outline held its items; a model index carries the node's number.
// Items are held by identity: the same record or movie object.
class ZRLibraryOutlineModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit ZRLibraryOutlineModel(ZRMainController* controller, QObject* parent = nullptr);
    ~ZRLibraryOutlineModel() override;

    // The view passed to the data-source operations.
    void setOutlineView(QTreeView* view) { m_outlineView = view; }
    QTreeView* outlineView() const { return m_outlineView; }

    // Forgets every node; the view asks again.
    void reloadData();

    // The item of a row; nil for an invalid index (the root).
    ZRValue itemForIndex(const QModelIndex& index) const;
    // The row of the item: among the nodes indexed so far, else found through the
    // item's ancestors, indexing the rows on the way; invalid when the outline does
    // not show the item (it is not in the tree, or below an item that shows no such
    // children).
    QModelIndex indexForItem(const ZRValue& item);
    // How many nodes are held now (the root not counted).
    qsizetype numberOfIndexedNodes() const { return qsizetype(m_nodes.size()) - 1; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A rename (the edit role): the controller's rules decide what happens.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    struct Node {
        ZRValue item;
        quintptr parent = 0;
        int row = 0;
        int childCount = -1;               // unknown until asked
        std::vector<quintptr> children;    // node numbers by row, 0 until indexed
    };
    Node& nodeForIndex(const QModelIndex& index) const;
    int childCountOfNode(quintptr node) const;
    quintptr childNode(quintptr parent, int row) const;
    QModelIndex indexOfNode(quintptr node) const;
    QModelIndex rowOfItemBelow(quintptr parent, const ZRValue& item);

    ZRMainController* m_controller;
    QPointer<QTreeView> m_outlineView;
    // Node 0 is the root. Mutable: asking for rows indexes nodes.
    mutable std::vector<Node> m_nodes;
    mutable QHash<const void*, quintptr> m_nodesByIdentity;
};
