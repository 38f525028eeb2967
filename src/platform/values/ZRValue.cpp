/*
 * Implements a sixteen-byte value that can hold any property-list type or an object, together with
 * its arrays, its dates and the rules for reading numbers from text. Strings and data refer to a
 * counted Qt buffer, while arrays, dictionaries and objects refer to a counted body, so turning an
 * array into a value and back shares its contents and a change through one handle shows in the
 * other. deepCopy() gives independent containers. Number getters leave the less direct kinds to
 * the functions ending in OfOtherKinds, which read strings through ZRStringConversion. Reads of a
 * nil array answer nil or empty, and edits to it have no effect.
 */
#include "platform/values/ZRValue.h"

#include <QTimeZone>
#include <QtCore/qarraydata.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>

// --- ZRDate ------------------------------------------------------------------------

ZRDate ZRDate::now()
{
    return {double(QDateTime::currentMSecsSinceEpoch()) / 1000.0};
}

ZRDate ZRDate::distantPast()
{
    return {-62135769600.0}; // the platform's value, counted in the Julian calendar
}

ZRDate ZRDate::distantFuture()
{
    return {64092211200.0};
}

ZRDate ZRDate::fromDateTime(const QDateTime& dateTime)
{
    return {double(dateTime.toMSecsSinceEpoch()) / 1000.0};
}

ZRDate ZRDate::fromReferenceDateSeconds(double secondsSince2001)
{
    return {secondsSince2001 + kReferenceDateOffset};
}

QDateTime ZRDate::toDateTime() const
{
    // Rounds down, not toward zero, so times before 1970 keep their order: -0.0005 seconds becomes
    // -1 ms, where a plain cast would give 0.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(secondsSince1970 * 1000.0)), Qt::UTC);
}

bool ZRDate::isDistantPast() const
{
    // Takes in earlier dates as well, not just the exact marker.
    return secondsSince1970 <= distantPast().secondsSince1970;
}

// --- ZRObject -----------------------------------------------------------------------

ZRObject::~ZRObject() = default;

// Identity is the default; a subclass with comparable contents overrides it, and
// ZRValue::isEqual() then follows that answer.
bool ZRObject::isEqual(const ZRObject& other) const
{
    return this == &other;
}

QString ZRObject::archiveClassName() const
{
    return {};
}

ZRValue ZRObject::archivedValue() const
{
    return {};
}

// --- string conversions --------------------------------------------------------------

namespace ZRStringConversion {
namespace {

// Line breaks do not count as leading space, so "\n12" has no leading number and converts to 0.
bool isLeadingSpace(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

qsizetype skipSpace(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isLeadingSpace(text[i]))
        ++i;
    return i;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The leading integer with saturation at [minimum, maximum].
template <class Int>
Int integerValue(QStringView text)
{
    qsizetype i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    using Limits = std::numeric_limits<Int>;
    // Accumulate as a negative number, whose range is the larger one.
    Int value = 0;
    bool saturated = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const int digit = text[i].unicode() - '0';
        // Tests before multiplying, since signed overflow is undefined. For 32 bits, a value of
        // -214748364 still accepts the digit 8, giving exactly the minimum; with the digit 9 the
        // limit becomes -214748363 and the number saturates.
        if (value < (Limits::min() + digit) / 10) {
            saturated = true;
            break;
        }
        value = value * 10 - digit;
    }
    if (saturated)
        return negative ? Limits::min() : Limits::max();
    if (negative)
        return value;
    // The minimum has no positive counterpart, so "2147483648" read as an int answers 2147483647
    // here.
    return value == Limits::min() ? Limits::max() : Int(-value);
}

} // namespace

// Skips spaces, one sign and zeros, then lets the next character decide. "007" and "yes" are true;
// "000" and "no" are false, and so is "0.5", because the character after the zero is a point.
bool boolValue(QStringView text)
{
    qsizetype i = skipSpace(text);
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    while (i < text.size() && text[i] == QLatin1Char('0'))
        ++i;
    if (i >= text.size())
        return false;
    const QChar c = text[i];
    return c == QLatin1Char('Y') || c == QLatin1Char('y') || c == QLatin1Char('T') || c == QLatin1Char('t')
        || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
}

int intValue(QStringView text)
{
    return integerValue<int>(text);
}

qint64 longLongValue(QStringView text)
{
    return integerValue<qint64>(text);
}

// Tells text that holds a number from text that merely converts to 0: "-.5" and "0" pass, while
// "-", "." and "abc" do not.
bool beginsWithNumber(QStringView text)
{
    qsizetype i = skipSpace(text);
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    if (i < text.size() && text[i] == QLatin1Char('.'))
        ++i;
    return i < text.size() && isDigit(text[i]);
}

double doubleValue(QStringView text)
{
    // The longest prefix of the form [sign] digits [. digits] [e [sign] digits].
    qsizetype i = skipSpace(text);
    const qsizetype start = i;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    // Without a digit there is no number, so "." gives 0, and so do words such as "inf" that
    // strtod would accept.
    if (digits == 0)
        return 0.0;
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        // The exponent is looked at with a second index and taken only when it has a digit: "12e+"
        // is read as 12, "12e+2x" as 1200.
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    // Cutting the text first keeps strtod to the accepted form; "0x10" reaches it as "0" and is
    // not read as hexadecimal.
    const QByteArray number = text.mid(start, i - start).toLatin1();
    return std::strtod(number.constData(), nullptr);
}

} // namespace ZRStringConversion

