/*
 * Wraps a libxml2 tree that the object owns from parsing until its destructor; a Node is a bare
 * pointer into that tree. Queries run through nodesForXPath, and the string helpers take the text
 * of its first or last match. The walking helpers compare local names directly, while
 * localNamePath rewrites a path so that XPath does the same. After removeNode, pointers to the
 * removed node or anything below it are dangling, including those in lists returned earlier.
 */
#include "platform/ZRXMLDocument.h"

#include <QRegularExpression>
#include <QStringList>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

std::unique_ptr<ZRXMLDocument> ZRXMLDocument::documentWithData(const QByteArray& data)
{
    if (data.isEmpty())
        return nullptr;
    xmlInitParser();
    const int options = XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr document = xmlReadMemory(data.constData(), int(data.size()), nullptr, nullptr, options);
    if (!document)
        return nullptr;
    // Recovery can yield a document without a root element. It counts as unreadable and is freed
    // here, since no object owns it yet.
    if (!xmlDocGetRootElement(document)) {
        xmlFreeDoc(document);
        return nullptr;
    }
    return std::unique_ptr<ZRXMLDocument>(new ZRXMLDocument(document));
}

ZRXMLDocument::ZRXMLDocument(_xmlDoc* document)
    : m_document(document)
{
}

ZRXMLDocument::~ZRXMLDocument() { xmlFreeDoc(m_document); }

QList<ZRXMLDocument::Node> ZRXMLDocument::nodesForXPath(const QString& xpath, Node context) const
{
    QList<Node> nodes;
    // No namespace prefixes are registered, so an expression with "media:group" fails to evaluate
    // unless localNamePath has rewritten it.
    xmlXPathContextPtr xpathContext = xmlXPathNewContext(m_document);
    if (!xpathContext)
        return nodes;
    // Relative paths start at this node; one beginning with "//" still searches the whole
    // document.
    if (context)
        xpathContext->node = context;
    const QByteArray expression = xpath.toUtf8();
    xmlXPathObjectPtr result
        = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression.constData()), xpathContext);
    // An invalid expression gives no result, and one that yields a number, string or boolean has
    // another type; both end as an empty list.
    if (result && result->type == XPATH_NODESET && result->nodesetval) {
        for (int index = 0; index < result->nodesetval->nodeNr; ++index)
            nodes.append(result->nodesetval->nodeTab[index]);
    }
    // Frees the result set but not the document's elements and attributes that the list points to.
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(xpathContext);
    return nodes;
}

QString ZRXMLDocument::stringValue(Node node)
{
    if (!node)
        return {};
    xmlChar* content = xmlNodeGetContent(node);
    // A node without content gives an empty string that is not null, so callers can tell it from a
    // missing node.
    QString text = content ? QString::fromUtf8(reinterpret_cast<const char*>(content)) : QStringLiteral("");
    xmlFree(content);
    return text;
}

QString ZRXMLDocument::stringForXPath(const QString& xpath, Node context) const
{
    const QList<Node> nodes = nodesForXPath(xpath, context);
    return nodes.isEmpty() ? QString() : stringValue(nodes.first());
}

QString ZRXMLDocument::lastStringForXPath(const QString& xpath, Node context) const
{
    const QList<Node> nodes = nodesForXPath(xpath, context);
    return nodes.isEmpty() ? QString() : stringValue(nodes.last());
}

QString ZRXMLDocument::localNamePath(const QString& path)
{
    // Each step: an optional axis of "/" or "//", then "@name", "name[predicate]",
    // "prefix:name", "text()", "." or "..".
    static const QRegularExpression step(QStringLiteral("^(@?)(?:[A-Za-z_][\\w.-]*:)?([A-Za-z_][\\w.-]*)(\\[.*\\])?$"));
    // "//entry" splits into two empty parts and "entry"; the empty ones are kept so that joining
    // restores both slashes.
    QStringList parts = path.split(u'/');
    for (QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") || part.endsWith(QLatin1String("()")))
            continue;
        const QRegularExpressionMatch match = step.match(part);
        // Steps the pattern does not cover, such as "*", pass through unchanged.
        if (!match.hasMatch())
            continue;
        // The predicate goes after the name test, so a position still counts only elements of that
        // name: "entry[2]" becomes "*[local-name()='entry'][2]".
        QString predicate = match.captured(3);
        // Attribute names inside predicates ("[@type='video']") stay as they are.
        const QString test = QStringLiteral("local-name()='%1'").arg(match.captured(2));
        if (!match.captured(1).isEmpty())
            part = QStringLiteral("@*[%1]").arg(test) + predicate;
        else
            part = QStringLiteral("*[%1]").arg(test) + predicate;
    }
    return parts.join(u'/');
}

ZRXMLDocument::Node ZRXMLDocument::rootElement() const { return xmlDocGetRootElement(m_document); }

QString ZRXMLDocument::localName(Node node)
{
    if (!node || !node->name)
        return {};
    // libxml2 holds a declared prefix apart from the name, so this is already the local part.
    return QString::fromUtf8(reinterpret_cast<const char*>(node->name));
}

QList<ZRXMLDocument::Node> ZRXMLDocument::childElements(Node node, const QString& name)
{
    QList<Node> children;
    if (!node)
        return children;
    for (xmlNodePtr child = node->children; child; child = child->next) {
        // A null name takes every element; an empty one that is not null matches none. Text and
        // comments between elements are skipped.
        if (child->type == XML_ELEMENT_NODE && (name.isNull() || localName(child) == name))
            children.append(child);
    }
    return children;
}

ZRXMLDocument::Node ZRXMLDocument::firstChildElement(Node node, const QString& name)
{
    if (!node)
        return nullptr;
    for (xmlNodePtr child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && localName(child) == name)
            return child;
    }
    return nullptr;
}

void ZRXMLDocument::removeNode(Node node)
{
    if (!node)
        return;
    // Unlinking must come first: xmlFreeNode does not detach the node, and its parent and siblings
    // would keep pointing at freed memory.
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

QString ZRXMLDocument::xmlString(Node node) const
{
    if (!node)
        return {};
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer)
        return {};
    QString text;
    // Level 0 and format 0 add no indentation. The text is copied out before the buffer is freed,
    // and stays null when the dump fails.
    if (xmlNodeDump(buffer, m_document, node, 0, 0) >= 0)
        text = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return text;
}
