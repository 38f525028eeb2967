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
    return keyLess(entry.first.view(), key);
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

// Entries are moved about with memmove, as QList moves its elements: a key and a
// value hold no pointer into themselves.
static_assert(QTypeInfo<ZRDictionaryKey>::isRelocatable);
static_assert(QTypeInfo<ZRValue>::isRelocatable);
static_assert(sizeof(ZRDictionaryStorage::Entry) == 24, "an entry is a key of one word and a value");

namespace {

ZRDictionaryStorage::Entry* allocateEntries(qsizetype count)
{
    return static_cast<ZRDictionaryStorage::Entry*>(::operator new(size_t(count) * sizeof(ZRDictionaryStorage::Entry)));
}

void relocate(ZRDictionaryStorage::Entry* to, ZRDictionaryStorage::Entry* from, qsizetype count)
{
    if (count > 0)
        std::memmove(static_cast<void*>(to), static_cast<const void*>(from), size_t(count) * sizeof(*to));
}

} // namespace

// The count sits in the tail padding of the entries: a record's body is 32 bytes,
// followed by the room for its entries when it was made at its size.
struct ZRDictionary::Body : ZRDictionaryStorage {
    QAtomicInt references{1};

    // A new body with room for the given number of entries.
    static Body* make(qsizetype room)
    {
        void* memory = ::operator new(sizeof(Body) + size_t(room) * sizeof(Entry));
        Body* body = new (memory) Body;
        if (room > 0) {
            body->m_roomSize = qint32(room);
            body->m_entries = body->room();
            body->m_capacity = qint32(room);
        }
        return body;
    }
    // A record made at its size holds its entries in its body.
    static Body* madeFor(qsizetype count) { return make(size_t(count) <= kChunkSize ? count : 0); }
    static void free(Body* body)
    {
        body->~Body();
        ::operator delete(static_cast<void*>(body));
    }
};

static_assert(sizeof(ZRDictionaryStorage) == 32 && alignof(ZRDictionaryStorage::Entry) <= 8);

// The body is the storage and its count in the storage's tail padding (checked in
// create()), so the room starts right after the storage.
ZRDictionaryStorage::Entry* ZRDictionaryStorage::room()
{
    return reinterpret_cast<Entry*>(reinterpret_cast<char*>(this) + sizeof(ZRDictionaryStorage));
}

ZRDictionaryStorage::~ZRDictionaryStorage()
{
    if (m_chunks)
        delete m_chunks;
    else
        freeSmall();
}

// Destroys a small record's entries and gives back their block when they have one.
void ZRDictionaryStorage::freeSmall()
{
    std::destroy_n(m_entries, m_size);
    if (!entriesInRoom())
        ::operator delete(static_cast<void*>(m_entries));
    m_entries = nullptr;
    m_size = 0;
    m_capacity = 0;
}

ZRDictionaryStorage::const_iterator ZRDictionaryStorage::begin() const
{
    if (!m_chunks)
        return const_iterator(m_entries, m_entries + m_size);
    const std::vector<Chunk>& chunks = *m_chunks;
    const Chunk& first = chunks.front();
    return const_iterator(first.data(), first.data() + first.size(), &first, &chunks.back());
}

ZRDictionaryStorage::const_iterator ZRDictionaryStorage::end() const
{
    if (!m_chunks)
        return const_iterator(m_entries + m_size, m_entries + m_size);
    const Chunk& last = m_chunks->back();
    return const_iterator(last.data() + last.size(), last.data() + last.size(), &last, &last);
}

// The chunk that holds the key or would hold it: the first whose last key is not
// below it, else the last chunk.
const Chunk* ZRDictionaryStorage::chunkFor(QStringView key) const
{
    const std::vector<Chunk>& chunks = *m_chunks;
    auto it = std::lower_bound(chunks.begin(), chunks.end(), key,
        [](const Chunk& chunk, QStringView k) { return keyLess(chunk.back().first.view(), k); });
    return it == chunks.end() ? &chunks.back() : &*it;
}

Chunk* ZRDictionaryStorage::chunkFor(QStringView key)
{
    return const_cast<Chunk*>(std::as_const(*this).chunkFor(key));
}

