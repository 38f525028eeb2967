#include "platform/values/ZRBinaryPropertyList.h"

#include "platform/values/ZRDecodingBudget.h"
#include "platform/values/ZRInternedKeys.h"
#include "platform/values/ZRPropertyList.h"

#include <QHash>
#include <QIODevice>
#include <QScopeGuard>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZRBinaryPropertyList {
namespace {

constexpr char kSignature[] = "bplist00";
constexpr qsizetype kSignatureLength = 8;
constexpr qsizetype kTrailerLength = 32;

enum Marker : quint8 {
    kFalse = 0x08,
    kTrue = 0x09,
    kInteger = 0x10,
    kReal = 0x20,
    kDate = 0x33,
    kData = 0x40,
    kASCIIString = 0x50,
    kUnicodeString = 0x60,
    kUID = 0x80,
    kArray = 0xA0,
    kSet = 0xC0,
    kDictionary = 0xD0,
};

inline quint64 readBigEndian(const uchar* p, int length)
{
    switch (length) {
    case 1:
        return p[0];
    case 2:
        return quint64(p[0]) << 8 | p[1];
    case 3:
        return quint64(p[0]) << 16 | quint64(p[1]) << 8 | p[2];
    case 4:
        return qFromBigEndian<quint32>(p);
    case 8:
        return qFromBigEndian<quint64>(p);
    default: {
        quint64 value = 0;
        for (int i = 0; i < length; ++i)
            value = (value << 8) | p[i];
        return value;
    }
    }
}

// A big-endian number of 1 to 8 bytes at p, read with one 8-byte load: the caller
// makes sure that 8 bytes can be read there (every number within the objects and
// the offset table of a file is followed by the 32 bytes of its trailer).
inline quint64 readBigEndianWithin(const uchar* p, int length)
{
    return qFromBigEndian<quint64>(p) >> (64 - 8 * length);
}

// --- text ---------------------------------------------------------------------------

// The text loops of both directions, sixteen or eight characters at a time where
// the processor has SSE2 (every x86-64 one does); most strings of a library are
// short, so the tails matter as much as the wide steps.

// One-byte characters (ASCII, and Latin-1 as other readers take them) to UTF-16.
inline void widen(const uchar* in, qsizetype length, char16_t* out)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= length; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(bytes, zero));
    }
    if (i + 8 <= length) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, zero));
        i += 8;
    }
#endif
    for (; i < length; ++i)
        out[i] = in[i];
}

// Big-endian UTF-16 code units, as the file holds them, to the processor's order.
inline void unitsFromBigEndian(const uchar* in, qsizetype length, char16_t* out)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= length; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
            _mm_or_si128(_mm_slli_epi16(units, 8), _mm_srli_epi16(units, 8)));
    }
#endif
    for (; i < length; ++i)
        out[i] = char16_t((in[2 * i] << 8) | in[2 * i + 1]);
}

// Whether every character is below 0x80, so that the text is written in one byte each.
inline bool isASCII(QStringView text)
{
    const char16_t* in = text.utf16();
    const qsizetype length = text.size();
    qsizetype i = 0;
    char16_t high = 0;
#if defined(__SSE2__)
    __m128i all = _mm_setzero_si128();
    for (; i + 8 <= length; i += 8)
        all = _mm_or_si128(all, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
    const __m128i beyond = _mm_and_si128(all, _mm_set1_epi16(qint16(0xFF80)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(beyond, _mm_setzero_si128())) != 0xFFFF)
        return false;
#endif
    for (; i < length; ++i)
        high |= in[i];
    return high < 0x80;
}

// ASCII text to one byte a character.
inline void narrow(const char16_t* in, qsizetype length, char* out)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= length; i += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
    if (i + 8 <= length) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(units, units));
        i += 8;
    }
#endif
    for (; i < length; ++i)
        out[i] = char(in[i]);
}

// UTF-16 code units to the file's big-endian order.
inline void unitsToBigEndian(const char16_t* in, qsizetype length, char* out)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= length; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i),
            _mm_or_si128(_mm_slli_epi16(units, 8), _mm_srli_epi16(units, 8)));
    }
#endif
    for (; i < length; ++i) {
        out[2 * i] = char(in[i] >> 8);
        out[2 * i + 1] = char(in[i] & 0xFF);
    }
}

// --- reading ------------------------------------------------------------------------

// A list that grows in blocks of a fixed size and never moves what it holds: the
// reader's and the writer's lists grow to millions of entries, and a vector that
// doubles would copy them and hold up to three times their size while it does.
// Blocks already used up can be given back while the rest is still in use.
template <class T>
class BlockList {
public:
    static constexpr size_t kShift = 15; // 32,768 entries a block
    static constexpr size_t kBlockSize = size_t(1) << kShift;

    size_t size() const { return m_size; }
    T& operator[](size_t i) { return m_blocks[i >> kShift][i & (kBlockSize - 1)]; }
    const T& operator[](size_t i) const { return m_blocks[i >> kShift][i & (kBlockSize - 1)]; }

    void append(const T& value)
    {
        if (m_size == m_capacity) [[unlikely]]
            addBlock();
        (*this)[m_size++] = value;
    }

    // Makes room for count more entries, whose values are set later; answers the
    // index of the first.
    size_t extend(size_t count)
    {
        const size_t first = m_size;
        m_size += count;
        while (m_capacity < m_size) [[unlikely]]
            addBlock();
        return first;
    }

    // Calls run(entries, count) for the stretches of [from, to) that lie in one block.
    template <class Run>
    void forEachRun(size_t from, size_t to, Run run) const
    {
        while (from < to) {
            const size_t inBlock = std::min(to - from, kBlockSize - (from & (kBlockSize - 1)));
            run(&(*this)[from], inBlock);
            from += inBlock;
        }
    }

    // Gives back the blocks that lie wholly before the entry at index end.
    void releaseBefore(size_t end)
    {
        const size_t blocks = std::min(end >> kShift, m_blocks.size());
        for (; m_released < blocks; ++m_released)
            m_blocks[m_released].reset();
    }

private:
    [[gnu::noinline]] void addBlock()
    {
        m_blocks.push_back(std::make_unique_for_overwrite<T[]>(kBlockSize));
        m_capacity += kBlockSize;
    }

