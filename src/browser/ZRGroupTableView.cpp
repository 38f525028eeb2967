#include "browser/ZRGroupTableView.h"

#include "platform/values/ZRUserDefaults.h"

#include <QHeaderView>

ZRGroupTableView::ZRGroupTableView(QWidget* parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("groupList"));
}

ZRGroupTableView::~ZRGroupTableView() = default;

QString ZRGroupTableView::visibleTableColumnsUserDefaultsKey() const
{
    return QStringLiteral("%1 Visible Columns %2").arg(QString::fromLatin1(metaObject()->className()), m_autosaveName);
}

QString ZRGroupTableView::columnIdentifier(int logicalIndex) const
{
    if (!model())
        return {};
    const QString identifier = model()->headerData(logicalIndex, Qt::Horizontal, Qt::UserRole).toString();
    return identifier.isEmpty() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString()
                                : identifier;
}

void ZRGroupTableView::storeTableColumns()
{
    QHeaderView* header = horizontalHeader();
    if (!model())
        return;
    ZRArray columns = ZRArray::create();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        const ZRDictionary column {
            { QStringLiteral("Identifier"), columnIdentifier(logical) },
            { QStringLiteral("Title"), model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString() },
            { QStringLiteral("Width"), qint64(header->sectionSize(logical)) },
        };
        const QByteArray archived = ZRArchiving::archivedData(column);
        if (!archived.isEmpty())
            columns.addObject(archived);
    }
    ZRUserDefaults::standardUserDefaults().setObject(columns, visibleTableColumnsUserDefaultsKey());
}

void ZRGroupTableView::restoreTableColumns()
{
    QHeaderView* header = horizontalHeader();
    if (!model())
        return;
    const ZRArray stored = ZRUserDefaults::standardUserDefaults().arrayForKey(visibleTableColumnsUserDefaultsKey());
    QHash<QString, int> logicalByIdentifier;
    for (int logical = 0; logical < header->count(); ++logical)
        logicalByIdentifier.insert(columnIdentifier(logical), logical);
    QList<std::pair<int, int>> shown; // logical index, width
    for (const ZRValue& item : stored) {
        const ZRDictionary column = ZRArchiving::unarchivedValue(item.toData()).toDictionary();
        const auto found = logicalByIdentifier.constFind(column.stringForKey(QStringLiteral("Identifier")));
        if (found == logicalByIdentifier.constEnd())
            continue;
        shown.append({ *found, column.integerForKey(QStringLiteral("Width")) });
    }
    if (shown.isEmpty())
        return;
    for (int logical = 0; logical < header->count(); ++logical)
        header->setSectionHidden(logical, true);
    for (int position = 0; position < shown.count(); ++position) {
        const auto [logical, width] = shown.at(position);
        header->setSectionHidden(logical, false);
        header->moveSection(header->visualIndex(logical), position);
        if (width > 0)
            header->resizeSection(logical, width);
    }
}

void ZRGroupTableView::reloadData()
{
    reset();
    viewport()->update();
}
