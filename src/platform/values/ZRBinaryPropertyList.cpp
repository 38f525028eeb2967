#include "platform/values/ZRBinaryPropertyList.h"

#include <QHash>

#include <cstring>
#include <limits>
#include <vector>

namespace ZRBinaryPropertyList {
namespace {

constexpr char kSignature[] = "bplist00";
constexpr qsizetype kSignatureLength = 8;
constexpr qsizetype kTrailerLength = 32;
constexpr int kMaximumDepth = 512;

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

quint64 readBigEndian(const uchar* p, int length)
{
    quint64 value = 0;
    for (int i = 0; i < length; ++i)
        value = (value << 8) | p[i];
    return value;
}

// --- reading ------------------------------------------------------------------------

class Reader {
public:
    explicit Reader(const QByteArray& data)
        : m_bytes(reinterpret_cast<const uchar*>(data.constData())), m_size(data.size())
    {
    }

    ZRValue read()
    {
        if (!readTrailer())
            return {};
        ZRValue root = readObject(m_topObject, 0);
        return m_failed ? ZRValue() : root;
    }

private:
    bool readTrailer()
    {
        if (m_size < kSignatureLength + 1 + kTrailerLength)
            return false;
        const uchar* trailer = m_bytes + m_size - kTrailerLength;
        m_offsetIntSize = trailer[6];
        m_refSize = trailer[7];
        const quint64 objectCount = readBigEndian(trailer + 8, 8);
        m_topObject = readBigEndian(trailer + 16, 8);
        const quint64 tableOffset = readBigEndian(trailer + 24, 8);
        m_objectsEnd = quint64(m_size - kTrailerLength);
        if (m_offsetIntSize < 1 || m_offsetIntSize > 8 || m_refSize < 1 || m_refSize > 8)
            return false;
        if (objectCount == 0 || m_topObject >= objectCount)
            return false;
        if (tableOffset < quint64(kSignatureLength) || tableOffset > m_objectsEnd)
            return false;
        if (objectCount > (m_objectsEnd - tableOffset) / quint64(m_offsetIntSize))
            return false;
        m_offsets.resize(objectCount);
        const uchar* table = m_bytes + tableOffset;
        for (quint64 i = 0; i < objectCount; ++i) {
            const quint64 offset = readBigEndian(table + i * m_offsetIntSize, m_offsetIntSize);
            if (offset < quint64(kSignatureLength) || offset >= tableOffset)
                return false;
            m_offsets[i] = offset;
        }
        m_inProgress.assign(objectCount, false);
        m_strings.resize(objectCount);
        // Objects may be shared by several references; a file whose references
        // multiply far beyond its object count is refused rather than expanded.
        m_budget = qint64(objectCount) * 8 + (1 << 20);
        return true;
    }