// --- ZRValue ---------------------------------------------------------------------------

namespace {

// Converting a double outside the target's range is undefined, so the limits are handled before
// the cast, and NaN becomes 0.
template <class Int>
Int saturatedFromDouble(double value)
{
    using Limits = std::numeric_limits<Int>;
    if (std::isnan(value))
        return 0;
    // The 64-bit maximum rounds up to 2^63 as a double, which no longer fits; equality therefore
    // has to saturate as well.
    if (value >= double(Limits::max()))
        return Limits::max();
    if (value <= double(Limits::min()))
        return Limits::min();
    return Int(value);
}

using TextBuffer = QTypedArrayData<char16_t>;
using ByteBuffer = QTypedArrayData<char>;

// A value stores the buffer but not where its contents start, so the start is worked out with the
// alignment Qt's own typed arrays use.
template <class Buffer>
auto* bufferStart(QArrayData* buffer)
{
    return Buffer::dataStart(buffer, alignof(typename Buffer::AlignmentDummy));
}

// Takes a reference to the buffer of a QString or QByteArray whose contents start
// at the beginning of its buffer; other ones (literals, raw data, buffers with
// room before the contents) are copied into a buffer of their own first.
template <class Array>
QArrayData* sharedBuffer(const Array& array)
{
    // The array must not be empty, because an empty one may still have no buffer after the copy;
    // both constructors that call this check first.
    Array shared = array;
    if (!shared.data_ptr().d_ptr() || shared.data_ptr().freeSpaceAtBegin() != 0)
        shared = Array(array.constData(), array.size());
    QArrayData* buffer = shared.data_ptr().d_ptr();
    // This reference is the one the value owns; the local array gives up its own on return. Other
    // holders of the buffer see it as shared and copy before they write.
    buffer->ref();
    return buffer;
}

} // namespace

// A shared pointer is too large for the payload of a sixteen-byte value, so it sits in a box with
// a count of its own.
struct ZRValue::ObjectBox {
    QAtomicInt references{1};
    std::shared_ptr<ZRObject> object;
};

static_assert(sizeof(ZRValue) == 16, "values are held in sixteen bytes");

ZRValue::ZRValue(const QString& value)
{
    if (value.isNull())
        return; // a null string is no value
    m_kind = Kind::String;
    // An empty string stays a string, distinct from nil, but needs no buffer; code that touches
    // the buffer has to allow for null.
    if (value.isEmpty()) {
        m_payload.buffer = nullptr;
        return;
    }
    m_payload.buffer = sharedBuffer(value);
    m_size = quint64(value.size());
}

// A null byte array becomes empty data, not nil, unlike a null string.
ZRValue::ZRValue(const QByteArray& data) : m_kind(Kind::Data)
{
    m_payload.buffer = nullptr;
    if (data.isEmpty())
        return;
    m_payload.buffer = sharedBuffer(data);
    m_size = quint64(data.size());
}

// The value shares the array's body instead of copying it, so elements added later through the
// array appear in the value too.
ZRValue::ZRValue(const ZRArray& array)
{
    if (array.isNil())
        return;
    ZRArray::retain(array.d);
    m_kind = Kind::Array;
    m_payload.body = array.d;
}