    std::vector<std::unique_ptr<T[]>> m_blocks;
    size_t m_size = 0;
    size_t m_capacity = 0;
    size_t m_released = 0; // blocks given back, from the first
};

// Reads the objects straight from the object table into values. Strings and data
// are decoded once per object and shared by every reference to it; keys are made
// once per object too, as kept keys (ZRInternedKeys) where they are short, so that
// the records of a library share them without counting references; containers are
// made anew for each reference (they are mutable), charged to the budget each time.
class Reader {
public:
    explicit Reader(const QByteArray& data)
        : m_bytes(reinterpret_cast<const uchar*>(data.constData())), m_size(data.size()), m_budget(data.size())
    {
    }

    // The values read are handed out only after the reader is gone, so its own
    // references to them are still unpublished.
    ~Reader()
    {
        for (size_t i = 0; i < m_shared.size(); ++i)
            m_shared[i].value.releaseUnpublished();
    }

    ZRValue read(QString* error)
    {
        ZRValue root;
        if (readTrailer())
            root = readObject(m_topObject, 0);
        if (!m_error.isEmpty()) {
            if (error)
                *error = m_error;
            return {};
        }
        return root;
    }

private:
    // A string or data object made once and shared by every later reference: its
    // value and, once it was met as a key, its key (either may be missing).
    struct Shared {
        ZRValue value;
        ZRDictionaryKey key;
    };
    // What the reader knows of each object, four bytes an object (where it starts is
    // read from the file's own offset table, which is smaller still): nothing yet,
    // 1 + its index in m_shared, or kOpen while a container is read.
    static constexpr quint32 kOpen = std::numeric_limits<quint32>::max();
    struct FreeStates {
        void operator()(quint32* states) const { std::free(states); }
    };

    bool readTrailer()
    {
        if (m_size < kSignatureLength + 1 + kTrailerLength)
            return failWith(QStringLiteral("damaged binary property list: too short"));
        const uchar* trailer = m_bytes + m_size - kTrailerLength;
        m_offsetIntSize = trailer[6];
        m_refSize = trailer[7];
        const quint64 objectCount = readBigEndian(trailer + 8, 8);
        m_topObject = readBigEndian(trailer + 16, 8);
        const quint64 tableOffset = readBigEndian(trailer + 24, 8);
        m_objectsEnd = quint64(m_size - kTrailerLength);
        if (m_offsetIntSize < 1 || m_offsetIntSize > 8 || m_refSize < 1 || m_refSize > 8 || objectCount == 0
            || m_topObject >= objectCount || tableOffset < quint64(kSignatureLength) || tableOffset > m_objectsEnd
            || objectCount > (m_objectsEnd - tableOffset) / quint64(m_offsetIntSize))
            return failWith(QStringLiteral("damaged binary property list: bad trailer"));
        m_objectCount = objectCount;
        m_table = m_bytes + tableOffset;
        for (quint64 i = 0; i < objectCount; ++i) {
            const quint64 offset = offsetOf(i);
            if (offset < quint64(kSignatureLength) || offset >= tableOffset)
                return failWith(QStringLiteral("damaged binary property list: bad offset table"));
        }
        // Zeroed pages straight from the system: only those a reference reaches are
        // ever touched.
        m_states.reset(static_cast<quint32*>(std::calloc(size_t(objectCount), sizeof(quint32))));
        if (!m_states)
            throw std::bad_alloc();
        return true;
    }

    // Where an object starts, from the offset table (checked by readTrailer).
    quint64 offsetOf(quint64 ref) const { return readBigEndianWithin(m_table + ref * m_offsetIntSize, m_offsetIntSize); }

    bool failWith(const QString& error)
    {
        if (m_error.isEmpty())
            m_error = error;
        return false;
    }

    ZRValue fail(const char* what = "damaged binary property list")
    {
        failWith(QString::fromLatin1(what));
        return {};
    }

    bool failed() const { return !m_error.isEmpty(); }

    bool spend(qint64 bytes)
    {
        if (m_budget.spend(bytes))
            return true;
        return failWith(QStringLiteral("the values would take more than %1 bytes").arg(m_budget.limit()));
    }

    bool has(quint64 offset, quint64 length) const
    {
        return offset <= m_objectsEnd && length <= m_objectsEnd - offset;
    }

    // The count that follows a marker whose low nibble is 0xF; advances offset.
    bool readCount(quint8 low, quint64& offset, quint64& count)
    {
        if (low != 0x0F) {
            count = low;
            return true;
        }
        if (!has(offset, 1))
            return false;
        const quint8 marker = m_bytes[offset];
        if ((marker & 0xF0) != kInteger || (marker & 0x0F) > 3)
            return false;
        const int length = 1 << (marker & 0x0F);
        if (!has(offset + 1, length))
            return false;
        count = readBigEndian(m_bytes + offset + 1, length);
        offset += 1 + length;
        return true;
    }

    // A reference at an offset the caller checked to lie within the objects.
    bool readReference(quint64 offset, quint64& ref) const
    {
        ref = readBigEndianWithin(m_bytes + offset, m_refSize);
        return ref < m_objectCount;
    }

    static bool isShared(quint32 state) { return state != 0 && state != kOpen; }
    Shared* sharedOf(quint64 ref) { return isShared(m_states[ref]) ? &m_shared[m_states[ref] - 1] : nullptr; }

    ZRValue readObject(quint64 ref, int depth)
    {
        if (failed() || !spend(ZRDecodingBudget::ValueCost))
            return {};
        if (const Shared* shared = sharedOf(ref); shared && !shared->value.isNil())
            return spendCopy(shared->value) ? shared->value.unpublishedCopy() : ZRValue();
        quint64 offset = offsetOf(ref);
        const quint8 marker = m_bytes[offset++];
        const quint8 low = marker & 0x0F;
        switch (marker & 0xF0) {
        case 0x00:
            if (marker == kFalse)
                return false;
            if (marker == kTrue)
                return true;
            return fail(); // the null marker and fill bytes are no property-list values
        case kInteger:
            return readInteger(low, offset);
        case kReal:
            if (low == 2 && has(offset, 4)) {
                const quint32 bits = quint32(readBigEndian(m_bytes + offset, 4));
                float f;
                std::memcpy(&f, &bits, 4);
                return double(f);
            }
            if (low == 3 && has(offset, 8))
                return readDouble(offset);
            return fail();
        case 0x30:
            if (marker == kDate && has(offset, 8))
                return ZRDate::fromReferenceDateSeconds(readDouble(offset));
            return fail();
        case kData:
            return readData(ref, low, offset);
        case kASCIIString:
        case kUnicodeString:
            return readString(ref, marker, offset);
        case kUID:
            if (!has(offset, low + 1u) || low > 7 || !spend(ZRDecodingBudget::ContainerCost))
                return fail();
            // Keyed archives refer to their objects by UID; the XML form writes it so.
            return ZRDictionary{{QStringLiteral("CF$UID"), qint64(readBigEndian(m_bytes + offset, low + 1))}};
        case kArray:
        case kSet:
            return readArray(ref, low, offset, depth);
        case kDictionary:
            return readDictionary(ref, low, offset, depth);
        default:
            return fail();
        }
    }

