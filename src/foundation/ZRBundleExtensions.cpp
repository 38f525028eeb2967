/*
 * Joins a folder and a tool name as text, adding a slash only where the folder lacks one; the disk
 * is not consulted.
 */
#include "foundation/ZRBundleExtensions.h"

#include <QCoreApplication>

QString pathForHelper(const QString& toolName)
{
    return pathForHelper(QCoreApplication::applicationDirPath(), toolName);
}

QString pathForHelper(const QString& programFolder, const QString& toolName)
{
    if (programFolder.endsWith(QLatin1Char('/')))
        return programFolder + toolName;
    return programFolder + QLatin1Char('/') + toolName;
}