ZRValue::ZRValue(const ZRDictionary& dictionary)
{
    if (dictionary.isNil())
        return;
    ZRDictionary::retain(dictionary.d);
    m_kind = Kind::Dictionary;
    m_payload.body = dictionary.d;
}

ZRValue::ZRValue(std::shared_ptr<ZRObject> object)
{
    if (!object)
        return;
    m_kind = Kind::Object;
    m_payload.body = new ObjectBox{1, std::move(object)};
}

// Counts just the kinds that point to a body; the buffer of a string or of data gets no reference
// here.
void ZRValue::retainBody() const
{
    switch (m_kind) {
    case Kind::Array:
        ZRArray::retain(static_cast<ZRArray::Body*>(m_payload.body));
        break;
    case Kind::Dictionary:
        ZRDictionary::retain(static_cast<ZRDictionary::Body*>(m_payload.body));
        break;
    case Kind::Object:
        static_cast<ObjectBox*>(m_payload.body)->references.ref();
        break;
    default:
        break;
    }
}

// The two groups follow different rules. A string's or data's buffer is freed outright without
// touching its count, so the last reference must be gone already; for arrays, dictionaries and
// objects this call itself gives up one reference and frees at zero.
void ZRValue::releaseStorage()
{
    switch (m_kind) {
    case Kind::String:
        if (m_payload.buffer)
            TextBuffer::deallocate(m_payload.buffer);
        break;
    case Kind::Data:
        if (m_payload.buffer)
            ByteBuffer::deallocate(m_payload.buffer);
        break;
    case Kind::Array:
        ZRArray::release(static_cast<ZRArray::Body*>(m_payload.body));
        break;
    case Kind::Dictionary:
        ZRDictionary::release(static_cast<ZRDictionary::Body*>(m_payload.body));
        break;
    case Kind::Object: {
        auto* box = static_cast<ObjectBox*>(m_payload.body);
        if (!box->references.deref())
            delete box;
        break;
    }
    default:
        break;
    }
}

// Lets a caller write the text straight into the value's buffer and save a copy. All length units
// have to be filled before the value is read; for a length of zero or less, text is null and must
// not be written to.
ZRValue ZRValue::uninitializedString(qsizetype length, char16_t*& text)
{
    ZRValue value;
    value.m_kind = Kind::String;
    value.m_payload.buffer = nullptr;
    if (length <= 0) {
        text = nullptr;
        return value;
    }
    // The buffer has room for the terminating zero that QString's own buffers carry.
    auto [buffer, start] = TextBuffer::allocate(length);
    if (!buffer)
        throw std::bad_alloc();
    start[length] = u'\0';
    value.m_payload.buffer = buffer;
    value.m_size = quint64(length);
    text = start;
    return value;
}

// The counterpart for bytes, with the same duty to fill size bytes and the same null pointer for
// empty data.
ZRValue ZRValue::uninitializedData(qsizetype size, char*& bytes)
{
    ZRValue value;
    value.m_kind = Kind::Data;
    value.m_payload.buffer = nullptr;
    if (size <= 0) {
        bytes = nullptr;
        return value;
    }
    auto [buffer, start] = ByteBuffer::allocate(size);
    if (!buffer)
        throw std::bad_alloc();
    start[size] = '\0';
    value.m_payload.buffer = buffer;
    value.m_size = quint64(size);
    bytes = start;
    return value;
}

void ZRValue::setUnsigned(quint64 value)
{
    // Whatever fits is stored as a signed integer, so each number has one form:
    // 9223372036854775807 is signed, and 9223372036854775808 is the first unsigned one. Other
    // methods rely on an unsigned value being beyond the signed range.
    if (value <= quint64(std::numeric_limits<qint64>::max())) {
        setSigned(qint64(value));
        return;
    }
    m_kind = Kind::Unsigned;
    m_payload.unsignedInteger = value;
}

ZRValue ZRValue::null()
{
    ZRValue value;
    value.m_kind = Kind::Null;
    return value;
}

bool ZRValue::isNumber() const
{
    return m_kind == Kind::Bool || m_kind == Kind::Integer || m_kind == Kind::Unsigned || m_kind == Kind::Real;
}

bool ZRValue::answersNumberConversion() const
{
    return isNumber() || isString();
}

bool ZRValue::boolValueOfOtherKinds() const
{
    switch (m_kind) {
    case Kind::Integer:
        return m_payload.integer != 0;
    case Kind::Unsigned:
        // An unsigned value lies beyond the signed range and so cannot be zero.
        return true;
    case Kind::Real:
        return m_payload.real != 0.0;
    case Kind::String:
        return ZRStringConversion::boolValue(stringView());
    // A Bool would land here and answer false, so this must not be called for one.
    default:
        return false;
    }
}

