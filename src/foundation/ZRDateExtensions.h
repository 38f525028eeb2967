#pragma once

// Dates of the library: "never", calendar arithmetic of relative-date criteria,
// and the short human description of a past moment ("just now", "5 minutes ago",
// "Today - 3:15 PM", "March 4").

#include "platform/values/ZRValue.h"

#include <QDateTime>
#include <QString>

// The date that stands for "never" (the most distant past).
ZRDate neverDate();
// The date plus the years, months and days in the user's calendar and time zone;
// month ends are clamped (31 January plus one month is the end of February).
ZRDate dateByAddingYears(const ZRDate& date, int years, int months, int days);
// The description relative to now; the never date gives the empty text.
QString fuzzyDescription(const ZRDate& date);
QString fuzzyDescription(const ZRDate& date, const QDateTime& now);
