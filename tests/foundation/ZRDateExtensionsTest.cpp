/*
 * Checks date texts, calendar arithmetic and the value for never. The texts depend on the locale,
 * so the fixture sets US English and puts the former default back. Descriptions are measured
 * against a fixed moment passed in, not against the clock.
 */
#include "foundation/ZRDateExtensions.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {
class ZRDateExtensions : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(m_locale); }

    static ZRDate local(int year, int month, int day, int hour, int minute, int second = 0)
    {
        return ZRDate::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second)));
    }

private:
    // Built with the fixture, before SetUp runs, so it holds the default locale from before the
    // change.
    QLocale m_locale;
};
} // namespace

TEST_F(ZRDateExtensions, FuzzyDescription)
{
    const QDateTime now(QDate(2026, 6, 15), QTime(12, 0, 0));
    const double nowSeconds = ZRDate::fromDateTime(now).secondsSince1970;
    const auto ago = [&](double seconds) { return ZRDate{nowSeconds - seconds}; };
    // Minutes are rounded down: 119 s is 1 minute, and from 11 minutes on (660 s) the time of day
    // is shown. Future dates count as just now. Yesterday goes by calendar day: 47 hours before
    // noon is June 13, although it is less than two days ago.
    const struct {
        ZRDate date;
        const char* text;
    } cases[] = {
        {ago(0), "just now"},
        {ago(59.9), "just now"},
        {ago(-3600), "just now"},
        {ago(60), "1 minute ago"},
        {ago(119), "1 minute ago"},
        {ago(120), "2 minutes ago"},
        {ago(659), "10 minutes ago"},
        {ago(660), "Today - 11:49 AM"},
        {local(2026, 6, 15, 0, 5), "Today - 12:05 AM"},
        {ago(25 * 3600), "Yesterday - 11:00 AM"},
        {ago(47 * 3600), "June 13"},
        {local(2026, 1, 2, 9, 0), "January 2"},
        {local(2025, 12, 31, 23, 0), "December 31, 2025"},
        {neverDate(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fuzzyDescription(c.date, now), QString::fromUtf8(c.text)) << c.text;
}

TEST_F(ZRDateExtensions, CalendarArithmeticClampsMonthEnds)
{
    // Years and months are added together before the day is clamped: February 29 plus a year and a
    // month is March 29, not 28. Days come last: March 31 less a month is February 29, and one
    // more day gives March 1.
    const struct {
        ZRDate start;
        int years, months, days;
        ZRDate result;
    } cases[] = {
        {local(2023, 1, 31, 10, 0), 0, 1, 0, local(2023, 2, 28, 10, 0)},
        {local(2024, 2, 29, 10, 0), 1, 0, 0, local(2025, 2, 28, 10, 0)},
        {local(2024, 2, 29, 10, 0), 1, 1, 0, local(2025, 3, 29, 10, 0)},
        {local(2024, 3, 1, 10, 0), 0, 0, -1, local(2024, 2, 29, 10, 0)},
        {local(2024, 3, 31, 10, 0), 0, -1, 1, local(2024, 3, 1, 10, 0)},
        {local(2020, 5, 5, 8, 30), -2, 0, 0, local(2018, 5, 5, 8, 30)},
    };
    for (const auto& c : cases) {
        const ZRDate result = dateByAddingYears(c.start, c.years, c.months, c.days);
        EXPECT_EQ(result.toDateTime().toLocalTime(), c.result.toDateTime().toLocalTime())
            << c.start.toDateTime().toString(Qt::ISODate).toStdString() << " + " << c.years << "y " << c.months << "m "
            << c.days << "d";
    }
}

TEST_F(ZRDateExtensions, NeverIsTheDistantPast)
{
    EXPECT_TRUE(neverDate().isDistantPast());
    EXPECT_EQ(neverDate(), ZRDate::distantPast());
}
