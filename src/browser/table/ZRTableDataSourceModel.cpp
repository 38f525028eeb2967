/*
 * Presents the controller's rows as a Qt table model, holding the columns but none of the cell
 * data. Calls for the row count, values, flags and edits are passed to the controller with the
 * table and the column's identifier, so an answer is as current as the controller's. As the model
 * cannot notice changes there, reloadData must be called when rows come or go, while redrawAll is
 * enough when only contents change. The delegate gets a whole cell at once through the appearance
 * role; plain roles are answered from the same sources.
 */
#include "browser/table/ZRTableDataSourceModel.h"

#include "app/ZRMainController.h"

#include <QAbstractItemView>
#include <QLocale>

#include <atomic>

namespace {
// Shared by all models and counted up on each call of data, refused ones included. It is atomic,
// so it can be read from another thread.
std::atomic<qint64> dataCalls { 0 };

// Roles a plain delegate asks that only the appearance answers.
bool isAppearanceRole(int role)
{
    return role == Qt::ForegroundRole || role == Qt::FontRole || role == Qt::TextAlignmentRole;
}
} // namespace

ZRTableDataSourceModel::ZRTableDataSourceModel(ZRMainController* controller, QAbstractItemView* table, QObject* parent)
    : QAbstractTableModel(parent)
    , m_controller(controller)
    , m_table(table)
{
}

ZRTableDataSourceModel::~ZRTableDataSourceModel() = default;

qint64 ZRTableDataSourceModel::numberOfDataCalls() { return dataCalls.load(); }

void ZRTableDataSourceModel::setColumns(const QList<ZRTableColumn>& columns)
{
    // A reset drops the views' selection and persistent indexes; addColumn keeps them, and is the
    // milder way to add one column.
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

// The first match wins, so identifiers should be unique within a table. Answers -1 when there is
// none.
int ZRTableDataSourceModel::columnWithIdentifier(const QString& identifier) const
{
    for (int index = 0; index < m_columns.count(); ++index) {
        if (m_columns.at(index).identifier == identifier)
            return index;
    }
    return -1;
}

int ZRTableDataSourceModel::addColumn(const ZRTableColumn& column)
{
    const int index = int(m_columns.count());
    // The new column goes last: with three columns there, its index is 3. Views must be told
    // before the list grows, hence the order of these three steps.
    beginInsertColumns(QModelIndex(), index, index);
    m_columns.append(column);
    endInsertColumns();
    return index;
}

void ZRTableDataSourceModel::setColumnTitle(int index, const QString& title)
{
    // An index outside the columns is ignored, and an unchanged title sends no signal, so this can
    // be called freely on each refresh.
    if (index < 0 || index >= m_columns.count() || m_columns.at(index).title == title)
        return;
    m_columns[index].title = title;
    emit headerDataChanged(Qt::Horizontal, index, index);
}

void ZRTableDataSourceModel::reloadData()
{
    // Nothing is stored that needs changing in between; the empty reset makes the views ask for
    // the row count and cells again.
    beginResetModel();
    endResetModel();
}

void ZRTableDataSourceModel::redrawAll()
{
    const int rows = rowCount();
    // Keeps the selection, unlike a reset, but does not announce added or removed rows. An empty
    // table is skipped, as it has no last cell to name.
    if (rows > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(rows - 1, int(m_columns.count()) - 1));
}

int ZRTableDataSourceModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children, so only the root has rows.
    if (parent.isValid() || !m_controller)
        return 0;
    return int(m_controller->numberOfRowsInTableView(m_table));
}

int ZRTableDataSourceModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.count());
}

QString ZRTableDataSourceModel::displayStringForValue(const ZRValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDate()) {
        const ZRDate date = value.toDate();
        // The distant past stands for no date and shows as nothing.
        return date.isDistantPast() ? QString() : QLocale().toString(date.toDateTime(), QLocale::ShortFormat);
    }
    if (value.isArray()) {
        QStringList parts;
        for (const ZRValue& part : value.toArray())
            parts.append(displayStringForValue(part));
        // Elements are formatted by the same rules, nested arrays included, and joined with the
        // separator that token editing uses.
        return parts.join(QStringLiteral("; "));
    }
    if (value.isNumber())
        return QString::number(value.doubleValue(), 'g', 15);
    return {};
}

