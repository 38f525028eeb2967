/*
 * Converts between XML property-list bytes and ZRValue trees. Reading runs libxml2 in event mode:
 * open pushes a frame or starts a leaf, characters gathers its text, and close turns the finished
 * element into a value that add places in the enclosing frame, so no document tree is built. Each
 * step draws on one decoding budget, and the first error stops the parse and makes the whole
 * result nil. Writing walks the value tree recursively, appending indented text to one string, and
 * fails as a whole on anything the format cannot hold. Both directions apply the same nesting
 * limit.
 */
#include "platform/values/ZRXMLPropertyList.h"

#include <QTimeZone>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include "platform/values/ZRDecodingBudget.h"
#include "platform/values/ZRPropertyList.h"

#include <QHash>

#include <cstring>
#include <vector>

#include <cmath>
#include <limits>

namespace ZRXMLPropertyList {
namespace {

// --- reading ------------------------------------------------------------------------

std::optional<ZRValue> readInteger(const QString& text)
{
    // Surrounding whitespace is allowed; empty text or trailing characters give nothing, which
    // close reports as an unreadable value.
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("0X"))) {
        // Hexadecimal is read as unsigned, so sixteen F digits after the prefix give
        // 18446744073709551615 and not -1. A signed form such as -0x10 misses this branch and then
        // fails as decimal.
        const quint64 u = t.mid(2).toULongLong(&ok, 16);
        return ok ? std::optional<ZRValue>(ZRValue(u)) : std::nullopt;
    }
    const qint64 i = t.toLongLong(&ok);
    if (ok)
        return ZRValue(i);
    // Only numbers the signed parse refused get here: 9223372036854775808 is one too large for
    // qint64 but fits quint64, while 18446744073709551616 fits neither and gives nothing.
    const quint64 u = t.toULongLong(&ok);
    if (ok)
        return ZRValue(u);
    return std::nullopt;
}

std::optional<ZRValue> readReal(const QString& text)
{
    // Lower-casing lets the special names match in any case and leaves numbers intact: 1E5 becomes
    // 1e5, still 100000.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("nan"))
        return ZRValue(std::numeric_limits<double>::quiet_NaN());
    if (t == QLatin1String("inf") || t == QLatin1String("+inf") || t == QLatin1String("infinity"))
        return ZRValue(std::numeric_limits<double>::infinity());
    if (t == QLatin1String("-inf") || t == QLatin1String("-infinity"))
        return ZRValue(-std::numeric_limits<double>::infinity());
    bool ok = false;
    // Infinity has to be spelled out to be accepted: a number too large for a double, such as
    // 1e400, clears ok and is refused.
    const double d = t.toDouble(&ok);
    return ok ? std::optional<ZRValue>(ZRValue(d)) : std::nullopt;
}

std::optional<ZRValue> readDate(const QString& text)
{
    // A text with a Z or an offset carries its own time specification; one without comes back as
    // local time and is handled below.
    QDateTime dateTime = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!dateTime.isValid())
        return std::nullopt;
    // Changes the zone but keeps the clock reading: 03:04:05 without a zone becomes 03:04:05 UTC,
    // whatever zone the machine is in.
    if (dateTime.timeSpec() == Qt::LocalTime)
        dateTime.setTimeZone(QTimeZone::utc()); // property-list dates are in UTC
    return ZRValue(ZRDate::fromDateTime(dateTime));
}

std::optional<ZRValue> readData(QByteArray base64)
{
    // The strict decoding below refuses any character outside the alphabet, so the line breaks and
    // indentation that Writer and other producers put around the text must go first. The parameter
    // is a copy, so the caller's buffer keeps its content.
    base64.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return ZRValue(*decoded);
}

void ignoreParserMessage(void*, const char*, ...)
{
}

void ignoreStructuredParserMessage(void*, xmlErrorPtr)
{
}

// Builds the values from the parser's events as they come, without a document
// tree. Entity declarations and references to entities other than the five of XML
// itself stop the parse: nothing is ever substituted, so a small document cannot
// expand into a large one.
class Reader {
public:
    // Keeps a reference to the data, so the bytes must outlive the reader. The budget is set up
    // from the input size, and a reader serves one read, since nothing resets its state.
    explicit Reader(const QByteArray& data) : m_data(data), m_budget(data.size()) {}

