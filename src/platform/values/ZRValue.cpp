#include "platform/values/ZRValue.h"

#include <QTimeZone>

#include <cmath>
#include <limits>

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
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(secondsSince1970 * 1000.0)), Qt::UTC);
}

bool ZRDate::isDistantPast() const
{
    return secondsSince1970 <= distantPast().secondsSince1970;
}

// --- ZRObject -----------------------------------------------------------------------

ZRObject::~ZRObject() = default;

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
    return value == Limits::min() ? Limits::max() : Int(-value);
}

} // namespace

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
    if (digits == 0)
        return 0.0;
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    const QByteArray number = text.mid(start, i - start).toLatin1();
    return std::strtod(number.constData(), nullptr);
}

} // namespace ZRStringConversion

// --- ZRValue ---------------------------------------------------------------------------

namespace {

template <class Int>
Int saturatedFromDouble(double value)
{
    using Limits = std::numeric_limits<Int>;
    if (std::isnan(value))
        return 0;
    if (value >= double(Limits::max()))
        return Limits::max();
    if (value <= double(Limits::min()))
        return Limits::min();
    return Int(value);
}

} // namespace

ZRValue::ZRValue(const QString& value)
{
    if (value.isNull())
        return; // a null string is no value
    m_value = value;
}

ZRValue::ZRValue(const ZRArray& array)
{
    if (!array.isNil())
        m_value = array;
}

ZRValue::ZRValue(const ZRDictionary& dictionary)
{
    if (!dictionary.isNil())
        m_value = dictionary;
}

ZRValue::ZRValue(std::shared_ptr<ZRObject> object)
{
    if (object)
        m_value = std::move(object);
}

void ZRValue::setUnsigned(quint64 value)
{
    if (value <= quint64(std::numeric_limits<qint64>::max()))
        m_value = qint64(value);
    else
        m_value = Unsigned{value};
}

ZRValue ZRValue::null()
{
    ZRValue value;
    value.m_value = NullMarker{};
    return value;
}

ZRValue::Type ZRValue::type() const
{
    static constexpr Type types[] = {Type::Nil, Type::Null, Type::Bool, Type::Integer, Type::Integer, Type::Real,
        Type::String, Type::Date, Type::Data, Type::Array, Type::Dictionary, Type::Object};
    return types[m_value.index()];
}

bool ZRValue::isNumber() const
{
    const Type t = type();
    return t == Type::Bool || t == Type::Integer || t == Type::Real;
}

bool ZRValue::answersNumberConversion() const
{
    return isNumber() || isString();
}

bool ZRValue::isUnsignedBeyondInt64() const
{
    return std::holds_alternative<Unsigned>(m_value);
}

bool ZRValue::boolValue() const
{
    if (auto b = std::get_if<bool>(&m_value))
        return *b;
    if (auto i = std::get_if<qint64>(&m_value))
        return *i != 0;
    if (std::holds_alternative<Unsigned>(m_value))
        return true;
    if (auto r = std::get_if<double>(&m_value))
        return *r != 0.0;
    if (auto s = std::get_if<QString>(&m_value))
        return ZRStringConversion::boolValue(*s);
    return false;
}

qint64 ZRValue::longLongValue() const
{
    if (auto b = std::get_if<bool>(&m_value))
        return *b ? 1 : 0;
    if (auto i = std::get_if<qint64>(&m_value))
        return *i;
    if (auto u = std::get_if<Unsigned>(&m_value))
        return qint64(u->value);
    if (auto r = std::get_if<double>(&m_value))
        return saturatedFromDouble<qint64>(*r);
    if (auto s = std::get_if<QString>(&m_value))
        return ZRStringConversion::longLongValue(*s);
    return 0;
}

quint64 ZRValue::unsignedLongLongValue() const
{
    if (auto u = std::get_if<Unsigned>(&m_value))
        return u->value;
    return quint64(longLongValue());
}

