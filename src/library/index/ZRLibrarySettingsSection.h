#pragma once

#include "platform/values/ZRValue.h"

#include <QString>
#include <QStringList>

// One of the three property lists in the settings folder's "Preferences" that carry
// a chosen set of user-defaults values with a library ("General", "Appearance",
// "Library"), so that each library brings back its own settings when it is loaded.
//
// A library folder may come from anywhere (a shared volume, a folder opened by
// double-click), so reading is strict: a file counts only when it is named after a
// section, and only the keys of that section's own list, with the value types those
// settings have, go into the user defaults. No list holds a key that runs scripts
// or programs or suppresses a confirmation.
class ZRLibrarySettingsSection {
public:
    ZRLibrarySettingsSection() = delete;

    static inline const QString General = QStringLiteral("General");
    static inline const QString Appearance = QStringLiteral("Appearance");
    static inline const QString Library = QStringLiteral("Library");
    // In the order a save writes them.
    static QStringList sectionNames() { return { General, Appearance, Library }; }

    // The keys of a section in order. "Appearance" holds three keys named after the
    // main window's views: its frame, the divider's left width and the group list's
    // columns (each left out when null).
    static QStringList keysForSection(const QString& section, const QString& windowFrameKey = {},
        const QString& dividerKey = {}, const QString& tableColumnsKey = {});
    // Whether the section carries this key with this value (the key is one of the
    // section's, the value of the setting's type).
    static bool acceptsValueForKey(const QString& section, const QString& key, const ZRValue& value);
    // The section a file in "Preferences" stands for (by its name, "General.plist"),
    // or null for any other file.
    static QString sectionForFileName(const QString& fileName);

    // Writes the keys that have a value in the user defaults (registered defaults
    // count) as a binary property list, atomically; false (logged "cannot write
    // <path>") when it cannot be written.
    static bool writeUserDefaultsForKeys(const QStringList& keys, const QString& path);
    // The entries of the file that its section accepts; nil when the file is no
    // section file, cannot be read or holds no record. With anySection (the
    // application's own default preferences), an entry that any section accepts.
    static ZRDictionary acceptedValuesFromFile(const QString& path, bool anySection = false);
};
