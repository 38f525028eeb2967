#pragma once

#include "metadata/info/ZRMainControllerInfoEditor.h"
#include "platform/values/ZRValue.h"

class QObject;

// Metadata and tagging's part of the application controller: the info editor
// (metadata/info/ZRMainControllerInfoEditor.h) and the rest below.
//
// Still to come with metadata editing: tag completion, the auto-tag lookup and its
// background queue, batch rename, CSV export and the smart playlist editor.
class ZRMainControllerMetadata : public ZRMainControllerInfoEditor {
public:
    // The auto-tag keyword map, product-search attribute -> tag name, kept in the
    // user default "Auto-Tag Keywords": made with its default entries and stored
    // there on first use when the default is absent, and kept for the process.
    ZRDictionary autoTagNames();

    // Makes a new smart playlist and opens the smart playlist editor on it.
    // Still to come with the smart playlist editor.
    void addSmartPlaylist(QObject* sender);

protected:
    ZRMainControllerMetadata() = default;
    ~ZRMainControllerMetadata() = default;

private:
    ZRDictionary m_autoTagNames;
};