qint64 ZRValue::longLongValueOfOtherKinds() const
{
    switch (m_kind) {
    case Kind::Bool:
        return m_payload.boolean ? 1 : 0;
    case Kind::Unsigned:
        // Keeps the bits: 18446744073709551615 comes out as -1. unsignedLongLongValue() reads the
        // payload directly to avoid this.
        return qint64(m_payload.unsignedInteger);
    case Kind::Real:
        return saturatedFromDouble<qint64>(m_payload.real);
    case Kind::String:
        return ZRStringConversion::longLongValue(stringView());
    // A signed integer would land here and answer 0, so the caller has to handle that kind itself.
    default:
        return 0;
    }
}

quint64 ZRValue::unsignedLongLongValue() const
{
    if (m_kind == Kind::Unsigned)
        return m_payload.unsignedInteger;
    // Other kinds pass through the signed conversion: the integer -1 becomes 18446744073709551615,
    // and the real 1e19 stops at 9223372036854775807.
    return quint64(longLongValue());
}

int ZRValue::intValue() const
{
    // Reals and strings saturate while integers are cut: the real 4294967297.0 gives 2147483647,
    // the integer 4294967297 gives 1.
    if (m_kind == Kind::Real)
        return saturatedFromDouble<int>(m_payload.real);
    if (m_kind == Kind::String)
        return ZRStringConversion::intValue(stringView());
    // Wider integers are cut to 32 bits, as the original platform's numbers do.
    return int(longLongValue());
}

double ZRValue::doubleValueOfOtherKinds() const
{
    switch (m_kind) {
    case Kind::Unsigned:
        // Converted directly, because the signed route would turn it negative.
        return double(m_payload.unsignedInteger);
    case Kind::String:
        return ZRStringConversion::doubleValue(stringView());
    default:
        // A real must not get here, as it would lose its fraction on the way through an integer.
        return double(longLongValue());
    }
}

float ZRValue::floatValue() const
{
    return float(doubleValue());
}

QByteArray ZRValue::toData() const
{
    if (m_kind != Kind::Data || !m_payload.buffer)
        return {};
    auto* buffer = static_cast<ByteBuffer*>(m_payload.buffer);
    // The byte array built below adopts a reference without adding one, so it is counted here. The
    // bytes are shared, not copied, and a writer to the result makes its own copy first.
    buffer->ref();
    return QByteArray(QByteArray::DataPointer(buffer, bufferStart<ByteBuffer>(buffer), qsizetype(m_size)));
}

// Hands the array's reference over without touching the count and leaves the array nil; it saves
// the retain and release of an ordinary conversion.
ZRValue ZRArray::intoValue() &&
{
    return d ? ZRValue({.body = std::exchange(d, nullptr)}, 0, ZRValue::Kind::Array) : ZRValue();
}

ZRValue ZRDictionary::intoValue() &&
{
    return d ? ZRValue({.body = std::exchange(d, nullptr)}, 0, ZRValue::Kind::Dictionary) : ZRValue();
}

ZRArray ZRValue::toArray() const
{
    if (m_kind != Kind::Array)
        return {};
    // The answer is a handle to the same body, so edits through it change the array inside this
    // value. Use deepCopy() for one to edit freely.
    auto* body = static_cast<ZRArray::Body*>(m_payload.body);
    ZRArray::retain(body);
    return ZRArray(body);
}

ZRDictionary ZRValue::toDictionary() const
{
    if (m_kind != Kind::Dictionary)
        return {};
    auto* body = static_cast<ZRDictionary::Body*>(m_payload.body);
    ZRDictionary::retain(body);
    return ZRDictionary(body);
}

std::shared_ptr<ZRObject> ZRValue::toObject() const
{
    if (m_kind != Kind::Object)
        return {};
    return static_cast<ObjectBox*>(m_payload.body)->object;
}

