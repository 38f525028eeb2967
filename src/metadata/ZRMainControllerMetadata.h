#pragma once

#include "platform/values/ZRValue.h"

#include <functional>

class QKeyEvent;
class QObject;

// Metadata and tagging's part of the application controller.
//
// Still to come with metadata editing: the info editor, tag completion, the
// auto-tag lookup and its background queue, batch rename, CSV export and the smart
// playlist editor.
class ZRMainControllerMetadata {
public:
    // The auto-tag keyword map, product-search attribute -> tag name, kept in the
    // user default "Auto-Tag Keywords": made with its default entries and stored
    // there on first use when the default is absent, and kept for the process.
    ZRDictionary autoTagNames();

    // A modifier key went down or up (null: the main window became key): switches
    // the images of the rotate button, the library add button and the info
    // editor's tag delete button.
    // Still to come with the info editor: the switching; a test's stand-in is
    // called in its place.
    void flagsChanged(QKeyEvent* event);
    // Opens the info panel for the current movie or the selection.
    // Still to come with the info editor.
    void showMovieInfo(QObject* sender);
    // Makes a new smart playlist and opens the smart playlist editor on it.
    // Still to come with the smart playlist editor.
    void addSmartPlaylist(QObject* sender);
    using ZRFlagsChangedStandIn = std::function<void(QKeyEvent* event)>;
    void setFlagsChangedStandIn(ZRFlagsChangedStandIn standIn) { m_flagsChangedStandIn = std::move(standIn); }

protected:
    ZRMainControllerMetadata() = default;
    ~ZRMainControllerMetadata() = default;

private:
    ZRDictionary m_autoTagNames;
    ZRFlagsChangedStandIn m_flagsChangedStandIn;
};
