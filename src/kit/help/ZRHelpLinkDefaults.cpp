/*
 * Decides whether a help link's value fits the key it names. ZRHelpManager::followHelpLink asks
 * acceptsValueForKey before it writes anything, and that looks the key up in one fixed table.
 * Lookups are exact and case-sensitive, and a key outside the table is refused whatever its value.
 */
#include "kit/help/ZRHelpLinkDefaults.h"

#include <QHash>

namespace {
const QHash<QString, ZRHelpLinkDefaults::Kind>& listedKeys()
{
    using Kind = ZRHelpLinkDefaults::Kind;
    // Built once on the first call and only read afterwards. Adding a key here lets a click in a
    // help page change it, and the list it is put in fixes which value types pass.
    static const QHash<QString, Kind> keys = [] {
        QHash<QString, Kind> listed;
        for (const char* key : {"Coalesce User Notifications", "Invert User Notifications", "Swap Dock Counters",
                 "Hide Item Counts", "Show Zero Item Counts", "Large Font", "Hover Preview Headers",
                 "Hover Cover Headers", "Individual Preview Widths", "Layered Preview Views", "Hide Preview Ratings",
                 "Do Not Start Preview On Hover", "Hide Preview Controls", "Do Not Play On Open", "Cram Previews In",
                 "Scale Previews To Fit", "Hide Zero-Counter Indicators", "Static Main Window Title",
                 "Show Full Path In Main Window Title", "Enable Hidden Defaults Menu", "Auto-Auto-Complete",
                 "ZRHelpManager: List Anchors In Submenus", "ZRHelpManager: Center Quick Access",
                 "ZRFlatUserInterfaceDrawing"})
            listed.insert(QString::fromLatin1(key), Kind::Boolean);
        for (const char* key : {"Window Vanish Interval", "Item Count Mode", "Path Link Display Mode",
                 "Preview Single-Click Behavior", "Subgroup Previews Position"})
            listed.insert(QString::fromLatin1(key), Kind::Integer);
        for (const char* key : {"Hover Preview Delay", "Cover Overlay Alpha", "Cover Overlay Position",
                 "Remote Control Interface Line Height"})
            listed.insert(QString::fromLatin1(key), Kind::Real);
        return listed;
    }();
    return keys;
}
} // namespace

std::optional<ZRHelpLinkDefaults::Kind> ZRHelpLinkDefaults::kindOfKey(const QString& key)
{
    const auto found = listedKeys().constFind(key);
    if (found == listedKeys().constEnd())
        return std::nullopt;
    return *found;
}

bool ZRHelpLinkDefaults::acceptsValueForKey(const ZRValue& value, const QString& key)
{
    const std::optional<Kind> kind = kindOfKey(key);
    if (!kind)
        return false;
    // Tested after the key, so a link can remove only listed keys.
    if (value.isNil())
        return true;
    // Types are not converted. "Large Font" takes "yes" but refuses "integer:1", and "1" without a
    // prefix is text, which no kind takes. "Cover Overlay Alpha" takes both "integer:1" and
    // "double:0.5".
    switch (*kind) {
    case Kind::Boolean:
        return value.type() == ZRValue::Type::Bool;
    case Kind::Integer:
        return value.type() == ZRValue::Type::Integer;
    case Kind::Real:
        return value.type() == ZRValue::Type::Real || value.type() == ZRValue::Type::Integer;
    }
    return false;
}