bool ZRValue::isEqual(const ZRValue& other) const
{
    // Numbers compare across kinds, so true, 1 and 1.0 are equal; the string "1" equals none of
    // them, since its kind differs.
    if (isNumber() && other.isNumber()) {
        const bool realInvolved = m_kind == Kind::Real || other.m_kind == Kind::Real;
        // With a real on either side both go through double, where large integers lose digits:
        // 9007199254740993 equals the real 9007199254740992.0.
        if (realInvolved)
            return doubleValue() == other.doubleValue();
        // Without this step -1 and 18446744073709551615 would be equal, because both read as -1 in
        // signed form.
        if (isUnsignedBeyondInt64() || other.isUnsignedBeyondInt64())
            return isUnsignedBeyondInt64() == other.isUnsignedBeyondInt64()
                && unsignedLongLongValue() == other.unsignedLongLongValue();
        return longLongValue() == other.longLongValue();
    }
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::Nil:
    case Kind::Null:
        return true;
    case Kind::String:
        // Contents start at the beginning of a buffer, so for one shared buffer the lengths settle
        // it; two empty strings meet here with null buffers.
        return m_payload.buffer == other.m_payload.buffer ? m_size == other.m_size
                                                           : stringView() == other.stringView();
    case Kind::Date:
        return toDate() == other.toDate();
    case Kind::Data:
        return dataView() == other.dataView();
    case Kind::Array:
        return toArray().isEqual(other.toArray());
    case Kind::Dictionary:
        return toDictionary().isEqual(other.toDictionary());
    case Kind::Object: {
        const auto a = toObject();
        const auto b = other.toObject();
        return a == b || a->isEqual(*b);
    }
    default:
        return false;
    }
}

// Containers and objects must be the very same instance; for the other kinds identity means
// equality.
bool ZRValue::isIdenticalTo(const ZRValue& other) const
{
    switch (m_kind) {
    case Kind::Array:
    case Kind::Dictionary:
        return other.m_kind == m_kind && m_payload.body == other.m_payload.body;
    case Kind::Object:
        // Compares the objects and not their boxes, since two values made from one object have a
        // box each.
        return other.isObject() && toObject() == other.toObject();
    default:
        return isEqual(other);
    }
}

// Rebuilds arrays and dictionaries at every level, so edits to the result never reach the source.
ZRValue ZRValue::deepCopy() const
{
    if (isArray()) {
        QList<ZRValue> copied;
        copied.reserve(elements().size());
        for (const ZRValue& element : elements())
            copied.append(element.deepCopy());
        return ZRArray::fromList(std::move(copied));
    }
    if (isDictionary()) {
        ZRDictionaryStorage::Chunk copied;
        copied.reserve(size_t(entries().size()));
        for (const auto& [key, element] : entries())
            copied.emplace_back(key, element.deepCopy());
        return ZRDictionary::fromEntries(std::move(copied));
    }
    // Scalars can be shared, and objects are shared as well: both copies refer to the same
    // instance.
    return *this;
}

