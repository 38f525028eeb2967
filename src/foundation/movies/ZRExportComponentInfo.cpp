/*
 * Builds the records that describe exporters and lists them under unique names in two passes. The
 * first numbers later namesakes while the plain name stays taken; the second moves each first
 * namesake to a numbered key.
 */
#include "foundation/movies/ZRExportComponentInfo.h"

const QString ZRExportComponentInfo::nameKey = QStringLiteral("name");
const QString ZRExportComponentInfo::identifierKey = QStringLiteral("identifier");

namespace {

QString firstFreeNumberedName(const ZRDictionary& list, const QString& name, int from)
{
    int number = from;
    while (list.containsKey(QStringLiteral("%1 %2").arg(name).arg(number)))
        ++number;
    return QStringLiteral("%1 %2").arg(name).arg(number);
}

} // namespace

ZRDictionary ZRExportComponentInfo::make(const QString& name, const QString& identifier)
{
    return ZRDictionary { { nameKey, name }, { identifierKey, identifier } };
}

ZRDictionary ZRExportComponentInfo::componentsByName(const QList<Listed>& listed)
{
    ZRDictionary list = ZRDictionary::create();
    // Plain name -> the record first listed under it, for names listed more than once.
    QList<std::pair<QString, ZRDictionary>> firstRecords;
    for (const Listed& entry : listed) {
        QString key = entry.name;
        if (list.containsKey(entry.name)) {
            // With A, A, A listed, the second becomes "A 2" and the third "A 3".
            key = firstFreeNumberedName(list, entry.name, 2);
            const bool known = std::any_of(
                firstRecords.begin(), firstRecords.end(), [&](const auto& first) { return first.first == entry.name; });
            if (!known)
                firstRecords.append({ entry.name, list.dictionaryForKey(entry.name) });
        }
        list.setObject(make(key, entry.identifier), key);
    }
    // Moving waits until the listing is complete: had "A" been freed earlier, the next namesake
    // would have taken the plain key. The moved record keeps "A" as its name.
    for (const auto& [name, record] : firstRecords) {
        list.removeObjectForKey(name);
        list.setObject(record, firstFreeNumberedName(list, name, 1));
    }
    return list;
}
