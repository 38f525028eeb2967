#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

#include <optional>

class QMenu;
class QWidget;
class ZRMainController;

// The submenu "Open With" of a context menu: an item per application (by name,
// with its icon), each with its "always open with" alternate, the application's
// own player at the end. Items carry application records {"Application": entry
// path, "Movies": the movies}; the record of the own player has no "Application".
class ZROpenWithMenu {
public:
    // A new submenu owned by the parent. The applications are display name ->
    // entry path; the common path is the movies' shared application ("" for the
    // own player), none when they differ. With a missing movie only the
    // always-open items are offered.
    static QMenu* newOpenWithMenu(ZRMainController& controller, QWidget* parent, const ZRArray& movies,
        const ZRDictionary& applications, const std::optional<QString>& commonPath, bool anyMissing);
    // The hint above the own player's item.
    static QString changeDefaultViewerHint();
};