    ZRValue readInteger(quint8 low, quint64 offset)
    {
        if (low <= 3) {
            const int length = 1 << low;
            if (!has(offset, length))
                return fail();
            const quint64 bits = readBigEndian(m_bytes + offset, length);
            return ZRValue(qint64(bits)); // 1, 2 and 4 bytes are unsigned, 8 bytes signed
        }
        if (low == 4 && has(offset, 16)) {
            // 128-bit integers carry values beyond the signed 64-bit range.
            const quint64 high = readBigEndian(m_bytes + offset, 8);
            const quint64 bits = readBigEndian(m_bytes + offset + 8, 8);
            if (high == 0)
                return ZRValue(bits);
            if (high == std::numeric_limits<quint64>::max() && qint64(bits) < 0)
                return ZRValue(qint64(bits));
        }
        return fail();
    }

    double readDouble(quint64 offset)
    {
        const quint64 bits = readBigEndian(m_bytes + offset, 8);
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }

    // Keeps a decoded string or data for the later references to its object.
    ZRValue share(quint64 ref, ZRValue value)
    {
        sharedFor(ref).value = value.unpublishedCopy();
        return value;
    }

    // The place of an object among the shared ones, made when it is first needed.
    Shared& sharedFor(quint64 ref)
    {
        if (Shared* shared = sharedOf(ref))
            return *shared;
        const size_t index = m_shared.extend(1);
        m_states[ref] = quint32(index + 1);
        return m_shared[index];
    }

    ZRValue readData(quint64 ref, quint8 low, quint64 offset)
    {
        quint64 length;
        if (!readCount(low, offset, length) || !has(offset, length))
            return fail();
        if (!spend(ZRDecodingBudget::BufferCost + qint64(length)))
            return {};
        char* bytes;
        ZRValue data = ZRValue::uninitializedData(qsizetype(length), bytes);
        if (length > 0)
            std::memcpy(bytes, m_bytes + offset, size_t(length));
        return share(ref, std::move(data));
    }

    // The length and the place of the text of a string object (ASCII or UTF-16),
    // charged to the budget; false when the file is damaged or the budget spent.
    bool stringText(quint8 marker, quint64& offset, quint64& length)
    {
        if (!readCount(marker & 0x0F, offset, length) || length > m_objectsEnd)
            return failWith(QStringLiteral("damaged binary property list"));
        if (!has(offset, (marker & 0xF0) == kUnicodeString ? length * 2 : length))
            return failWith(QStringLiteral("damaged binary property list"));
        return spend(ZRDecodingBudget::BufferCost + 2 * qint64(length));
    }

    void decodeText(quint8 marker, quint64 offset, qsizetype length, char16_t* out) const
    {
        if ((marker & 0xF0) == kASCIIString)
            widen(m_bytes + offset, length, out);
        else
            unitsFromBigEndian(m_bytes + offset, length, out);
    }

    ZRValue readString(quint64 ref, quint8 marker, quint64 offset)
    {
        quint64 length;
        if (!stringText(marker, offset, length))
            return {};
        char16_t* text;
        ZRValue string = ZRValue::uninitializedString(qsizetype(length), text);
        decodeText(marker, offset, qsizetype(length), text);
        return share(ref, std::move(string));
    }

    // Another reference to a string or data made before shares its buffer, but is
    // charged as if it were a copy: the budget then bounds what the values would
    // take when taken apart, and a file of a million references to one large object
    // is refused rather than read.
    bool spendCopy(const ZRValue& shared)
    {
        const qint64 length = shared.isString() ? 2 * shared.stringView().size() : shared.dataView().size();
        return spend(ZRDecodingBudget::BufferCost + length);
    }

    // A key: a string object, made once and shared by every record that uses it;
    // null when the object is no string or the file is refused.
    ZRDictionaryKey readKey(quint64 ref, int depth)
    {
        if (const Shared* shared = sharedOf(ref); shared && !shared->key.isNull()) [[likely]] {
            const ZRDictionaryKey& key = shared->key;
            if (!spend(ZRDecodingBudget::ValueCost + ZRDecodingBudget::BufferCost + 2 * key.size()))
                return {};
            return key;
        }
        return readNewKey(ref, depth);
    }

    // A key object met for the first time as a key.
    [[gnu::noinline]] ZRDictionaryKey readNewKey(quint64 ref, int depth)
    {
        if (const Shared* shared = sharedOf(ref)) {
            const ZRValue& value = shared->value; // made as a value before
            if (!value.isString() || !spend(ZRDecodingBudget::ValueCost) || !spendCopy(value))
                return {};
            return keep(ref, value.stringView());
        }
        quint64 offset = offsetOf(ref);
        const quint8 marker = m_bytes[offset++];
        if ((marker & 0xF0) != kASCIIString && (marker & 0xF0) != kUnicodeString)
            return readObject(ref, depth).toString(); // refused below, as no string
        if (failed() || !spend(ZRDecodingBudget::ValueCost))
            return {};
        quint64 length;
        if (!stringText(marker, offset, length))
            return {};
        if (length <= quint64(ZRInternedKeys::MaximumLength)) {
            char16_t text[ZRInternedKeys::MaximumLength];
            decodeText(marker, offset, qsizetype(length), text);
            return keep(ref, QStringView(text, qsizetype(length)));
        }
        QString key(qsizetype(length), Qt::Uninitialized);
        decodeText(marker, offset, qsizetype(length), reinterpret_cast<char16_t*>(key.data()));
        return sharedFor(ref).key = ZRDictionaryKey(key);
    }

