/*
 * Turns a tag census and a list of movies into comma-separated text, and writes such text to disk.
 * The constructor settles the column order once; the header and the movie lines both walk that
 * order, which keeps values under their titles. Building the text touches no file, so writing is a
 * separate, static step.
 */
#include "metadata/export/ZRMetadataCSV.h"

#include "foundation/ZRSortStrings.h"
#include "kit/ZRCSV.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/tags/ZRTagEntry.h"
#include "library/tags/ZRTagTypeEntry.h"

#include <QSaveFile>

#include <algorithm>

namespace {
const QString kSeparator = QStringLiteral(",");
} // namespace

ZRMetadataCSV::ZRMetadataCSV(const ZRDictionary& tagTypes)
{
    m_tagKeys = tagTypes.allKeys();
    // Names are collected after the sort, so index i means the same tag in both lists.
    std::sort(m_tagKeys.begin(), m_tagKeys.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    for (const QString& key : m_tagKeys)
        m_tagNames.append(tagTypes.dictionaryForKey(key).stringForKey(ZRTagTypeEntry::NameKey));
}

QString ZRMetadataCSV::headerLine() const
{
    QStringList fields { QStringLiteral("Name"), QStringLiteral("Location"), QStringLiteral("Rating") };
    fields += m_tagNames;
    QStringList quoted;
    for (const QString& field : fields)
        quoted.append(ZRCSVStringWithField(field, kSeparator));
    return quoted.join(kSeparator);
}

QString ZRMetadataCSV::lineForMovie(ZRMovieRepresentationPrototype& movie) const
{
    QString line;
    appendLineForMovie(line, movie);
    return line;
}

void ZRMetadataCSV::appendLineForMovie(QString& text, ZRMovieRepresentationPrototype& movie) const
{
    text += ZRCSVStringWithField(movie.displayName(), kSeparator);
    text += kSeparator;
    text += ZRCSVStringWithField(movie.locationKey(), kSeparator);
    text += kSeparator;
    // A negative rating is written as 0, so -1 and 0 look alike in the text.
    text += QString::number(std::max(0, movie.rating().intValue()));
    const ZRDictionary tags = movie.tags();
    for (const QString& key : m_tagKeys) {
        // The separator goes out before the lookup, so a missing tag still takes up its column:
        // with columns a, b, c, a rating of 3 and only b set to x, the line ends in "3,,x,".
        text += kSeparator;
        if (const ZRDictionary entry = tags.dictionaryForKey(key); !entry.isNil())
            text += ZRCSVStringWithField(ZRTagEntry::value(entry), kSeparator);
    }
}

QString ZRMetadataCSV::stringWithMovies(const ZRArray& movies) const
{
    QString text = headerLine();
    for (const ZRValue& value : movies) {
        const auto movie = value.objectAs<ZRMovieRepresentationPrototype>();
        if (!movie)
            continue;
        // The break precedes each line, and a value that is no movie is skipped before it, so
        // neither blank lines nor a trailing break arise.
        text += u'\n';
        appendLineForMovie(text, *movie);
    }
    return text;
}

bool ZRMetadataCSV::writeToPath(const QString& text, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    // A short write counts as failure. QSaveFile replaces the target only in commit(), so
    // cancelling leaves an existing file as it was.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
