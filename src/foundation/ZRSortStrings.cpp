#include "foundation/ZRSortStrings.h"

#include <QCollator>
#include <QLocale>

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
