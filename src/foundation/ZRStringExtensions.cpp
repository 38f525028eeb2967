/*
 * Text helpers built as free functions: plain text out of HTML, shortening, cutting between
 * markers, splitting, star ratings, numbers, ";"-separated value lists, keyed digests and
 * percent-escapes. The public functions are thin layers over a few private helpers, such as one
 * marker search, one splitter and one escaper. Value lists are taken apart into a map keyed by
 * lower-case text and put together again in sorted order. The one piece of shared state is the
 * replaceable sort-string function, which is read and written under a mutex.
 */
#include "foundation/ZRStringExtensions.h"

#include "foundation/ZRSortStrings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QMap>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QStringDecoder>
#include <QUuid>

#include <algorithm>
#include <optional>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

// Cleanup and shortening ---------------------------------------------------------

QString stringByTidyingHTML(const QString& html)
{
    // The parser is told below that its input is UTF-8, so the text is converted first and the
    // byte count, not the character count, is passed on.
    const QByteArray bytes = html.toUtf8();
    if (bytes.isEmpty())
        return QString();
    xmlInitParser();
    // NONET keeps the parser from fetching anything the markup refers to. RECOVER with the two
    // silencing flags lets broken markup through without messages, and NOIMPLIED leaves out html
    // and body elements that the text did not have.
    htmlDocPtr document = htmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8",
        HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER | HTML_PARSE_NOIMPLIED);
    if (!document)
        return QString();
    QString text;
    if (xmlNodePtr root = xmlDocGetRootElement(document)) {
        // The content is a copy that belongs to the caller, as does the document, so both are
        // freed here, after the text has been converted to a QString.
        xmlChar* content = xmlNodeGetContent(root);
        text = QString::fromUtf8(reinterpret_cast<const char*>(content ? content : BAD_CAST "")).trimmed();
        xmlFree(content);
    } else {
        xmlFreeDoc(document);
        return QString();
    }
    xmlFreeDoc(document);
    return text;
}

// Collects whole words while their letters fit. Only the words count towards the maximum; the
// joining spaces and the ellipsis come on top. "one two three" with 6 takes "one" (3) and "two"
// (6), stops at "three" (11) and gives "one two …". A text that already fits is returned
// untouched, with its runs of spaces.
QString ellipsedStringWithMaximumLength(const QString& text, qsizetype maximumLength)
{
    if (text.size() <= maximumLength)
        return text;
    QStringList collected;
    qsizetype collectedLength = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word.size() + collectedLength > maximumLength)
            break;
        collected << word;
        collectedLength += word.size();
    }
    // Reached when the first word alone is too long, or the text is all spaces: it is then cut
    // inside. The maximum is raised to 0 because left() with a negative count would return the
    // whole text.
    if (collected.isEmpty())
        return text.left(std::max<qsizetype>(maximumLength, 0)) + ellipsisString();
    return collected.join(QLatin1Char(' ')) + QLatin1Char(' ') + ellipsisString();
}

bool ZRIsWhitespaceOrNewline(QChar character)
{
    return character.isSpace();
}

// The set is a test called once per UTF-16 unit; without a test nothing is removed.
QString stringByRemovingCharactersInSet(const QString& text, const ZRCharacterSet& set)
{
    if (!set)
        return text;
    QString result;
    result.reserve(text.size());
    for (QChar character : text) {
        if (!set(character))
            result.append(character);
    }
    return result;
}

QString stringByRemovingWhitespaceAndNewlineCharacters(const QString& text)
{
    return stringByRemovingCharactersInSet(text, ZRIsWhitespaceOrNewline);
}

QString invertedString(const QString& text)
{
    if (text.size() < 2)
        return text;
    QString result = text;
    std::reverse(result.begin(), result.end());
    return result;
}

// Substrings between markers ---------------------------------------------------------

namespace {
// A null result means "not found", as distinct from an empty one, which means that the marker was
// found with nothing beside it. substringBetweenPrefix relies on this difference.
QString notFound(const QString& text, bool returnSelfIfNotFound)
{
    return returnSelfIfNotFound ? QString(text) : QString();
}

// An empty marker counts as not found; indexOf would otherwise report a match at 0.
qsizetype find(const QString& text, const QString& marker, bool backwards)
{
    if (marker.isEmpty())
        return -1;
    return backwards ? text.lastIndexOf(marker) : text.indexOf(marker);
}
} // namespace