    // A key of up to the kept length is kept for the program; a longer one is made
    // of its own text.
    ZRDictionaryKey keep(quint64 ref, QStringView text)
    {
        return sharedFor(ref).key
            = ZRDictionaryKey(text.size() <= ZRInternedKeys::MaximumLength ? ZRInternedKeys::key(text) : text.toString());
    }

    // Opens a container: refuses cycles and nesting beyond the limit.
    bool enter(quint64 ref, int depth)
    {
        if (depth >= ZRPropertyList::MaximumNesting)
            return failWith(QStringLiteral("nesting deeper than %1 levels").arg(ZRPropertyList::MaximumNesting));
        if (m_states[ref] == kOpen)
            return failWith(QStringLiteral("damaged binary property list: a container holds itself"));
        m_states[ref] = kOpen;
        return spend(ZRDecodingBudget::ContainerCost);
    }

    void leave(quint64 ref) { m_states[ref] = 0; }

    ZRValue readArray(quint64 ref, quint8 low, quint64 offset, int depth)
    {
        quint64 count;
        if (!readCount(low, offset, count) || count > m_objectsEnd || !has(offset, count * m_refSize))
            return fail();
        if (!enter(ref, depth))
            return {};
        // The elements gather at the end of the reader's list (those of the arrays
        // inside are taken off it before), and the array is made from them at its
        // size, in one allocation.
        const size_t first = m_elements.size();
        const auto takeElements = qScopeGuard([&] { m_elements.resize(first); });
        for (quint64 i = 0; i < count && !failed(); ++i) {
            quint64 child;
            if (!readReference(offset + i * m_refSize, child))
                return fail();
            ZRValue element = readObject(child, depth + 1);
            m_elements.push_back(std::move(element));
        }
        leave(ref);
        if (failed())
            return {};
        return ZRArray::fromElements(m_elements.data() + first, qsizetype(count)).intoValue();
    }

    ZRValue readDictionary(quint64 ref, quint8 low, quint64 offset, int depth)
    {
        quint64 count;
        if (!readCount(low, offset, count) || count > m_objectsEnd || !has(offset, count * 2 * m_refSize))
            return fail();
        if (!enter(ref, depth) || !spend(qint64(count) * (ZRDecodingBudget::EntryCost - 2 * ZRDecodingBudget::ValueCost)))
            return {};
        // A record of the usual size is made with room for its entries in its body,
        // and they go there as they are read (in key order, as writers leave them,
        // each costs one comparison); a larger one is made from them in one go.
        const bool inBody = count <= kEntriesInBody;
        ZRDictionary record = inBody ? ZRDictionary::createWithCapacity(qsizetype(count)) : ZRDictionary();
        ZRDictionary::Storage::Chunk entries;
        if (!inBody)
            entries.reserve(size_t(count));
        for (quint64 i = 0; i < count && !failed(); ++i) {
            quint64 keyRef, valueRef;
            if (!readReference(offset + i * m_refSize, keyRef)
                || !readReference(offset + (count + i) * m_refSize, valueRef))
                return fail();
            ZRDictionaryKey key = readKey(keyRef, depth + 1);
            if (key.isNull())
                return fail();
            if (inBody)
                record.setObject(readObject(valueRef, depth + 1), key);
            else
                entries.emplace_back(std::move(key), readObject(valueRef, depth + 1));
        }
        leave(ref);
        if (failed())
            return {};
        return inBody ? std::move(record).intoValue() : ZRDictionary::fromEntries(std::move(entries)).intoValue();
    }

    static constexpr quint64 kEntriesInBody = 64;

    const uchar* m_bytes;
    qsizetype m_size;
    ZRDecodingBudget m_budget;
    int m_offsetIntSize = 0;
    int m_refSize = 0;
    quint64 m_topObject = 0;
    quint64 m_objectsEnd = 0;
    quint64 m_objectCount = 0;
    const uchar* m_table = nullptr; // the file's offset table
    std::unique_ptr<quint32[], FreeStates> m_states;
    BlockList<Shared> m_shared; // decoded strings and data, shared by every reference (unpublished)
    std::vector<ZRValue> m_elements; // of the arrays being read, innermost last
    QString m_error;
};

// --- writing ------------------------------------------------------------------------

int bytesNeeded(quint64 value)
{
    int bytes = 1;
    while (bytes < 8 && value >= (quint64(1) << (8 * bytes)))
        ++bytes;
    return bytes;
}

constexpr quint32 kNoObject = std::numeric_limits<quint32>::max();

// Where each object of the file starts: four bytes an object, and four more only
// once a file grows past 4 GB.
class ObjectOffsets {
public:
    size_t size() const { return m_low.size(); }
    bool isWide() const { return m_wide; }

    void append(quint64 offset)
    {
        m_low.append(quint32(offset));
        if (m_wide)
            m_high.append(quint32(offset >> 32));
        else if (offset >> 32)
            widen(m_low.size() - 1, offset);
    }

    void set(size_t object, quint64 offset)
    {
        m_low[object] = quint32(offset);
        if (m_wide)
            m_high[object] = quint32(offset >> 32);
        else if (offset >> 32)
            widen(object, offset);
    }

    quint64 operator[](size_t object) const
    {
        return m_low[object] | (m_wide ? quint64(m_high[object]) << 32 : 0);
    }

    const BlockList<quint32>& low() const { return m_low; }

private:
    void widen(size_t object, quint64 offset)
    {
        m_wide = true;
        m_high.extend(m_low.size());
        for (size_t i = 0; i < m_high.size(); ++i)
            m_high[i] = 0;
        m_high[object] = quint32(offset >> 32);
    }

    BlockList<quint32> m_low;
    BlockList<quint32> m_high; // only once an offset needs more than 32 bits
    bool m_wide = false;
};

