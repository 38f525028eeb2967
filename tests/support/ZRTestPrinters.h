/*
 * Overloads that gtest picks by argument type when it prints a value, as in a failed assertion.
 * They stand in the global namespace beside the types they print, where argument-dependent lookup
 * finds them.
 */
#pragma once

// Readable gtest output for Qt strings and our values; included into every test.

#include "platform/values/ZRValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Shows at most the first 64 bytes, as 128 hex digits; the size still counts them all.
inline void PrintTo(const QByteArray& data, std::ostream* out)
{
    *out << "QByteArray(" << data.size() << " bytes: " << data.left(64).toHex().toStdString() << ')';
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '(' << list.join(QStringLiteral(", ")).toStdString() << ')';
}

inline void PrintTo(const ZRValue& value, std::ostream* out)
{
    *out << value.debugDescription().toStdString();
}

inline void PrintTo(const ZRDictionary& value, std::ostream* out)
{
    *out << ZRValue(value).debugDescription().toStdString();
}

inline void PrintTo(const ZRArray& value, std::ostream* out)
{
    *out << ZRValue(value).debugDescription().toStdString();
}
