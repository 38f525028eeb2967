// The application controller's keyword map and product search.

#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "metadata/ZRMainControllerMetadata.h"
#include "metadata/autotag/ZRAutoTagLookup.h"
#include "platform/values/ZRUserDefaults.h"

void ZRMainControllerMetadata::setAutoTagName(const QString& name, const QString& keyword)
{
    // An empty keyword has no entry to write. An empty name is stored, and it turns auto-tagging
    // off for that keyword, since attributes without a tag name are skipped.
    if (keyword.isEmpty())
        return;
    ZRDictionary names = autoTagNames();
    names.setObject(name.trimmed(), keyword);
    ZRUserDefaults::standardUserDefaults().setObject(names, QStringLiteral("Auto-Tag Keywords"));
}

QString ZRMainControllerMetadata::autoTagNameForKeyword(const QString& keyword)
{
    return autoTagNameForKeywordFallBackToKeyword(keyword, QString());
}

QString ZRMainControllerMetadata::autoTagNameForKeywordFallBackToKeyword(
    const QString& keyword, const QString& fallbackKeyword)
{
    const ZRDictionary names = autoTagNames();
    const QString name = names.stringForKey(keyword);
    // A null fallback keyword means that no fallback is wanted, which is how autoTagNameForKeyword
    // calls this. A missing name is returned as a non-null string in either case.
    if (!name.isEmpty() || fallbackKeyword.isNull())
        return name.isNull() ? QStringLiteral("") : name;
    const QString fallback = names.stringForKey(fallbackKeyword);
    return fallback.isNull() ? QStringLiteral("") : fallback;
}

ZRAutoTagLookup ZRMainControllerMetadata::autoTagLookup()
{
    // Takes the settings as they are now; a lookup made earlier does not see later changes.
    return ZRAutoTagLookup(ZRProductSearchRequest::Settings::current(), ZRAutoTagOptions::current(autoTagNames()));
}

ZRArray ZRMainControllerMetadata::autoTagMatchesForName(const QString& name, QString* error)
{
    return autoTagLookup().matchesForName(name, error);
}

ZRArray ZRMainControllerMetadata::autoTagMatchesForItem(const ZRValue& movie, const QString& name, QString* error)
{
    QString searched = name;
    // Only a null name is replaced by the movie's own. An empty one stays empty, and
    // matchesForName then returns no matches and no error.
    if (searched.isNull()) {
        if (const auto representation = movie.objectAs<ZRMovieRepresentationPrototype>())
            searched = representation->displayNameWithExtension(false);
    }
    return autoTagMatchesForName(searched, error);
}