const ZRValue* ZRDictionaryStorage::find(QStringView key) const
{
    if (!m_chunks) {
        const Entry* begin = m_entries;
        const Entry* end = begin + m_size;
        const Entry* it = std::lower_bound(begin, end, key, entryBefore);
        return it != end && keyEqual(it->first.view(), key) ? &it->second : nullptr;
    }
    const Chunk& chunk = *chunkFor(key);
    const auto it = lowerBound(chunk, key);
    return it != chunk.end() && keyEqual(it->first.view(), key) ? &it->second : nullptr;
}

// An entry whose key comes after the last one, while there is room for it: set in
// key order (as readers and the save set them), entries cost one comparison each.
template <class Key>
inline bool ZRDictionaryStorage::appendInOrder(const Key& key, ZRValue& value)
{
    if (m_chunks || m_size == m_capacity || (m_size > 0 && !keyLess(m_entries[m_size - 1].first.view(), QStringView(key))))
        return false;
    new (m_entries + m_size) Entry(key, std::move(value));
    ++m_size;
    return true;
}

template <class Key>
void ZRDictionaryStorage::insertOrAssign(const Key& key, ZRValue value)
{
    const QStringView text(key);
    if (!m_chunks) {
        Entry* end = m_entries + m_size;
        Entry* it = std::lower_bound(m_entries, end, text, entryBefore);
        if (it != end && keyEqual(it->first.view(), text))
            it->second = std::move(value);
        else
            insertSmall(it - m_entries, ZRDictionaryKey(key), std::move(value));
        return;
    }
    Chunk& chunk = *chunkFor(text);
    const auto it = lowerBound(chunk, text);
    if (it != chunk.end() && keyEqual(it->first.view(), text)) {
        chunk[size_t(it - chunk.begin())].second = std::move(value);
        return;
    }
    if (chunk.size() == chunk.capacity()) {
        // Chunks grow by half, as small records do.
        const auto at = it - chunk.begin();
        chunk.reserve(chunk.size() + std::max<size_t>(4, chunk.size() / 2));
        chunk.insert(chunk.begin() + at, Entry(key, std::move(value)));
    } else {
        chunk.insert(it, Entry(key, std::move(value)));
    }
    ++m_size;
    splitChunkIfNeeded(chunk);
}

// A new entry at the given place of a small record; past its capacity the entries
// move to a block of their own that is larger by half (most records stay small, and
// doubling would leave much unused), past kChunkSize into chunks.
void ZRDictionaryStorage::insertSmall(qsizetype at, ZRDictionaryKey&& key, ZRValue&& value)
{
    Entry entry(std::move(key), std::move(value));
    if (m_size == m_capacity) {
        const qsizetype capacity = m_size + std::max<qsizetype>(4, m_size / 2);
        Entry* grown = allocateEntries(capacity);
        relocate(grown, m_entries, at);
        relocate(grown + at + 1, m_entries + at, m_size - at);
        if (!entriesInRoom())
            ::operator delete(static_cast<void*>(m_entries));
        m_entries = grown;
        m_capacity = qint32(capacity);
    } else {
        relocate(m_entries + at + 1, m_entries + at, m_size - at);
    }
    new (m_entries + at) Entry(std::move(entry));
    ++m_size;
    if (size_t(m_size) > kChunkSize)
        becomeChunked();
}

void ZRDictionaryStorage::becomeChunked()
{
    auto* chunks = new std::vector<Chunk>(1);
    Chunk& chunk = chunks->front();
    chunk.reserve(size_t(m_size));
    std::move(m_entries, m_entries + m_size, std::back_inserter(chunk));
    const qint32 size = m_size;
    freeSmall();
    m_chunks = chunks;
    m_size = size;
    splitChunkIfNeeded(chunk);
}

// Only the chunk that just grew can have outgrown its size, so only that one is
// looked at (looking at every chunk made each insert cost the number of chunks).
void ZRDictionaryStorage::splitChunkIfNeeded(Chunk& grown)
{
    if (grown.size() <= 2 * kChunkSize)
        return;
    std::vector<Chunk>& chunks = *m_chunks;
    const auto at = &grown - chunks.data();
    Chunk upper(std::make_move_iterator(grown.begin() + qsizetype(grown.size() / 2)),
        std::make_move_iterator(grown.end()));
    grown.resize(grown.size() / 2);
    chunks.insert(chunks.begin() + at + 1, std::move(upper));
}

