#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

#include <optional>

// The user defaults that help links may change, each with the kind of value it
// takes: settings of how the application looks and behaves that a help page may
// offer to turn on with one click. Keys that name scripts, programs, paths, web
// addresses or the updater's feed and key are never on the list, so a page cannot
// make the application run or fetch anything.
class ZRHelpLinkDefaults {
public:
    enum class Kind { Boolean, Integer, Real };
    static std::optional<Kind> kindOfKey(const QString& key);
    // Whether a help link may store the value under the key (nil: remove it). A
    // real-number key takes integers too.
    static bool acceptsValueForKey(const ZRValue& value, const QString& key);
};
