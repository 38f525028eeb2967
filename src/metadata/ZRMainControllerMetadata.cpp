#include "metadata/ZRMainControllerMetadata.h"

#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

ZRDictionary ZRMainControllerMetadata::autoTagNames()
{
    if (!m_autoTagNames.isNil())
        return m_autoTagNames;
    const QString key = QStringLiteral("Auto-Tag Keywords");
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    // The defaults answer copies: a mutable record of our own, shared by every
    // caller for the rest of the process.
    m_autoTagNames = defaults.dictionaryForKey(key);
    if (m_autoTagNames.isNil()) {
        m_autoTagNames = ZRDictionary {
            { QStringLiteral("AudienceRating"), ZRLocalizedString("MPAA Rating") },
            { QStringLiteral("Actor"), ZRLocalizedString("Cast") },
            { QStringLiteral("Director"), ZRLocalizedString("Director") },
            { QStringLiteral("Genre"), ZRLocalizedString("Genre") },
            { QStringLiteral("TheatricalReleaseDate"), ZRLocalizedString("Year") },
        };
        defaults.setObject(m_autoTagNames, key);
    }
    return m_autoTagNames;
}
