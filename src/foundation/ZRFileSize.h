#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

// Sizes as short texts in decimal units ("1.5 KB", "1.23 GB") and numbers in the
// user's chosen style, and the size of a file or folder tree on disk.
//
// The number style comes from the user defaults "Numbers: Use Thousands Separator"
// and "Numbers: Leave Unlocalized", read once when the shared formatter is first
// used; "Numbers: Fraction Digits" is read at every call that asks for the default
// number of fraction digits. Main thread.

// The largest e with 1000^e not above the count (at most 6, as 1000^7 does not fit
// in 64 bits), and 1000^e as the multiplier.
quint64 ZRLogSizeExponentFromBytesCount(quint64 bytesCount, quint64* multiplier = nullptr);

namespace ZRFileSize {

// The formatted number, "" for nil; a negative number of fraction digits asks for
// the default (the user's setting, else 2 below 10 and 1 from 10 on). Rounds half up
// and shows no trailing zero fraction digits.
QString stringWithNumber(const ZRValue& number, int numberOfFractionDigits);
QString stringWithDouble(double value, int numberOfFractionDigits);

// The size text of a count; without its unit when the overall count is not 0 and
// has the same unit (for texts such as "1.2 of 4.5 GB"). "-" for 0 bytes.
QString partialFileSizeDescriptionWithBytesCount(quint64 bytesCount, quint64 overallBytesCount);
QString fileSizeDescriptionWithBytesCount(quint64 bytesCount);

// The bytes of a file, or of every file in a folder tree (hidden ones included);
// symbolic links are never followed and count 0; 0 when nothing is there.
quint64 totalFileSizeAtPath(const QString& path);

// Makes the shared formatter read its two settings again on next use.
void invalidateNumberFormatter();

} // namespace ZRFileSize