// The tree and the uniquing tables lie scattered over far more memory than the
// caches hold, so the writer spends most of its time waiting for memory; it asks for
// lines it will need shortly, so that those waits overlap.
inline void prefetchLine(const void* address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

// The bits of a 64-bit key spread over the whole word (the finaliser of SplitMix64).
quint64 mixed(quint64 key)
{
    key = (key ^ (key >> 30)) * 0xbf58476d1ce4e5b9ULL;
    key = (key ^ (key >> 27)) * 0x94d049bb133111ebULL;
    return key ^ (key >> 31);
}

// Object numbers by value, for uniquing: open addressing with linear probing over
// small slots, kept at most half full, so that a lookup among the hundreds of
// thousands of values of a library touches few cache lines.
//
// Numbers (by their 64 bits) are held in the slots themselves.
class NumberTable {
public:
    NumberTable() : m_slots(1024) {}

    // Asks for the slot where the key's look-up starts, ahead of the look-up.
    void prefetch(quint64 key) const { prefetchLine(&m_slots[mixed(key) & (m_slots.size() - 1)]); }

    // The object already numbered for the key; else kNoObject, and the key is noted
    // as the given object's.
    quint32 findOrAdd(quint64 key, quint32 object)
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = mixed(key) & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.object == kNoObject) {
                slot = {key, object};
                if (++m_count * 2 > m_slots.size())
                    grow();
                return kNoObject;
            }
            if (slot.key == key)
                return slot.object;
        }
    }

    // Gives the table's memory back once the look-ups are done.
    void release() { m_slots = {}; }

private:
    struct Slot {
        quint64 key = 0;
        quint32 object = kNoObject;
    };

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.object == kNoObject)
                continue;
            size_t i = mixed(slot.key) & mask;
            while (m_slots[i].object != kNoObject)
                i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }

    std::vector<Slot> m_slots; // a power of two of them
    size_t m_count = 0;
};

// Strings and data: each slot holds 32 bits of the key's hash and the key's place
// in a list of the keys (plus one: 0 marks a free slot), which is compared only when
// the hashes agree. The hash kept in the slot also places it when the table grows,
// so that growing neither hashes a text again nor touches the list of keys.
template <class View>
class TextTable {
public:
    TextTable() : m_slots(1024) {}

    quint32 findOrAdd(View key, quint32 object)
    {
        const quint32 hash = hashOf(key);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.key == 0) {
                m_keys.append({key, object});
                slot = {hash, quint32(m_keys.size())};
                if (m_keys.size() * 2 > m_slots.size())
                    grow();
                return kNoObject;
            }
            if (slot.hash == hash) {
                const Key& known = m_keys[slot.key - 1];
                if (sameBytes(known.view, key))
                    return known.object;
            }
        }
    }

    // Gives the table's memory back once the look-ups are done.
    void release()
    {
        m_slots = {};
        m_keys = {};
    }

private:
    static bool sameBytes(View a, View b)
    {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size()) * sizeof(*a.data())) == 0;
    }

    // Qt's seeded hash (its fast one; unseeded it takes a slower one), seeded per
    // process so that no file can be made of colliding strings; both halves folded
    // into the 32 bits kept.
    static quint32 hashOf(View key)
    {
        const quint64 hash = qHash(key, QHashSeed::globalSeed());
        return quint32(hash ^ (hash >> 32));
    }

    struct Slot {
        quint32 hash = 0;
        quint32 key = 0; // 1 + its index in m_keys; 0 while free
    };
    struct Key {
        View view;
        quint32 object;
    };

    void grow()
    {
        std::vector<Slot> larger(m_slots.size() * 2);
        const size_t mask = larger.size() - 1;
        for (const Slot& slot : m_slots) {
            if (slot.key == 0)
                continue;
            size_t i = slot.hash & mask;
            while (larger[i].key != 0)
                i = (i + 1) & mask;
            larger[i] = slot;
        }
        m_slots.swap(larger);
    }

    std::vector<Slot> m_slots; // a power of two of them
    BlockList<Key> m_keys;      // in blocks: a doubling vector would copy a million of them
};

// The bytes of a property list as they are written: kept whole in memory, or
// passed on to a device in pieces of about a megabyte, so that writing a file does
// not hold all of it (the offsets count from the start either way).
class Output {
public:
    explicit Output(QIODevice* device) : m_device(device) {}

    quint64 position() const { return m_passedOn + quint64(m_used); }
    bool failed() const { return m_failed; }

    // Room for bytes at the end; in memory the buffer grows by doubling.
    char* room(qsizetype bytes)
    {
        if (m_used + bytes > m_buffer.size()) {
            if (m_device) {
                passOn();
                if (bytes > m_buffer.size())
                    m_buffer.resize(std::max(bytes, kPieceSize));
            } else {
                m_buffer.resize(grownSize(m_used + bytes));
            }
        }
        char* at = m_buffer.data() + m_used;
        m_used += bytes;
        return at;
    }

    // The whole list (in memory), or nothing once the device has taken the rest.
    QByteArray finish()
    {
        if (m_device) {
            passOn();
            return {};
        }
        m_buffer.resize(m_used);
        m_buffer.squeeze();
        return std::move(m_buffer);
    }

private:
    static constexpr qsizetype kPieceSize = 1 << 20;
    static constexpr qsizetype kLargeSize = qsizetype(64) << 20;

    // Doubling, but past a megabyte straight to 64 MB: a block that large is mapped
    // by itself, so that growing it further and trimming it at the end move no
    // bytes, and pages never written are never touched.
    qsizetype grownSize(qsizetype needed) const
    {
        const qsizetype doubled = std::max(2 * m_buffer.size(), needed + (1 << 16));
        return doubled > kPieceSize ? std::max(doubled, kLargeSize) : doubled;
    }

    void passOn()
    {
        if (m_used > 0 && !m_failed && m_device->write(m_buffer.constData(), m_used) != m_used)
            m_failed = true;
        m_passedOn += quint64(m_used);
        m_used = 0;
        if (m_buffer.isEmpty())
            m_buffer.resize(kPieceSize);
    }

    QIODevice* m_device;
    QByteArray m_buffer; // its size is the room made so far; m_used bytes of it are written
    qsizetype m_used = 0;
    quint64 m_passedOn = 0; // bytes given to the device before the buffer's
    bool m_failed = false;
};

// Writes in one pass over the tree: every scalar is uniqued by its value and encoded
// as soon as it is first met; containers are numbered on the way down and encoded
// at the end, when the number of objects (and so the size of a reference) is known.
// The values of the keys the options name are encoded as they come, without a look
// for an equal value: they do not repeat, and the look would cost more than it saves.
class Writer {
public:
    Writer(QIODevice* device, const QStringList& keysOfValuesThatDoNotRepeat)
        : m_output(device), m_plainKeys(keysOfValuesThatDoNotRepeat)
    {
    }

