/*
 * Supplies the small container images from three sources: the desktop icon theme, the
 * application's resources and the shared image helpers. Theme lookups first run a one-time setup
 * of search paths and theme names, then take the first icon found in a list of candidates. The
 * result is fitted to the icon size, and images meant to follow the surrounding control are also
 * tinted and tagged. Images looked up by name are kept in a table, so a later change of desktop
 * theme does not reach those already made.
 */
#include "library/items/ZRLibraryContainerIcons.h"

#include "foundation/images/ZRImageExtensions.h"
#include "foundation/gui/ZRPathWorkspaceExtensions.h"
#include "platform/ZRResources.h"

#include <QDir>
#include <QHash>
#include <QIcon>
#include <QPainter>

#include <functional>

namespace {
const QString kTemplateKey = QStringLiteral("ZRTemplateImage");

// The desktop's icon theme, with Adwaita behind it where the platform names none
// (the offscreen platform of the tests, minimal desktops).
void prepareIconTheme()
{
    // The setup runs once per process, so a theme name set afterwards is not overwritten.
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // Platforms without a desktop theme (offscreen) search no icon folders at all.
    QStringList searchPaths = QIcon::themeSearchPaths();
    QStringList dataFolders = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // These are the standard folders for an unset or empty XDG_DATA_DIRS; they lead to
    // /usr/local/share/icons and /usr/share/icons.
    if (dataFolders.isEmpty())
        dataFolders = { QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share") };
    for (const QString& folder : std::as_const(dataFolders)) {
        const QString icons = folder + QStringLiteral("/icons");
        // Folders are added behind the paths Qt already has, so those keep precedence, and
        // duplicates or missing folders are left out.
        if (!searchPaths.contains(icons) && QDir(icons).exists())
            searchPaths.append(icons);
    }
    QIcon::setThemeSearchPaths(searchPaths);
    // The hicolor theme counts as no fallback here, and any other fallback the platform names is
    // kept.
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

// The icon drawn to fit a 16-point square, centred on it.
QImage fittedImage(const QIcon& icon)
{
    const int edge = ZRLibraryContainerIcons::kIconSize;
    if (icon.isNull())
        return {};
    return imageWithMaximumSize(icon.pixmap(QSize(edge, edge)).toImage(), QSizeF(edge, edge));
}

// Tinted with black at 50 % where the image is drawn (source-in), and marked as a
// template image.
QImage templateImage(const QImage& image)
{
    if (image.isNull())
        return image;
    const int edge = ZRLibraryContainerIcons::kIconSize;
    QImage tinted = imageWithMaximumSize(
        imageTintedWithColor(image, QColor(0, 0, 0, 128), QPainter::CompositionMode_SourceIn), QSizeF(edge, edge));
    // The tag is set last, on the finished image, so it does not depend on the tinting and
    // resizing steps carrying image text over. A null image returns earlier and is never tagged.
    tinted.setText(kTemplateKey, QStringLiteral("YES"));
    return tinted;
}

QIcon themeIcon(std::initializer_list<const char*> names)
{
    prepareIconTheme();
    // Order matters: the first name the theme can supply wins, so the preferred icon stands first.
    for (const char* name : names) {
        const QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
        if (!icon.isNull())
            return icon;
    }
    return {};
}

// The image kept under the key, made on first request.
QImage cachedImage(QHash<QString, QImage>& images, const QString& key, const std::function<QImage()>& make)
{
    // A null image is kept like any other, so a name without an icon is not searched for again.
    const auto found = images.constFind(key);
    if (found != images.constEnd())
        return *found;
    const QImage image = make();
    images.insert(key, image);
    return image;
}

QIcon resourceIcon(const QString& name)
{
    // The scalable svg is preferred, and png is tried only when no svg is found.
    for (const QString& type : { QStringLiteral("svg"), QStringLiteral("png") }) {
        const QString path = ZRPathForResource(name, type);
        if (!path.isEmpty())
            return QIcon(path);
    }
    return {};
}
} // namespace

QImage ZRLibraryContainerIcons::applicationIcon()
{
    static const QImage image = [] {
        QIcon icon = resourceIcon(QStringLiteral("Movra"));
        if (icon.isNull())
            icon = themeIcon({ "com.orbitfold.Movra", "video-x-generic" });
        return fittedImage(icon);
    }();
    return image;
}

QImage ZRLibraryContainerIcons::folderImage()
{
    prepareIconTheme();
    // The leading colons call the global helper; without them the method would call itself without
    // end.
    return ::folderImage();
}

QImage ZRLibraryContainerIcons::genericApplicationImage()
{
    prepareIconTheme();
    return ::genericApplicationImage();
}

QImage ZRLibraryContainerIcons::listViewImage()
{
    static const QImage image = templateImage(fittedImage(themeIcon({ "view-list-symbolic", "view-list" })));
    return image;
}

QImage ZRLibraryContainerIcons::applicationIconForPath(const QString& path)
{
    prepareIconTheme();
    const QImage image = cachedIconFromPath(path);
    return image.isNull() ? genericApplicationImage() : image;
}

QImage ZRLibraryContainerIcons::namedImage(const QString& name)
{
    static QHash<QString, QImage> images;
    // Capturing the name by reference is sound because the function runs, if at all, before
    // cachedImage returns.
    return cachedImage(images, name, [&name] {
        if (name == QLatin1String("ZRFolder") || name == QLatin1String("ZRBasicFolder"))
            return folderImage();
        if (name == QLatin1String("ZRPlaylist"))
            return templateImage(fittedImage(themeIcon({ "x-office-presentation-symbolic", "media-playlist-repeat" })));
        if (name == QLatin1String("ZRSmartFolder"))
            return templateImage(fittedImage(themeIcon({ "folder-saved-search-symbolic", "folder-saved-search" })));
        if (name == QLatin1String("ZRSubsmartFolder"))
            return templateImage(fittedImage(themeIcon({ "go-next-symbolic", "view-continuous-symbolic" })));
        // The globe and download images are fitted but not tinted, so they keep their own colours
        // and are not template images.
        if (name == QLatin1String("NSMenuGlobe"))
            return fittedImage(themeIcon({ "web-browser-symbolic", "applications-internet", "network-workgroup" }));
        if (name == QLatin1String("ZRDownloadSmall"))
            return fittedImage(themeIcon({ "folder-download", "emblem-downloads", "go-down" }));
        // Any other name is taken as a resource file name; when there is no such resource, the
        // null icon becomes a null image.
        return fittedImage(resourceIcon(name));
    });
}

bool ZRLibraryContainerIcons::isTemplateImage(const QImage& image)
{
    return image.text(kTemplateKey) == QLatin1String("YES");
}
