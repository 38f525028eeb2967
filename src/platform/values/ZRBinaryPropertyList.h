#pragma once

#include "platform/values/ZRValue.h"

#include <QByteArray>

#include <optional>

// The binary property-list format ("bplist00"): a header, the objects, an offset
// table and a 32-byte trailer. Used through ZRPropertyList.
namespace ZRBinaryPropertyList {

bool hasSignature(const QByteArray& data);
// Nil when the data is damaged in any way, or would take more memory than the
// decoding budget allows; error, when given, then says why.
ZRValue read(const QByteArray& data, QString* error = nullptr);
// Nothing when the value holds what a property list cannot.
std::optional<QByteArray> write(const ZRValue& root, QString* error);

} // namespace ZRBinaryPropertyList
