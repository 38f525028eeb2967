#pragma once

#include <QImage>
#include <QString>

// The small images of the library's containers, at most 16 by 16 points: the
// desktop's icon theme stands in for the platform's images, and the images named
// "ZRMedia..." come from the application's resources. Template images (drawn in
// the look of the surrounding control) are tinted black at 50 % and carry the
// image text "ZRTemplateImage" = "YES". Each image is made on first use and kept
// for the process; main thread only.
class ZRLibraryContainerIcons {
public:
    // The application's own icon.
    static QImage applicationIcon();
    // The generic folder image.
    static QImage folderImage();
    // The generic application image.
    static QImage genericApplicationImage();
    // The list-view template image, tinted.
    static QImage listViewImage();
    // The icon of the application at a path, or the generic application image when
    // there is none there.
    static QImage applicationIconForPath(const QString& path);
    // The image of a container icon name ("ZRFolder", "ZRSmartFolder",
    // "ZRMediaMovie", "NSMenuGlobe", ...); a null image for an unknown name.
    static QImage namedImage(const QString& name);

    // Whether an image was made as a template image.
    static bool isTemplateImage(const QImage& image);
    // The edge of every image made here, in points.
    static constexpr int kIconSize = 16;
};
