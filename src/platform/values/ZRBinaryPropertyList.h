#pragma once

#include "platform/values/ZRValue.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

class QIODevice;

// The binary property-list format ("bplist00"): a header, the objects, an offset
// table and a 32-byte trailer. Used through ZRPropertyList.
namespace ZRBinaryPropertyList {

bool hasSignature(const QByteArray& data);
// Nil when the data is damaged in any way, or would take more memory than the
// decoding budget allows; error, when given, then says why.
ZRValue read(const QByteArray& data, QString* error = nullptr);
// Nothing when the value holds what a property list cannot. Scalars are written
// once for each distinct value, except the values of the keys named, which are
// written as they come (see ZRPropertyList::WriteOptions).
std::optional<QByteArray> write(
    const ZRValue& root, QString* error, const QStringList& keysOfValuesThatDoNotRepeat = {});
// The same written to the device as it is made; false when the value holds what a
// property list cannot (the device then holds a part) or the device fails.
bool write(const ZRValue& root, QIODevice& device, QString* error,
    const QStringList& keysOfValuesThatDoNotRepeat = {});

} // namespace ZRBinaryPropertyList
