/*
 * Keeps the index image settings as one dictionary under a single user defaults key, with built-in
 * values standing in while nothing is stored. Numbers pass through here unchecked; the layout
 * brings them into range when it reads them.
 */
#include "library/movies/ZRIndexImageSettings.h"

#include "foundation/gui/ZRArchivedColor.h"
#include "platform/values/ZRUserDefaults.h"


// These strings are the keys inside stored dictionaries, so changing one leaves values saved
// earlier unread.
const QString ZRIndexImageSettings::kNumberOfImages = QStringLiteral("Number of Images");
const QString ZRIndexImageSettings::kMaximumColumns = QStringLiteral("Maximum Number of Columns");
const QString ZRIndexImageSettings::kSingleImageWidth = QStringLiteral("Single Image Width");
const QString ZRIndexImageSettings::kShowTime = QStringLiteral("Show Time");
const QString ZRIndexImageSettings::kSpacing = QStringLiteral("Spacing");
const QString ZRIndexImageSettings::kBorder = QStringLiteral("Border");
const QString ZRIndexImageSettings::kBorderColor = QStringLiteral("Border Color");
const QString ZRIndexImageSettings::kShadow = QStringLiteral("Shadow");

namespace {
const QString kSettingsKey = QStringLiteral("Index Image Settings");

} // namespace

ZRDictionary ZRIndexImageSettings::defaultSettings()
{
    ZRDictionary settings = ZRDictionary::create();
    settings.setInteger(30, kNumberOfImages);
    settings.setInteger(6, kMaximumColumns);
    settings.setDouble(140.0, kSingleImageWidth);
    settings.setInteger(1, kShowTime);
    settings.setDouble(9.0, kSpacing);
    settings.setDouble(2.0, kBorder);
    settings.setInteger(1, kShadow);
    return settings;
}

ZRDictionary ZRIndexImageSettings::mutableIndexImageSettings(bool mutableCopy)
{
    const ZRDictionary stored = ZRUserDefaults::standardUserDefaults().dictionaryForKey(kSettingsKey);
    // The defaults replace a missing dictionary as a whole; a stored one that lacks some keys is
    // not filled up from them.
    if (stored.isNil())
        return defaultSettings();
    // Without mutableCopy the caller gets the object the lookup returned, so ask for a copy before
    // changing entries.
    return mutableCopy ? stored.copy() : stored;
}

void ZRIndexImageSettings::saveIndexImageSettings(const ZRDictionary& settings)
{
    ZRUserDefaults::standardUserDefaults().setObject(settings, kSettingsKey);
}

QColor ZRIndexImageSettings::borderColor(const ZRDictionary& settings)
{
    // defaultSettings sets no border color, so white is handed along with the lookup's result.
    return ZRColorFromArchivedData(settings.dataForKey(kBorderColor), Qt::white);
}