    // Writes to error only on failure. Where parse gave up without a message, the general text is
    // used instead.
    ZRValue read(QString* error)
    {
        ZRValue result = parse();
        if (!m_error.isEmpty() || result.isNil()) {
            if (error)
                *error = m_error.isEmpty() ? QStringLiteral("not an XML property list") : m_error;
            return {};
        }
        return result;
    }

private:
    // None means that no text-carrying element is open; the booleans are tracked by m_scalarOpen
    // instead.
    enum class Leaf { None, Key, String, Integer, Real, Date, Data };

    // An open array, record or the plist element around the root value.
    struct Frame {
        // The plist element gets a frame too, but it does not count towards the nesting depth.
        enum Kind { Plist, Array, Dictionary } kind;
        QList<ZRValue> elements;
        ZRDictionary::Storage::Chunk entries;
        QString key;
        // In a dictionary: a key was read and its value is still due. In the plist frame: the root
        // value has arrived.
        bool hasKey = false;
    };

    // Runs the parser once over the whole input. The root is handed out only after the document
    // has ended well, so a late error never yields a partial result.
    ZRValue parse()
    {
        // The libxml2 call below takes the size as an int; a larger one would be cut off by the
        // cast.
        if (m_data.size() > std::numeric_limits<int>::max())
            return {};
        // Parse errors answer nil; libxml2's own messages would only clutter standard
        // error (the handlers are per thread).
        xmlSetGenericErrorFunc(nullptr, ignoreParserMessage);
        xmlSetStructuredErrorFunc(nullptr, ignoreStructuredParserMessage);
        m_context = xmlCreateMemoryParserCtxt(m_data.constData(), int(m_data.size()));
        if (!m_context)
            return {};
        // No network, no entity substitution, no DTD loading. HUGE only lifts
        // libxml2's own depth and text-size limits: the nesting is limited here.
        xmlCtxtUseOptions(m_context, XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        // Zeroed first, so events without a handler here, comments for instance, are dropped and
        // libxml2's tree-building defaults are replaced. The magic number makes libxml2 use the
        // namespace-aware element callbacks.
        xmlSAXHandler handler = {};
        handler.initialized = XML_SAX2_MAGIC;
        handler.startElementNs = startElement;
        handler.endElementNs = endElement;
        handler.characters = characters;
        // CDATA sections count as ordinary text of the open leaf.
        handler.cdataBlock = characters;
        handler.entityDecl = entityDeclaration;
        handler.getEntity = entityReference;
        handler.getParameterEntity = entityReference;
        *m_context->sax = handler;
        // This pointer is what the static callbacks receive as their context and what of() casts
        // back.
        m_context->userData = this;
        xmlParseDocument(m_context);
        const bool wellFormed = m_context->wellFormed;
        if (!wellFormed && m_error.isEmpty()) {
            // The message belongs to the context, so it is copied into a QString before the
            // context is freed.
            const xmlError* last = xmlCtxtGetLastError(m_context);
            const QString message = last && last->message
                ? QString::fromUtf8(last->message).trimmed()
                : QStringLiteral("not well-formed");
            m_error = QStringLiteral("%1 (line %2)").arg(message).arg(last ? last->line : 0);
        }
        // libxml2 makes a document of its own for a declared entity even for an
        // event parser ("for expat compatibility"), and leaves it to the caller.
        if (m_context->myDoc)
            xmlFreeDoc(m_context->myDoc);
        xmlFreeParserCtxt(m_context);
        m_context = nullptr;
        // Both tests are needed: XML can be well-formed and still break a rule of this reader,
        // such as a key without a value.
        return wellFormed && m_error.isEmpty() ? m_root : ZRValue();
    }

    static Reader& of(void* context) { return *static_cast<Reader*>(context); }

    // Records the first error only, since later ones tend to follow from it, and asks libxml2 to
    // end the parse. The line number comes from the parser context, so this may be called only
    // while parse is running. A set m_error also makes open and close ignore further events.
    void stop(const QString& error)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1 (line %2)").arg(error).arg(xmlSAX2GetLineNumber(m_context));
        xmlStopParser(m_context);
    }

    // Charges memory before it is used. On false the parse has already been stopped, so callers
    // just return.
    bool spend(qint64 bytes)
    {
        if (m_budget.spend(bytes))
            return true;
        stop(QStringLiteral("the values would take more than %1 bytes").arg(m_budget.limit()));
        return false;
    }

