/*
 * Supplies the label and icon of each section in the preferences toolbar, looked up by the
 * section's identifier. Most icons come from the desktop's icon theme, with a generic one in
 * reserve. The external media section instead borrows the icon of an installed application, found
 * by reading desktop entry files and matching their categories. Nothing is kept between calls, so
 * each request for that icon reads the files again.
 */
#include "app/preferences/ZRPreferencesToolbarImages.h"

#include "kit/updating/ZRUpdaterWrapper.h"
#include "platform/ZRDesktopEntry.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRResources.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {
// The "Icon" and "Categories" of a desktop entry file's main group.
struct ZRDesktopEntryLooks {
    // Either a theme icon name or an absolute path; iconNamed tells them apart.
    QString icon;
    QStringList categories;
    bool hidden = false;
};

// A file that cannot be opened gives an empty result, which the caller drops for its missing icon.
ZRDesktopEntryLooks readLooks(const QString& path)
{
    ZRDesktopEntryLooks looks;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return looks;
    QTextStream stream(&file);
    bool inMainGroup = false;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Entries can hold further groups, such as actions with icons of their own, so only
            // keys under the main heading count.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        // Translated keys like "Icon[de]=" do not match this prefix. For "Categories=Audio;Music;"
        // the part after 11 characters splits into Audio and Music, and the empty piece at the end
        // is skipped.
        if (line.startsWith(QLatin1String("Icon=")))
            looks.icon = line.mid(5).trimmed();
        else if (line.startsWith(QLatin1String("Categories=")))
            looks.categories = line.mid(11).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        else if (line == QLatin1String("NoDisplay=true") || line == QLatin1String("Hidden=true"))
            looks.hidden = true;
    }
    return looks;
}

QIcon iconNamed(const QString& name)
{
    if (name.isEmpty())
        return {};
    if (QFileInfo(name).isAbsolute())
        return QIcon(name);
    return QIcon::fromTheme(name);
}

QIcon resourceIcon(const QString& name)
{
    const QString path = ZRPathForResource(name, QStringLiteral("svg"));
    return path.isEmpty() ? QIcon() : QIcon(path);
}
} // namespace

// Compares against the untranslated identifiers. An unknown one gives an empty string.
QString ZRPreferencesToolbarImages::labelForIdentifier(const QString& identifier)
{
    if (identifier == QLatin1String("iLife"))
        return ZRLocalizedString("External Media");
    for (const char* section : { "General", "Appearance", "Controls", "Library", "Advanced", "Updates" })
        if (identifier == QLatin1String(section))
            return ZRLocalizedString(section);
    return {};
}

// Collects all usable entries first, so that the order of the categories outranks the order of
// folders and files: with Music before Audio, an Audio application is taken only if no entry lists
// Music.
QString ZRPreferencesToolbarImages::iconNameOfApplicationInCategories(const QStringList& categories)
{
    QList<ZRDesktopEntryLooks> entries;
    for (const QString& folder : ZRDesktopEntry::applicationsFolders()) {
        const QFileInfoList files = QDir(folder).entryInfoList({ QStringLiteral("*.desktop") }, QDir::Files);
        for (const QFileInfo& file : files) {
            ZRDesktopEntryLooks looks = readLooks(file.filePath());
            if (!looks.hidden && !looks.icon.isEmpty())
                entries.append(looks);
        }
    }
    for (const QString& category : categories) {
        for (const ZRDesktopEntryLooks& entry : entries)
            if (entry.categories.contains(category))
                return entry.icon;
    }
    return {};
}

QIcon ZRPreferencesToolbarImages::iconForIdentifier(const QString& identifier)
{
    const QIcon generic = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    // Falls back to the generic icon, which may itself be null if the theme lacks it.
    const auto themed = [&generic](const char* name) {
        const QIcon icon = QIcon::fromTheme(QLatin1String(name));
        return icon.isNull() ? generic : icon;
    };
    if (identifier == QLatin1String("General"))
        return themed("preferences-system");
    if (identifier == QLatin1String("Appearance")) {
        const QIcon own = resourceIcon(QStringLiteral("ZRAppearance"));
        return own.isNull() ? themed("preferences-desktop-theme") : own;
    }
    if (identifier == QLatin1String("Controls"))
        return ZRUpdaterWrapper::diskIconNamed(QStringLiteral("ZRControlTemplate"), 32, QColor::fromRgbF(1, 1, 1, 0.3),
            Qt::white, QColor::fromRgbF(0.98f, 0.98f, 0.98f));
    if (identifier == QLatin1String("Library"))
        return themed("folder-documents");
    if (identifier == QLatin1String("iLife")) {
        // Tries a photo application first, then a music or audio one. An entry whose icon turns
        // out null moves the search on to the next group.
        for (const QStringList& categories : { QStringList { QStringLiteral("Photography") },
                 QStringList { QStringLiteral("Music"), QStringLiteral("Audio") } }) {
            const QIcon icon = iconNamed(iconNameOfApplicationInCategories(categories));
            if (!icon.isNull())
                return icon;
        }
        return generic;
    }
    if (identifier == QLatin1String("Advanced"))
        return themed("preferences-other");
    if (identifier == QLatin1String("Updates"))
        return ZRUpdaterWrapper::updateIconWithSize(32);
    // An unknown identifier gets a null icon, not the generic one.
    return {};
}
