/*
 * Turns the state of a movie representation into what the user reads and searches: column values,
 * the line of file facts, and the tool tip built from both. toolTip() is where the parts meet: it
 * takes the facts from fileMetaDataDescriptionIncludingDuration() and walks valueLabelsByListID(),
 * asking valueForListID() for each label and dropping those that give no text. Searching and
 * revealing the file are handed on to free functions of the same names.
 */
#include "library/movies/ZRMovieRepresentationPrototype.h"

#include "foundation/ZRDateExtensions.h"
#include "foundation/ZRFileSize.h"
#include "foundation/ZRSortStrings.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/ZRUtilities.h"
#include "foundation/gui/ZRPathWorkspaceExtensions.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "library/search/ZRParsedQuery.h"
#include "library/search/ZRSortFunctions.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {
// A column value as tool-tip text: dates by their fuzzy description, strings as
// they are, numbers in their plain form.
QString toolTipText(const ZRValue& value)
{
    // Nil and other kinds of value fall through to the empty string, which toolTip() takes as a
    // sign to leave the line out.
    if (value.isDate())
        return fuzzyDescription(value.toDate());
    if (value.isString())
        return value.toString();
    if (value.isNumber()) {
        // Whole numbers go through qint64 because the plain form of a double has six significant
        // digits: 1234567 would read 1.23457e+06. A value of 2.5 stays 2.5.
        const double number = value.doubleValue();
        return number == std::trunc(number) ? QString::number(qint64(number)) : QString::number(number);
    }
    return {};
}

// The distant past stands for a date that was not set; as nil it shows as nothing instead of as a
// very old date.
ZRValue dateOrNil(const ZRDate& date) { return date.isDistantPast() ? ZRValue() : ZRValue(date); }
} // namespace

const QMap<ZRListID, QString>& ZRMovieRepresentationPrototype::valueLabelsByListID()
{
    // Built on the first call and kept, so the labels stay in the language that was active then.
    // The map is ordered by list ID, not by label.
    static const QMap<ZRListID, QString> labels = {
        { ZRGroupListName, ZRLocalizedString("Name") },
        { ZRGroupListTime, ZRLocalizedString("Time") },
        { ZRGroupListRating, ZRLocalizedString("Rating") },
        { ZRGroupListDate, ZRLocalizedString("Date Added") },
        { ZRGroupListCreationDate, ZRLocalizedString("Date Created") },
        { ZRGroupListLocation, ZRLocalizedString("Location") },
        { ZRGroupListSize, ZRLocalizedString("File Size") },
        { ZRGroupListCounter, ZRLocalizedString("Counter") },
        { ZRGroupListPlaybackDate, ZRLocalizedString("Last Watched") },
    };
    return labels;
}

// The order of the tests matters: the dates and the counter come before the skipToolTipRegulars
// exit, the rest after it. A list ID moved across that line appears in, or vanishes from, the
// lines at the end of the tool tip.
ZRValue ZRMovieRepresentationPrototype::valueForListID(const ZRListID& listID, bool skipToolTipRegulars)
{
    if (listID == ZRGroupListDate)
        return date();
    if (listID == ZRGroupListCreationDate)
        return dateOrNil(creationDate());
    if (listID == ZRGroupListPlaybackDate)
        return dateOrNil(lastPlaybackDate());
    if (listID == ZRGroupListCounter) {
        static const ZRValue zero(qint64(0)); // the counter of a movie never played
        // A nil counter becomes 0, so the tool tip has a counter line for an unplayed movie too.
        const ZRValue value = counter();
        return value.isNil() ? zero : value;
    }
    if (skipToolTipRegulars)
        return {};
    if (listID == ZRGroupListName)
        return displayName();
    if (listID == ZRGroupListRating)
        return rating();
    if (listID == ZRGroupListSize)
        return ZRFileSize::fileSizeDescriptionWithBytesCount(movieFileSize().unsignedLongLongValue());
    if (listID == ZRGroupListTime) {
        const double seconds = duration();
        // A duration of 0.1 seconds or less counts as unknown: an ellipsis while the movie is
        // downloading or being crawled, as the time may still come, and a dash otherwise.
        if (seconds > 0.1)
            return ZRDurationStringFromTimeInterval(seconds, false, false);
        return (isDownloading() || isBeingCrawled()) ? QString(QChar(0x2026)) : QStringLiteral("-");
    }
    // IDs not handled above, the location among them, are looked up as tags.
    return tagValueForListID(listID);
}

