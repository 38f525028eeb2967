// The records' own operations: typed reads and writes with the platform's
// conversion rules, keys in one Unicode form, stored dates, and the transfers
// between records, files and the user defaults.

#include "platform/values/ZRValue.h"

#include "platform/ZRLog.h"
#include "platform/values/ZRPropertyList.h"
#include "platform/values/ZRUserDefaults.h"

namespace {
const ZRDictionary::Storage& emptyStorage()
{
    static const ZRDictionary::Storage empty;
    return empty;
}

QString precomposed(const QString& key)
{
    return key.normalized(QString::NormalizationForm_C);
}
} // namespace

ZRDictionary::ZRDictionary(std::initializer_list<std::pair<QString, ZRValue>> entries)
    : d(std::make_shared<Storage>())
{
    for (const auto& [key, value] : entries)
        setObject(value, key);
}

ZRDictionary ZRDictionary::create()
{
    ZRDictionary dictionary;
    dictionary.d = std::make_shared<Storage>();
    return dictionary;
}

qsizetype ZRDictionary::count() const
{
    return d ? qsizetype(d->size()) : 0;
}

ZRValue ZRDictionary::objectForKey(const QString& key) const
{
    if (!d)
        return {};
    const auto it = d->find(key);
    return it == d->end() ? ZRValue() : it->second;
}

bool ZRDictionary::containsKey(const QString& key) const
{
    return d && d->count(key) > 0;
}

QStringList ZRDictionary::allKeys() const
{
    QStringList keys;
    if (d) {
        keys.reserve(qsizetype(d->size()));
        for (const auto& entry : *d)
            keys << entry.first;
    }
    return keys;
}

const ZRDictionary::Storage& ZRDictionary::entries() const
{
    return d ? *d : emptyStorage();
}

void ZRDictionary::setObject(const ZRValue& value, const QString& key)
{
    if (!d || key.isNull())
        return;
    if (value.isNil())
        d->erase(key);
    else
        d->insert_or_assign(key, value);
}

void ZRDictionary::removeObjectForKey(const QString& key)
{
    if (d)
        d->erase(key);
}

void ZRDictionary::removeObjectsForKeys(const QStringList& keys)
{
    for (const QString& key : keys)
        removeObjectForKey(key);
}

void ZRDictionary::removeAllObjects()
{
    if (d)
        d->clear();
}

void ZRDictionary::addEntriesFromDictionary(const ZRDictionary& other)
{
    if (!d || !other.d || d == other.d)
        return;
    for (const auto& [key, value] : *other.d)
        d->insert_or_assign(key, value);
}

QString ZRDictionary::stringForKey(const QString& key) const
{
    return objectForKey(key).toString();
}

ZRArray ZRDictionary::arrayForKey(const QString& key) const
{
    return objectForKey(key).toArray();
}

ZRDictionary ZRDictionary::dictionaryForKey(const QString& key) const
{
    return objectForKey(key).toDictionary();
}

QByteArray ZRDictionary::dataForKey(const QString& key) const
{
    return objectForKey(key).toData();
}

bool ZRDictionary::boolForKey(const QString& key) const
{
    return objectForKey(key).boolValue();
}

int ZRDictionary::integerForKey(const QString& key) const
{
    return objectForKey(key).intValue();
}

qint64 ZRDictionary::longLongForKey(const QString& key) const
{
    return objectForKey(key).longLongValue();
}

float ZRDictionary::floatForKey(const QString& key) const
{
    return objectForKey(key).floatValue();
}

double ZRDictionary::doubleForKey(const QString& key) const
{
    return objectForKey(key).doubleValue();
}

ZRValue ZRDictionary::unarchivedObjectForKey(const QString& key) const
{
    const ZRValue data = objectForKey(key);
    return data.isData() ? ZRArchiving::unarchivedValue(data.toData()) : ZRValue();
}

ZRValue ZRDictionary::objectForKeyPrecomposedWithCanonicalMapping(const QString& key) const
{
    if (key.isNull())
        return {};
    return objectForKey(precomposed(key));
}

void ZRDictionary::setBool(bool value, const QString& key)
{
    setObject(value, key);
}

void ZRDictionary::setInteger(qint64 value, const QString& key)
{
    setObject(value, key);
}

void ZRDictionary::setFloat(float value, const QString& key)
{
    setObject(value, key);
}

void ZRDictionary::setDouble(double value, const QString& key)
{
    setObject(value, key);
}

void ZRDictionary::setDate(const ZRDate& date, const QString& key)
{
    setObject(date.secondsSince1970, key);
}

void ZRDictionary::setOrRemoveObject(const ZRValue& value, const QString& key)
{
    setObject(value, key); // a nil value removes the key
}

void ZRDictionary::tryToSetObject(const ZRValue& value, const QString& key)
{
    if (!value.isNil() && !key.isNull())
        setObject(value, key);
}

void ZRDictionary::archiveObject(const ZRValue& object, const QString& key)
{
    if (object.isNil()) {
        removeObjectForKey(key);
        return;
    }
    const QByteArray data = ZRArchiving::archivedData(object);
    tryToSetObject(data.isEmpty() ? ZRValue() : ZRValue(data), key);
}

void ZRDictionary::addObject(const ZRValue& object, const QString& arrayKey)
{
    if (!d || object.isNil())
        return;
    ZRArray array = arrayForKey(arrayKey);
    if (array.isNil())
        setObject(ZRArray{object}, arrayKey);
    else
        array.addObject(object);
}

