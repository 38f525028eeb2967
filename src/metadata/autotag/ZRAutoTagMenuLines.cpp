/*
 * Formats a match for display as pairs of plain and rich text. titleLine and tagLines each build
 * both forms from the same pieces, and tagLines gets its values from valuesText. Text from the
 * match is escaped piece by piece, so the only markup in the rich form is what is added here.
 */
#include "metadata/autotag/ZRAutoTagMenuLines.h"

#include "foundation/ZRSortStrings.h"
#include "foundation/ZRStringExtensions.h"
#include "metadata/autotag/ZRAutoTagMatch.h"

#include <algorithm>

namespace {

const QChar kEllipsis(0x2026);
const QChar kMiddleDot(0x00B7);
constexpr qsizetype kTitleLength = 80;
constexpr qsizetype kReviewLength = 50;
constexpr qsizetype kShownValues = 3;

} // namespace

ZRAutoTagMenuLines::Line ZRAutoTagMenuLines::titleLine(const ZRDictionary& match, const QString& searchName)
{
    const QString title = ellipsedStringWithMaximumLength(match.stringForKey(ZRAutoTagMatch::TitleKey), kTitleLength);
    // Searched in the shortened title, so a name that starts beyond the cut is not set in bold.
    const qsizetype at = searchName.isEmpty() ? -1 : title.indexOf(searchName, 0, Qt::CaseInsensitive);
    if (at < 0)
        return { title, title.toHtmlEscaped() };
    const qsizetype end = at + searchName.size();
    // The positions count unescaped characters, so the title is split first and escaped
    // afterwards. In "Tom & Jerry" the name "Jerry" starts at 6; escaping first would move it to
    // 10.
    return { title,
        title.left(at).toHtmlEscaped() + QLatin1String("<b>") + title.mid(at, searchName.size()).toHtmlEscaped()
            + QLatin1String("</b>") + title.mid(end).toHtmlEscaped() };
}

QList<ZRAutoTagMenuLines::Line> ZRAutoTagMenuLines::tagLines(const ZRDictionary& match, const QString& reviewTag)
{
    const ZRDictionary tags = match.dictionaryForKey(ZRAutoTagMatch::TagsKey);
    QStringList names = tags.allKeys();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    QList<Line> lines;
    for (const QString& name : names) {
        const QString values = valuesText(tags.arrayForKey(name), !reviewTag.isEmpty() && name == reviewTag);
        const QString gap = QLatin1Char(' ') + kMiddleDot + QLatin1Char(' ');
        lines.append({ name + gap + values,
            QLatin1String("<i>") + name.toHtmlEscaped() + QLatin1String("</i>") + gap + values.toHtmlEscaped() });
    }
    return lines;
}

QString ZRAutoTagMenuLines::valuesText(const ZRArray& values, bool isReview)
{
    const QStringList strings = values.stringList();
    if (isReview) {
        // value(0) gives an empty string for a tag without values.
        const QString review = strings.value(0);
        return review.size() > kReviewLength ? review.left(kReviewLength) + kEllipsis : review;
    }
    if (strings.size() > kShownValues)
        return strings.mid(0, kShownValues).join(QLatin1String("; ")) + kEllipsis;
    return strings.join(QLatin1String("; "));
}