    // Stops at the declaration itself, whether or not the entity is ever used.
    static void entityDeclaration(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
    {
        of(context).stop(QStringLiteral("entity declarations are not allowed"));
    }

    // Serves general and parameter entities alike. libxml2 resolves XML's own five before asking
    // here, so escaped text still reads normally; null tells it that there is no replacement.
    static xmlEntityPtr entityReference(void* context, const xmlChar* name)
    {
        of(context).stop(QStringLiteral("the entity reference &%1; is not allowed")
                .arg(QString::fromUtf8(reinterpret_cast<const char*>(name))));
        return nullptr;
    }

    // Only the local name is passed on: prefixes, namespaces and attributes, the plist version
    // among them, are not looked at.
    static void startElement(void* context, const xmlChar* name, const xmlChar*, const xmlChar*, int, const xmlChar**,
        int, int, const xmlChar**)
    {
        of(context).open(reinterpret_cast<const char*>(name));
    }

    static void endElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        of(context).close();
    }

    static void characters(void* context, const xmlChar* text, int length)
    {
        // libxml2 may deliver one text in several pieces, each without a terminating zero, so they
        // are appended by length and charged before the buffer grows. Text outside a leaf, such as
        // the indentation between elements, is dropped.
        Reader& reader = of(context);
        if (reader.m_leaf != Leaf::None && reader.spend(length))
            reader.m_text.append(reinterpret_cast<const char*>(text), length);
    }