int ZRValue::intValue() const
{
    if (auto r = std::get_if<double>(&m_value))
        return saturatedFromDouble<int>(*r);
    if (auto s = std::get_if<QString>(&m_value))
        return ZRStringConversion::intValue(*s);
    // Wider integers are cut to 32 bits, as the original platform's numbers do.
    return int(longLongValue());
}

double ZRValue::doubleValue() const
{
    if (auto r = std::get_if<double>(&m_value))
        return *r;
    if (auto u = std::get_if<Unsigned>(&m_value))
        return double(u->value);
    if (auto s = std::get_if<QString>(&m_value))
        return ZRStringConversion::doubleValue(*s);
    return double(longLongValue());
}

float ZRValue::floatValue() const
{
    return float(doubleValue());
}

QString ZRValue::toString() const
{
    if (auto s = std::get_if<QString>(&m_value))
        return *s;
    return {};
}

ZRDate ZRValue::toDate() const
{
    if (auto d = std::get_if<ZRDate>(&m_value))
        return *d;
    return {};
}

QByteArray ZRValue::toData() const
{
    if (auto d = std::get_if<QByteArray>(&m_value))
        return *d;
    return {};
}

ZRArray ZRValue::toArray() const
{
    if (auto a = std::get_if<ZRArray>(&m_value))
        return *a;
    return {};
}

ZRDictionary ZRValue::toDictionary() const
{
    if (auto d = std::get_if<ZRDictionary>(&m_value))
        return *d;
    return {};
}

std::shared_ptr<ZRObject> ZRValue::toObject() const
{
    if (auto o = std::get_if<std::shared_ptr<ZRObject>>(&m_value))
        return *o;
    return {};
}

bool ZRValue::isEqual(const ZRValue& other) const
{
    const Type t = type();
    const Type o = other.type();
    if (isNumber() && other.isNumber()) {
        const bool realInvolved = t == Type::Real || o == Type::Real;
        if (realInvolved)
            return doubleValue() == other.doubleValue();
        if (isUnsignedBeyondInt64() || other.isUnsignedBeyondInt64())
            return isUnsignedBeyondInt64() == other.isUnsignedBeyondInt64()
                && unsignedLongLongValue() == other.unsignedLongLongValue();
        return longLongValue() == other.longLongValue();
    }
    if (t != o)
        return false;
    switch (t) {
    case Type::Nil:
    case Type::Null:
        return true;
    case Type::String:
        return std::get<QString>(m_value) == std::get<QString>(other.m_value);
    case Type::Date:
        return toDate() == other.toDate();
    case Type::Data:
        return std::get<QByteArray>(m_value) == std::get<QByteArray>(other.m_value);
    case Type::Array:
        return toArray().isEqual(other.toArray());
    case Type::Dictionary:
        return toDictionary().isEqual(other.toDictionary());
    case Type::Object: {
        const auto a = toObject();
        const auto b = other.toObject();
        return a == b || a->isEqual(*b);
    }
    default:
        return false;
    }
}

bool ZRValue::isIdenticalTo(const ZRValue& other) const
{
    switch (type()) {
    case Type::Array:
        return other.isArray() && toArray().isIdenticalTo(other.toArray());
    case Type::Dictionary:
        return other.isDictionary() && toDictionary().isIdenticalTo(other.toDictionary());
    case Type::Object:
        return other.isObject() && toObject() == other.toObject();
    default:
        return isEqual(other);
    }
}

