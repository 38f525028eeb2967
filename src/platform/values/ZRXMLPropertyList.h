#pragma once

#include "platform/values/ZRValue.h"

#include <QByteArray>

#include <optional>

// The XML property-list format. Read with libxml2's event parser straight into
// values (no network, no external DTD; entity declarations and references other
// than XML's five are refused); written by hand in the usual layout.
namespace ZRXMLPropertyList {

// Nil when the document is no well-formed property list; error, when given, then
// says why and on which line.
ZRValue read(const QByteArray& data, QString* error = nullptr);
// Nothing when the value holds what a property list cannot, or text that XML
// cannot carry (control characters).
std::optional<QByteArray> write(const ZRValue& root, QString* error);

} // namespace ZRXMLPropertyList
