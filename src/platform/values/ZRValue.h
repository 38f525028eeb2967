#pragma once

// The value model of every record of the system: property-list values (booleans,
// integers, reals, strings, dates, data, arrays, dictionaries), the null marker, and
// objects of ours (movies, images) that sit in the library tree beside records.
//
// Arrays and dictionaries are shared and mutable, like the original platform's
// mutable containers: copying a ZRValue, ZRArray or ZRDictionary shares the one
// container, identity is pointer identity, and deeplyMutableCopy() makes an
// independent copy. A default-made ZRArray or ZRDictionary is nil: reads answer
// neutral values and writes do nothing, as messages to nil did; create() makes a
// new empty container.
//
// The three types (and ZRDictionaryStorage, the entries of a record) refer to each
// other, so they are declared together here.

#include "platform/values/ZRDictionaryKey.h"

#include <QArrayData>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <concepts>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ZRValue;
class ZRArray;
class ZRDictionary;
class ZRDictionaryStorage;

// A point in time as seconds since 1 January 1970 00:00 UTC, the form in which
// every date of the library is stored.
struct ZRDate {
    double secondsSince1970 = 0.0;

    // Seconds between 1970 and the original platform's reference date, 1 January 2001.
    static constexpr double kReferenceDateOffset = 978307200.0;

    static ZRDate now();
    // "Never": the original platform's distant past, 1 January 0001 00:00 UTC.
    static ZRDate distantPast();
    static ZRDate distantFuture();
    static ZRDate fromDateTime(const QDateTime& dateTime);
    static ZRDate fromReferenceDateSeconds(double secondsSince2001);

    double secondsSinceReferenceDate() const { return secondsSince1970 - kReferenceDateOffset; }
    QDateTime toDateTime() const;
    bool isDistantPast() const;

    auto operator<=>(const ZRDate&) const = default;
};

// Any other reference-counted object of ours that a record or array may hold.
// Such objects are no property-list values: a record holding one cannot be written
// to a property list or deeply copied.
class ZRObject : public std::enable_shared_from_this<ZRObject> {
public:
    virtual ~ZRObject();
    // Value equality of two objects; identity unless a subclass knows better.
    virtual bool isEqual(const ZRObject& other) const;
    // Objects that can be archived into record data (ZRDictionary::archiveObject)
    // name a class registered with ZRArchiving and answer their property-list form.
    virtual QString archiveClassName() const;
    virtual ZRValue archivedValue() const;
};

// A value: nil, the null marker, a boolean, integer, real, string, date or data, an
// array, a record or one of our objects. Sixteen bytes: scalars are held inline;
// strings and data share the text or bytes of the QString or QByteArray they came
// from; arrays, records and objects are held by reference.
class ZRValue {
public:
    enum class Type { Nil, Null, Bool, Integer, Real, String, Date, Data, Array, Dictionary, Object };

    ZRValue() = default; // nil: no value
    ZRValue(bool value) : m_kind(Kind::Bool) { m_payload.boolean = value; }
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    ZRValue(T value)
    {
        if constexpr (std::is_signed_v<T>)
            setSigned(qint64(value));
        else
            setUnsigned(quint64(value));
    }
    ZRValue(double value) : m_kind(Kind::Real) { m_payload.real = value; }
    ZRValue(float value) : ZRValue(double(value)) {}
    ZRValue(const QString& value);
    ZRValue(const char* utf8) : ZRValue(QString::fromUtf8(utf8)) {}
    // Other pointers would silently become booleans.
    template <class T>
    ZRValue(T*) = delete;
    ZRValue(const ZRDate& date) : m_kind(Kind::Date) { m_payload.real = date.secondsSince1970; }
    ZRValue(const QByteArray& data);
    ZRValue(const ZRArray& array);
    ZRValue(const ZRDictionary& dictionary);
    ZRValue(std::shared_ptr<ZRObject> object);
    template <class T, class = std::enable_if_t<std::is_base_of_v<ZRObject, T>>>
    ZRValue(std::shared_ptr<T> object) : ZRValue(std::static_pointer_cast<ZRObject>(std::move(object))) {}