// Needs a controller and a valid column; data checks both before calling.
ZRTableCellAppearance ZRTableDataSourceModel::appearanceAt(const QModelIndex& index) const
{
    const ZRTableColumn& column = m_columns.at(index.column());
    ZRTableCellAppearance appearance;
    appearance.kind = column.kind;
    appearance.objectValue = m_controller->tableViewObjectValueForTableColumnRow(m_table, column.identifier, index.row());
    // Comes after the kind and value are filled in, so the controller sees them and can still
    // change the cell before it is drawn.
    m_controller->tableViewWillDisplayCellForTableColumnRow(m_table, appearance, column.identifier, index.row());
    return appearance;
}

QVariant ZRTableDataSourceModel::data(const QModelIndex& index, int role) const
{
    ++dataCalls;
    // The row is checked against the controller's present count, as its list may have shrunk
    // before the views were told.
    if (!m_controller || !index.isValid() || index.column() >= m_columns.count()
        || index.row() >= m_controller->numberOfRowsInTableView(m_table))
        return {};
    const QString& identifier = m_columns.at(index.column()).identifier;
    switch (role) {
    case Qt::DisplayRole:
        return displayStringForValue(m_controller->tableViewObjectValueForTableColumnRow(m_table, identifier, index.row()));
    case Qt::EditRole:
    case ZRTableObjectValueRole:
        // The value itself, not its text, so that editors and delegates can tell lists, numbers
        // and dates apart.
        return QVariant::fromValue(m_controller->tableViewObjectValueForTableColumnRow(m_table, identifier, index.row()));
    case ZRTableCellAppearanceRole:
        return QVariant::fromValue(appearanceAt(index));
    case Qt::ToolTipRole: {
        const QString tip = m_controller->tableViewToolTipForCell(m_table, identifier, index.row());
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    default:
        break;
    }
    if (!isAppearanceRole(role))
        return {};
    // Each of these roles builds the whole appearance for one property. The table's own delegate
    // avoids that by asking for the appearance role once.
    const ZRTableCellAppearance appearance = appearanceAt(index);
    if (role == Qt::ForegroundRole)
        return appearance.textColor.isValid() ? QVariant(appearance.textColor) : QVariant();
    if (role == Qt::FontRole)
        return appearance.font ? QVariant(*appearance.font) : QVariant();
    // Handed over as an int, the form views read an alignment from.
    return QVariant(int(appearance.alignment));
}

QVariant ZRTableDataSourceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.count())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).title;
    if (role == ZRTableColumnIdentifierRole)
        return m_columns.at(section).identifier;
    return {};
}

Qt::ItemFlags ZRTableDataSourceModel::flags(const QModelIndex& index) const
{
    if (!m_controller || !index.isValid() || index.column() >= m_columns.count())
        return Qt::NoItemFlags;
    // Selecting and editing are separate questions to the controller, so a row may refuse
    // selection and still have an editable cell.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
    if (m_controller->tableViewShouldSelectRow(m_table, index.row()))
        flags |= Qt::ItemIsSelectable;
    if (m_controller->tableViewShouldEditTableColumnRow(m_table, m_columns.at(index.column()).identifier, index.row()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

namespace {
// The check boxes, pop-ups and stars hand over integers (the delegates' qint64 too).
bool isIntegerVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}
} // namespace

bool ZRTableDataSourceModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_controller || !index.isValid() || index.column() >= m_columns.count() || role != Qt::EditRole)
        return false;
    // The order matters: a ZRValue passes unchanged, a list of strings becomes an array, integers
    // and booleans become a number (true gives 1), and the rest is taken as text, so a double of
    // 2.5 arrives as "2.5".
    const ZRValue edited = value.canConvert<ZRValue>() && value.userType() == qMetaTypeId<ZRValue>()
        ? value.value<ZRValue>()
        : value.typeId() == QMetaType::QStringList ? ZRValue(ZRArray::fromStringList(value.toStringList()))
        : isIntegerVariant(value) ? ZRValue(value.toLongLong())
                                  : ZRValue(value.toString());
    // The controller may reload the table in the edit: the index is not used after.
    m_controller->tableViewSetObjectValueForTableColumnRow(
        m_table, edited, m_columns.at(index.column()).identifier, index.row());
    // True means that the edit was handed over, not that the controller accepted it. No
    // dataChanged is sent from here.
    return true;
}
