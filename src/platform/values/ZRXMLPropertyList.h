#pragma once

#include "platform/values/ZRValue.h"

#include <QByteArray>

#include <optional>

// The XML property-list format. Read with libxml2 (no network, no entity
// expansion, no external DTD); written by hand in the usual layout.
namespace ZRXMLPropertyList {

// Nil when the document is no well-formed property list.
ZRValue read(const QByteArray& data);
// Nothing when the value holds what a property list cannot, or text that XML
// cannot carry (control characters).
std::optional<QByteArray> write(const ZRValue& root, QString* error);

} // namespace ZRXMLPropertyList
