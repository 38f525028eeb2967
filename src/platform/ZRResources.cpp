/*
 * Finds the resources folder anew at each call and looks up files in it.
 */
#include "platform/ZRResources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ZRResourcesPath()
{
    const QString fromEnvironment = qEnvironmentVariable("MOVRA_RESOURCES_DIR");
    // A variable that names no existing folder is ignored, and the search goes on from the
    // program's folder.
    if (!fromEnvironment.isEmpty() && QFileInfo(fromEnvironment).isDir())
        return QDir(fromEnvironment).absolutePath();
    const QString programFolder = QCoreApplication::applicationDirPath();
    // The second place suits an installed program: from /usr/bin it leads to
    // /usr/share/movra/resources.
    for (const QString& candidate : { QStringLiteral("/resources"), QStringLiteral("/../share/movra/resources") }) {
        const QFileInfo folder(programFolder + candidate);
        if (folder.isDir())
            return folder.canonicalFilePath();
    }
    return {};
}

QString ZRPathForResource(const QString& name, const QString& type)
{
    const QString root = ZRResourcesPath();
    // A name with a slash is refused rather than taken as a path.
    if (root.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    const QString fileName = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    if (QFileInfo(root + QLatin1Char('/') + fileName).isFile())
        return root + QLatin1Char('/') + fileName;
    // The root folder wins over sub-folders; among these, the first by name wins when several hold
    // the file.
    const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders) {
        const QString path = root + QLatin1Char('/') + folder + QLatin1Char('/') + fileName;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}