    std::optional<QByteArray> write(const ZRValue& root, QString* error)
    {
        appendBytes(kSignature, kSignatureLength);
        const quint32 top = visit(root, 0);
        if (!m_error.isEmpty()) {
            if (error)
                *error = m_error;
            return std::nullopt;
        }
        // The look-ups are done with: their tables go before the containers are
        // encoded, and each stretch of references goes once it is written.
        releaseUniquingTables();
        m_refSize = bytesNeeded(m_offsets.size() - 1);
        encodeContainers();
        const quint64 tableOffset = m_output.position();
        const int offsetIntSize = bytesNeeded(tableOffset);
        appendOffsetTable(offsetIntSize);
        char trailer[8] = {};
        trailer[6] = char(offsetIntSize);
        trailer[7] = char(m_refSize);
        appendBytes(trailer, 8);
        appendBigEndian(m_offsets.size(), 8);
        appendBigEndian(top, 8);
        appendBigEndian(tableOffset, 8);
        QByteArray bytes = m_output.finish();
        if (m_output.failed()) {
            if (error)
                *error = QStringLiteral("the file could not be written");
            return std::nullopt;
        }
        return bytes;
    }

private:
    // A container to encode at the end. Its references lie in m_children after
    // those of the containers before it (elements, or keys then values).
    struct Container {
        quint32 object;
        quint32 countAndKind; // elements, or entries of a dictionary; kDictionaryBit for a dictionary

        static constexpr quint32 kDictionaryBit = quint32(1) << 31;
        bool isDictionary() const { return countAndKind & kDictionaryBit; }
        quint32 count() const { return countAndKind & ~kDictionaryBit; }
        size_t references() const { return isDictionary() ? 2 * size_t(count()) : count(); }
    };

    // The strings met last, by the address of their text: the keys of every record
    // (one buffer per distinct key when the tree was read from a file) are found
    // without hashing their text again.
    static constexpr size_t kRecentStrings = 4096;
    struct RecentString {
        const char16_t* text;
        qsizetype size;
        quint32 object;
        mutable qint8 plain; // whether values of this key are written as they come; -1: not yet known
    };

    // A new object whose bytes start here.
    quint32 beginObject()
    {
        if (m_offsets.size() >= kNoObject) [[unlikely]]
            m_error = QStringLiteral("too many objects");
        m_offsets.append(m_output.position());
        return quint32(m_offsets.size() - 1);
    }

    template <class Table, class Key, class Encode>
    quint32 unique(Table& table, const Key& key, Encode encode)
    {
        const quint32 next = quint32(m_offsets.size());
        const quint32 found = table.findOrAdd(key, next);
        if (found != kNoObject)
            return found;
        beginObject();
        encode();
        return next;
    }

    static quint64 bitsOf(double d)
    {
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        return bits;
    }

    // A value of a key whose values do not repeat: a scalar gets an object of its own.
    quint32 visitPlain(const ZRValue& value, int depth)
    {
        switch (value.type()) {
        case ZRValue::Type::String: {
            const quint32 object = beginObject();
            encodeString(value.stringView());
            return object;
        }
        case ZRValue::Type::Data: {
            const quint32 object = beginObject();
            encodeData(value.dataView());
            return object;
        }
        default:
            return visit(value, depth);
        }
    }

    quint32 visit(const ZRValue& value, int depth)
    {
        switch (value.type()) {
        case ZRValue::Type::Bool: {
            quint32& object = value.boolValue() ? m_true : m_false;
            if (object == kNoObject) {
                object = beginObject();
                appendByte(value.boolValue() ? kTrue : kFalse);
            }
            return object;
        }
        case ZRValue::Type::Integer:
            if (value.isUnsignedBeyondInt64()) {
                const quint32 object = beginObject();
                appendUnsigned(value.unsignedLongLongValue());
                return object;
            }
            return unique(m_integers, quint64(value.longLongValue()), [&] { encodeInteger(value.longLongValue()); });
        case ZRValue::Type::Real:
            return unique(m_reals, bitsOf(value.doubleValue()), [&] { appendDouble(kReal | 3, value.doubleValue()); });
        case ZRValue::Type::Date: {
            const ZRDate date = value.toDate();
            return unique(m_dates, bitsOf(date.secondsSince1970),
                [&] { appendDouble(kDate, date.secondsSinceReferenceDate()); });
        }
        case ZRValue::Type::String:
            return string(value.stringView());
        case ZRValue::Type::Data: {
            const QByteArrayView data = value.dataView();
            return unique(m_data, data, [&] { encodeData(data); });
        }
        case ZRValue::Type::Array:
            return array(value, depth);
        case ZRValue::Type::Dictionary:
            return dictionary(value, depth);
        case ZRValue::Type::Nil:
            m_error = QStringLiteral("a missing value");
            return 0;
        case ZRValue::Type::Null:
            m_error = QStringLiteral("a null value");
            return 0;
        case ZRValue::Type::Object:
            m_error = QStringLiteral("an object that is no property-list value");
            return 0;
        }
        return 0;
    }

    // Strings are uniqued by their text; see RecentString.
    quint32 string(QStringView text) { return recentString(text).object; }

    const RecentString& recentString(QStringView text)
    {
        RecentString& recent = m_recentStrings[(quintptr(text.utf16()) >> 4) % kRecentStrings];
        if (recent.text == text.utf16() && recent.size == text.size()) [[likely]]
            return recent;
        return noteString(text, recent);
    }

    // A string not met lately (its text looked up), noted in the given place.
    [[gnu::noinline]] const RecentString& noteString(QStringView text, RecentString& recent)
    {
        const quint32 object = unique(m_strings, text, [&] { encodeString(text); });
        recent = {text.utf16(), text.size(), object, -1};
        return recent;
    }

    // Opens a container; a container that holds itself runs into the nesting limit,
    // and is then told apart from one that is merely deep.
    bool enter(const void* container, int depth)
    {
        if (depth < ZRPropertyList::MaximumNesting) {
            m_open.push_back(container);
            return true;
        }
        const bool cycle = std::count(m_open.begin(), m_open.end(), container) > 0;
        m_error = cycle ? QStringLiteral("a container that holds itself") : QStringLiteral("nesting too deep");
        return false;
    }

