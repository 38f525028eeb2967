#include "platform/values/ZRXMLPropertyList.h"

#include <QTimeZone>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <limits>

namespace ZRXMLPropertyList {
namespace {

constexpr int kMaximumDepth = 512;

// --- reading ------------------------------------------------------------------------

bool isNamed(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

QString textOf(const xmlNode* node)
{
    xmlChar* content = xmlNodeGetContent(node);
    const QString text = content ? QString::fromUtf8(reinterpret_cast<const char*>(content)) : QString();
    xmlFree(content);
    return text.isNull() ? QStringLiteral("") : text;
}

const xmlNode* nextElement(const xmlNode* node)
{
    while (node && node->type != XML_ELEMENT_NODE)
        node = node->next;
    return node;
}

std::optional<ZRValue> readInteger(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("0X"))) {
        const quint64 u = t.mid(2).toULongLong(&ok, 16);
        return ok ? std::optional<ZRValue>(ZRValue(u)) : std::nullopt;
    }
    const qint64 i = t.toLongLong(&ok);
    if (ok)
        return ZRValue(i);
    const quint64 u = t.toULongLong(&ok);
    if (ok)
        return ZRValue(u);
    return std::nullopt;
}

std::optional<ZRValue> readReal(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("nan"))
        return ZRValue(std::numeric_limits<double>::quiet_NaN());
    if (t == QLatin1String("inf") || t == QLatin1String("+inf") || t == QLatin1String("infinity"))
        return ZRValue(std::numeric_limits<double>::infinity());
    if (t == QLatin1String("-inf") || t == QLatin1String("-infinity"))
        return ZRValue(-std::numeric_limits<double>::infinity());
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? std::optional<ZRValue>(ZRValue(d)) : std::nullopt;
}

std::optional<ZRValue> readDate(const QString& text)
{
    QDateTime dateTime = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!dateTime.isValid())
        return std::nullopt;
    if (dateTime.timeSpec() == Qt::LocalTime)
        dateTime.setTimeZone(QTimeZone::utc()); // property-list dates are in UTC
    return ZRValue(ZRDate::fromDateTime(dateTime));
}

std::optional<ZRValue> readData(const QString& text)
{
    QByteArray base64 = text.toLatin1();
    base64.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return ZRValue(*decoded);
}

std::optional<ZRValue> readValue(const xmlNode* node, int depth)
{
    if (depth > kMaximumDepth)
        return std::nullopt;
    if (isNamed(node, "string"))
        return ZRValue(textOf(node));
    if (isNamed(node, "integer"))
        return readInteger(textOf(node));
    if (isNamed(node, "real"))
        return readReal(textOf(node));
    if (isNamed(node, "true"))
        return ZRValue(true);
    if (isNamed(node, "false"))
        return ZRValue(false);
    if (isNamed(node, "date"))
        return readDate(textOf(node));
    if (isNamed(node, "data"))
        return readData(textOf(node));
    if (isNamed(node, "array")) {
        ZRArray array = ZRArray::create();
        for (const xmlNode* child = nextElement(node->children); child; child = nextElement(child->next)) {
            auto element = readValue(child, depth + 1);
            if (!element)
                return std::nullopt;
            array.addObject(*element);
        }
        return ZRValue(array);
    }
    if (isNamed(node, "dict")) {
        ZRDictionary dictionary = ZRDictionary::create();
        for (const xmlNode* key = nextElement(node->children); key; key = nextElement(key->next)) {
            if (!isNamed(key, "key"))
                return std::nullopt;
            const xmlNode* valueNode = nextElement(key->next);
            if (!valueNode)
                return std::nullopt;
            auto element = readValue(valueNode, depth + 1);
            if (!element)
                return std::nullopt;
            dictionary.setObject(*element, textOf(key));
            key = valueNode;
        }
        return ZRValue(dictionary);
    }
    return std::nullopt;
}

// --- writing ------------------------------------------------------------------------

bool isWritableText(const QString& text)
{
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            return false;
        if (u == 0xFFFE || u == 0xFFFF)
            return false;
    }
    return true;
}

QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString realText(double d)
{
    if (std::isnan(d))
        return QStringLiteral("nan");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return QString::number(d, 'g', 17);
}