void ZRDictionaryStorage::eraseSmall(qsizetype at)
{
    std::destroy_at(m_entries + at);
    relocate(m_entries + at, m_entries + at + 1, m_size - at - 1);
    --m_size;
}

// A large record that shrank to half a chunk keeps its entries in one array again:
// in its room when they fit there.
void ZRDictionaryStorage::becomeSmall()
{
    std::unique_ptr<std::vector<Chunk>> chunks(std::exchange(m_chunks, nullptr));
    const qsizetype count = m_size;
    m_entries = count <= m_roomSize ? room() : allocateEntries(count);
    m_capacity = count <= m_roomSize ? m_roomSize : qint32(count);
    Entry* to = m_entries;
    for (Chunk& part : *chunks)
        to = std::uninitialized_move(part.begin(), part.end(), to);
}

bool ZRDictionaryStorage::erase(QStringView key)
{
    if (!m_chunks) {
        Entry* end = m_entries + m_size;
        Entry* it = std::lower_bound(m_entries, end, key, entryBefore);
        if (it == end || !keyEqual(it->first.view(), key))
            return false;
        eraseSmall(it - m_entries);
        return true;
    }
    Chunk& chunk = *chunkFor(key);
    const auto it = lowerBound(chunk, key);
    if (it == chunk.end() || !keyEqual(it->first.view(), key))
        return false;
    chunk.erase(it);
    --m_size;
    if (chunk.empty())
        m_chunks->erase(m_chunks->begin() + (&chunk - m_chunks->data()));
    if (size_t(m_size) <= kChunkSize / 2)
        becomeSmall();
    return true;
}

void ZRDictionaryStorage::clear()
{
    if (m_chunks) {
        delete std::exchange(m_chunks, nullptr);
        m_size = 0;
    } else {
        freeSmall();
    }
    if (m_roomSize > 0) {
        m_entries = room();
        m_capacity = m_roomSize;
    }
}

// Takes over entries in key order into an empty storage: into its room when they
// fit there, else into an array or chunks of their own.
void ZRDictionaryStorage::adopt(Entry* entries, qsizetype count)
{
    if (size_t(count) <= kChunkSize) {
        if (count > m_capacity) {
            if (!entriesInRoom())
                ::operator delete(static_cast<void*>(m_entries));
            m_entries = allocateEntries(count);
            m_capacity = qint32(count);
        }
        std::uninitialized_move(entries, entries + count, m_entries);
        m_size = qint32(count);
        return;
    }
    if (!entriesInRoom())
        ::operator delete(static_cast<void*>(m_entries));
    m_entries = nullptr;
    m_capacity = 0;
    m_chunks = new std::vector<Chunk>();
    m_chunks->reserve(size_t(count) / kChunkSize + 1);
    for (qsizetype at = 0; at < count; at += qsizetype(kChunkSize)) {
        const qsizetype end = std::min(count, at + qsizetype(kChunkSize));
        m_chunks->emplace_back(std::make_move_iterator(entries + at), std::make_move_iterator(entries + end));
    }
    m_size = qint32(count);
}

// --- the record ---------------------------------------------------------------------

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
        Body::free(body);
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

ZRDictionary::ZRDictionary(std::initializer_list<std::pair<QString, ZRValue>> entries)
    : d(Body::make(qsizetype(std::min(entries.size(), kChunkSize))))
{
    for (const auto& [key, value] : entries)
        setObject(value, key);
}

ZRDictionary ZRDictionary::createWithCapacity(qsizetype entries)
{
    return ZRDictionary(Body::madeFor(std::max<qsizetype>(0, entries)));
}

ZRDictionary ZRDictionary::create()
{
    static_assert(sizeof(Body) == sizeof(ZRDictionaryStorage), "a record's body is its storage and its count");
    return ZRDictionary(Body::make(0));
}

namespace {

// Whether every entry has a key and a value and the keys ascend, each once: the form
// in which files hold their records, taken as it is without sorting.
bool isStrictlyOrdered(const Entry* entries, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        if (entries[i].first.isNull() || entries[i].second.isNil())
            return false;
        if (i > 0 && !keyLess(entries[i - 1].first.view(), entries[i].first.view()))
            return false;
    }
    return true;
}

} // namespace