void ZRDictionary::setObjectForKeyPrecomposedWithCanonicalMapping(const ZRValue& value, const QString& key)
{
    if (!value.isNil() && !key.isNull())
        setObject(value, precomposed(key));
}

void ZRDictionary::removeObjectForKeyPrecomposedWithCanonicalMapping(const QString& key)
{
    if (!key.isNull())
        removeObjectForKey(precomposed(key));
}

namespace {

// The date held under a legacy fallback key. The original platform kept such dates
// as archives of its calendar-date class, which no safe reader here decodes; dates
// and numbers of seconds since 1970 that other tools left there are taken as dates.
std::optional<ZRDate> legacyDate(const ZRValue& value)
{
    if (value.isDate())
        return value.toDate();
    if (value.isNumber())
        return ZRDate{value.doubleValue()};
    if (value.isData()) {
        const ZRValue unarchived = ZRArchiving::unarchivedValue(value.toData());
        if (unarchived.isDate())
            return unarchived.toDate();
        if (unarchived.isNumber())
            return ZRDate{unarchived.doubleValue()};
    }
    return std::nullopt;
}

} // namespace

std::optional<ZRDate> ZRDictionary::dateForKey(const QString& key, const QString& archivedCalendarDateFallbackKey)
{
    const ZRValue stored = objectForKey(key);
    if (stored.isNumber() || (stored.isString() && ZRStringConversion::beginsWithNumber(stored.toString())))
        return ZRDate{stored.doubleValue()};
    if (archivedCalendarDateFallbackKey.isNull())
        return std::nullopt;
    const ZRValue fallback = objectForKey(archivedCalendarDateFallbackKey);
    if (fallback.isNil())
        return std::nullopt;
    const std::optional<ZRDate> date = legacyDate(fallback);
    if (!date)
        return std::nullopt; // kept: a later reader may understand it
    setDate(*date, key);
    removeObjectForKey(archivedCalendarDateFallbackKey);
    return date;
}

void ZRDictionary::tryToSetObjectsFromUserDefaults(const QStringList& keys)
{
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    for (const QString& key : keys)
        tryToSetObject(defaults.objectForKey(key), key);
}

ZRDictionary ZRDictionary::dictionaryWithUserDefaults(const QStringList& keys)
{
    ZRDictionary dictionary = create();
    dictionary.tryToSetObjectsFromUserDefaults(keys);
    return dictionary;
}

void ZRDictionary::setUserDefaults() const
{
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    for (const auto& [key, value] : entries())
        defaults.tryToSetObject(value, key);
}

ZRDictionary ZRDictionary::deeplyMutableDictionaryWithContentsOfFile(const QString& path)
{
    return ZRPropertyList::readFile(path).toDictionary();
}

ZRDictionary ZRDictionary::copy() const
{
    if (!d)
        return {};
    ZRDictionary copy;
    copy.d = std::make_shared<Storage>(*d);
    return copy;
}

ZRDictionary ZRDictionary::deeplyMutableCopy() const
{
    if (!d)
        return {};
    const std::optional<QByteArray> data = ZRPropertyList::write(*this, ZRPropertyList::Format::Binary);
    if (!data)
        return {};
    return ZRPropertyList::read(*data).toDictionary();
}

bool ZRDictionary::isEqual(const ZRDictionary& other) const
{
    if (d == other.d)
        return true;
    if (count() != other.count())
        return false;
    auto a = entries().begin();
    auto b = other.entries().begin();
    for (; a != entries().end(); ++a, ++b)
        if (a->first != b->first || !a->second.isEqual(b->second))
            return false;
    return true;
}

// --- archives of values --------------------------------------------------------------

namespace ZRArchiving {
namespace {

const QString kClassKey = QStringLiteral("ZRArchivedClass");
const QString kValueKey = QStringLiteral("ZRArchivedValue");

QMutex gDecodersMutex;
QHash<QString, Decoder>& decoders()
{
    static QHash<QString, Decoder> table;
    return table;
}

} // namespace

void registerDecoder(const QString& className, Decoder decoder)
{
    QMutexLocker lock(&gDecodersMutex);
    decoders().insert(className, std::move(decoder));
}

QByteArray archivedData(const ZRValue& value)
{
    ZRDictionary archive = ZRDictionary::create();
    if (value.isObject()) {
        const auto object = value.toObject();
        if (object->archiveClassName().isEmpty())
            return {};
        archive.setObject(object->archiveClassName(), kClassKey);
        archive.setObject(object->archivedValue(), kValueKey);
    } else {
        archive.setObject(value, kValueKey);
    }
    return ZRPropertyList::write(archive, ZRPropertyList::Format::Binary).value_or(QByteArray());
}

ZRValue unarchivedValue(const QByteArray& data)
{
    // Only our own archives are read; the original platform's object archives are
    // treated as absent rather than decoded by a general object decoder.
    if (!data.startsWith("bplist00"))
        return {};
    const ZRDictionary archive = ZRPropertyList::read(data).toDictionary();
    if (archive.isNil() || !archive.containsKey(kValueKey))
        return {};
    const QString className = archive.stringForKey(kClassKey);
    const ZRValue value = archive.objectForKey(kValueKey);
    if (className.isEmpty())
        return value;
    QMutexLocker lock(&gDecodersMutex);
    const auto it = decoders().constFind(className);
    return it == decoders().constEnd() ? ZRValue() : (*it)(value);
}

} // namespace ZRArchiving