// The direction matters when the marker occurs more than once: for "a/b/c" and "/", forwards gives
// "a", backwards "a/b".
QString substringBeforeSuffix(const QString& text, const QString& suffix, bool searchBackwards, bool returnSelfIfNotFound)
{
    const qsizetype found = find(text, suffix, searchBackwards);
    return found < 0 ? notFound(text, returnSelfIfNotFound) : text.left(found);
}

QString substringBeforeSuffix(const QString& text, const QString& suffix, bool returnSelfIfNotFound)
{
    return substringBeforeSuffix(text, suffix, false, returnSelfIfNotFound);
}

QString substringAfterPrefix(const QString& text, const QString& prefix, bool searchBackwards, bool returnSelfIfNotFound)
{
    const qsizetype found = find(text, prefix, searchBackwards);
    return found < 0 ? notFound(text, returnSelfIfNotFound) : text.mid(found + prefix.size());
}

QString substringAfterPrefix(const QString& text, const QString& prefix, bool returnSelfIfNotFound)
{
    return substringAfterPrefix(text, prefix, false, returnSelfIfNotFound);
}

// Cuts after the first prefix, then before the first suffix in what is left: "a:b;c" with ":" and
// ";" gives "b". With the flag set, each step falls back by itself: "b;c" without the prefix still
// gives "b", and "a:b" without the suffix gives the rest "b", not the whole text.
QString substringBetweenPrefix(const QString& text, const QString& prefix, const QString& suffix, bool returnSelfIfNotFound)
{
    const QString after = substringAfterPrefix(text, prefix, false, returnSelfIfNotFound);
    if (after.isNull())
        return after;
    return substringBeforeSuffix(after, suffix, false, returnSelfIfNotFound);
}

// Splitting -------------------------------------------------------------------