    // Checks that the element may stand here and sets up the state its end event will need. No
    // value is made yet.
    void open(const char* name)
    {
        if (!m_error.isEmpty())
            return;
        // Leaves and booleans hold no child elements, and nothing may follow a completed root.
        if (m_leaf != Leaf::None || m_scalarOpen || m_closed) {
            stop(QStringLiteral("unexpected element <%1>").arg(QLatin1String(name)));
            return;
        }
        // In a dictionary, keys and values must alternate. The comparison below refuses both
        // mistakes: a string where a key is due, and a key in an array, at the root or straight
        // after another key.
        const bool wantsKey = !m_stack.empty() && m_stack.back().kind == Frame::Dictionary && !m_stack.back().hasKey;
        if (wantsKey != (std::strcmp(name, "key") == 0)) {
            stop(wantsKey ? QStringLiteral("a record holds <%1> where a key belongs").arg(QLatin1String(name))
                          : QStringLiteral("unexpected element <%1>").arg(QLatin1String(name)));
            return;
        }
        // Accepted only as the outermost element; a nested plist falls through to the leaf names
        // and is refused as unknown.
        if (std::strcmp(name, "plist") == 0 && m_stack.empty() && !m_started) {
            m_stack.push_back({Frame::Plist});
        } else if (std::strcmp(name, "array") == 0 || std::strcmp(name, "dict") == 0) {
            // Checked before the push: with a limit of N, containers nested N deep pass and the
            // next one is refused, even if it is empty.
            if (m_containerDepth >= ZRPropertyList::MaximumNesting) {
                stop(QStringLiteral("nesting deeper than %1 levels").arg(ZRPropertyList::MaximumNesting));
                return;
            }
            ++m_containerDepth;
            // The first letter is enough, as only array and dict get this far.
            m_stack.push_back({name[0] == 'a' ? Frame::Array : Frame::Dictionary});
        } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            m_boolean = name[0] == 't';
            m_leaf = Leaf::None;
            // An empty element also gets an end event. The flag lets close add the boolean then,
            // instead of taking that event for the end of the enclosing container.
            m_scalarOpen = true;
        } else {
            m_leaf = leafNamed(name);
            if (m_leaf == Leaf::None) {
                stop(QStringLiteral("unknown element <%1>").arg(QLatin1String(name)));
                return;
            }
            // Unlike clear, this keeps the allocated buffer for the next leaf.
            m_text.resize(0);
        }
        m_started = true;
    }

    // Answers None for an unknown name, which open turns into an error.
    static Leaf leafNamed(const char* name)
    {
        static const std::pair<const char*, Leaf> leaves[] = {{"key", Leaf::Key}, {"string", Leaf::String},
            {"integer", Leaf::Integer}, {"real", Leaf::Real}, {"date", Leaf::Date}, {"data", Leaf::Data}};
        for (const auto& [leafName, leaf] : leaves)
            if (std::strcmp(name, leafName) == 0)
                return leaf;
        return Leaf::None;
    }

    // Needs no element name: leaves and booleans cannot have children, so an open one must be what
    // is ending, and otherwise it is the top frame.
    void close()
    {
        if (!m_error.isEmpty())
            return;
        if (m_scalarOpen) {
            m_scalarOpen = false;
            add(ZRValue(m_boolean));
            return;
        }
        if (m_leaf != Leaf::None) {
            // Reset first, so that every way out leaves no leaf open.
            const Leaf leaf = std::exchange(m_leaf, Leaf::None);
            if (leaf == Leaf::Key) {
                // The top frame is a dictionary here, because open lets a key in nowhere else. The
                // key waits in the frame until add pairs it with its value.
                m_stack.back().key = key();
                m_stack.back().hasKey = true;
                return;
            }
            std::optional<ZRValue> value = leafValue(leaf);
            if (!value) {
                // When leafValue failed on the budget, spend has already recorded that error and
                // stop keeps it in place of this one.
                stop(QStringLiteral("a value that does not read"));
                return;
            }
            add(*value);
            return;
        }
        if (m_stack.empty())
            return;
        // Taken off the stack before add runs, so that add finds the parent on top and not the
        // container that has just ended.
        Frame frame = std::move(m_stack.back());
        m_stack.pop_back();
        switch (frame.kind) {
        case Frame::Plist:
            if (!frame.hasKey) // the plist element got no value
                stop(QStringLiteral("an empty property list"));
            m_closed = true;
            return;
        case Frame::Array:
            --m_containerDepth;
            add(ZRArray::fromList(std::move(frame.elements)));
            return;
        case Frame::Dictionary:
            --m_containerDepth;
            if (frame.hasKey) {
                stop(QStringLiteral("a key without a value"));
                return;
            }
            add(ZRDictionary::fromEntries(std::move(frame.entries)));
            return;
        }
    }

    // Charges the converted value before making it. Text costs up to two bytes of UTF-16 per UTF-8
    // byte: abc was charged 3 bytes as it arrived and is charged BufferCost plus 6 here, whatever
    // the leaf type.
    std::optional<ZRValue> leafValue(Leaf leaf)
    {
        if (!spend(ZRDecodingBudget::BufferCost + 2 * m_text.size()))
            return std::nullopt;
        switch (leaf) {
        case Leaf::String:
            return m_text.isEmpty() ? ZRValue(QStringLiteral("")) : ZRValue(QString::fromUtf8(m_text));
        case Leaf::Integer:
            return readInteger(QString::fromUtf8(m_text));
        case Leaf::Real:
            return readReal(QString::fromUtf8(m_text));
        case Leaf::Date:
            return readDate(QString::fromUtf8(m_text));
        case Leaf::Data:
            return readData(m_text);
        default:
            return std::nullopt;
        }
    }

    // Keys repeat in every record: each distinct key is made once per read.
    QString key()
    {
        // Looked up by the raw UTF-8 bytes, so a repeated key needs no conversion and shares the
        // string made the first time.
        const auto it = m_keys.constFind(m_text);
        if (it != m_keys.constEnd())
            return *it;
        const QString key = m_text.isEmpty() ? QStringLiteral("") : QString::fromUtf8(m_text);
        // The explicit copy keeps the map from sharing m_text's buffer; otherwise the next leaf
        // would have to detach and allocate a new one.
        m_keys.insert(QByteArray(m_text.constData(), m_text.size()), key);
        return key;
    }

    // Puts a finished value into the open container, or makes it the root.
    void add(const ZRValue& value)
    {
        // A container is charged here once complete; its elements were charged as they were added.
        if (!spend(ZRDecodingBudget::EntryCost + (value.isContainer() ? ZRDecodingBudget::ContainerCost : 0)))
            return;
        // No frame is open, so the document has no plist element around its value; that is
        // accepted, and the value becomes the root.
        if (m_stack.empty()) {
            m_root = value;
            m_closed = true;
            return;
        }
        Frame& frame = m_stack.back();
        switch (frame.kind) {
        case Frame::Plist:
            // The plist frame uses hasKey as a mark that its one value has arrived.
            if (frame.hasKey) {
                stop(QStringLiteral("more than one value at the root"));
                return;
            }
            frame.hasKey = true;
            m_root = value;
            return;
        case Frame::Array:
            frame.elements.append(value);
            return;
        case Frame::Dictionary:
            // Moves the waiting key out and clears the flag, so the next element must be a key
            // again. Entries stay in document order.
            frame.entries.emplace_back(std::move(frame.key), value);
            frame.hasKey = false;
            return;
        }
    }

    const QByteArray& m_data;
    ZRDecodingBudget m_budget;
    xmlParserCtxtPtr m_context = nullptr;
    std::vector<Frame> m_stack;
    // Open arrays and dictionaries only; the plist frame is left out.
    int m_containerDepth = 0;
    Leaf m_leaf = Leaf::None;
    bool m_scalarOpen = false; // inside <true/> or <false/>
    bool m_boolean = false;
    // Set once an element has been accepted, so a plist can only come first.
    bool m_started = false;
    bool m_closed = false; // the root value is complete
    QByteArray m_text; // the character data of the open leaf
    QHash<QByteArray, QString> m_keys;
    ZRValue m_root;
    // The first error, and also the sign that the parse was stopped.
    QString m_error;
};

