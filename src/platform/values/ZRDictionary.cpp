// The records' own operations: typed reads and writes with the platform's
// conversion rules, keys in one Unicode form, stored dates, and the transfers
// between records, files and the user defaults.

#include "platform/values/ZRValue.h"

#include "platform/ZRLog.h"
#include "platform/values/ZRPropertyList.h"
#include "platform/values/ZRUserDefaults.h"

#include <algorithm>
#include <cstring>

// --- the entries ----------------------------------------------------------------------

namespace {

using Entry = ZRDictionaryStorage::Entry;
using Chunk = ZRDictionaryStorage::Chunk;

// Records of up to this many entries keep them in one sorted array; larger ones in
// chunks of between half and twice this many.
constexpr size_t kChunkSize = 64;

// The order of QString's operator<, by UTF-16 code units, inline: records are
// searched with it on every read of a key.
// Four code units are compared at a time, up to the first that differs.
inline bool keyLess(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    const char16_t* x = a.utf16();
    const char16_t* y = b.utf16();
    qsizetype i = 0;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    for (; i + 4 <= common; i += 4) {
        quint64 u, v;
        std::memcpy(&u, x + i, 8);
        std::memcpy(&v, y + i, 8);
        if (u != v) {
            const qsizetype at = i + qCountTrailingZeroBits(u ^ v) / 16;
            return x[at] < y[at];
        }
    }
#endif
    for (; i < common; ++i)
        if (x[i] != y[i])
            return x[i] < y[i];
    return a.size() < b.size();
}

inline bool keyEqual(QStringView a, QStringView b)
{
    return a.size() == b.size() && (a.utf16() == b.utf16() || std::memcmp(a.utf16(), b.utf16(), 2 * size_t(a.size())) == 0);
}

bool entryBefore(const Entry& entry, QStringView key)
{
    return keyLess(QStringView(entry.first), key);
}

Chunk::const_iterator lowerBound(const Chunk& chunk, QStringView key)
{
    return std::lower_bound(chunk.begin(), chunk.end(), key, entryBefore);
}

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

ZRDictionaryStorage::ZRDictionaryStorage(const ZRDictionaryStorage& other)
    : m_entries(other.m_entries),
      m_chunks(other.m_chunks ? std::make_unique<std::vector<Chunk>>(*other.m_chunks) : nullptr),
      m_size(other.m_size)
{
}

ZRDictionaryStorage& ZRDictionaryStorage::operator=(const ZRDictionaryStorage& other)
{
    ZRDictionaryStorage copy(other);
    *this = std::move(copy);
    return *this;
}

ZRDictionaryStorage::~ZRDictionaryStorage() = default;

ZRDictionaryStorage::const_iterator ZRDictionaryStorage::begin() const
{
    if (!m_chunks)
        return const_iterator(&m_entries, &m_entries, m_entries.data());
    const std::vector<Chunk>& chunks = *m_chunks;
    return const_iterator(&chunks.front(), &chunks.back(), chunks.front().data());
}

ZRDictionaryStorage::const_iterator ZRDictionaryStorage::end() const
{
    if (!m_chunks)
        return const_iterator(&m_entries, &m_entries, m_entries.data() + m_entries.size());
    const Chunk& last = m_chunks->back();
    return const_iterator(&last, &last, last.data() + last.size());
}

// The chunk that holds the key or would hold it: the first whose last key is not
// below it, else the last chunk.
const Chunk* ZRDictionaryStorage::chunkFor(QStringView key) const
{
    if (!m_chunks)
        return &m_entries;
    const std::vector<Chunk>& chunks = *m_chunks;
    auto it = std::lower_bound(chunks.begin(), chunks.end(), key,
        [](const Chunk& chunk, QStringView k) { return keyLess(QStringView(chunk.back().first), k); });
    return it == chunks.end() ? &chunks.back() : &*it;
}

Chunk* ZRDictionaryStorage::chunkFor(QStringView key)
{
    return const_cast<Chunk*>(std::as_const(*this).chunkFor(key));
}

const ZRValue* ZRDictionaryStorage::find(QStringView key) const
{
    const Chunk& chunk = *chunkFor(key);
    const auto it = lowerBound(chunk, key);
    return it != chunk.end() && keyEqual(it->first, key) ? &it->second : nullptr;
}

void ZRDictionaryStorage::insertOrAssign(const QString& key, const ZRValue& value)
{
    Chunk& chunk = *chunkFor(key);
    const auto it = lowerBound(chunk, key);
    if (it != chunk.end() && keyEqual(it->first, key)) {
        chunk[size_t(it - chunk.begin())].second = value;
        return;
    }
    if (chunk.size() == chunk.capacity()) {
        // Records grow by half: most stay small, and doubling would leave much unused.
        const auto at = it - chunk.begin();
        chunk.reserve(chunk.size() + std::max<size_t>(4, chunk.size() / 2));
        chunk.insert(chunk.begin() + at, Entry(key, value));
    } else {
        chunk.insert(it, Entry(key, value));
    }
    ++m_size;
    splitChunkIfNeeded(chunk);
}

// Only the chunk that just grew can have outgrown its size, so only that one is
// looked at (looking at every chunk made each insert cost the number of chunks).
void ZRDictionaryStorage::splitChunkIfNeeded(Chunk& grown)
{
    Chunk* chunk = &grown;
    if (!m_chunks) {
        if (m_entries.size() <= kChunkSize)
            return;
        m_chunks = std::make_unique<std::vector<Chunk>>();
        m_chunks->push_back(std::move(m_entries));
        m_entries = Chunk();
        chunk = &m_chunks->front();
    }
    if (chunk->size() <= 2 * kChunkSize)
        return;
    std::vector<Chunk>& chunks = *m_chunks;
    const auto at = chunk - chunks.data();
    Chunk upper(std::make_move_iterator(chunk->begin() + qsizetype(chunk->size() / 2)),
        std::make_move_iterator(chunk->end()));
    chunk->resize(chunk->size() / 2);
    chunks.insert(chunks.begin() + at + 1, std::move(upper));
}

bool ZRDictionaryStorage::erase(QStringView key)
{
    Chunk& chunk = *chunkFor(key);
    const auto it = lowerBound(chunk, key);
    if (it == chunk.end() || !keyEqual(it->first, key))
        return false;
    chunk.erase(it);
    --m_size;
    if (m_chunks) {
        if (chunk.empty())
            m_chunks->erase(m_chunks->begin() + (&chunk - m_chunks->data()));
        if (size_t(m_size) <= kChunkSize / 2) {
            Chunk entries;
            entries.reserve(size_t(m_size));
            for (Chunk& part : *m_chunks)
                std::move(part.begin(), part.end(), std::back_inserter(entries));
            m_chunks.reset();
            m_entries = std::move(entries);
        }
    }
    return true;
}

void ZRDictionaryStorage::clear()
{
    m_entries = Chunk();
    m_chunks.reset();
    m_size = 0;
}

void ZRDictionaryStorage::adopt(Chunk entries)
{
    m_size = qint32(entries.size());
    m_chunks.reset();
    if (entries.size() <= kChunkSize) {
        m_entries = std::move(entries);
        return;
    }
    m_entries = Chunk();
    m_chunks = std::make_unique<std::vector<Chunk>>();
    for (size_t at = 0; at < entries.size(); at += kChunkSize) {
        const size_t end = std::min(entries.size(), at + kChunkSize);
        m_chunks->emplace_back(std::make_move_iterator(entries.begin() + qsizetype(at)),
            std::make_move_iterator(entries.begin() + qsizetype(end)));
    }
}

// --- the record ---------------------------------------------------------------------

// The count sits in the tail padding of the entries: a record's body is 40 bytes.
struct ZRDictionary::Body : ZRDictionaryStorage {
    QAtomicInt references{1};
};


const ZRDictionaryStorage& ZRValue::entries() const
{
    return m_kind == Kind::Dictionary ? *static_cast<ZRDictionary::Body*>(m_payload.body) : emptyStorage();
}

void ZRDictionary::retain(Body* body)
{
    body->references.ref();
}

void ZRDictionary::release(Body* body)
{
    if (!body->references.deref())
        delete body;
}

ZRDictionary::ZRDictionary(const ZRDictionary& other) : d(other.d)
{
    if (d)
        retain(d);
}

ZRDictionary& ZRDictionary::operator=(const ZRDictionary& other)
{
    ZRDictionary copy(other);
    std::swap(d, copy.d);
    return *this;
}

ZRDictionary& ZRDictionary::operator=(ZRDictionary&& other) noexcept
{
    ZRDictionary moved(std::move(other));
    std::swap(d, moved.d);
    return *this;
}

ZRDictionary::~ZRDictionary()
{
    if (d)
        release(d);
}

ZRDictionary::ZRDictionary(std::initializer_list<std::pair<QString, ZRValue>> entries) : d(new Body)
{
    for (const auto& [key, value] : entries)
        setObject(value, key);
}

ZRDictionary ZRDictionary::create()
{
    static_assert(sizeof(Body) <= 40, "a record's body fits 40 bytes");
    return ZRDictionary(new Body);
}

namespace {

// Whether every entry has a key and a value and the keys ascend, each once: the form
// in which files hold their records, taken as it is without sorting.
bool isStrictlyOrdered(const Chunk& entries)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].first.isNull() || entries[i].second.isNil())
            return false;
        if (i > 0 && !keyLess(entries[i - 1].first, entries[i].first))
            return false;
    }
    return true;
}

} // namespace