    ZRValue(const ZRValue& other) : m_payload(other.m_payload), m_size(other.m_size), m_kind(other.m_kind)
    {
        if (isCounted())
            retain();
    }
    ZRValue(ZRValue&& other) noexcept : m_payload(other.m_payload), m_size(other.m_size), m_kind(other.m_kind)
    {
        other.m_kind = Kind::Nil;
    }
    ZRValue& operator=(const ZRValue& other)
    {
        ZRValue copy(other);
        swap(copy);
        return *this;
    }
    ZRValue& operator=(ZRValue&& other) noexcept
    {
        ZRValue moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~ZRValue()
    {
        if (isCounted())
            release();
    }
    void swap(ZRValue& other) noexcept
    {
        std::swap(m_payload, other.m_payload);
        const quint64 size = m_size;
        m_size = other.m_size;
        other.m_size = size;
        std::swap(m_kind, other.m_kind);
    }

    // The null marker: a storable "no value" (the original platform's NSNull).
    static ZRValue null();

    // A new string of the given length, or data of the given size, whose contents
    // the caller writes through the pointer before the value is copied or shared
    // (readers decode straight into the value's own buffer this way).
    static ZRValue uninitializedString(qsizetype length, char16_t*& text);
    static ZRValue uninitializedData(qsizetype size, char*& bytes);

    // Another reference to a string or data that this thread made and has passed to
    // no other thread yet, counted without an atomic operation. Readers share each
    // string they decode among all the references of a file to it; an atomic count
    // would wait each time until every earlier write of the thread reached memory.
    // Other values are copied as usual.
    ZRValue unpublishedCopy() const
    {
        if (!isBuffer() || !m_payload.buffer)
            return *this;
        QBasicAtomicInt& count = m_payload.buffer->ref_;
        count.storeRelaxed(count.loadRelaxed() + 1);
        return ZRValue(m_payload, m_size, m_kind);
    }
    // Gives up such a reference the same way; the last one frees the value as usual.
    void releaseUnpublished()
    {
        if (isBuffer() && m_payload.buffer && m_payload.buffer->ref_.loadRelaxed() > 1) {
            QBasicAtomicInt& count = m_payload.buffer->ref_;
            count.storeRelaxed(count.loadRelaxed() - 1);
            m_kind = Kind::Nil;
            return;
        }
        *this = ZRValue();
    }

    Type type() const
    {
        constexpr Type types[] = {Type::Nil, Type::Null, Type::Bool, Type::Integer, Type::Integer, Type::Real,
            Type::String, Type::Date, Type::Data, Type::Array, Type::Dictionary, Type::Object};
        return types[int(m_kind)];
    }
    bool isNil() const { return m_kind == Kind::Nil; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isNumber() const; // boolean, integer or real
    bool isString() const { return m_kind == Kind::String; }
    bool isDate() const { return m_kind == Kind::Date; }
    bool isData() const { return m_kind == Kind::Data; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isDictionary() const { return m_kind == Kind::Dictionary; }
    bool isObject() const { return m_kind == Kind::Object; }
    bool isContainer() const { return isArray() || isDictionary(); }
    // Whether the value answers the number conversions: numbers and strings do;
    // dates, data, arrays, records, objects and the null marker do not.
    bool answersNumberConversion() const;

    // Conversions of the original platform's numbers and strings; neutral values
    // (NO, 0) for values that do not answer them.
    bool boolValue() const { return m_kind == Kind::Bool ? m_payload.boolean : boolValueOfOtherKinds(); }
    int intValue() const;
    qint64 longLongValue() const { return m_kind == Kind::Integer ? m_payload.integer : longLongValueOfOtherKinds(); }
    float floatValue() const;
    double doubleValue() const { return m_kind == Kind::Real ? m_payload.real : doubleValueOfOtherKinds(); }
    bool isUnsignedBeyondInt64() const { return m_kind == Kind::Unsigned; } // above the signed 64-bit range
    quint64 unsignedLongLongValue() const;

    // The value itself when it is of the kind; null/nil otherwise.
    QString toString() const
    {
        if (m_kind != Kind::String)
            return {};
        if (!m_payload.buffer)
            return QStringLiteral("");
        auto* buffer = static_cast<QTypedArrayData<char16_t>*>(m_payload.buffer);
        buffer->ref();
        return QString(QString::DataPointer(buffer, textStart(), qsizetype(m_size)));
    }
    ZRDate toDate() const { return m_kind == Kind::Date ? ZRDate{m_payload.real} : ZRDate{}; }
    QByteArray toData() const;
    ZRArray toArray() const;
    ZRDictionary toDictionary() const;
    std::shared_ptr<ZRObject> toObject() const;
    template <class T>
    std::shared_ptr<T> objectAs() const { return std::dynamic_pointer_cast<T>(toObject()); }

    // Value equality (the original's isEqual:): numbers compare by value across
    // their kinds, containers element by element, objects by their isEqual.
    bool isEqual(const ZRValue& other) const;
    bool operator==(const ZRValue& other) const { return isEqual(other); }
    // The same container or object, or an equal scalar.
    bool isIdenticalTo(const ZRValue& other) const;

    // A copy in which every nested array and dictionary is new; objects of ours stay
    // shared. Unlike ZRDictionary::deeplyMutableCopy it never fails.
    ZRValue deepCopy() const;

    // A short description for logs and test failures.
    QString debugDescription() const;

    // The text of a string or the bytes of data: the shared buffer and its length,
    // without making a QString or QByteArray (the writer's uniquing uses them).
    QStringView stringView() const
    {
        if (m_kind != Kind::String)
            return {};
        return m_payload.buffer ? QStringView(textStart(), qsizetype(m_size)) : QStringView(u"", 0);
    }
    QByteArrayView dataView() const
    {
        if (m_kind != Kind::Data || !m_payload.buffer)
            return {};
        using Buffer = QTypedArrayData<char>;
        return QByteArrayView(
            Buffer::dataStart(m_payload.buffer, alignof(Buffer::AlignmentDummy)), qsizetype(m_size));
    }
    // The elements of an array and the entries of a record, read in place (no new
    // reference to the container); empty for other kinds. Valid while the value
    // holds the container and nothing changes it.
    const QList<ZRValue>& elements() const;
    const ZRDictionaryStorage& entries() const;
    // An address that identifies a shared string, data, container or object while
    // it lives; null for the other kinds.
    const void* sharedStorage() const { return isCounted() ? m_payload.body : nullptr; }

private:
    friend class ZRArray;
    friend class ZRDictionary;
    enum class Kind : quint8 { Nil, Null, Bool, Integer, Unsigned, Real, String, Date, Data, Array, Dictionary, Object };
    struct ObjectBox;
    union Payload {
        bool boolean;
        qint64 integer;
        quint64 unsignedInteger;
        double real;
        QArrayData* buffer; // strings and data
        void* body;         // arrays, records and objects
    };

    // A second holder of the same reference, not counted (see unpublishedCopy).
    ZRValue(const Payload& payload, quint64 size, Kind kind) : m_payload(payload), m_size(size), m_kind(kind) {}

    char16_t* textStart() const
    {
        using Buffer = QTypedArrayData<char16_t>;
        return Buffer::dataStart(m_payload.buffer, alignof(Buffer::AlignmentDummy));
    }
    bool isCounted() const { return m_kind >= Kind::String && m_kind != Kind::Date; }
    bool isBuffer() const { return m_kind == Kind::String || m_kind == Kind::Data; }
    void retain() const
    {
        if (!isBuffer())
            retainBody();
        else if (m_payload.buffer)
            m_payload.buffer->ref();
    }
    void release()
    {
        if (!isBuffer() || !m_payload.buffer || !m_payload.buffer->deref())
            releaseStorage();
        m_kind = Kind::Nil;
    }
    void retainBody() const;
    bool boolValueOfOtherKinds() const;
    qint64 longLongValueOfOtherKinds() const;
    double doubleValueOfOtherKinds() const;
    void releaseStorage(); // the last reference to a buffer, or a container or object
    void setSigned(qint64 value)
    {
        m_kind = Kind::Integer;
        m_payload.integer = value;
    }
    void setUnsigned(quint64 value);

    Payload m_payload{.integer = 0};
    quint64 m_size : 56 = 0; // the length of a string or data
    Kind m_kind = Kind::Nil;
};

class ZRArray {
public:
    ZRArray() = default; // nil
    ZRArray(std::initializer_list<ZRValue> values);
    static ZRArray create();
    static ZRArray fromList(QList<ZRValue> values);
    // A new array of the elements, moved out of them (nil afterwards), made with them
    // in one allocation.
    static ZRArray fromElements(ZRValue* elements, qsizetype count);
    static ZRArray fromStringList(const QStringList& strings);

    ZRArray(const ZRArray& other);
    ZRArray(ZRArray&& other) noexcept : d(std::exchange(other.d, nullptr)) {}
    ZRArray& operator=(const ZRArray& other);
    ZRArray& operator=(ZRArray&& other) noexcept;
    ~ZRArray();

    bool isNil() const { return d == nullptr; }
    explicit operator bool() const { return d != nullptr; }
    // A value holding the array, taking over this reference to it without counting
    // (readers hand each container they make to its value this way); nil afterwards.
    ZRValue intoValue() &&;

    qsizetype count() const;
    bool isEmpty() const { return count() == 0; }
    ZRValue objectAtIndex(qsizetype index) const; // nil when out of range
    ZRValue firstObject() const;
    ZRValue lastObject() const;
    qsizetype indexOfObject(const ZRValue& value) const;            // by isEqual; -1 when absent
    qsizetype indexOfObjectIdenticalTo(const ZRValue& value) const; // by identity
    bool containsObject(const ZRValue& value) const { return indexOfObject(value) >= 0; }

    void addObject(const ZRValue& value);
    void addObjectsFromArray(const ZRArray& other);
    void insertObject(const ZRValue& value, qsizetype index);
    void replaceObjectAtIndex(qsizetype index, const ZRValue& value);
    void removeObjectAtIndex(qsizetype index);
    void removeObject(const ZRValue& value); // every equal element
    void removeObjectIdenticalTo(const ZRValue& value);
    void removeAllObjects();

    // A new array holding the same elements (the elements stay shared).
    ZRArray copy() const;
    QStringList stringList() const; // the string elements

    const QList<ZRValue>& list() const;
    QList<ZRValue>& mutableList(); // nil arrays answer a throw-away list
    QList<ZRValue>::const_iterator begin() const;
    QList<ZRValue>::const_iterator end() const;

    bool isIdenticalTo(const ZRArray& other) const { return d == other.d; }
    bool isEqual(const ZRArray& other) const;
    bool operator==(const ZRArray& other) const { return isEqual(other); }

private:
    friend class ZRValue;
    struct Body;
    explicit ZRArray(Body* body) : d(body) {} // adopts a reference
    static void retain(Body* body);
    static void release(Body* body);
    Body* d = nullptr;
};

// The entries of a record in key order. Small records keep them in one sorted
// array (found by binary search), which a record made at its size holds inside its
// own body, so that it takes one allocation; large ones in consecutive sorted
// chunks, so that inserting into a record of many entries stays cheap. An entry is
// 24 bytes: its key (a ZRDictionaryKey, whose text callers read with view() or
// toString()) and its value.
class ZRDictionaryStorage {
public:
    using Entry = std::pair<ZRDictionaryKey, ZRValue>;
    using Chunk = std::vector<Entry>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry*;
        using reference = const Entry&;

        const_iterator() = default;
        reference operator*() const { return *m_entry; }
        pointer operator->() const { return m_entry; }
        const_iterator& operator++()
        {
            if (++m_entry == m_end && m_chunk != m_lastChunk) {
                ++m_chunk;
                m_entry = m_chunk->data();
                m_end = m_entry + m_chunk->size();
            }
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return m_entry == other.m_entry; }

    private:
        friend class ZRDictionaryStorage;
        const_iterator(const Entry* entry, const Entry* end, const Chunk* chunk = nullptr, const Chunk* lastChunk = nullptr)
            : m_entry(entry), m_end(end), m_chunk(chunk), m_lastChunk(lastChunk)
        {
        }
        const Entry* m_entry = nullptr;
        const Entry* m_end = nullptr; // of the array or chunk m_entry lies in
        const Chunk* m_chunk = nullptr;
        const Chunk* m_lastChunk = nullptr;
    };

    ZRDictionaryStorage() = default;
    ZRDictionaryStorage(const ZRDictionaryStorage&) = delete;
    ZRDictionaryStorage& operator=(const ZRDictionaryStorage&) = delete;
    ~ZRDictionaryStorage();

    const_iterator begin() const;
    const_iterator end() const;
    qsizetype size() const { return m_size; }
    bool empty() const { return m_size == 0; }

private:
    friend class ZRDictionary;
    const ZRValue* find(QStringView key) const;
    // Of a QString or a ZRDictionaryKey; an entry's key is made only when it is new.
    template <class Key>
    void insertOrAssign(const Key& key, ZRValue value);
    template <class Key>
    bool appendInOrder(const Key& key, ZRValue& value);
    bool erase(QStringView key);
    void clear();
    void adopt(Entry* entries, qsizetype count); // sorted, without duplicate keys; moved from
    Chunk* chunkFor(QStringView key);
    const Chunk* chunkFor(QStringView key) const;
    void splitChunkIfNeeded(Chunk& grown);
    void insertSmall(qsizetype at, ZRDictionaryKey&& key, ZRValue&& value);
    void eraseSmall(qsizetype at);
    void becomeChunked();
    void becomeSmall();
    void freeSmall();
    Entry* room(); // the room inside the record's body (m_roomSize entries)
    bool entriesInRoom() const { return m_roomSize > 0 && m_entries == const_cast<ZRDictionaryStorage*>(this)->room(); }

    Entry* m_entries = nullptr;          // a small record's entries (in its room, or a block of their own)
    std::vector<Chunk>* m_chunks = nullptr; // a large record's: consecutive key ranges
    qint32 m_size = 0;
    qint32 m_capacity = 0; // of m_entries
    qint32 m_roomSize = 0; // entries the body has room for
};

class ZRDictionary {
public:
    using Storage = ZRDictionaryStorage;

    ZRDictionary() = default; // nil
    ZRDictionary(std::initializer_list<std::pair<QString, ZRValue>> entries);
    static ZRDictionary create();
    // A new empty record with room for the given number of entries in its own body
    // (entries set in key order then cost no search and no further allocation).
    static ZRDictionary createWithCapacity(qsizetype entries);
    // A new record of the entries, in any order; of equal keys the last one stays.
    static ZRDictionary fromEntries(Storage::Chunk entries);

    ZRDictionary(const ZRDictionary& other);
    ZRDictionary(ZRDictionary&& other) noexcept : d(std::exchange(other.d, nullptr)) {}
    ZRDictionary& operator=(const ZRDictionary& other);
    ZRDictionary& operator=(ZRDictionary&& other) noexcept;
    ~ZRDictionary();

    bool isNil() const { return d == nullptr; }
    explicit operator bool() const { return d != nullptr; }
    // A value holding the record, taking over this reference to it without counting
    // (readers hand each container they make to its value this way); nil afterwards.
    ZRValue intoValue() &&;

    // Plain access.
    qsizetype count() const;
    bool isEmpty() const { return count() == 0; }
    ZRValue objectForKey(const QString& key) const; // nil when missing
    bool containsKey(const QString& key) const;
    QStringList allKeys() const; // in key order
    const Storage& entries() const;
    void setObject(const ZRValue& value, const QString& key); // a nil value removes the key
    void setObject(ZRValue&& value, const QString& key);
    void setObject(ZRValue&& value, const ZRDictionaryKey& key); // readers set the keys they keep
    void removeObjectForKey(const QString& key);
    void removeObjectsForKeys(const QStringList& keys);
    void removeAllObjects();
    void addEntriesFromDictionary(const ZRDictionary& other);

    // Reads of a kind: the value when it is of that kind, else null/nil.
    QString stringForKey(const QString& key) const;
    ZRArray arrayForKey(const QString& key) const;
    ZRDictionary dictionaryForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;

    // Typed reads with the conversion rules of ZRValue: neutral values for missing
    // or wrong-typed values, so that every caller applies its own default.
    bool boolForKey(const QString& key) const;
    int integerForKey(const QString& key) const;
    qint64 longLongForKey(const QString& key) const;
    float floatForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    ZRValue unarchivedObjectForKey(const QString& key) const;
    ZRValue objectForKeyPrecomposedWithCanonicalMapping(const QString& key) const;

    // Typed writes.
    void setBool(bool value, const QString& key);
    void setInteger(qint64 value, const QString& key);
    void setFloat(float value, const QString& key);
    void setDouble(double value, const QString& key);
    void setDate(const ZRDate& date, const QString& key);
    void setOrRemoveObject(const ZRValue& value, const QString& key);
    void tryToSetObject(const ZRValue& value, const QString& key);
    void archiveObject(const ZRValue& object, const QString& key);
    void addObject(const ZRValue& object, const QString& arrayKey);
    void setObjectForKeyPrecomposedWithCanonicalMapping(const ZRValue& value, const QString& key);
    void removeObjectForKeyPrecomposedWithCanonicalMapping(const QString& key);

    // A stored date, converting an older form under the fallback key once.
    std::optional<ZRDate> dateForKey(const QString& key, const QString& archivedCalendarDateFallbackKey = {});

    // Records and the user defaults.
    void tryToSetObjectsFromUserDefaults(const QStringList& keys);
    static ZRDictionary dictionaryWithUserDefaults(const QStringList& keys);
    void setUserDefaults() const;

    // Records and files.
    static ZRDictionary deeplyMutableDictionaryWithContentsOfFile(const QString& path);

    // A new record with the same entries (the values stay shared).
    ZRDictionary copy() const;
    // An independent copy of the whole tree, made through a binary property-list
    // round trip; nil when the record holds a value that is no property-list value.
    ZRDictionary deeplyMutableCopy() const;

    bool isIdenticalTo(const ZRDictionary& other) const { return d == other.d; }
    bool isEqual(const ZRDictionary& other) const;
    bool operator==(const ZRDictionary& other) const { return isEqual(other); }
    // An address that identifies the container while it lives (hash keys, logging).
    const void* identity() const { return d; }

private:
    friend class ZRValue;
    struct Body;
    explicit ZRDictionary(Body* body) : d(body) {} // adopts a reference
    const ZRValue& valueForKey(QStringView key) const; // nil when missing
    static void retain(Body* body);
    static void release(Body* body);
    Body* d = nullptr;
};

// Archives of objects that are no property-list values (colours, for example),
// stored as record data. Only classes registered here are ever decoded: data from
// elsewhere that names another class, or that does not parse, reads as nil.
namespace ZRArchiving {
using Decoder = std::function<ZRValue(const ZRValue& archivedValue)>;
void registerDecoder(const QString& className, Decoder decoder);
// The archive data of a value: property-list values archive as themselves, objects
// through their archive class. Empty when the value cannot be archived.
QByteArray archivedData(const ZRValue& value);
ZRValue unarchivedValue(const QByteArray& data);
} // namespace ZRArchiving

// The original platform's conversions of strings to numbers: leading white space is
// skipped, the longest leading number is taken, and 0 (NO) answers when none is
// there; integers saturate at the limits of their type.
namespace ZRStringConversion {
bool boolValue(QStringView text);
int intValue(QStringView text);
qint64 longLongValue(QStringView text);
double doubleValue(QStringView text);
// Whether the text begins (after white space) with a decimal number.
bool beginsWithNumber(QStringView text);
} // namespace ZRStringConversion

Q_DECLARE_TYPEINFO(ZRValue, Q_RELOCATABLE_TYPE);

// Values travel in QVariant too (menu items' data, queued calls).
Q_DECLARE_METATYPE(ZRValue)
