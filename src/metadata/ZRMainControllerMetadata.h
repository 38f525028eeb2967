#pragma once

#include "platform/values/ZRValue.h"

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

protected:
    ZRMainControllerMetadata() = default;
    ~ZRMainControllerMetadata() = default;

private:
    ZRDictionary m_autoTagNames;
};
