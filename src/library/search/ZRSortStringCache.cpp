#include "library/search/ZRSortStringCache.h"

#include "foundation/ZRSortStrings.h"
#include "foundation/ZRStringExtensions.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QHash>
#include <QStringList>

#include <mutex>
#include <shared_mutex>

namespace {
const QString kPrefixesKey = QStringLiteral("Ignorable Sorting Prefixes");

// The prefix list and the cache of title -> sort string. Without prefixes there
// is nothing to cache and every title answers itself. The generation counts the
// rebuilds, so that a sort string made from an older list is never stored in the
// newer cache.
struct SortStringCache {
    std::shared_mutex lock;
    QStringList prefixes; // lower case; a plain prefix ends in a blank, a starred one does not
    QHash<QString, QString> sortStrings;
    quint64 generation = 0;
};

SortStringCache& sharedCache()
{
    static SortStringCache cache;
    return cache;
}

QStringList prefixListFromSetting(const QString& setting)
{
    QStringList prefixes;
    for (const QString& word : setting.split(QLatin1Char(' '))) {
        const QString prefix = word.toLower().trimmed();
        if (prefix.isEmpty())
            continue;
        if (prefix.size() > 1 && prefix.endsWith(QLatin1Char('*')))
            prefixes << prefix.chopped(1);
        else
            prefixes << prefix + QLatin1Char(' ');
    }
    return prefixes;
}

// The first prefix in list order wins. A plain prefix takes the prefix and its
// blank away; a starred one leaves the empty sort string.
QString sortStringWithPrefixes(const QString& title, const QStringList& prefixes)
{
    for (const QString& prefix : prefixes) {
        if (!title.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        if (prefix.endsWith(QLatin1Char(' ')))
            return title.mid(prefix.size());
        return QString(QLatin1String(""));
    }
    return title;
}
} // namespace

void ZRInvalidateSortStringCache()
{
    static std::once_flag hookOnce;
    std::call_once(hookOnce, [] { setTagValueSortStringFunction(&ZRRetainedSortString); });

    const QStringList prefixes = prefixListFromSetting(sortPrefixesString());
    SortStringCache& cache = sharedCache();
    std::unique_lock exclusive(cache.lock);
    cache.prefixes = prefixes;
    cache.sortStrings.clear();
    if (prefixes.isEmpty())
        cache.sortStrings.squeeze();
    ++cache.generation;
}

QString ZRRetainedSortString(const QString& title)
{
    if (title.isEmpty())
        return title;
    SortStringCache& cache = sharedCache();
    QStringList prefixes;
    quint64 generation;
    {
        std::shared_lock shared(cache.lock);
        if (cache.prefixes.isEmpty())
            return title;
        const auto found = cache.sortStrings.constFind(title);
        if (found != cache.sortStrings.constEnd())
            return *found;
        prefixes = cache.prefixes;
        generation = cache.generation;
    }
    // Made outside the lock: two threads that both missed make the same string,
    // and the later store wins.
    const QString sortString = sortStringWithPrefixes(title, prefixes);
    std::unique_lock exclusive(cache.lock);
    if (cache.generation == generation)
        cache.sortStrings.insert(title, sortString);
    return sortString;
}

QString sortPrefixesString()
{
    const ZRValue setting = ZRUserDefaults::standardUserDefaults().objectForKey(kPrefixesKey);
    if (setting.isString())
        return setting.toString();
    return ZRLocalizedString("a an the");
}

void setSortPrefixesString(const QString& prefixes)
{
    ZRUserDefaults::standardUserDefaults().setObject(
        prefixes.isNull() ? QString(QLatin1String("")) : prefixes, kPrefixesKey);
    ZRInvalidateSortStringCache();
}

int ZRSortStringsViaSortStrings(const QString& a, const QString& b, void*)
{
    const int result = ZRSortStrings(ZRRetainedSortString(a), ZRRetainedSortString(b));
    return result != 0 ? result : ZRSortStrings(a, b);
}
