#pragma once

#include <QString>
#include <QStringView>

// The keys that many records share ("Path", "Display Name", "Tags", ...), kept once
// for the life of the program. The strings answered refer to that text without a
// reference count, so copying and freeing them costs nothing, and threads that copy
// the same key never contend for one counter. Files from anywhere may name any keys,
// so only short keys are kept, and only so many; others answer as ordinary strings.
class ZRInternedKeys {
public:
    static constexpr qsizetype MaximumLength = 64;
    static constexpr int MaximumCount = 8192;

    static QString key(QStringView text);
};