    // Numbers a container, to be encoded at the end, and makes room for its
    // references; answers the index of the first.
    size_t beginContainer(quint32 object, size_t count, bool dictionary)
    {
        if (count >= Container::kDictionaryBit || m_offsets.size() >= kNoObject) {
            m_error = QStringLiteral("too many objects");
            return 0;
        }
        m_offsets.append(0); // placed with the containers at the end
        m_containers.append({object, quint32(count) | (dictionary ? Container::kDictionaryBit : 0)});
        return m_children.extend(dictionary ? 2 * count : count);
    }

    quint32 array(const ZRValue& value, int depth)
    {
        const QList<ZRValue>& elements = value.elements();
        if (!m_error.isEmpty() || !enter(value.sharedStorage(), depth))
            return 0;
        const quint32 object = quint32(m_offsets.size());
        const size_t first = beginContainer(object, size_t(elements.size()), false);
        if (!m_error.isEmpty())
            return 0;
        const qsizetype count = elements.size();
        for (qsizetype i = 0; i < count; ++i) {
            // Two elements ahead their storage, one ahead the entries of a record.
            if (i + 2 < count)
                prefetchLine(elements[i + 2].sharedStorage());
            if (i + 1 < count)
                prefetchEntries(elements[i + 1]);
            const quint32 child = visit(elements[i], depth + 1);
            m_children[first + size_t(i)] = child;
        }
        m_open.pop_back();
        return object;
    }

    static void prefetchEntries(const ZRValue& value)
    {
        if (!value.isDictionary())
            return;
        const ZRDictionaryStorage& entries = value.entries();
        if (entries.empty())
            return;
        // The first entries lie together (in one array, or the first chunk).
        const char* start = reinterpret_cast<const char*>(&*entries.begin());
        const size_t bytes = size_t(std::min<qsizetype>(entries.size(), 32)) * sizeof(ZRDictionaryStorage::Entry);
        for (size_t at = 0; at < bytes; at += 64)
            prefetchLine(start + at);
    }

    // Before a record is written: the storage of its values, and the table slots
    // where the look-ups of its numbers start.
    void prefetchValues(const ZRDictionaryStorage& entries) const
    {
        for (const auto& entry : entries) {
            const ZRValue& element = entry.second;
            switch (element.type()) {
            case ZRValue::Type::Integer:
                if (!element.isUnsignedBeyondInt64())
                    m_integers.prefetch(quint64(element.longLongValue()));
                break;
            case ZRValue::Type::Real:
                m_reals.prefetch(bitsOf(element.doubleValue()));
                break;
            case ZRValue::Type::Date:
                m_dates.prefetch(bitsOf(element.toDate().secondsSince1970));
                break;
            case ZRValue::Type::String:
            case ZRValue::Type::Data:
            case ZRValue::Type::Array:
            case ZRValue::Type::Dictionary:
                prefetchLine(element.sharedStorage());
                break;
            default:
                break;
            }
        }
    }

    quint32 dictionary(const ZRValue& value, int depth)
    {
        const ZRDictionaryStorage& entries = value.entries();
        if (!m_error.isEmpty() || !enter(value.sharedStorage(), depth))
            return 0;
        const quint32 object = quint32(m_offsets.size());
        const size_t count = size_t(entries.size());
        const size_t first = beginContainer(object, count, true);
        if (!m_error.isEmpty())
            return 0;
        prefetchValues(entries);
        size_t i = first;
        for (const auto& [key, element] : entries) {
            const RecentString& keyString = recentString(key);
            m_children[i] = keyString.object;
            const quint32 valueObject
                = isPlainKey(keyString) ? visitPlain(element, depth + 1) : visit(element, depth + 1);
            m_children[i + count] = valueObject;
            ++i;
        }
        m_open.pop_back();
        return object;
    }

    // Whether values of the key are written as they come; noted with the key's
    // string, so that it is worked out once per key of the tree.
    bool isPlainKey(const RecentString& key)
    {
        if (key.plain < 0) {
            const QStringView text(key.text, key.size);
            key.plain = std::any_of(m_plainKeys.begin(), m_plainKeys.end(),
                [&](const QString& plain) { return QStringView(plain) == text; });
        }
        return key.plain > 0;
    }

    void releaseUniquingTables()
    {
        m_integers.release();
        m_reals.release();
        m_dates.release();
        m_strings.release();
        m_data.release();
    }

    // Every container in the order numbered, each with its references; the lists
    // give back their blocks as the encoding passes them.
    void encodeContainers()
    {
        size_t firstChild = 0;
        for (size_t i = 0; i < m_containers.size(); ++i) {
            const Container container = m_containers[i];
            m_offsets.set(container.object, m_output.position());
            const quint8 marker = container.isDictionary() ? kDictionary : kArray;
            const size_t end = firstChild + container.references();
            if (container.count() < 15 && end - firstChild < 64) {
                // The common small container: marker and references in one piece.
                encodeSmallContainer(quint8(marker | container.count()), firstChild, end);
            } else {
                appendMarkerWithCount(marker, container.count());
                m_children.forEachRun(firstChild, end, [&](const quint32* references, size_t count) {
                    appendBigEndianList(references, count, m_refSize);
                });
            }
            firstChild = end;
            if ((i & (BlockList<Container>::kBlockSize - 1)) == 0) {
                m_children.releaseBefore(firstChild);
                m_containers.releaseBefore(i);
            }
        }
        m_children = {};
        m_containers = {};
    }

    void encodeSmallContainer(quint8 marker, size_t firstChild, size_t end)
    {
        const size_t count = end - firstChild;
        uchar* out = reinterpret_cast<uchar*>(room(qsizetype(1 + count * m_refSize)));
        *out++ = marker;
        m_children.forEachRun(firstChild, end, [&](const quint32* references, size_t n) {
            storeBigEndian(references, n, m_refSize, out);
            out += n * m_refSize;
        });
    }

    void appendOffsetTable(int width)
    {
        if (!m_offsets.isWide()) {
            m_offsets.low().forEachRun(0, m_offsets.size(),
                [&](const quint32* offsets, size_t count) { appendBigEndianList(offsets, count, width); });
            return;
        }
        for (size_t object = 0; object < m_offsets.size(); ++object)
            appendBigEndian(m_offsets[object], width);
    }

