#pragma once

#include "platform/values/ZRValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Reads and writes property lists, the file format of the library index, the
// settings sections, the user defaults and the helper tools' request files.
//
// Reading takes binary ("bplist00") and XML property lists, told apart by their
// content; the readers check every offset and size, refuse cycles, nesting beyond
// MaximumNesting levels, XML entity declarations and references, and files whose
// values would take more memory than ZRDecodingBudget allows, so a damaged or
// hostile file answers nil and never a partial record, and no exception leaves a
// read. Writing refuses values that are no property-list values (nil, the null
// marker, objects of ours), so a file is never written half.
class ZRPropertyList {
public:
    enum class Format { Binary, XML };

    // Arrays and records may be nested this many levels deep (the root counts as
    // one), in both formats, for reading and for writing.
    static constexpr int MaximumNesting = 512;

    // Nil when the data is no property list; error, when given, then says why (for
    // XML with the line).
    static ZRValue read(const QByteArray& data, Format* format = nullptr, QString* error = nullptr);
    static ZRValue readFile(const QString& path, Format* format = nullptr, QString* error = nullptr);

    // How a binary property list is written. Every scalar is written once for each
    // distinct value (strings by their text, numbers by their value), so that a
    // value repeated a thousand times costs one object and a thousand references;
    // the values of the keys named here (in any record) are written as they come,
    // one object each: they do not repeat (a movie's path or unique ID), and looking
    // for an equal one would only cost time. Readers see the same values either way.
    struct WriteOptions {
        QStringList keysOfValuesThatDoNotRepeat;
    };

    // The encoded property list, or nothing when the value holds something that is
    // no property-list value (error, when given, then says what).
    static std::optional<QByteArray> write(
        const ZRValue& root, Format format, QString* error = nullptr, const WriteOptions& options = {});

    // Writes the file atomically: the old file stays whole until the new one is
    // complete (a binary list is written to the file as it is made, not held whole
    // in memory first). On failure logs "cannot write <path>" and answers false.
    static bool writeFile(
        const ZRValue& root, const QString& path, Format format = Format::Binary, const WriteOptions& options = {});

    // Whether the value and everything inside it are property-list values.
    static bool isPropertyListValue(const ZRValue& value);
};