ZRDictionary ZRDictionary::fromEntries(Storage::Chunk entries)
{
    if (isStrictlyOrdered(entries)) {
        ZRDictionary dictionary = create();
        dictionary.d->adopt(std::move(entries));
        return dictionary;
    }
    std::erase_if(entries, [](const Entry& entry) { return entry.first.isNull() || entry.second.isNil(); });
    const auto byKey = [](const Entry& a, const Entry& b) { return keyLess(a.first, b.first); };
    if (!std::is_sorted(entries.begin(), entries.end(), byKey))
        std::stable_sort(entries.begin(), entries.end(), byKey);
    // Of equal keys the last one stays, as if each entry had been set in turn.
    const auto last = std::unique(entries.rbegin(), entries.rend(),
        [](const Entry& a, const Entry& b) { return keyEqual(a.first, b.first); });
    entries.erase(entries.begin(), last.base());
    ZRDictionary dictionary = create();
    dictionary.d->adopt(std::move(entries));
    return dictionary;
}

qsizetype ZRDictionary::count() const
{
    return d ? d->size() : 0;
}

ZRValue ZRDictionary::objectForKey(const QString& key) const
{
    if (!d)
        return {};
    const ZRValue* value = d->find(key);
    return value ? *value : ZRValue();
}

bool ZRDictionary::containsKey(const QString& key) const
{
    return d && d->find(key);
}

QStringList ZRDictionary::allKeys() const
{
    QStringList keys;
    if (d) {
        keys.reserve(d->size());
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
        d->insertOrAssign(key, value);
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
        d->insertOrAssign(key, value);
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
    ZRDictionary copy = create();
    static_cast<ZRDictionaryStorage&>(*copy.d) = *d;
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