namespace {
bool isNewline(QChar c)
{
    const char16_t u = c.unicode();
    return u == '\n' || u == '\r' || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QString trimmedOfSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto isSpaceOrTab = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && isSpaceOrTab(text.at(start)))
        ++start;
    while (end > start && isSpaceOrTab(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// Keeps empty parts, so n separators give n + 1 parts and an empty text gives one empty part. Both
// callers drop the empty ones.
QStringList splitWhere(const QString& text, const std::function<bool(QChar)>& isSeparator)
{
    QStringList parts;
    QString current;
    for (QChar c : text) {
        if (isSeparator(c)) {
            parts << current;
            current.clear();
        } else {
            current.append(c);
        }
    }
    parts << current;
    return parts;
}
} // namespace

// "\r\n" counts as two separators; the empty line between them is dropped along with blank lines.
// Only spaces and tabs are trimmed from the ends, so a no-break space stays.
QStringList componentsSeparatedByNewlines(const QString& text)
{
    QStringList lines;
    for (const QString& line : splitWhere(text, isNewline)) {
        const QString trimmed = trimmedOfSpacesAndTabs(line);
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines;
}

QStringList componentsSeparatedByWhitespaceAndNewlines(const QString& text)
{
    QStringList words;
    for (const QString& word : splitWhere(text, ZRIsWhitespaceOrNewline)) {
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

// Fills the first "%d" with the index, the next with the count; a format with a single "%d" shows
// the index only.
QString stringWithIndexCountAndName(const QString& format, qsizetype index, qsizetype count, const QString& name)
{
    QString text = format;
    for (const qsizetype number : { index, count }) {
        const qsizetype at = text.indexOf(QLatin1String("%d"));
        if (at >= 0)
            text.replace(at, 2, QString::number(number));
    }
    // The name goes in last, so a "%d" inside it is not taken for a placeholder: "%d/%d %@" with
    // 2, 5 and "A %d" gives "2/5 A %d".
    const qsizetype at = text.indexOf(QLatin1String("%@"));
    if (at >= 0)
        text.replace(at, 2, name);
    return text;
}

// Symbols -----------------------------------------------------------------------

QString newUUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString ellipsisString() { return QString(QChar(0x2026)); }
QString checkMarkString() { return QString(QChar(0x2713)); }
QString rightTriangleArrowString() { return QString(QChar(0x25B8)); }
QString spacedRightTriangleArrowString() { return QLatin1Char(' ') + rightTriangleArrowString() + QLatin1Char(' '); }
QString bulletString() { return QString(QChar(0x2022)); }
QString spacedBulletString() { return bulletString() + QLatin1Char(' '); }
QString spacedMidDotString() { return QLatin1Char(' ') + QString(QChar(0x2027)) + QLatin1Char(' '); }
QString spacedDashString() { return QLatin1Char(' ') + QString(QChar(0x2014)) + QLatin1Char(' '); }

// Ratings -----------------------------------------------------------------------

QString stringWithNumber(int number, const QString& onSymbol, const QString& offSymbol, int length)
{
    QString result;
    for (int position = 0; position < length; ++position) {
        if (position < number)
            result += onSymbol;
        else if (offSymbol.isNull())
            break;
        else
            result += offSymbol;
    }
    return result;
}

QString stringWithNumberOfStars(int number, const QString& offSymbol)
{
    return stringWithNumber(number, QString(QChar(0x2605)), offSymbol, 5);
}

QString stringWithNumberOfStars(int number)
{
    return stringWithNumberOfStars(number, QString(QChar(0x2606)));
}

// Numbers -----------------------------------------------------------------------

QString stringWithFloat(double value, int numberOfDecimals, bool trim)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', std::max(numberOfDecimals, 0));
    const QString zero = locale.zeroDigit();
    if (!trim || !text.endsWith(zero))
        return text;
    // Without a decimal sign the zeros belong to the number itself: "10" must not become "1".
    const qsizetype separator = text.lastIndexOf(locale.decimalPoint());
    if (separator < 0)
        return text;
    while (text.size() > separator + 1 && text.endsWith(zero))
        text.chop(zero.size());
    // When no decimals are left, the decimal sign goes too: "3." becomes "3".
    if (text.size() == separator + locale.decimalPoint().size())
        text.truncate(separator);
    return text;
}

// Tag value lists ---------------------------------------------------------------

namespace {
QMutex gSortStringMutex;
ZRSortStringFunction gSortString;

// Values that differ only in case share a key, and the later spelling replaces the earlier one.
// Blank parts, as from "a;;b", are left out.
void collectValues(const QString& list, QMap<QString, QString>& values)
{
    for (const QString& part : list.split(QLatin1Char(';'))) {
        const QString value = part.trimmed();
        if (!value.isEmpty())
            values.insert(value.toLower(), value);
    }
}

QString sortedJoinedValues(const QMap<QString, QString>& values)
{
    // The function is copied under the lock and called after it is released, so a slow sort does
    // not hold up other threads and the function may itself set a new one without a deadlock.
    ZRSortStringFunction sortString;
    {
        QMutexLocker lock(&gSortStringMutex);
        sortString = gSortString;
    }
    QStringList list = values.values();
    std::stable_sort(list.begin(), list.end(), [&](const QString& a, const QString& b) {
        int result = 0;
        if (sortString)
            result = ZRSortStrings(sortString(a), sortString(b));
        // Values with equal sort strings are ordered by their own text, which keeps the result
        // independent of the order they were entered in.
        if (result == 0)
            result = ZRSortStrings(a, b);
        return result < 0;
    });
    return list.join(QStringLiteral("; "));
}
} // namespace

QString seperatorStringWithIndex(int, bool description)
{
    return description ? QStringLiteral("; ") : QStringLiteral(";");
}

void setTagValueSortStringFunction(ZRSortStringFunction function)
{
    QMutexLocker lock(&gSortStringMutex);
    gSortString = std::move(function);
}

// Merges and sorts: "Drama; comedy" with "COMEDY" gives "COMEDY; Drama" when no sort function is
// set. With an empty second list the first is returned as it stands, neither sorted nor rid of
// duplicates.
QString stringByAppendingComponentsString(const QString& list, const QString& otherList, int)
{
    if (otherList.isEmpty())
        return list;
    QMap<QString, QString> values;
    collectValues(list, values);
    collectValues(otherList, values);
    return sortedJoinedValues(values);
}

// Matches whole values, ignoring case: "War; Action; Drama" less "drama" gives "Action; War". What
// remains is sorted and respaced even if nothing matched.
QString stringByDeletingComponentsString(const QString& list, const QString& otherList, int)
{
    if (otherList.isEmpty())
        return list;
    QMap<QString, QString> values;
    collectValues(list, values);
    for (const QString& part : otherList.split(QLatin1Char(';')))
        values.remove(part.trimmed().toLower());
    return sortedJoinedValues(values);
}

// Digests -----------------------------------------------------------------------

QString base64EncodedDigestStringWithAlgorithm(const QString& text, QCryptographicHash::Algorithm algorithm,
    int length, const QString& key)
{
    const QByteArray digest = QMessageAuthenticationCode::hash(text.toUtf8(), key.toUtf8(), algorithm);
    return QString::fromLatin1(digest.left(length).toBase64());
}

QString hmacSHA1StringWithKey(const QString& text, const QString& key)
{
    return base64EncodedDigestStringWithAlgorithm(text, QCryptographicHash::Sha1, 20, key);
}

QString hmacSHA256StringWithKey(const QString& text, const QString& key)
{
    return base64EncodedDigestStringWithAlgorithm(text, QCryptographicHash::Sha256, 32, key);
}

// Percent-escaping -------------------------------------------------------------

namespace {
// Works on UTF-8 bytes, so one character can give several escapes: "é" becomes "%C3%A9". A "%" is
// escaped unless it is among the kept characters, so text that is already escaped gets escaped
// again.
QString escaped(const QString& text, const char* keptPunctuation)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray kept(keptPunctuation);
    QString result;
    for (const char byte : text.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alphanumeric || (c < 0x80 && kept.contains(char(c)))) {
            result.append(QLatin1Char(char(c)));
        } else {
            result.append(QLatin1Char('%'));
            result.append(QLatin1Char(hex[c >> 4]));
            result.append(QLatin1Char(hex[c & 0xF]));
        }
    }
    return result;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Decodes the runs of escapes with one encoding; nothing when an escape is
// malformed or a run is no text in that encoding.
enum class EscapeEncoding { UTF8, Latin1, ASCII };

std::optional<QString> unescaped(const QString& text, EscapeEncoding encoding)
{
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) != QLatin1Char('%')) {
            result.append(text.at(i++));
            continue;
        }
        // Neighbouring escapes are gathered before decoding, because a character may be spread
        // over several of them: C3 and A9 mean "é" only together.
        QByteArray run;
        while (i < text.size() && text.at(i) == QLatin1Char('%')) {
            // Two digits must follow the sign; "50%" fails here.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexValue(text.at(i + 1));
            const int low = hexValue(text.at(i + 2));
            if (high < 0 || low < 0)
                return std::nullopt;
            run.append(char(high * 16 + low));
            i += 3;
        }
        if (encoding != EscapeEncoding::ASCII) {
            // Stateless makes a sequence cut off at the end of the run an error instead of keeping
            // it for a later call.
            QStringDecoder decoder(encoding == EscapeEncoding::UTF8 ? QStringConverter::Utf8 : QStringConverter::Latin1,
                QStringConverter::Flag::Stateless);
            // decode() does its work only when its result is turned into a QString, so hasError()
            // has to be asked after this line.
            const QString decoded = decoder.decode(run);
            if (decoder.hasError())
                return std::nullopt;
            result.append(decoded);
        } else {
            for (const char byte : run) {
                if (static_cast<unsigned char>(byte) >= 0x80)
                    return std::nullopt;
                result.append(QLatin1Char(byte));
            }
        }
    }
    return result;
}
} // namespace

