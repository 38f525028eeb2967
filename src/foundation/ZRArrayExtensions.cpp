/*
 * Collects helpers for arrays and string lists: reordering, comparing, picking by index, finding a
 * common name prefix, trimming and copying. The ZRArray versions of the prefix and trimming
 * functions turn their elements into strings and leave the work to the QStringList versions. The
 * one piece of shared state is the display name function, which is guarded by a mutex.
 */
#include "foundation/ZRArrayExtensions.h"

#include "platform/values/ZRPropertyList.h"

#include <QMutex>
#include <QRandomGenerator>

// Draws random elements from the remaining ones until one is left, so each element lands in the
// result once. The early return also keeps takeFirst() from meeting an empty list. Removal from
// the middle makes the cost grow quadratically.
void shuffle(ZRArray& array)
{
    if (array.count() < 2)
        return;
    QList<ZRValue> remaining = array.list();
    QList<ZRValue> shuffled;
    shuffled.reserve(remaining.size());
    while (remaining.size() > 1) {
        const auto index = qsizetype(QRandomGenerator::global()->bounded(quint64(remaining.size())));
        shuffled.append(remaining.takeAt(index));
    }
    shuffled.append(remaining.takeFirst());
    array.mutableList() = shuffled;
}

void invert(ZRArray& array)
{
    QList<ZRValue>& list = array.mutableList();
    std::reverse(list.begin(), list.end());
}

ZRArray deeplyMutableCopy(const ZRArray& array)
{
    if (array.isNil() || !ZRPropertyList::isPropertyListValue(ZRValue(array)))
        return ZRArray();
    return ZRValue(array).deepCopy().toArray();
}

bool isIdenticalToArray(const ZRArray& array, const ZRArray& otherArray)
{
    if (array.count() != otherArray.count())
        return false;
    for (qsizetype i = 0; i < array.count(); ++i) {
        if (!array.objectAtIndex(i).isIdenticalTo(otherArray.objectAtIndex(i)))
            return false;
    }
    return true;
}

bool isUnambiguouslySortedUsingFunction(const ZRArray& array, const ZRComparisonFunction& function, void* context)
{
    for (qsizetype i = 1; i < array.count(); ++i) {
        // A tie fails as well: 1, 2, 2 is sorted, but not unambiguously.
        if (function(array.objectAtIndex(i - 1), array.objectAtIndex(i), context) >= 0)
            return false;
    }
    return true;
}

ZRArray objectsForIndexSet(const ZRArray& array, const std::set<qsizetype>& indexes)
{
    ZRArray result;
    // The set iterates in ascending order, so the result follows the array's order and the first
    // index past the end can stop the loop. With three elements, the indexes -1, 0, 2 and 7 give
    // elements 0 and 2. If none fits, the result stays nil, not empty.
    for (const qsizetype index : indexes) {
        if (index < 0)
            continue;
        if (index >= array.count())
            break;
        if (result.isNil())
            result = ZRArray::create();
        result.addObject(array.objectAtIndex(index));
    }
    return result;
}

namespace {
QMutex gDisplayNameMutex;
ZRDisplayNameFunction gDisplayName;

QString nameOfElement(const ZRValue& element, const ZRDisplayNameFunction& displayName)
{
    if (displayName) {
        if (const std::optional<QString> name = displayName(element))
            return *name;
    }
    return element.toString();
}

bool isIrrelevantTrailingCharacter(QChar c)
{
    return QStringView(u" -_0.,;([{<").contains(c);
}
} // namespace

void setArrayDisplayNameFunction(ZRDisplayNameFunction function)
{
    QMutexLocker lock(&gDisplayNameMutex);
    gDisplayName = std::move(function);
}

// Case is ignored and the first name's spelling wins. "Trip [A]" and "trip [B]" share "Trip [",
// which trimming cuts to "Trip". With trim off, surrounding white space still goes.
QString commonPrefixByTrimmingIrrelevantCharacters(const QStringList& names, bool trim)
{
    if (names.isEmpty())
        return QString(QLatin1String(""));
    QString prefix = names.first();
    for (qsizetype i = 1; i < names.size() && !prefix.isEmpty(); ++i) {
        const QString& name = names.at(i);
        qsizetype length = 0;
        while (length < prefix.size() && length < name.size()
            && QStringView(prefix).mid(length, 1).compare(QStringView(name).mid(length, 1), Qt::CaseInsensitive) == 0)
            ++length;
        prefix.truncate(length);
    }
    if (prefix.isEmpty())
        return prefix;
    if (trim) {
        while (!prefix.isEmpty() && isIrrelevantTrailingCharacter(prefix.back()))
            prefix.chop(1);
    }
    return prefix.trimmed();
}

QString commonPrefix(const QStringList& names)
{
    return commonPrefixByTrimmingIrrelevantCharacters(names, true);
}

QString commonPrefixByTrimmingIrrelevantCharacters(const ZRArray& array, bool trim)
{
    ZRDisplayNameFunction displayName;
    {
        QMutexLocker lock(&gDisplayNameMutex);
        // Copied under the lock but called after its release, so a display name function that
        // itself comes back here cannot deadlock on the mutex.
        displayName = gDisplayName;
    }
    QStringList names;
    for (const ZRValue& element : array)
        names << nameOfElement(element, displayName);
    return commonPrefixByTrimmingIrrelevantCharacters(names, trim);
}

QString commonPrefix(const ZRArray& array)
{
    return commonPrefixByTrimmingIrrelevantCharacters(array, true);
}

QStringList stringsByTrimmingCharactersInSet(const QStringList& strings, const ZRCharacterSet& set)
{
    QStringList result;
    for (QString string : strings) {
        // Without a set the strings stay untouched, but empty ones are still dropped. A string
        // made up entirely of set characters shrinks to nothing and is dropped too.
        if (set) {
            qsizetype start = 0;
            qsizetype end = string.size();
            while (start < end && set(string.at(start)))
                ++start;
            while (end > start && set(string.at(end - 1)))
                --end;
            string = string.mid(start, end - start);
        }
        if (!string.isEmpty())
            result << string;
    }
    return result;
}

QStringList trimmedStrings(const QStringList& strings)
{
    return stringsByTrimmingCharactersInSet(strings, ZRIsWhitespaceOrNewline);
}

ZRArray stringsByTrimmingCharactersInSet(const ZRArray& strings, const ZRCharacterSet& set)
{
    QStringList texts;
    for (const ZRValue& element : strings) {
        // Elements that are not strings are left out rather than converted, so the result can be
        // shorter than the input.
        if (element.isString())
            texts << element.toString();
    }
    const QStringList trimmed = stringsByTrimmingCharactersInSet(texts, set);
    return trimmed.isEmpty() ? ZRArray() : ZRArray::fromStringList(trimmed);
}

ZRArray trimmedStrings(const ZRArray& strings)
{
    return stringsByTrimmingCharactersInSet(strings, ZRIsWhitespaceOrNewline);
}

// Writing and reading back yields a value that shares nothing with the original. A value that
// cannot be written as a property list gives an empty one.
ZRValue cloneViaArchive(const ZRValue& value)
{
    const std::optional<QByteArray> data = ZRPropertyList::write(value, ZRPropertyList::Format::Binary);
    return data ? ZRPropertyList::read(*data) : ZRValue();
}
