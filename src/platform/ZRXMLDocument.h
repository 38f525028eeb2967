#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

struct _xmlDoc;
struct _xmlNode;

// An XML document read leniently from web answers (a tidying parse: broken
// markup is recovered where it can be), with XPath queries on it. Nothing is
// fetched while reading: no external entities, no DTD, no network. One thread at
// a time; nodes live as long as their document.
class ZRXMLDocument {
public:
    using Node = _xmlNode*;

    // Null when nothing could be read.
    static std::unique_ptr<ZRXMLDocument> documentWithData(const QByteArray& data);
    ~ZRXMLDocument();
    ZRXMLDocument(const ZRXMLDocument&) = delete;
    ZRXMLDocument& operator=(const ZRXMLDocument&) = delete;

    // The nodes the XPath expression selects, from the document or from a node.
    QList<Node> nodesForXPath(const QString& xpath, Node context = nullptr) const;
    // The text of the first (or last) selected node; null when none is selected.
    QString stringForXPath(const QString& xpath, Node context = nullptr) const;
    QString lastStringForXPath(const QString& xpath, Node context = nullptr) const;
    // The text content of a node (an attribute's value, an element's text).
    static QString stringValue(Node node);

    // Walking elements by their local names, whatever namespace the answer
    // declares: the root element, a node's child elements (all, or those of one
    // name) and the first of them (null when none).
    Node rootElement() const;
    static QString localName(Node node);
    static QList<Node> childElements(Node node, const QString& localName = QString());
    static Node firstChildElement(Node node, const QString& localName);
    // Takes the node out of the document and frees it (and its children).
    static void removeNode(Node node);
    // The node and its children as XML text, as they stand now.
    QString xmlString(Node node) const;

    // "//entry", "./media:group/yt:duration/@seconds" and the like, made to match
    // by local names, so that the answers' namespaces need no declaring:
    // "//*[local-name()='entry']".
    static QString localNamePath(const QString& path);

private:
    explicit ZRXMLDocument(_xmlDoc* document);
    _xmlDoc* m_document;
};
