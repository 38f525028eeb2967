/*
 * Filters what a library's preference files may bring into the user defaults. Three tables pair
 * each setting key with the value types it may have, and these tables serve both directions. When
 * a file is read, its name picks the section, each entry is looked up there, and its outer type
 * and then its nested content are checked before it is kept. For a save, the ordered key list
 * comes from the same tables plus the keys named after views, and the values are taken from the
 * user defaults. The only state is the lookup tables, built once on first use.
 */
#include "library/index/ZRLibrarySettingsSection.h"

#include "foundation/ZRPathExtensions.h"
#include "platform/values/ZRPropertyList.h"

#include <QHash>

namespace {
// The value types a setting may have.
enum ZRSettingKind : unsigned {
    // The kinds are separate bits so that a setting may allow several: String | Number is 3. The
    // value 0 stays free to mean that a section does not know the key.
    Number = 1, // boolean, integer or real
    String = 2,
    Array = 4,
    Dictionary = 8,
};

struct ZRSettingKey {
    const char* key;
    unsigned kinds;
};

const ZRSettingKey kGeneral[] = {
    { "Preview Single-Click Behavior", Number },
    { "Do Not Remember Player Position", Number },
    { "Remember Player Position Criterion", Number },
    { "Do Not Continue With Next Group Movie", Number },
    { "Continue: Mode", Number },
    { "Auto-Auto-Tag", Number },
    { "Prefer Promised Files Over URLs", Number },
    { "Last Watched", Array },
    { "Last Watched Count", Number },
    { "Batch Rename Sequence Identifier", String | Number },
};

// The keys named after the main window's views are put in by keysForSection.
const ZRSettingKey kAppearance[] = {
    { "Custom Size", String },
    { "Hide Item Counts", Number },
    { "Item Count Mode", Number },
    { "Show Zero Item Counts", Number },
    { "Hover Preview Headers", Number },
    { "Hover Cover Headers", Number },
    { "Adjust Cover Size", Number },
    { "Adjust Preview Size", Number },
    { "Cram Previews In", Number },
    { "Scale Previews To Fit", Number },
    { "Preview Width", Number },
    { "Cover Width", Number },
    { "Expanded Library Containers", Array },
    { "Library Selection", String },
    { "Static Presentation Playback Controls", Number },
};

const ZRSettingKey kLibrary[] = {
    { "Secondary Library Paths", Dictionary },
    { "Downloads Container", String },
    { "Ignore iTunes Movies", Number },
    { "Ignore iPhoto Movies", Number },
    { "Include Aperture Movies", Number },
    { "Ignore Online Movies", Number },
    { "Missing Movies Mode", Number },
    { "Persistent Tags", Dictionary },
    { "Blacklist", Array },
    { "Whitelist", Array },
};

// The Appearance keys named after views.
const QString kWindowFramePrefix = QStringLiteral("NSWindow Frame ");
const QString kDividerPrefix = QStringLiteral("ZRSolomonShiftButton Left Width ");
const QString kTableColumnsInfix = QStringLiteral(" Visible Columns ");

// N is deduced from the array, so a table can grow without a count to keep in step. The strings go
// through fromLatin1, so keys must stay within Latin-1.
template <size_t N> QHash<QString, unsigned> kindsOf(const ZRSettingKey (&keys)[N])
{
    QHash<QString, unsigned> kinds;
    for (const ZRSettingKey& entry : keys)
        kinds.insert(QString::fromLatin1(entry.key), entry.kinds);
    return kinds;
}

template <size_t N> QStringList keysOf(const ZRSettingKey (&keys)[N])
{
    QStringList list;
    for (const ZRSettingKey& entry : keys)
        list.append(QString::fromLatin1(entry.key));
    return list;
}

unsigned kindsForKey(const QString& section, const QString& key)
{
    // Built at the first call and shared afterwards; the language makes this initialization happen
    // once even when threads race for it.
    static const QHash<QString, unsigned> general = kindsOf(kGeneral);
    static const QHash<QString, unsigned> appearance = kindsOf(kAppearance);
    static const QHash<QString, unsigned> library = kindsOf(kLibrary);
    if (section == ZRLibrarySettingsSection::General)
        return general.value(key);
    if (section == ZRLibrarySettingsSection::Library)
        return library.value(key);
    if (section != ZRLibrarySettingsSection::Appearance)
        return 0;
    // An absent key gives 0 and falls through to the tests for keys named after views, which
    // cannot stand in a fixed table.
    if (const unsigned kinds = appearance.value(key))
        return kinds;
    // The size test refuses the bare prefix: a key must carry some view name after it.
    if (key.startsWith(kWindowFramePrefix) && key.size() > kWindowFramePrefix.size())
        return String;
    if (key.startsWith(kDividerPrefix) && key.size() > kDividerPrefix.size())
        return Number;
    // "<class> Visible Columns <name>" of the group list.
    if (key.startsWith(QStringLiteral("ZRGroupTableView")) && key.contains(kTableColumnsInfix))
        return Array;
    return 0;
}

// Checks the outermost type only. A mask of 3 (Number | String) against a list gives 3 & 4 = 0, so
// false. Dates, data and nil end in the final false, although dates and data may occur inside a
// list or record.
bool valueIsOfKinds(const ZRValue& value, unsigned kinds)
{
    if (value.isNumber())
        return kinds & Number;
    if (value.isString())
        return kinds & String;
    if (value.isArray())
        return kinds & Array;
    if (value.isDictionary())
        return kinds & Dictionary;
    return false;
}

// Values inside a list or record: strings, numbers, dates, data and nested lists
// and records (what the settings themselves hold).
bool hasOnlyPlainValues(const ZRValue& value, int depth = 0)
{
    // The outer value has depth 0, so content down to depth 16 passes and depth 17 is refused.
    // This bounds the recursion, whose depth is set by the file being read.
    if (depth > 16)
        return false;
    if (value.isArray()) {
        for (const ZRValue& element : value.toArray())
            if (!hasOnlyPlainValues(element, depth + 1))
                return false;
        return true;
    }
    if (value.isDictionary()) {
        for (const QString& key : value.toDictionary().allKeys())
            if (!hasOnlyPlainValues(value.toDictionary().objectForKey(key), depth + 1))
                return false;
        return true;
    }
    return value.isNumber() || value.isString() || value.isDate() || value.isData();
}
} // namespace