ZRValue ZRValue::deepCopy() const
{
    if (isArray()) {
        QList<ZRValue> elements;
        elements.reserve(toArray().count());
        for (const ZRValue& element : toArray())
            elements.append(element.deepCopy());
        return ZRArray::fromList(std::move(elements));
    }
    if (isDictionary()) {
        ZRDictionary copy = ZRDictionary::create();
        for (const auto& [key, element] : toDictionary().entries())
            copy.setObject(element.deepCopy(), key);
        return copy;
    }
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
        return QString::number(doubleValue(), 'g', 17);
    case Type::String:
        return QLatin1Char('"') + toString() + QLatin1Char('"');
    case Type::Date:
        return toDate().toDateTime().toString(Qt::ISODateWithMs);
    case Type::Data:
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

namespace {
const QList<ZRValue>& emptyList()
{
    static const QList<ZRValue> empty;
    return empty;
}
} // namespace

ZRArray::ZRArray(std::initializer_list<ZRValue> values) : d(std::make_shared<QList<ZRValue>>(values))
{
}

ZRArray ZRArray::create()
{
    return ZRArray(std::make_shared<QList<ZRValue>>());
}

ZRArray ZRArray::fromList(QList<ZRValue> values)
{
    return ZRArray(std::make_shared<QList<ZRValue>>(std::move(values)));
}

ZRArray ZRArray::fromStringList(const QStringList& strings)
{
    ZRArray array = create();
    array.d->reserve(strings.size());
    for (const QString& s : strings)
        array.d->append(ZRValue(s));
    return array;
}

qsizetype ZRArray::count() const
{
    return d ? d->size() : 0;
}

ZRValue ZRArray::objectAtIndex(qsizetype index) const
{
    if (!d || index < 0 || index >= d->size())
        return {};
    return d->at(index);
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
    for (qsizetype i = 0; i < count(); ++i)
        if (d->at(i).isEqual(value))
            return i;
    return -1;
}

qsizetype ZRArray::indexOfObjectIdenticalTo(const ZRValue& value) const
{
    for (qsizetype i = 0; i < count(); ++i)
        if (d->at(i).isIdenticalTo(value))
            return i;
    return -1;
}

void ZRArray::addObject(const ZRValue& value)
{
    if (d && !value.isNil())
        d->append(value);
}

void ZRArray::addObjectsFromArray(const ZRArray& other)
{
    if (d && other.d)
        d->append(QList<ZRValue>(*other.d)); // a copy first: other may be this array
}

void ZRArray::insertObject(const ZRValue& value, qsizetype index)
{
    if (d && !value.isNil() && index >= 0 && index <= d->size())
        d->insert(index, value);
}

void ZRArray::replaceObjectAtIndex(qsizetype index, const ZRValue& value)
{
    if (d && !value.isNil() && index >= 0 && index < d->size())
        (*d)[index] = value;
}

void ZRArray::removeObjectAtIndex(qsizetype index)
{
    if (d && index >= 0 && index < d->size())
        d->removeAt(index);
}

void ZRArray::removeObject(const ZRValue& value)
{
    if (d)
        d->removeIf([&](const ZRValue& v) { return v.isEqual(value); });
}

void ZRArray::removeObjectIdenticalTo(const ZRValue& value)
{
    if (d)
        d->removeIf([&](const ZRValue& v) { return v.isIdenticalTo(value); });
}

void ZRArray::removeAllObjects()
{
    if (d)
        d->clear();
}

ZRArray ZRArray::copy() const
{
    return d ? fromList(*d) : ZRArray();
}

QStringList ZRArray::stringList() const
{
    QStringList strings;
    for (const ZRValue& v : *this)
        if (v.isString())
            strings << v.toString();
    return strings;
}

const QList<ZRValue>& ZRArray::list() const
{
    return d ? *d : emptyList();
}

QList<ZRValue>& ZRArray::mutableList()
{
    if (!d) {
        thread_local QList<ZRValue> scratch;
        scratch.clear();
        return scratch;
    }
    return *d;
}

QList<ZRValue>::const_iterator ZRArray::begin() const
{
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
    if (count() != other.count())
        return false;
    for (qsizetype i = 0; i < count(); ++i)
        if (!d->at(i).isEqual(other.d->at(i)))
            return false;
    return true;
}