class Writer {
public:
    bool writeValue(const ZRValue& value, int depth)
    {
        if (depth > kMaximumDepth)
            return failWith(QStringLiteral("nesting too deep"));
        const QString indent(depth, QLatin1Char('\t'));
        switch (value.type()) {
        case ZRValue::Type::Bool:
            m_out += indent + (value.boolValue() ? QLatin1String("<true/>\n") : QLatin1String("<false/>\n"));
            return true;
        case ZRValue::Type::Integer:
            m_out += indent + QLatin1String("<integer>")
                + (value.isUnsignedBeyondInt64() ? QString::number(value.unsignedLongLongValue())
                                                 : QString::number(value.longLongValue()))
                + QLatin1String("</integer>\n");
            return true;
        case ZRValue::Type::Real:
            m_out += indent + QLatin1String("<real>") + realText(value.doubleValue()) + QLatin1String("</real>\n");
            return true;
        case ZRValue::Type::Date:
            m_out += indent + QLatin1String("<date>")
                + value.toDate().toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"))
                + QLatin1String("</date>\n");
            return true;
        case ZRValue::Type::Data:
            m_out += indent + QLatin1String("<data>\n") + indent
                + QString::fromLatin1(value.toData().toBase64()) + QLatin1Char('\n') + indent
                + QLatin1String("</data>\n");
            return true;
        case ZRValue::Type::String:
            if (!isWritableText(value.toString()))
                return failWith(QStringLiteral("a string with control characters"));
            m_out += indent + QLatin1String("<string>") + escaped(value.toString()) + QLatin1String("</string>\n");
            return true;
        case ZRValue::Type::Array: {
            const ZRArray array = value.toArray();
            if (array.isEmpty()) {
                m_out += indent + QLatin1String("<array/>\n");
                return true;
            }
            if (!enter(&array.list()))
                return false;
            m_out += indent + QLatin1String("<array>\n");
            for (const ZRValue& element : array)
                if (!writeValue(element, depth + 1))
                    return false;
            m_out += indent + QLatin1String("</array>\n");
            m_open.remove(&array.list());
            return true;
        }
        case ZRValue::Type::Dictionary: {
            const ZRDictionary dictionary = value.toDictionary();
            if (dictionary.isEmpty()) {
                m_out += indent + QLatin1String("<dict/>\n");
                return true;
            }
            if (!enter(dictionary.identity()))
                return false;
            m_out += indent + QLatin1String("<dict>\n");
            for (const auto& [key, element] : dictionary.entries()) {
                if (!isWritableText(key))
                    return failWith(QStringLiteral("a key with control characters"));
                m_out += indent + QLatin1String("\t<key>") + escaped(key) + QLatin1String("</key>\n");
                if (!writeValue(element, depth + 1))
                    return false;
            }
            m_out += indent + QLatin1String("</dict>\n");
            m_open.remove(dictionary.identity());
            return true;
        }
        case ZRValue::Type::Nil:
            return failWith(QStringLiteral("a missing value"));
        case ZRValue::Type::Null:
            return failWith(QStringLiteral("a null value"));
        case ZRValue::Type::Object:
            return failWith(QStringLiteral("an object that is no property-list value"));
        }
        return false;
    }

    bool enter(const void* container)
    {
        if (m_open.contains(container))
            return failWith(QStringLiteral("a container that holds itself"));
        m_open.insert(container);
        return true;
    }

    bool failWith(const QString& error)
    {
        if (m_error.isEmpty())
            m_error = error;
        return false;
    }

    QString m_out;
    QString m_error;
    QSet<const void*> m_open;
};

void ignoreParserMessage(void*, const char*, ...)
{
}

void ignoreStructuredParserMessage(void*, xmlErrorPtr)
{
}

} // namespace

ZRValue read(const QByteArray& data)
{
    if (data.size() > std::numeric_limits<int>::max())
        return {};
    // A damaged document is answered with nil; libxml2's own messages would only
    // clutter standard error (the handlers are per thread).
    xmlSetGenericErrorFunc(nullptr, ignoreParserMessage);
    xmlSetStructuredErrorFunc(nullptr, ignoreStructuredParserMessage);
    // No network, no entity substitution and no DTD loading: a document from
    // elsewhere cannot make the parser read other files or expand without bound.
    xmlDocPtr document = xmlReadMemory(data.constData(), int(data.size()), nullptr, nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!document)
        return {};
    ZRValue result;
    const xmlNode* root = xmlDocGetRootElement(document);
    if (root && isNamed(root, "plist")) {
        const xmlNode* first = nextElement(root->children);
        if (first && !nextElement(first->next)) {
            if (auto value = readValue(first, 0))
                result = *value;
        }
    } else if (root) {
        if (auto value = readValue(root, 0))
            result = *value;
    }
    xmlFreeDoc(document);
    return result;
}

std::optional<QByteArray> write(const ZRValue& root, QString* error)
{
    Writer writer;
    writer.m_out = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n");
    if (!writer.writeValue(root, 0)) {
        if (error)
            *error = writer.m_error;
        return std::nullopt;
    }
    writer.m_out += QLatin1String("</plist>\n");
    return writer.m_out.toUtf8();
}

} // namespace ZRXMLPropertyList
