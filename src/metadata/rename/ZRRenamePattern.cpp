/*
 * Expands rename patterns by editing one working string in place. Each pass finds a placeholder,
 * splits its content into prefix, alternatives and suffix, asks the caller's lookup for a value
 * and splices the result in. Null and empty strings mean different things here: null is "no
 * value", empty is a value that happens to have no text. Nothing is kept between calls, so a
 * result depends on the pattern and on what the lookup returns.
 */
#include "metadata/rename/ZRRenamePattern.h"

#include "foundation/ZRDebugLog.h"
#include "library/tags/ZRTagDictionary.h"

#include <QStringList>

namespace {
const QString kOpener = QStringLiteral("<?meta:");
const QString kCloser = QStringLiteral("?>");
const QString kLiteralOpener = QStringLiteral("<\"");
const QString kLiteralCloser = QStringLiteral("\">");
} // namespace

bool ZRRenamePattern::containsPlaceholder(const QString& text)
{
    return text.contains(kOpener, Qt::CaseInsensitive);
}

QString ZRRenamePattern::expandedPattern(const QString& pattern, const ZRDictionary& tags)
{
    return expandedPattern(
        pattern, [&tags](const QString& lowercaseTagName) { return ZRTagDictionary::valueForKey(tags, lowercaseTagName); });
}

QString ZRRenamePattern::expandedPattern(const QString& pattern, const TagValueLookup& valueForTag)
{
    QString text = pattern;
    int replacements = 0;
    for (qsizetype opener = text.indexOf(kOpener, 0, Qt::CaseInsensitive); opener >= 0;
         opener = text.indexOf(kOpener, 0, Qt::CaseInsensitive)) {
        const qsizetype contentStart = opener + kOpener.size();
        const qsizetype closer = text.indexOf(kCloser, contentStart);
        // The search for the end starts at the first opener, so if none follows it, no later
        // placeholder can have one either.
        if (closer < 0)
            break;
        const Placeholder placeholder = parsedContent(QStringView(text).mid(contentStart, closer - contentStart));
        const QString value = chosenValue(placeholder.alternatives, valueForTag);
        // An empty value keeps its literals where a null one drops them: prefix "(" and suffix ")"
        // around an empty tag give "()".
        const QString insertion = value.isNull() ? QString() : placeholder.prefix + value + placeholder.suffix;
        const qsizetype replacedLength = closer + kCloser.size() - opener;
        const qsizetype newLength = text.size() - replacedLength + insertion.size();
        // Both limits are tested before the text is touched, so stopping leaves the placeholder
        // whole. A replacement that does not lengthen the text passes even above the length limit,
        // so an overlong pattern can still shrink.
        if (replacements == kMaximumReplacements || (newLength > kMaximumLength && newLength > text.size())) {
            ZRDebugLog(QStringLiteral("rename pattern expansion stopped after %1 replacements at %2 characters; "
                                      "the rest stays as written: %3"),
                QString::number(replacements), QString::number(text.size()), pattern);
            break;
        }
        text.replace(opener, replacedLength, insertion);
        ++replacements;
    }
    return replacements > 0 ? withSingleSpaces(text) : text;
}

ZRRenamePattern::Placeholder ZRRenamePattern::parsedContent(QStringView content)
{
    Placeholder placeholder;
    QStringView rest = content.trimmed();
    if (rest.startsWith(kLiteralOpener)) {
        const qsizetype closer = rest.indexOf(kLiteralCloser, kLiteralOpener.size());
        if (closer >= 0) {
            placeholder.prefix = rest.mid(kLiteralOpener.size(), closer - kLiteralOpener.size()).toString();
            rest = rest.mid(closer + kLiteralCloser.size()).trimmed();
        }
    }
    // The prefix is already cut off here, so a lone literal counts as prefix. In <"a">title<"b">
    // the rest is title<"b">, and taking b as suffix leaves title.
    if (rest.endsWith(kLiteralCloser)) {
        const qsizetype opener = rest.indexOf(kLiteralOpener);
        const qsizetype closer = opener < 0 ? -1 : rest.indexOf(kLiteralCloser, opener + kLiteralOpener.size());
        if (closer >= 0) {
            const qsizetype start = opener + kLiteralOpener.size();
            placeholder.suffix = rest.mid(start, closer - start).toString();
            rest = rest.left(opener).trimmed();
        }
    }
    placeholder.alternatives = rest.toString();
    return placeholder;
}

QString ZRRenamePattern::chosenValue(const QString& alternatives, const TagValueLookup& valueForTag)
{
    for (QStringView alternative : QStringView(alternatives).split(QLatin1Char('|'))) {
        alternative = alternative.trimmed();
        if (alternative.isEmpty())
            continue;
        if (alternative.size() >= 2 && alternative.startsWith(QLatin1Char('"')) && alternative.endsWith(QLatin1Char('"'))) {
            // A literal gives its text, even an empty one.
            const QString literal = alternative.mid(1, alternative.size() - 2).toString();
            // Null would read as "no value" and take the prefix and suffix away with it.
            return literal.isNull() ? QStringLiteral("") : literal;
        }
        // A tag whose value is empty but not null ends the search too; later alternatives are not
        // tried.
        const QString value = valueForTag(alternative.toString().toLower());
        if (!value.isNull())
            return value;
    }
    return QString();
}

QString ZRRenamePattern::withSingleSpaces(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar character : text) {
        if (character == QLatin1Char(' ') && result.endsWith(QLatin1Char(' ')))
            continue;
        result.append(character);
    }
    return result;
}
