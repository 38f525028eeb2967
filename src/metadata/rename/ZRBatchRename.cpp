/*
 * Computes the new names of a batch of movies without renaming them. namesForMovies() first
 * collects the old names, then the present names for the clash test and the sequence numbers,
 * since both need the whole batch, and finally asks newName() for each movie according to the
 * action. All lists run parallel to the movies, so a position means the same movie everywhere.
 * Patterns expand through the caller's cache, which is held by reference and must outlive the
 * object.
 */
#include "metadata/rename/ZRBatchRename.h"

#include "kit/ZRExtendedRegularExpression.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "metadata/rename/ZRRenamePatternCache.h"

#include <QHash>
#include <QTextBoundaryFinder>

namespace {
// Gives equal text one form for comparing and searching: "e" followed by a combining acute accent
// becomes the single character "é".
QString precomposed(const QString& text) { return text.normalized(QString::NormalizationForm_C); }

QRegularExpression::PatternOptions expressionOptions(bool ignoreCase)
{
    // White space in the expression is ignored and "#" starts a comment, so long
    // expressions can be written readably; letters and word characters are Unicode's.
    QRegularExpression::PatternOptions options
        = QRegularExpression::ExtendedPatternSyntaxOption | QRegularExpression::UseUnicodePropertiesOption;
    if (ignoreCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return options;
}
} // namespace

ZRBatchRename::ZRBatchRename(const ZRBatchRenameOptions& options, ZRRenamePatternCache& cache)
    : m_options(options)
    , m_cache(cache)
{
    // The find text is composed like the old names, or an accented letter could fail to match. The
    // expression is built once here and serves the whole batch.
    if (m_options.action == ZRBatchRenameOptions::FindAndReplace) {
        m_find = precomposed(m_options.find);
        if (m_options.regularExpression && !m_find.isEmpty())
            m_expression = QRegularExpression(m_find, expressionOptions(m_options.ignoreCase));
    }
}

ZRBatchRename::Names ZRBatchRename::namesForMovies(
    const QList<std::shared_ptr<ZRMovieRepresentationPrototype>>& movies, bool findClashes)
{
    QStringList oldNames;
    oldNames.reserve(movies.size());
    // A null movie gets an empty entry, which keeps the positions aligned.
    for (const auto& movie : movies)
        oldNames.append(movie ? precomposed(movie->displayNameWithExtension(false)) : QString());
    QHash<QString, qsizetype> presentNames;
    if (findClashes) {
        for (qsizetype i = 0; i < movies.size(); ++i) {
            if (movies.at(i))
                presentNames.insert(oldNames.at(i).toLower(), i);
        }
    }
    // For other actions the list stays empty, and value(i) below then yields a default Numbering.
    const QList<Numbering> numbering
        = m_options.action == ZRBatchRenameOptions::Numbering ? numberingForMovies(movies) : QList<Numbering>();

    Names names;
    names.newNames.reserve(movies.size());
    for (qsizetype i = 0; i < movies.size(); ++i) {
        ZRMovieRepresentationPrototype* movie = movies.at(i).get();
        const QString name = movie ? newName(*movie, oldNames.at(i), numbering.value(i)).trimmed() : QString();
        // Expanded patterns can bring in decomposed characters, so a composed copy is compared
        // while the name itself is returned as computed.
        const QString comparable = precomposed(name);
        if (!name.isEmpty() && comparable != oldNames.at(i)) {
            names.affected.append(i);
            // The lookup ignores case, the test for a change does not. Renaming "abc" to "Abc"
            // counts as affected but finds the movie itself as holder, so it is no clash. With "A"
            // and "B" present, renaming the first to "b" finds position 1 and clashes.
            const qsizetype holder = findClashes ? presentNames.value(comparable.toLower(), -1) : -1;
            if (holder >= 0 && holder != i)
                names.clashing.append(i);
        }
        // Turns a null string into an empty one, so the list holds no null strings.
        names.newNames.append(name.isNull() ? QStringLiteral("") : name);
    }
    return names;
}

QString ZRBatchRename::newName(ZRMovieRepresentationPrototype& movie, const QString& oldName, const Numbering& numbering)
{
    switch (m_options.action) {
    case ZRBatchRenameOptions::Numbering:
        return numberedName(movie, oldName, numbering);
    case ZRBatchRenameOptions::FindAndReplace:
        return foundAndReplacedName(movie, oldName);
    case ZRBatchRenameOptions::PrefixAndSuffix:
        return m_cache.expandedPattern(m_options.prefix, &movie) + oldName
            + m_cache.expandedPattern(m_options.suffix, &movie);
    case ZRBatchRenameOptions::UpperCase:
        return oldName.toUpper();
    case ZRBatchRenameOptions::LowerCase:
        return oldName.toLower();
    case ZRBatchRenameOptions::Capitalized:
        return capitalizedString(oldName);
    // The action is a plain int, so a value outside the enum ends here and leaves the movies
    // unaffected.
    default:
        return QString();
    }
}

// With an identifier, one pass counts the movies of each key and a second hands out positions.
// Keys A, B, A give position and total 0 of 2, 0 of 1 and 1 of 2. Null movies take a place too,
// although they get no name.
QList<ZRBatchRename::Numbering> ZRBatchRename::numberingForMovies(
    const QList<std::shared_ptr<ZRMovieRepresentationPrototype>>& movies)
{
    QList<Numbering> numbering(movies.size());
    if (m_options.sequenceIdentifier.isEmpty()) {
        for (qsizetype i = 0; i < movies.size(); ++i)
            numbering[i] = { i, movies.size() };
        return numbering;
    }
    QStringList keys;
    keys.reserve(movies.size());
    QHash<QString, qint64> totals;
    for (const auto& movie : movies) {
        keys.append(m_cache.expandedPattern(m_options.sequenceIdentifier, movie.get()));
        ++totals[keys.last()];
    }
    QHash<QString, qint64> counted;
    for (qsizetype i = 0; i < movies.size(); ++i)
        numbering[i] = { counted[keys.at(i)]++, totals.value(keys.at(i)) };
    return numbering;
}

QString ZRBatchRename::numberedName(ZRMovieRepresentationPrototype& movie, const QString& oldName, const Numbering& numbering)
{
    QString name;
    if (m_options.prependName)
        name += oldName;
    name += m_cache.expandedPattern(m_options.numberPrefix, &movie);
    // Only the number is left out for a single item; the prefix, the suffix and the old name still
    // apply.
    if (!m_options.suppressSingleItems || numbering.total != 1) {
        const qint64 increment = m_options.increment;
        // The width comes from the last number of the sequence. Start 8, increment 2 and three
        // movies end at 12, so two digits are used: 08, 10, 12. A number longer than the chosen
        // width is not cut.
        const qint64 last = m_options.start + (numbering.total - 1) * increment;
        const int digits = m_options.digits > 0 ? m_options.digits : decimalDigits(last);
        name += QString::number(m_options.start + numbering.position * increment).rightJustified(digits, QLatin1Char('0'));
    }
    name += m_cache.expandedPattern(m_options.numberSuffix, &movie);
    if (m_options.appendName)
        name += oldName;
    return name;
}

QString ZRBatchRename::foundAndReplacedName(ZRMovieRepresentationPrototype& movie, const QString& oldName)
{
    // Replacing an empty text would insert the replacement around every character; the old name is
    // returned instead and the movie counts as unaffected.
    if (m_find.isEmpty())
        return oldName;
    if (!m_options.regularExpression) {
        const Qt::CaseSensitivity sensitivity = m_options.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
        return QString(oldName).replace(m_find, m_cache.expandedPattern(m_options.replace, &movie), sensitivity);
    }
    // An expression that does not compile gives no name, so the movie keeps its own.
    if (!m_expression.isValid())
        return QString();
    // The template is handed over as typed, without expansion through the cache.
    return stringByReplacingMatchesInString(m_expression, oldName, m_options.replace);
}

// Walks from one word boundary to the next, and the boundary's reasons tell whether a word starts
// there. Spaces and punctuation between words are segments too, so "the OLD man" becomes "The Old
// Man".
QString ZRBatchRename::capitalizedString(const QString& text)
{
    QString result;
    result.reserve(text.size());
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    bool startsWord = words.boundaryReasons() & QTextBoundaryFinder::StartOfItem;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = words.toNextBoundary();
        if (end < 0)
            end = text.size();
        const QStringView segment = QStringView(text).mid(start, end - start);
        if (startsWord && !segment.isEmpty()) {
            // A character outside the basic plane takes two code units, which must be upper-cased
            // together.
            const qsizetype first = segment.front().isHighSurrogate() && segment.size() > 1 ? 2 : 1;
            result += segment.left(first).toString().toUpper();
            result += segment.mid(first).toString().toLower();
        } else {
            result += segment.toString().toLower();
        }
        startsWord = words.boundaryReasons() & QTextBoundaryFinder::StartOfItem;
        start = end;
    }
    return result;
}

// 0 gives 1 and 100 gives 3, after two divisions.
int ZRBatchRename::decimalDigits(qint64 number)
{
    int digits = 1;
    for (; number >= 10; number /= 10)
        ++digits;
    return digits;
}
