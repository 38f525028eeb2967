/*
 * Finds icons in the desktop's theme, the program's resources or the system's file icons and turns
 * them into small square images. Images newly made here pass through fittedImage(), and some then
 * through templateImage(), which tints them and leaves a mark that isTemplateImage() reads back.
 * Results stay in function-level statics, a single image for the fixed icons and a hash for those
 * asked by path or name, so a later theme change doesn't reach images already made. The hashes
 * have no lock and the drawing uses pixmaps, so call these functions on the main thread, with the
 * GUI application running.
 */
#include "library/ZRLibraryContainerIcons.h"

#include "platform/ZRResources.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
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
    // The theme settings below apply to the whole application, so they are made once, on the first
    // theme lookup.
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // Platforms without a desktop theme (offscreen) search no icon folders at all.
    QStringList searchPaths = QIcon::themeSearchPaths();
    // An unset or empty variable gives no folders, and then the two standard ones of the XDG base
    // directory specification stand in.
    QStringList dataFolders = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (dataFolders.isEmpty())
        dataFolders = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    for (const QString& folder : std::as_const(dataFolders)) {
        const QString icons = folder + QStringLiteral("/icons");
        // New folders go behind the platform's own search paths, so those keep precedence.
        if (!searchPaths.contains(icons) && QDir(icons).exists())
            searchPaths.append(icons);
    }
    QIcon::setThemeSearchPaths(searchPaths);
    // The hicolor theme is the common base that applications install their own icons into; it
    // can't be relied on for folder or view icons, so it counts as no fallback.
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

// The icon drawn to fit a 16-point square, centred on it (the image helpers'
// scaling to a maximum size, not snug). Written here until the shared image
// helpers (tinting, scaling to a maximum size) are part of the foundation.
QImage fittedImage(const QIcon& icon)
{
    const int edge = ZRLibraryContainerIcons::kIconSize;
    if (icon.isNull())
        return {};
    const QImage drawn = icon.pixmap(QSize(edge, edge)).toImage();
    if (drawn.isNull())
        return {};
    // Scaling only ever shrinks; a drawing smaller than the square keeps its size and gets
    // transparent margins.
    const QImage scaled = drawn.width() > edge || drawn.height() > edge
        ? drawn.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : drawn;
    QImage canvas(edge, edge, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // With an edge of 16, a drawing 12 wide and 16 high lands at x = (16 - 12) / 2 = 2 and y = 0.
    painter.drawImage((edge - scaled.width()) / 2, (edge - scaled.height()) / 2, scaled);
    painter.end();
    return canvas;
}

// Tinted with black at 50 % where the image is drawn (source-in), and marked as a
// template image.
QImage templateImage(QImage image)
{
    if (image.isNull())
        return image;
    // Source-in reads the alpha already in the image, so the format must have an alpha channel.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Only the shape survives: an opaque pixel becomes black with alpha 128, one with alpha 128
    // ends near 64, and a transparent one stays transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), QColor(0, 0, 0, 128));
    painter.end();
    // The mark is text stored in the image itself, so copies carry it along.
    image.setText(kTemplateKey, QStringLiteral("YES"));
    return image;
}

// The names stand in order of preference; the first one the theme or its fallback can supply wins,
// and a null icon means none could.
QIcon themeIcon(std::initializer_list<const char*> names)
{
    prepareIconTheme();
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
    const auto found = images.constFind(key);
    if (found != images.constEnd())
        return *found;
    // A null image is stored as well, so a failed lookup isn't repeated for the same key.
    const QImage image = make();
    images.insert(key, image);
    return image;
}

// An SVG file is preferred to a PNG of the same name; a null icon means there is neither.
QIcon resourceIcon(const QString& name)
{
    for (const QString& type : {QStringLiteral("svg"), QStringLiteral("png")}) {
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
        // The program's own resource comes first; the theme is searched only when that is absent.
        QIcon icon = resourceIcon(QStringLiteral("Movra"));
        if (icon.isNull())
            icon = themeIcon({"com.orbitfold.Movra", "video-x-generic"});
        return fittedImage(icon);
    }();
    return image;
}

QImage ZRLibraryContainerIcons::folderImage()
{
    static const QImage image = fittedImage(themeIcon({"folder", "folder-symbolic", "inode-directory"}));
    return image;
}

QImage ZRLibraryContainerIcons::genericApplicationImage()
{
    static const QImage image = fittedImage(
        themeIcon({"application-x-executable", "application-x-executable-symbolic", "applications-other"}));
    return image;
}

QImage ZRLibraryContainerIcons::listViewImage()
{
    static const QImage image = templateImage(fittedImage(themeIcon({"view-list-symbolic", "view-list"})));
    return image;
}

QImage ZRLibraryContainerIcons::applicationIconForPath(const QString& path)
{
    static QHash<QString, QImage> images;
    // The first answer for a path is kept for the rest of the run, including the generic image
    // given for a file that doesn't exist or has no icon.
    return cachedImage(images, path, [&path] {
        QImage image;
        if (QFileInfo::exists(path))
            image = fittedImage(QFileIconProvider().icon(QFileInfo(path)));
        return image.isNull() ? genericApplicationImage() : image;
    });
}

QImage ZRLibraryContainerIcons::namedImage(const QString& name)
{
    static QHash<QString, QImage> images;
    // The names listed here map to theme icons; the three tinted ones become template images,
    // while the folders and the globe keep the theme's colours.
    return cachedImage(images, name, [&name] {
        if (name == QLatin1String("ZRFolder") || name == QLatin1String("ZRBasicFolder"))
            return folderImage();
        if (name == QLatin1String("ZRPlaylist"))
            return templateImage(fittedImage(themeIcon({"x-office-presentation-symbolic", "media-playlist-repeat"})));
        if (name == QLatin1String("ZRSmartFolder"))
            return templateImage(fittedImage(themeIcon({"folder-saved-search-symbolic", "folder-saved-search"})));
        if (name == QLatin1String("ZRSubsmartFolder"))
            return templateImage(fittedImage(themeIcon({"go-next-symbolic", "view-continuous-symbolic"})));
        if (name == QLatin1String("NSMenuGlobe"))
            return fittedImage(themeIcon({"web-browser-symbolic", "applications-internet", "network-workgroup"}));
        // Any other name is taken as the name of a resource file, and an unknown one gives a null
        // image.
        return fittedImage(resourceIcon(name));
    });
}

bool ZRLibraryContainerIcons::isTemplateImage(const QImage& image)
{
    // An image without the mark, a null one included, returns an empty text and so counts as no
    // template.
    return image.text(kTemplateKey) == QLatin1String("YES");
}
