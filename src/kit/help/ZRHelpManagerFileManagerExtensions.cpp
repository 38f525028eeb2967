/*
 * Turns the user's language preferences into an ordered list of sub-folder names, then tests that
 * list against the disk until a folder turns up.
 */
#include "kit/help/ZRHelpManagerFileManagerExtensions.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

const QStringList& localizedDirectoryCandidates()
{
    static const QStringList candidates = [] {
        QStringList names;
        const auto add = [&names](const QString& name) {
            // A repeated name keeps its first, more preferred place: a user whose first language
            // is "en" gets "en.lproj" at the front, and the later fallback adds nothing.
            if (!names.contains(name))
                names.append(name);
        };
        for (const QString& language : QLocale().uiLanguages()) {
            add(language + QStringLiteral(".lproj"));
            const QLocale locale(language);
            // A tag that Qt cannot resolve becomes the C locale, which names no human language, so
            // such a tag contributes just its own ".lproj" name.
            if (locale.language() != QLocale::C) {
                const QString englishName = QLocale::languageToString(locale.language());
                if (!englishName.isEmpty())
                    add(englishName + QStringLiteral(".lproj"));
            }
        }
        add(QStringLiteral("en.lproj"));
        add(QStringLiteral("English.lproj"));
        add(QString());
        return names;
    }();
    return candidates;
}

QString localizedPathToDirectory(const QString& folderName, const QString& containerPath)
{
    if (folderName.isEmpty() || containerPath.isEmpty() || !QFileInfo(containerPath).isDir())
        return {};
    const QDir container(containerPath);
    for (const QString& candidate : localizedDirectoryCandidates()) {
        const QString path = candidate.isEmpty() ? container.filePath(folderName)
                                                 : container.filePath(candidate + QLatin1Char('/') + folderName);
        if (QFileInfo(path).isDir())
            return path;
    }
    return {};
}
