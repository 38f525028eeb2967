#include "foundation/ZRSortStrings.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <vector>

namespace {
// The "C" locale collates by code units only, without the numeric order; the
// file browser's order then follows the root (English) rules.
QLocale collationLocale()
{
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
}

// QCollator is reentrant, not thread-safe, and smart groups sort on worker
// threads: one collator per thread and kind.
QCollator& collator(Qt::CaseSensitivity sensitivity)
{
    thread_local QCollator insensitive = [] {
        QCollator c{collationLocale()};
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    thread_local QCollator sensitive = [] {
        QCollator c{collationLocale()};
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    return sensitivity == Qt::CaseInsensitive ? insensitive : sensitive;
}

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}
} // namespace

int ZRSortStrings(const QString& a, const QString& b, void*)
{
    if (a.isEmpty())
        return b.isEmpty() ? 0 : 1;
    if (b.isEmpty())
        return -1;
    int result = sign(collator(Qt::CaseInsensitive).compare(a, b));
    // Forced ordering: a tie of different strings is broken by case, then by code units.
    if (result == 0 && a != b) {
        result = sign(collator(Qt::CaseSensitive).compare(a, b));
        if (result == 0)
            result = sign(a.compare(b));
    }
    return result;
}

ZRSortStringKey::ZRSortStringKey(const QString& string)
    : m_string(string)
{
    if (!string.isEmpty())
        m_key = collator(Qt::CaseInsensitive).sortKey(string);
}

int ZRSortStringKey::compare(const ZRSortStringKey& other) const
{
    if (!m_key)
        return other.m_key ? 1 : 0;
    if (!other.m_key)
        return -1;
    // The keys order as the case-insensitive collator does; its ties are broken
    // as ZRSortStrings breaks them.
    if (const int order = sign(m_key->compare(*other.m_key)))
        return order;
    return m_string == other.m_string ? 0 : ZRSortStrings(m_string, other.m_string);
}

void ZRSortStringList(QStringList& strings)
{
    const auto byOrder = [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; };
    // Below this the keys cost more than they save.
    constexpr qsizetype kKeyedSortThreshold = 64;
    if (strings.size() < kKeyedSortThreshold) {
        std::sort(strings.begin(), strings.end(), byOrder);
        return;
    }
    struct Keyed {
        ZRSortStringKey key;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(strings.size()));
    for (qsizetype i = 0; i < strings.size(); ++i)
        keyed.push_back({ ZRSortStringKey(strings.at(i)), i });
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key.compare(b.key) < 0; });
    QStringList sorted;
    sorted.reserve(strings.size());
    for (const Keyed& entry : keyed)
        sorted.append(strings.at(entry.index));
    strings = std::move(sorted);
}