// Keeps the punctuation that structures an address, but not "&": "a&b=c" becomes "a%26b=c".
QString amazonEscapedString(const QString& text)
{
    return escaped(text, "-_.!~*();/?:=+$,");
}

// Keeps only the unreserved characters of URIs, so "a&b=c" becomes "a%26b%3Dc".
QString vimeoEscapedString(const QString& text)
{
    return escaped(text, "-_.~");
}

// Text without a "%" is taken as not escaped, so the plus signs of "C++" stay.
QString stringByReplacingPercentEscapesIfNecessary(const QString& text)
{
    if (!text.contains(QLatin1Char('%')))
        return text;
    QString source = text;
    // Plus signs become spaces before the escapes are decoded, so that an escaped plus survives:
    // "a+b%2Bc" gives "a b+c".
    if (text.contains(QLatin1Char('+'))) {
        const QString spaced = QString(text).replace(QLatin1Char('+'), QLatin1Char(' ')).trimmed();
        if (!spaced.isEmpty())
            source = spaced;
    }
    // UTF-8 has to come first, since Latin-1 accepts any byte and would turn "%C3%A9" into two
    // characters. A lone "%E9" is no UTF-8 and becomes "é" in the second round.
    for (const auto encoding : {EscapeEncoding::UTF8, EscapeEncoding::Latin1, EscapeEncoding::ASCII}) {
        if (const std::optional<QString> decoded = unescaped(source, encoding))
            return *decoded;
    }
    // A malformed escape fails in every encoding; the text then comes back as it was given, plus
    // signs included.
    return text;
}

void copyToPasteboard(const QString& text)
{
    // Without a GUI application, as in a command-line program, there is no clipboard and the call
    // does nothing.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        application->clipboard()->setText(text);
}