QStringList ZRLibrarySettingsSection::keysForSection(
    const QString& section, const QString& windowFrameKey, const QString& dividerKey, const QString& tableColumnsKey)
{
    if (section == General)
        return keysOf(kGeneral);
    if (section == Library)
        return keysOf(kLibrary);
    if (section != Appearance)
        return {};
    // The three optional keys go in from the back to the front so that the fixed positions 1 and 0
    // still hold. With all of them the list starts with the frame, "Custom Size", the divider,
    // "Hide Item Counts". Inserting the frame first would put the divider ahead of "Custom Size".
    QStringList keys = keysOf(kAppearance);
    // "Hide Item Counts" stands right after the divider, "Expanded Library
    // Containers" right after the group list's columns.
    if (!tableColumnsKey.isNull())
        keys.insert(keys.indexOf(QStringLiteral("Expanded Library Containers")), tableColumnsKey);
    if (!dividerKey.isNull())
        keys.insert(1, dividerKey);
    if (!windowFrameKey.isNull())
        keys.insert(0, windowFrameKey);
    return keys;
}

// The outer type alone is not enough: a list for "Blacklist" passes the kind test but is still
// refused when one element deep inside is of another type.
bool ZRLibrarySettingsSection::acceptsValueForKey(const QString& section, const QString& key, const ZRValue& value)
{
    const unsigned kinds = kindsForKey(section, key);
    return kinds && valueIsOfKinds(value, kinds) && hasOnlyPlainValues(value);
}

// The extension is compared without case but the section name with it: "General.PLIST" gives
// "General", "general.plist" gives null.
QString ZRLibrarySettingsSection::sectionForFileName(const QString& fileName)
{
    if (pathExtension(fileName).toLower() != QStringLiteral("plist"))
        return {};
    const QString base = stringByDeletingPathExtension(fileName);
    return sectionNames().contains(base) ? base : QString();
}

bool ZRLibrarySettingsSection::writeUserDefaultsForKeys(const QStringList& keys, const QString& path)
{
    return ZRPropertyList::writeFile(ZRDictionary::dictionaryWithUserDefaults(keys), path);
}

// Nil and empty differ in the result: nil means there was nothing to read as a section, an empty
// record means that the file was read but no entry was accepted.
ZRDictionary ZRLibrarySettingsSection::acceptedValuesFromFile(const QString& path, bool anySection)
{
    const QString section = sectionForFileName(lastPathComponent(path));
    if (section.isNull() && !anySection)
        return {};
    // With anySection the file name no longer matters and each entry is tried against the three
    // sections in turn.
    const QStringList sections = anySection ? sectionNames() : QStringList { section };
    const ZRDictionary stored = ZRPropertyList::readFile(path).toDictionary();
    if (stored.isNil())
        return {};
    ZRDictionary accepted = ZRDictionary::create();
    for (const QString& key : stored.allKeys()) {
        const ZRValue value = stored.objectForKey(key);
        for (const QString& candidate : sections) {
            if (acceptsValueForKey(candidate, key, value)) {
                accepted.setObject(value, key);
                // One accepting section is enough; the result does not tell which one it was.
                break;
            }
        }
    }
    return accepted;
}