    ZRValue fail()
    {
        m_failed = true;
        return {};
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

    bool readReference(quint64 offset, quint64& ref) const
    {
        ref = readBigEndian(m_bytes + offset, m_refSize);
        return ref < m_offsets.size();
    }

    ZRValue readObject(quint64 ref, int depth)
    {
        if (m_failed || depth > kMaximumDepth || --m_budget < 0)
            return fail();
        if (!m_strings[ref].isNull())
            return m_strings[ref];
        quint64 offset = m_offsets[ref];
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
                return ZRDate::fromReferenceDateSeconds(readDouble(offset).doubleValue());
            return fail();
        case kData: {
            quint64 length;
            if (!readCount(low, offset, length) || !has(offset, length))
                return fail();
            return QByteArray(reinterpret_cast<const char*>(m_bytes + offset), qsizetype(length));
        }
        case kASCIIString: {
            quint64 length;
            if (!readCount(low, offset, length) || !has(offset, length))
                return fail();
            m_strings[ref] = QString::fromLatin1(reinterpret_cast<const char*>(m_bytes + offset), qsizetype(length));
            return m_strings[ref];
        }
        case kUnicodeString: {
            quint64 length;
            if (!readCount(low, offset, length) || length > m_objectsEnd || !has(offset, length * 2))
                return fail();
            QString text(qsizetype(length), Qt::Uninitialized);
            QChar* out = text.data();
            for (quint64 i = 0; i < length; ++i)
                out[i] = QChar(char16_t(readBigEndian(m_bytes + offset + 2 * i, 2)));
            m_strings[ref] = text;
            return text;
        }
        case kUID:
            if (!has(offset, low + 1u) || low > 7)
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

    ZRValue readDouble(quint64 offset)
    {
        const quint64 bits = readBigEndian(m_bytes + offset, 8);
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }

    ZRValue readArray(quint64 ref, quint8 low, quint64 offset, int depth)
    {
        quint64 count;
        if (!readCount(low, offset, count) || count > m_objectsEnd || !has(offset, count * m_refSize))
            return fail();
        if (m_inProgress[ref])
            return fail(); // a cycle
        m_inProgress[ref] = true;
        QList<ZRValue> elements;
        elements.reserve(qsizetype(count));
        for (quint64 i = 0; i < count && !m_failed; ++i) {
            quint64 child;
            if (!readReference(offset + i * m_refSize, child))
                return fail();
            elements.append(readObject(child, depth + 1));
        }
        m_inProgress[ref] = false;
        return m_failed ? ZRValue() : ZRValue(ZRArray::fromList(std::move(elements)));
    }

    ZRValue readDictionary(quint64 ref, quint8 low, quint64 offset, int depth)
    {
        quint64 count;
        if (!readCount(low, offset, count) || count > m_objectsEnd || !has(offset, count * 2 * m_refSize))
            return fail();
        if (m_inProgress[ref])
            return fail();
        m_inProgress[ref] = true;
        ZRDictionary dictionary = ZRDictionary::create();
        for (quint64 i = 0; i < count && !m_failed; ++i) {
            quint64 keyRef, valueRef;
            if (!readReference(offset + i * m_refSize, keyRef)
                || !readReference(offset + (count + i) * m_refSize, valueRef))
                return fail();
            const ZRValue key = readObject(keyRef, depth + 1);
            if (!key.isString())
                return fail();
            dictionary.setObject(readObject(valueRef, depth + 1), key.toString());
        }
        m_inProgress[ref] = false;
        return m_failed ? ZRValue() : ZRValue(dictionary);
    }

    const uchar* m_bytes;
    qsizetype m_size;
    int m_offsetIntSize = 0;
    int m_refSize = 0;
    quint64 m_topObject = 0;
    quint64 m_objectsEnd = 0;
    std::vector<quint64> m_offsets;
    std::vector<bool> m_inProgress;
    std::vector<QString> m_strings; // decoded strings by object, shared by every reference
    qint64 m_budget = 0;
    bool m_failed = false;
};

// --- writing ------------------------------------------------------------------------

int bytesNeeded(quint64 value)
{
    int bytes = 1;
    while (bytes < 8 && value >= (quint64(1) << (8 * bytes)))
        ++bytes;
    return bytes;
}

class Writer {
public:
    std::optional<QByteArray> write(const ZRValue& root, QString* error)
    {
        const quint64 top = flatten(root, 0);
        if (!m_error.isEmpty()) {
            if (error)
                *error = m_error;
            return std::nullopt;
        }
        m_refSize = bytesNeeded(m_objects.size() > 0 ? m_objects.size() - 1 : 0);
        m_out.reserve(m_objects.size() * 12);
        m_out.append(kSignature, kSignatureLength);
        std::vector<quint64> offsets(m_objects.size());
        for (size_t i = 0; i < m_objects.size(); ++i) {
            offsets[i] = quint64(m_out.size());
            encode(m_objects[i]);
        }
        const quint64 tableOffset = quint64(m_out.size());
        const int offsetIntSize = bytesNeeded(tableOffset);
        for (quint64 offset : offsets)
            appendBigEndian(offset, offsetIntSize);
        char trailer[kTrailerLength] = {};
        trailer[6] = char(offsetIntSize);
        trailer[7] = char(m_refSize);
        m_out.append(trailer, 8);
        appendBigEndian(m_objects.size(), 8);
        appendBigEndian(top, 8);
        appendBigEndian(tableOffset, 8);
        return m_out;
    }

private:
    struct Object {
        ZRValue value;
        std::vector<quint64> children; // arrays: elements; dictionaries: keys, then values
    };

    quint64 add(const ZRValue& value)
    {
        m_objects.push_back({value, {}});
        return m_objects.size() - 1;
    }

    template <class Key>
    quint64 unique(QHash<Key, quint64>& table, const Key& key, const ZRValue& value)
    {
        auto it = table.constFind(key);
        if (it != table.constEnd())
            return *it;
        const quint64 ref = add(value);
        table.insert(key, ref);
        return ref;
    }

    quint64 flatten(const ZRValue& value, int depth)
    {
        if (!m_error.isEmpty())
            return 0;
        if (depth > kMaximumDepth) {
            m_error = QStringLiteral("nesting too deep");
            return 0;
        }
        switch (value.type()) {
        case ZRValue::Type::Bool:
            return unique(m_booleans, value.boolValue(), value);
        case ZRValue::Type::Integer:
            if (value.isUnsignedBeyondInt64())
                return add(value);
            return unique(m_integers, value.longLongValue(), value);
        case ZRValue::Type::Real: {
            const double d = value.doubleValue();
            quint64 bits;
            std::memcpy(&bits, &d, 8);
            return unique(m_reals, bits, value);
        }
        case ZRValue::Type::Date: {
            const double d = value.toDate().secondsSince1970;
            quint64 bits;
            std::memcpy(&bits, &d, 8);
            return unique(m_dates, bits, value);
        }
        case ZRValue::Type::String:
            return unique(m_strings, value.toString(), value);
        case ZRValue::Type::Data:
            return unique(m_data, value.toData(), value);
        case ZRValue::Type::Array: {
            const ZRArray array = value.toArray();
            if (!enter(array.list().isEmpty() ? nullptr : &array.list()))
                return 0;
            const quint64 ref = add(value);
            std::vector<quint64> children;
            children.reserve(size_t(array.count()));
            for (const ZRValue& element : array)
                children.push_back(flatten(element, depth + 1));
            m_objects[ref].children = std::move(children);
            leave(array.list().isEmpty() ? nullptr : &array.list());
            return ref;
        }
        case ZRValue::Type::Dictionary: {
            const ZRDictionary dictionary = value.toDictionary();
            if (!enter(dictionary.identity()))
                return 0;
            const quint64 ref = add(value);
            std::vector<quint64> children(size_t(dictionary.count()) * 2);
            size_t i = 0;
            const size_t count = size_t(dictionary.count());
            for (const auto& [key, element] : dictionary.entries()) {
                children[i] = unique(m_strings, key, ZRValue(key));
                children[count + i] = flatten(element, depth + 1);
                ++i;
            }
            m_objects[ref].children = std::move(children);
            leave(dictionary.identity());
            return ref;
        }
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

    // Containers that hold themselves cannot be written.
    bool enter(const void* container)
    {
        if (!container)
            return true;
        if (m_open.contains(container)) {
            m_error = QStringLiteral("a container that holds itself");
            return false;
        }
        m_open.insert(container);
        return true;
    }

    void leave(const void* container)
    {
        if (container)
            m_open.remove(container);
    }

    void appendBigEndian(quint64 value, int length)
    {
        char bytes[8];
        for (int i = 0; i < length; ++i)
            bytes[i] = char((value >> (8 * (length - 1 - i))) & 0xFF);
        m_out.append(bytes, length);
    }

    void appendMarkerWithCount(quint8 marker, quint64 count)
    {
        if (count < 15) {
            m_out.append(char(marker | count));
            return;
        }
        m_out.append(char(marker | 0x0F));
        appendUnsigned(count);
    }

    void appendUnsigned(quint64 value)
    {
        const int bytes = bytesNeeded(value);
        const int length = bytes == 1 ? 1 : bytes == 2 ? 2 : bytes <= 4 ? 4 : 8;
        if (length == 8 && qint64(value) < 0) {
            m_out.append(char(kInteger | 4));
            appendBigEndian(0, 8);
            appendBigEndian(value, 8);
            return;
        }
        m_out.append(char(kInteger | (length == 1 ? 0 : length == 2 ? 1 : length == 4 ? 2 : 3)));
        appendBigEndian(value, length);
    }

    void appendDouble(quint8 marker, double d)
    {
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        m_out.append(char(marker));
        appendBigEndian(bits, 8);
    }

    void encode(const Object& object)
    {
        const ZRValue& value = object.value;
        switch (value.type()) {
        case ZRValue::Type::Bool:
            m_out.append(char(value.boolValue() ? kTrue : kFalse));
            break;
        case ZRValue::Type::Integer:
            if (value.isUnsignedBeyondInt64()) {
                appendUnsigned(value.unsignedLongLongValue());
            } else if (value.longLongValue() < 0) {
                m_out.append(char(kInteger | 3));
                appendBigEndian(quint64(value.longLongValue()), 8);
            } else {
                appendUnsigned(quint64(value.longLongValue()));
            }
            break;
        case ZRValue::Type::Real:
            appendDouble(kReal | 3, value.doubleValue());
            break;
        case ZRValue::Type::Date:
            appendDouble(kDate, value.toDate().secondsSinceReferenceDate());
            break;
        case ZRValue::Type::Data: {
            const QByteArray data = value.toData();
            appendMarkerWithCount(kData, quint64(data.size()));
            m_out.append(data);
            break;
        }
        case ZRValue::Type::String:
            encodeString(value.toString());
            break;
        case ZRValue::Type::Array:
            appendMarkerWithCount(kArray, object.children.size());
            for (quint64 child : object.children)
                appendBigEndian(child, m_refSize);
            break;
        case ZRValue::Type::Dictionary:
            appendMarkerWithCount(kDictionary, object.children.size() / 2);
            for (quint64 child : object.children)
                appendBigEndian(child, m_refSize);
            break;
        default:
            break;
        }
    }

    void encodeString(const QString& text)
    {
        bool ascii = true;
        for (QChar c : text)
            if (c.unicode() >= 0x80) {
                ascii = false;
                break;
            }
        if (ascii) {
            appendMarkerWithCount(kASCIIString, quint64(text.size()));
            m_out.append(text.toLatin1());
            return;
        }
        appendMarkerWithCount(kUnicodeString, quint64(text.size()));
        const qsizetype start = m_out.size();
        m_out.resize(start + 2 * text.size());
        char* out = m_out.data() + start;
        for (QChar c : text) {
            *out++ = char(c.unicode() >> 8);
            *out++ = char(c.unicode() & 0xFF);
        }
    }

    std::vector<Object> m_objects;
    QHash<bool, quint64> m_booleans;
    QHash<qint64, quint64> m_integers;
    QHash<quint64, quint64> m_reals;
    QHash<quint64, quint64> m_dates;
    QHash<QString, quint64> m_strings;
    QHash<QByteArray, quint64> m_data;
    QSet<const void*> m_open;
    QByteArray m_out;
    QString m_error;
    int m_refSize = 1;
};

} // namespace

bool hasSignature(const QByteArray& data)
{
    return data.startsWith(QByteArrayView(kSignature, kSignatureLength));
}

ZRValue read(const QByteArray& data)
{
    if (!hasSignature(data))
        return {};
    return Reader(data).read();
}

std::optional<QByteArray> write(const ZRValue& root, QString* error)
{
    return Writer().write(root, error);
}

} // namespace ZRBinaryPropertyList