QString ZRValue::debugDescription() const
{
    switch (type()) {
    case Type::Nil:
        return QStringLiteral("nil");
    case Type::Null:
        return QStringLiteral("<null>");
    case Type::Bool:
        return boolValue() ? QStringLiteral("YES") : QStringLiteral("NO");
    case Type::Integer:
        return isUnsignedBeyondInt64() ? QString::number(unsignedLongLongValue()) : QString::number(longLongValue());
    case Type::Real:
        // Seventeen significant digits tell any two doubles apart, at the price of showing 0.1 as
        // 0.10000000000000001.
        return QString::number(doubleValue(), 'g', 17);
    case Type::String:
        return QLatin1Char('"') + toString() + QLatin1Char('"');
    case Type::Date:
        return toDate().toDateTime().toString(Qt::ISODateWithMs);
    case Type::Data:
        // Just the first 32 bytes are shown, with no sign that more follow.
        return QLatin1Char('<') + QString::fromLatin1(toData().left(32).toHex()) + QLatin1Char('>');
    case Type::Array: {
        QStringList parts;
        for (const ZRValue& v : toArray())
            parts << v.debugDescription();
        return QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    case Type::Dictionary: {
        QStringList parts;
        for (const auto& [key, v] : toDictionary().entries())
            parts << QLatin1Char('"') + key + QStringLiteral("\" = ") + v.debugDescription();
        return QLatin1Char('{') + parts.join(QStringLiteral("; ")) + QLatin1Char('}');
    }
    case Type::Object:
        return QStringLiteral("<object %1>").arg(quintptr(toObject().get()), 0, 16);
    }
    return {};
}

// --- ZRArray ---------------------------------------------------------------------------

// An array made from elements at its size lies in one block with them: the block
// starts as the elements' list data (a header, then the elements), and the body
// follows. The body holds a reference of its own to that data, so that the list
// never changes it in place: the first change copies the elements to a list of their
// own (as for any shared list), and the block goes when the last of the body and the
// lists that share the data lets go of it.
struct ZRArray::Body {
    QAtomicInt references{1};
    QList<ZRValue> list;
    QArrayData* block = nullptr; // the block the body lies in; null for a body of its own

    // Moves the elements into the new block; the caller still owns, and has to destroy, the
    // emptied originals.
    static Body* withElements(ZRValue* elements, qsizetype count)
    {
        using Data = QTypedArrayData<ZRValue>;
        // Ensures that the elements begin right after the header, as the size below assumes, and
        // that the body is aligned where they end.
        static_assert(sizeof(QArrayData) % alignof(Data::AlignmentDummy) == 0 && alignof(Body) <= alignof(ZRValue));
        const size_t dataBytes = sizeof(QArrayData) + size_t(count) * sizeof(ZRValue);
        void* memory = std::malloc(dataBytes + sizeof(Body)); // lists free their data with free()
        if (!memory)
            throw std::bad_alloc();
        auto* header = static_cast<Data*>(memory);
        // With a count of 2 the list sees its data as shared and copies before changing it. At 1
        // it could grow or free the block that the body itself lies in.
        header->ref_.storeRelaxed(2); // the body's list and the body itself
        header->flags = {};
        // free() destroys exactly this many elements, so it has to equal the number moved in.
        header->alloc = count;
        ZRValue* data = Data::dataStart(header, alignof(Data::AlignmentDummy));
        std::uninitialized_move(elements, elements + count, data);
        return new (static_cast<char*>(memory) + dataBytes)
            Body{{1}, QList<ZRValue>(QArrayDataPointer<ZRValue>(header, data, count)), header};
    }

    static void free(Body* body)
    {
        // Read before the destructor runs, since the body lies inside this block and is gone
        // afterwards.
        QArrayData* block = body->block;
        if (!block) {
            delete body;
            return;
        }
        body->~Body(); // its list lets go of the data, or of the copy it made
        // A list copied from this array may still use the data; that list then frees the block
        // when it goes.
        if (!block->deref()) {
            std::destroy_n(QTypedArrayData<ZRValue>::dataStart(static_cast<QTypedArrayData<ZRValue>*>(block),
                               alignof(QTypedArrayData<ZRValue>::AlignmentDummy)),
                block->alloc);
            std::free(block);
        }
    }
};

namespace {
// Gives functions that answer a reference something lasting to refer to when there is no array.
const QList<ZRValue>& emptyList()
{
    static const QList<ZRValue> empty;
    return empty;
}
} // namespace

const QList<ZRValue>& ZRValue::elements() const
{
    return m_kind == Kind::Array ? static_cast<ZRArray::Body*>(m_payload.body)->list : emptyList();
}

void ZRArray::retain(Body* body)
{
    body->references.ref();
}

void ZRArray::release(Body* body)
{
    if (!body->references.deref())
        Body::free(body);
}

ZRArray::ZRArray(const ZRArray& other) : d(other.d)
{
    if (d)
        retain(d);
}

ZRArray& ZRArray::operator=(const ZRArray& other)
{
    // Copying first and swapping after makes self-assignment harmless: the old body is released
    // when copy goes, after the new one has been retained.
    ZRArray copy(other);
    std::swap(d, copy.d);
    return *this;
}

ZRArray& ZRArray::operator=(ZRArray&& other) noexcept
{
    ZRArray moved(std::move(other));
    std::swap(d, moved.d);
    return *this;
}

ZRArray::~ZRArray()
{
    if (d)
        release(d);
}

ZRArray::ZRArray(std::initializer_list<ZRValue> values) : d(new Body{{1}, QList<ZRValue>(values)})
{
}

// An empty array with a body takes elements, whereas a nil one ignores them.
ZRArray ZRArray::create()
{
    return ZRArray(new Body);
}

ZRArray ZRArray::fromList(QList<ZRValue> values)
{
    return ZRArray(new Body{{1}, std::move(values)});
}

// Moves from the given elements. A count of zero or less gives an empty array, not a nil one.
ZRArray ZRArray::fromElements(ZRValue* elements, qsizetype count)
{
    if (count <= 0)
        return create();
    return ZRArray(Body::withElements(elements, count));
}

ZRArray ZRArray::fromStringList(const QStringList& strings)
{
    ZRArray array = create();
    array.d->list.reserve(strings.size());
    for (const QString& s : strings)
        array.d->list.append(ZRValue(s));
    return array;
}

qsizetype ZRArray::count() const
{
    return d ? d->list.size() : 0;
}

ZRValue ZRArray::objectAtIndex(qsizetype index) const
{
    // A nil array or an index out of range answers nil, which lastObject() relies on when it asks
    // an empty array for index -1.
    if (!d || index < 0 || index >= d->list.size())
        return {};
    return d->list.at(index);
}

ZRValue ZRArray::firstObject() const
{
    return objectAtIndex(0);
}

ZRValue ZRArray::lastObject() const
{
    return objectAtIndex(count() - 1);
}

qsizetype ZRArray::indexOfObject(const ZRValue& value) const
{
    // The count of a nil array is 0, so the loop never touches the missing body.
    for (qsizetype i = 0; i < count(); ++i)
        if (d->list.at(i).isEqual(value))
            return i;
    return -1;
}

qsizetype ZRArray::indexOfObjectIdenticalTo(const ZRValue& value) const
{
    for (qsizetype i = 0; i < count(); ++i)
        if (d->list.at(i).isIdenticalTo(value))
            return i;
    return -1;
}

void ZRArray::addObject(const ZRValue& value)
{
    if (d && !value.isNil())
        d->list.append(value);
}

void ZRArray::addObjectsFromArray(const ZRArray& other)
{
    if (d && other.d)
        d->list.append(QList<ZRValue>(other.d->list)); // a copy first: other may be this array
}

void ZRArray::insertObject(const ZRValue& value, qsizetype index)
{
    // An index equal to the size is allowed and appends; replacing and removing need an existing
    // element.
    if (d && !value.isNil() && index >= 0 && index <= d->list.size())
        d->list.insert(index, value);
}

void ZRArray::replaceObjectAtIndex(qsizetype index, const ZRValue& value)
{
    if (d && !value.isNil() && index >= 0 && index < d->list.size())
        d->list[index] = value;
}

void ZRArray::removeObjectAtIndex(qsizetype index)
{
    if (d && index >= 0 && index < d->list.size())
        d->list.removeAt(index);
}

void ZRArray::removeObject(const ZRValue& value)
{
    // Removes every equal element, and numbers compare across kinds: removing 1 also takes out
    // true and 1.0.
    if (d)
        d->list.removeIf([&](const ZRValue& v) { return v.isEqual(value); });
}

void ZRArray::removeObjectIdenticalTo(const ZRValue& value)
{
    if (d)
        d->list.removeIf([&](const ZRValue& v) { return v.isIdenticalTo(value); });
}

void ZRArray::removeAllObjects()
{
    if (d)
        d->list.clear();
}

ZRArray ZRArray::copy() const
{
    // Copies one level only: the new array can gain and lose elements independently, but
    // containers nested in it remain the same ones.
    return d ? fromList(d->list) : ZRArray();
}

QStringList ZRArray::stringList() const
{
    QStringList strings;
    // Elements of other kinds are left out, so positions can shift: "a", 5, "b" gives two strings.
    for (const ZRValue& v : *this)
        if (v.isString())
            strings << v.toString();
    return strings;
}

const QList<ZRValue>& ZRArray::list() const
{
    return d ? d->list : emptyList();
}

QList<ZRValue>& ZRArray::mutableList()
{
    if (!d) {
        // A nil array has nothing to change, so the caller gets a per-thread list that the next
        // such call empties; what is written to it is lost.
        thread_local QList<ZRValue> scratch;
        scratch.clear();
        return scratch;
    }
    return d->list;
}

QList<ZRValue>::const_iterator ZRArray::begin() const
{
    // Changing the array during a loop can invalidate these iterators; iterate over a copy() in
    // that case.
    return list().cbegin();
}

QList<ZRValue>::const_iterator ZRArray::end() const
{
    return list().cend();
}

bool ZRArray::isEqual(const ZRArray& other) const
{
    if (d == other.d)
        return true;
    // A nil array counts 0 elements and therefore equals an empty one here, although as ZRValues
    // the two differ in kind.
    if (count() != other.count())
        return false;
    for (qsizetype i = 0; i < count(); ++i)
        if (!d->list.at(i).isEqual(other.d->list.at(i)))
            return false;
    return true;
}