ZRDictionary ZRDictionary::fromEntries(Storage::Chunk entries)
{
    if (isStrictlyOrdered(entries.data(), qsizetype(entries.size()))) {
        ZRDictionary dictionary(Body::madeFor(qsizetype(entries.size())));
        dictionary.d->adopt(entries.data(), qsizetype(entries.size()));
        return dictionary;
    }
    std::erase_if(entries, [](const Entry& entry) { return entry.first.isNull() || entry.second.isNil(); });
    const auto byKey = [](const Entry& a, const Entry& b) { return keyLess(a.first.view(), b.first.view()); };
    if (!std::is_sorted(entries.begin(), entries.end(), byKey))
        std::stable_sort(entries.begin(), entries.end(), byKey);
    // Of equal keys the last one stays, as if each entry had been set in turn.
    const auto last = std::unique(entries.rbegin(), entries.rend(),
        [](const Entry& a, const Entry& b) { return keyEqual(a.first.view(), b.first.view()); });
    entries.erase(entries.begin(), last.base());
    ZRDictionary dictionary(Body::madeFor(qsizetype(entries.size())));
    dictionary.d->adopt(entries.data(), qsizetype(entries.size()));
    return dictionary;
}

qsizetype ZRDictionary::count() const
{
    return d ? d->size() : 0;
}

// The typed reads look at the value in place: copying it first would count the
// references of a string or container up and down once more.
const ZRValue& ZRDictionary::valueForKey(QStringView key) const
{
    static const ZRValue nil;
    if (!d)
        return nil;
    const ZRValue* value = d->find(key);
    return value ? *value : nil;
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
            keys << entry.first.toString();
    }
    return keys;
}

const ZRDictionary::Storage& ZRDictionary::entries() const
{
    return d ? *d : emptyStorage();
}

void ZRDictionary::setObject(const ZRValue& value, const QString& key)
{
    setObject(ZRValue(value), key);
}

void ZRDictionary::setObject(ZRValue&& value, const QString& key)
{
    if (!d || key.isNull())
        return;
    if (value.isNil())
        d->erase(key);
    else if (!d->appendInOrder(key, value))
        d->insertOrAssign(key, std::move(value));
}

void ZRDictionary::setObject(ZRValue&& value, const ZRDictionaryKey& key)
{
    if (!d || key.isNull())
        return;
    if (value.isNil())
        d->erase(key.view());
    else if (!d->appendInOrder(key, value))
        d->insertOrAssign(key, std::move(value));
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
    return valueForKey(key).toString();
}

ZRArray ZRDictionary::arrayForKey(const QString& key) const
{
    return valueForKey(key).toArray();
}

ZRDictionary ZRDictionary::dictionaryForKey(const QString& key) const
{
    return valueForKey(key).toDictionary();
}

QByteArray ZRDictionary::dataForKey(const QString& key) const
{
    return valueForKey(key).toData();
}

bool ZRDictionary::boolForKey(const QString& key) const
{
    return valueForKey(key).boolValue();
}

int ZRDictionary::integerForKey(const QString& key) const
{
    return valueForKey(key).intValue();
}

qint64 ZRDictionary::longLongForKey(const QString& key) const
{
    return valueForKey(key).longLongValue();
}

float ZRDictionary::floatForKey(const QString& key) const
{
    return valueForKey(key).floatValue();
}

double ZRDictionary::doubleForKey(const QString& key) const
{
    return valueForKey(key).doubleValue();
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
        defaults.tryToSetObject(value, key.toString());
}

ZRDictionary ZRDictionary::deeplyMutableDictionaryWithContentsOfFile(const QString& path)
{
    return ZRPropertyList::readFile(path).toDictionary();
}

ZRDictionary ZRDictionary::copy() const
{
    if (!d)
        return {};
    Storage::Chunk entries(d->begin(), d->end());
    ZRDictionary copy(Body::madeFor(qsizetype(entries.size())));
    copy.d->adopt(entries.data(), qsizetype(entries.size()));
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
        if (!(a->first == b->first) || !a->second.isEqual(b->second))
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