    // The numbers, each in width big-endian bytes, in pieces, so that a device's
    // buffer stays at its size.
    template <class Int>
    void appendBigEndianList(const Int* values, size_t count, int width)
    {
        constexpr size_t kPiece = 1 << 16;
        for (size_t at = 0; at < count; at += kPiece) {
            const size_t n = std::min(kPiece, count - at);
            storeBigEndian(values + at, n, width, reinterpret_cast<uchar*>(room(qsizetype(n) * width)));
        }
    }

    template <class Int>
    static void storeBigEndian(const Int* values, size_t count, int width, uchar* out)
    {
        switch (width) {
        case 1:
            for (size_t i = 0; i < count; ++i)
                out[i] = uchar(values[i]);
            return;
        case 2:
            for (size_t i = 0; i < count; ++i)
                qToBigEndian(quint16(values[i]), out + 2 * i);
            return;
        case 3:
            // Four bytes stored for three, each store's last byte overwritten by the
            // next; the last number, byte by byte, stays within the room.
            for (size_t i = 0; i + 1 < count; ++i, out += 3)
                qToBigEndian(quint32(values[i]) << 8, out);
            if (count > 0) {
                out[0] = uchar(values[count - 1] >> 16);
                out[1] = uchar(values[count - 1] >> 8);
                out[2] = uchar(values[count - 1]);
            }
            return;
        case 4:
            for (size_t i = 0; i < count; ++i)
                qToBigEndian(quint32(values[i]), out + 4 * i);
            return;
        default:
            for (size_t i = 0; i < count; ++i, out += width)
                for (int b = 0; b < width; ++b)
                    out[b] = uchar(quint64(values[i]) >> (8 * (width - 1 - b)));
        }
    }

    char* room(qsizetype bytes) { return m_output.room(bytes); }

    void appendByte(quint8 byte) { *room(1) = char(byte); }

    void appendBytes(const char* bytes, qsizetype length)
    {
        if (length > 0)
            std::memcpy(room(length), bytes, size_t(length));
    }

    void appendBigEndian(quint64 value, int length)
    {
        uchar* out = reinterpret_cast<uchar*>(room(length));
        switch (length) {
        case 1:
            *out = uchar(value);
            return;
        case 2:
            qToBigEndian(quint16(value), out);
            return;
        case 4:
            qToBigEndian(quint32(value), out);
            return;
        case 8:
            qToBigEndian(value, out);
            return;
        default:
            for (int i = 0; i < length; ++i)
                out[i] = uchar(value >> (8 * (length - 1 - i)));
        }
    }

    void appendMarkerWithCount(quint8 marker, quint64 count)
    {
        if (count < 15) {
            appendByte(quint8(marker | count));
            return;
        }
        appendByte(marker | 0x0F);
        appendUnsigned(count);
    }

    // An integer object in the fewest of 1, 2, 4 or 8 bytes (16 beyond the signed
    // 64-bit range).
    void appendUnsigned(quint64 value)
    {
        if (value < 0x100) {
            uchar* out = reinterpret_cast<uchar*>(room(2));
            out[0] = kInteger;
            out[1] = uchar(value);
        } else if (value < 0x10000) {
            uchar* out = reinterpret_cast<uchar*>(room(3));
            out[0] = kInteger | 1;
            qToBigEndian(quint16(value), out + 1);
        } else if (value < 0x100000000ULL) {
            uchar* out = reinterpret_cast<uchar*>(room(5));
            out[0] = kInteger | 2;
            qToBigEndian(quint32(value), out + 1);
        } else if (qint64(value) >= 0) {
            appendSigned64(qint64(value));
        } else {
            uchar* out = reinterpret_cast<uchar*>(room(17));
            out[0] = kInteger | 4;
            std::memset(out + 1, 0, 8);
            qToBigEndian(value, out + 9);
        }
    }

    void appendSigned64(qint64 value)
    {
        uchar* out = reinterpret_cast<uchar*>(room(9));
        out[0] = kInteger | 3;
        qToBigEndian(quint64(value), out + 1);
    }

    void encodeInteger(qint64 value)
    {
        if (value < 0)
            appendSigned64(value);
        else
            appendUnsigned(quint64(value));
    }

    void appendDouble(quint8 marker, double d)
    {
        uchar* out = reinterpret_cast<uchar*>(room(9));
        out[0] = marker;
        qToBigEndian(bitsOf(d), out + 1);
    }

    void encodeData(QByteArrayView data)
    {
        appendMarkerWithCount(kData, quint64(data.size()));
        appendBytes(data.data(), data.size());
    }

    void encodeString(QStringView text)
    {
        const bool ascii = isASCII(text);
        appendMarkerWithCount(ascii ? kASCIIString : kUnicodeString, quint64(text.size()));
        char* out = room((ascii ? 1 : 2) * text.size());
        if (ascii)
            narrow(text.utf16(), text.size(), out);
        else
            unitsToBigEndian(text.utf16(), text.size(), out);
    }


    Output m_output;
    const QStringList m_plainKeys;
    RecentString m_recentStrings[kRecentStrings] = {};
    ObjectOffsets m_offsets;          // by object
    BlockList<quint32> m_children;    // the references of every container, one after another
    BlockList<Container> m_containers;
    std::vector<const void*> m_open; // the containers being written, outermost first
    quint32 m_true = kNoObject;
    quint32 m_false = kNoObject;
    NumberTable m_integers;
    NumberTable m_reals; // by their bits
    NumberTable m_dates;
    TextTable<QStringView> m_strings; // views into the tree, which outlives the write
    TextTable<QByteArrayView> m_data;
    QString m_error;
    int m_refSize = 1;
};

} // namespace

bool hasSignature(const QByteArray& data)
{
    return data.startsWith(QByteArrayView(kSignature, kSignatureLength));
}

ZRValue read(const QByteArray& data, QString* error)
{
    if (!hasSignature(data)) {
        if (error)
            *error = QStringLiteral("not a binary property list");
        return {};
    }
    return Reader(data).read(error);
}

std::optional<QByteArray> write(const ZRValue& root, QString* error, const QStringList& keysOfValuesThatDoNotRepeat)
{
    return Writer(nullptr, keysOfValuesThatDoNotRepeat).write(root, error);
}

bool write(const ZRValue& root, QIODevice& device, QString* error, const QStringList& keysOfValuesThatDoNotRepeat)
{
    return Writer(&device, keysOfValuesThatDoNotRepeat).write(root, error).has_value();
}

} // namespace ZRBinaryPropertyList