// --- writing ------------------------------------------------------------------------

bool isWritableText(const QString& text)
{
    // Works on UTF-16 units, so a character beyond U+FFFF passes as its two halves. Tab, line feed
    // and carriage return are the only characters below 0x20 that get through.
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
    // A single pass over the input, so the ampersands it inserts are not escaped again. Quotes can
    // stay as they are, because the result is placed between tags and never in an attribute.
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
    // The spellings match those readReal accepts.
    if (std::isnan(d))
        return QStringLiteral("nan");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // Seventeen significant digits bring back the same double when read again: 0.1 is written as
    // 0.10000000000000001.
    return QString::number(d, 'g', 17);
}

// Appends to m_out as it goes, so after a false the text is incomplete and must be discarded;
// m_error then holds the reason.
class Writer {
public:
    // The depth serves both as the indentation in tabs and as the nesting level. The root has
    // depth 0, so containers at depths 0 to MaximumNesting - 1 pass, the same number the reader
    // accepts.
    bool writeValue(const ZRValue& value, int depth)
    {
        if (value.isContainer() && depth >= ZRPropertyList::MaximumNesting)
            return failWith(QStringLiteral("nesting too deep"));
        const QString indent(depth, QLatin1Char('\t'));
        switch (value.type()) {
        case ZRValue::Type::Bool:
            m_out += indent + (value.boolValue() ? QLatin1String("<true/>\n") : QLatin1String("<false/>\n"));
            return true;
        case ZRValue::Type::Integer:
            // A value above the signed range would come out negative if printed as signed; printed
            // as unsigned, it is picked up by readInteger's second attempt.
            m_out += indent + QLatin1String("<integer>")
                + (value.isUnsignedBeyondInt64() ? QString::number(value.unsignedLongLongValue())
                                                 : QString::number(value.longLongValue()))
                + QLatin1String("</integer>\n");
            return true;
        case ZRValue::Type::Real:
            m_out += indent + QLatin1String("<real>") + realText(value.doubleValue()) + QLatin1String("</real>\n");
            return true;
        case ZRValue::Type::Date:
            // The format has no fraction, so anything below a second is lost.
            m_out += indent + QLatin1String("<date>")
                + value.toDate().toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"))
                + QLatin1String("</date>\n");
            return true;
        case ZRValue::Type::Data:
            // The Base64 text goes on one line; readData strips the breaks and tabs around it.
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
            // Empty arrays have returned by now, since they cannot contain themselves. The address
            // of the list identifies the array, and the local copy keeps it alive until the
            // matching remove.
            if (!enter(&array.list()))
                return false;
            m_out += indent + QLatin1String("<array>\n");
            for (const ZRValue& element : array)
                if (!writeValue(element, depth + 1))
                    return false;
            m_out += indent + QLatin1String("</array>\n");
            // Only containers still being written stay in the set, so the same array may appear
            // twice side by side; just one inside itself is refused.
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
                // Keys are checked like strings, but before anything of the entry is written.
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

    // Must be paired with a remove once the container is written. After a failure the set is left
    // as it is, because the whole write is abandoned.
    bool enter(const void* container)
    {
        if (m_open.contains(container))
            return failWith(QStringLiteral("a container that holds itself"));
        m_open.insert(container);
        return true;
    }

    // Returns false so that callers can fail in one statement.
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

} // namespace

ZRValue read(const QByteArray& data, QString* error)
{
    return Reader(data).read(error);
}

std::optional<QByteArray> write(const ZRValue& root, QString* error)
{
    // The output is built as UTF-16 and converted at the end, matching the encoding the header
    // declares.
    Writer writer;
    writer.m_out = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n");
    // On failure the partial text is dropped; on success error is left untouched.
    if (!writer.writeValue(root, 0)) {
        if (error)
            *error = writer.m_error;
        return std::nullopt;
    }
    writer.m_out += QLatin1String("</plist>\n");
    return writer.m_out.toUtf8();
}

} // namespace ZRXMLPropertyList