QString ZRMovieRepresentationPrototype::fileMetaDataDescriptionIncludingDuration(
    bool includingDuration, bool andDateAdded)
{
    // Parts are added only when they have something to say, so the join leaves no doubled
    // separators.
    QStringList parts;
    const QString extension = fileExtension();
    if (!extension.isEmpty())
        parts.append(extension.toUpper());
    if (iTunesItem().boolForKey(QStringLiteral("Protected")))
        parts.append(ZRLocalizedString("iTunes encrypted"));
    if (includingDuration && duration() > 0.1)
        parts.append(ZRDurationStringFromTimeInterval(duration(), false, false));
    const QString size = movieFileSizeDescriptionIncludingEditedSize(true);
    if (!size.isEmpty())
        parts.append(size);
    if (andDateAdded)
        parts.append(ZRLocalizedString("Added: %1").arg(fuzzyDescription(date())));
    return parts.join(spacedMidDotString());
}

// Builds the text from the top down: name and stars, file facts, the description of an online
// item, the movie's tags, then dates and counter. Parts after the first line bring their own
// leading line break, so an absent part leaves no blank line.
QString ZRMovieRepresentationPrototype::toolTip()
{
    const QString name = displayName().trimmed();
    QString tip = name;
    const int stars = rating().intValue();
    if (stars > 0)
        tip += QLatin1Char(' ') + stringWithNumberOfStars(stars, QString()); // no off symbols

    const QString facts = fileMetaDataDescriptionIncludingDuration(false, false);
    if (!facts.isEmpty()) {
        tip += QLatin1Char('\n') + facts;
        // The note on a missing file hangs on the facts line, so it is left out when there are no
        // facts.
        if (isMissing())
            tip += QStringLiteral(" (%1)").arg(
                isMissingVolume() ? ZRLocalizedString("Currently not available") : ZRLocalizedString("Not found"));
    }

    if (isOnlineItem()) {
        const QString description = userSettings().stringForKey(ZRMovieUserSettings::WebMovieDescription).trimmed();
        // A description that merely repeats the name, whatever its case, would add nothing.
        if (!description.isEmpty() && description.compare(name, Qt::CaseInsensitive) != 0)
            tip += QLatin1Char('\n') + spacedBulletString() + description;
    }

    QList<ZRValue> tags;
    for (const auto& [key, entry] : tagsInstanceOnly(true).entries())
        tags.append(entry);
    // The comparison functions answer a signed order, while the sort needs a strict "comes
    // before", hence the test for less than zero.
    std::stable_sort(tags.begin(), tags.end(), [](const ZRValue& a, const ZRValue& b) { return ZRSortTags(a, b) < 0; });
    for (const ZRValue& value : tags) {
        const ZRDictionary entry = value.toDictionary();
        tip += QLatin1Char('\n') + spacedBulletString() + entry.stringForKey(QStringLiteral("Tag"))
            + QStringLiteral(": ") + entry.stringForKey(QStringLiteral("Value"));
    }

    // This exit must stay after the tags, since the setting drops just the dates and the counter.
    if (ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Tool Tips: Skip Dates And Counter")))
        return tip;
    QList<std::pair<QString, QString>> lines; // label, text
    const auto& labels = valueLabelsByListID();
    for (auto it = labels.begin(); it != labels.end(); ++it) {
        // With true, name, rating, size, time and location come back nil and give no text; a
        // counter of 3 gives the line "Counter: 3".
        const QString text = toolTipText(valueForListID(it.key(), true));
        if (!text.isEmpty())
            lines.append({ it.value(), text });
    }
    // Sorted by the translated label, as the map's own order by list ID means nothing to the
    // reader.
    std::stable_sort(
        lines.begin(), lines.end(), [](const auto& a, const auto& b) { return ZRSortStrings(a.first, b.first) < 0; });
    for (const auto& [label, text] : lines)
        tip += QLatin1Char('\n') + spacedBulletString() + label + QStringLiteral(": ") + text;
    return tip;
}

bool ZRMovieRepresentationPrototype::isMatchForSearchString(
    const QString& string, bool searchName, bool searchMetadata, bool searchLocation)
{
    // The leading :: picks the free function; without it the name would resolve to this method.
    return ::isMatchForSearchString(*this, string, searchName, searchMetadata, searchLocation);
}

void ZRMovieRepresentationPrototype::showInFinder(QObject*)
{
    const QString filePath = path();
    if (filePath.isEmpty() || !QFileInfo::exists(filePath)) {
        ZRLog(QStringLiteral("cannot reveal <%1>").arg(displayName()));
        // The beep belongs to QApplication, so it is left out when the program runs without one.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::beep();
        return;
    }
    ::showInFinder(filePath);
}
