/*
 * Serves the library outline to a tree view from a vector of numbered nodes that grows as rows are
 * asked for. childCountOfNode and childNode put each question to the controller once and keep the
 * answer until reloadData. A node's number is its position in the vector and travels in the model
 * index; 0 is the root and, in a list of children, a row not indexed yet. Numbers stay valid
 * between reloads, but references into the vector do not outlast the adding of a node.
 */
#include "app/outline/ZRLibraryOutlineModel.h"

#include "app/ZRMainController.h"
#include "library/items/ZRLibraryItem.h"

#include <QSize>
#include <QTreeView>

#include <algorithm>
#include <limits>

ZRLibraryOutlineModel::ZRLibraryOutlineModel(ZRMainController* controller, QObject* parent)
    : QAbstractItemModel(parent)
    , m_controller(controller)
    , m_nodes(1)
{
}

ZRLibraryOutlineModel::~ZRLibraryOutlineModel() = default;

void ZRLibraryOutlineModel::reloadData()
{
    // The nodes are replaced between begin and end, so the view gives up its indexes together with
    // the numbers they carry. The fresh root has an unknown child count, which makes the next
    // rowCount ask the controller again.
    beginResetModel();
    m_nodes.assign(1, Node());
    m_nodesByIdentity.clear();
    endResetModel();
}

ZRLibraryOutlineModel::Node& ZRLibraryOutlineModel::nodeForIndex(const QModelIndex& index) const
{
    const quintptr number = index.isValid() ? index.internalId() : 0;
    return m_nodes[number < m_nodes.size() ? number : 0];
}

int ZRLibraryOutlineModel::childCountOfNode(quintptr number) const
{
    Node& node = m_nodes[number];
    if (node.childCount < 0) {
        const qsizetype count = m_controller->outlineViewNumberOfChildrenOfItem(m_outlineView, node.item);
        // A negative count would read as "unknown" and be asked for again each time, so it becomes
        // 0.
        node.childCount = int(std::clamp<qsizetype>(count, 0, std::numeric_limits<int>::max()));
        node.children.assign(size_t(node.childCount), 0);
    }
    return node.childCount;
}

quintptr ZRLibraryOutlineModel::childNode(quintptr parent, int row) const
{
    // The count is asked for first because this also sizes the children list that the next lines
    // index into.
    if (row < 0 || row >= childCountOfNode(parent))
        return 0;
    if (const quintptr known = m_nodes[parent].children[size_t(row)])
        return known;
    Node child;
    child.item = m_controller->outlineViewChildOfItem(m_outlineView, row, m_nodes[parent].item);
    child.parent = parent;
    child.row = row;
    const quintptr number = m_nodes.size();
    m_nodes.push_back(std::move(child));
    // The parent is looked up again because push_back may have moved the nodes. With the root and
    // two nodes held, the new child gets number 3, and 3 is entered at its row.
    m_nodes[parent].children[size_t(row)] = number;
    // An item shown twice is found at its first row.
    const void* identity = ZRLibraryItemIdentity(m_nodes[number].item);
    if (!m_nodesByIdentity.contains(identity))
        m_nodesByIdentity.insert(identity, number);
    return number;
}

QModelIndex ZRLibraryOutlineModel::indexOfNode(quintptr number) const
{
    // Qt stands for the root with an invalid index, so the parent of a top-level row comes out
    // invalid here.
    if (number == 0 || number >= m_nodes.size())
        return {};
    return createIndex(m_nodes[number].row, 0, number);
}

ZRValue ZRLibraryOutlineModel::itemForIndex(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    return nodeForIndex(index).item;
}

QModelIndex ZRLibraryOutlineModel::rowOfItemBelow(quintptr parent, const ZRValue& item)
{
    const void* identity = ZRLibraryItemIdentity(item);
    const int count = childCountOfNode(parent);
    // Each row passed is indexed, so a search that fails has indexed all children of the parent.
    for (int row = 0; row < count; ++row) {
        const quintptr child = childNode(parent, row);
        if (ZRLibraryItemIdentity(m_nodes[child].item) == identity)
            return indexOfNode(child);
    }
    return {};
}

QModelIndex ZRLibraryOutlineModel::indexForItem(const ZRValue& item)
{
    const void* identity = ZRLibraryItemIdentity(item);
    if (!identity)
        return {};
    const auto known = m_nodesByIdentity.constFind(identity);
    if (known != m_nodesByIdentity.constEnd())
        return indexOfNode(*known);
    const ZRArray ancestors = m_controller->ancestorsOfLibraryItem(item);
    if (ancestors.isNil())
        return {};
    // Down from the top-level storage (the last ancestor) to the item.
    quintptr parent = 0;
    // With the ancestors [folder, storage], the storage is looked for below the root, the folder
    // below the storage, and finally the item below the folder. An empty list skips the loop and
    // searches the top level.
    for (qsizetype level = ancestors.count() - 1; level >= 0; --level) {
        const QModelIndex row = rowOfItemBelow(parent, ancestors.objectAtIndex(level));
        if (!row.isValid())
            return {};
        parent = row.internalId();
    }
    return rowOfItemBelow(parent, item);
}

QModelIndex ZRLibraryOutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    // An index of another model carries a number that means nothing here.
    if (column != 0 || (parent.isValid() && parent.model() != this))
        return {};
    const quintptr parentNumber = parent.isValid() ? parent.internalId() : 0;
    return indexOfNode(childNode(parentNumber, row));
}

QModelIndex ZRLibraryOutlineModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    return indexOfNode(nodeForIndex(child).parent);
}

int ZRLibraryOutlineModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return childCountOfNode(parent.isValid() ? parent.internalId() : 0);
}

int ZRLibraryOutlineModel::columnCount(const QModelIndex&) const { return 1; }

bool ZRLibraryOutlineModel::hasChildren(const QModelIndex& parent) const
{
    // The root counts as having children even when the library turns out to be empty.
    if (!parent.isValid())
        return true;
    // Asked for every visible row: the expansion arrow, without counting children.
    return m_controller->outlineViewIsItemExpandable(m_outlineView, nodeForIndex(parent).item);
}

QVariant ZRLibraryOutlineModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ZRValue& item = nodeForIndex(index).item;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_controller->outlineViewObjectValueForTableColumnByItem(m_outlineView, index.column(), item);
    case Qt::SizeHintRole:
        // Only the height is given, cut to whole pixels; the width is left open.
        return QSize(-1, int(m_controller->outlineViewHeightOfRowByItem(m_outlineView, item)));
    default:
        return {};
    }
}

Qt::ItemFlags ZRLibraryOutlineModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const ZRValue& item = nodeForIndex(index).item;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (m_controller->outlineViewShouldSelectItem(m_outlineView, item))
        flags |= Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (m_controller->outlineViewCanEditItem(m_outlineView, item))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ZRLibraryOutlineModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // The controller renames the item and refreshes the library on the next pass
    // of the event loop, which reloads the rows.
    m_controller->outlineViewSetObjectValueForTableColumnByItem(
        m_outlineView, value.toString(), index.column(), nodeForIndex(index).item);
    // True says that the name was handed to the controller, not that it was accepted.
    return true;
}
