/*
 * Replaces the character references of HTML in a text, named ones such as "&lt;" and numeric ones
 * such as "&#65;" or "&#x41;", by the characters they stand for. The decoder looks for each "&",
 * has the text up to a nearby ";" resolved through the table or as a number, and copies the
 * stretches between references unchanged. Whatever does not resolve stays in the text as it was.
 * The result is built in a member that each call starts anew, so one decoder must not be used by
 * two threads at once.
 */
#include "acquisition/web/ZRHTMLDecoder.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

namespace {

// The name is a view of a string literal, without "&" and ";", and so stays valid for the whole
// run of the program.
struct ZRNamedEntity {
    std::u16string_view name;
    char32_t codePoint;
};

// The entities of HTML 4 and "apos", sorted by name (case matters: "Aacute" and
// "aacute" differ).
constexpr ZRNamedEntity kNamedEntities[] = {
    { u"AElig", 0xC6 }, { u"Aacute", 0xC1 }, { u"Acirc", 0xC2 }, { u"Agrave", 0xC0 }, { u"Alpha", 0x391 },
    { u"Aring", 0xC5 }, { u"Atilde", 0xC3 }, { u"Auml", 0xC4 }, { u"Beta", 0x392 }, { u"Ccedil", 0xC7 },
    { u"Chi", 0x3A7 }, { u"Dagger", 0x2021 }, { u"Delta", 0x394 }, { u"ETH", 0xD0 }, { u"Eacute", 0xC9 },
    { u"Ecirc", 0xCA }, { u"Egrave", 0xC8 }, { u"Epsilon", 0x395 }, { u"Eta", 0x397 }, { u"Euml", 0xCB },
    { u"Gamma", 0x393 }, { u"Iacute", 0xCD }, { u"Icirc", 0xCE }, { u"Igrave", 0xCC }, { u"Iota", 0x399 },
    { u"Iuml", 0xCF }, { u"Kappa", 0x39A }, { u"Lambda", 0x39B }, { u"Mu", 0x39C }, { u"Ntilde", 0xD1 },
    { u"Nu", 0x39D }, { u"OElig", 0x152 }, { u"Oacute", 0xD3 }, { u"Ocirc", 0xD4 }, { u"Ograve", 0xD2 },
    { u"Omega", 0x3A9 }, { u"Omicron", 0x39F }, { u"Oslash", 0xD8 }, { u"Otilde", 0xD5 }, { u"Ouml", 0xD6 },
    { u"Phi", 0x3A6 }, { u"Pi", 0x3A0 }, { u"Prime", 0x2033 }, { u"Psi", 0x3A8 }, { u"Rho", 0x3A1 },
    { u"Scaron", 0x160 }, { u"Sigma", 0x3A3 }, { u"THORN", 0xDE }, { u"Tau", 0x3A4 }, { u"Theta", 0x398 },
    { u"Uacute", 0xDA }, { u"Ucirc", 0xDB }, { u"Ugrave", 0xD9 }, { u"Upsilon", 0x3A5 }, { u"Uuml", 0xDC },
    { u"Xi", 0x39E }, { u"Yacute", 0xDD }, { u"Yuml", 0x178 }, { u"Zeta", 0x396 }, { u"aacute", 0xE1 },
    { u"acirc", 0xE2 }, { u"acute", 0xB4 }, { u"aelig", 0xE6 }, { u"agrave", 0xE0 }, { u"alefsym", 0x2135 },
    { u"alpha", 0x3B1 }, { u"amp", 0x26 }, { u"and", 0x2227 }, { u"ang", 0x2220 }, { u"apos", 0x27 },
    { u"aring", 0xE5 }, { u"asymp", 0x2248 }, { u"atilde", 0xE3 }, { u"auml", 0xE4 }, { u"bdquo", 0x201E },
    { u"beta", 0x3B2 }, { u"brvbar", 0xA6 }, { u"bull", 0x2022 }, { u"cap", 0x2229 }, { u"ccedil", 0xE7 },
    { u"cedil", 0xB8 }, { u"cent", 0xA2 }, { u"chi", 0x3C7 }, { u"circ", 0x2C6 }, { u"clubs", 0x2663 },
    { u"cong", 0x2245 }, { u"copy", 0xA9 }, { u"crarr", 0x21B5 }, { u"cup", 0x222A }, { u"curren", 0xA4 },
    { u"dArr", 0x21D3 }, { u"dagger", 0x2020 }, { u"darr", 0x2193 }, { u"deg", 0xB0 }, { u"delta", 0x3B4 },
    { u"diams", 0x2666 }, { u"divide", 0xF7 }, { u"eacute", 0xE9 }, { u"ecirc", 0xEA }, { u"egrave", 0xE8 },
    { u"empty", 0x2205 }, { u"emsp", 0x2003 }, { u"ensp", 0x2002 }, { u"epsilon", 0x3B5 }, { u"equiv", 0x2261 },
    { u"eta", 0x3B7 }, { u"eth", 0xF0 }, { u"euml", 0xEB }, { u"euro", 0x20AC }, { u"exist", 0x2203 },
    { u"fnof", 0x192 }, { u"forall", 0x2200 }, { u"frac12", 0xBD }, { u"frac14", 0xBC }, { u"frac34", 0xBE },
    { u"frasl", 0x2044 }, { u"gamma", 0x3B3 }, { u"ge", 0x2265 }, { u"gt", 0x3E }, { u"hArr", 0x21D4 },
    { u"harr", 0x2194 }, { u"hearts", 0x2665 }, { u"hellip", 0x2026 }, { u"iacute", 0xED }, { u"icirc", 0xEE },
    { u"iexcl", 0xA1 }, { u"igrave", 0xEC }, { u"image", 0x2111 }, { u"infin", 0x221E }, { u"int", 0x222B },
    { u"iota", 0x3B9 }, { u"iquest", 0xBF }, { u"isin", 0x2208 }, { u"iuml", 0xEF }, { u"kappa", 0x3BA },
    { u"lArr", 0x21D0 }, { u"lambda", 0x3BB }, { u"lang", 0x2329 }, { u"laquo", 0xAB }, { u"larr", 0x2190 },
    { u"lceil", 0x2308 }, { u"ldquo", 0x201C }, { u"le", 0x2264 }, { u"lfloor", 0x230A }, { u"lowast", 0x2217 },
    { u"loz", 0x25CA }, { u"lrm", 0x200E }, { u"lsaquo", 0x2039 }, { u"lsquo", 0x2018 }, { u"lt", 0x3C },
    { u"macr", 0xAF }, { u"mdash", 0x2014 }, { u"micro", 0xB5 }, { u"middot", 0xB7 }, { u"minus", 0x2212 },
    { u"mu", 0x3BC }, { u"nabla", 0x2207 }, { u"nbsp", 0xA0 }, { u"ndash", 0x2013 }, { u"ne", 0x2260 },
    { u"ni", 0x220B }, { u"not", 0xAC }, { u"notin", 0x2209 }, { u"nsub", 0x2284 }, { u"ntilde", 0xF1 },
    { u"nu", 0x3BD }, { u"oacute", 0xF3 }, { u"ocirc", 0xF4 }, { u"oelig", 0x153 }, { u"ograve", 0xF2 },
    { u"oline", 0x203E }, { u"omega", 0x3C9 }, { u"omicron", 0x3BF }, { u"oplus", 0x2295 }, { u"or", 0x2228 },
    { u"ordf", 0xAA }, { u"ordm", 0xBA }, { u"oslash", 0xF8 }, { u"otilde", 0xF5 }, { u"otimes", 0x2297 },
    { u"ouml", 0xF6 }, { u"para", 0xB6 }, { u"part", 0x2202 }, { u"permil", 0x2030 }, { u"perp", 0x22A5 },
    { u"phi", 0x3C6 }, { u"pi", 0x3C0 }, { u"piv", 0x3D6 }, { u"plusmn", 0xB1 }, { u"pound", 0xA3 },
    { u"prime", 0x2032 }, { u"prod", 0x220F }, { u"prop", 0x221D }, { u"psi", 0x3C8 }, { u"quot", 0x22 },
    { u"rArr", 0x21D2 }, { u"radic", 0x221A }, { u"rang", 0x232A }, { u"raquo", 0xBB }, { u"rarr", 0x2192 },
    { u"rceil", 0x2309 }, { u"rdquo", 0x201D }, { u"real", 0x211C }, { u"reg", 0xAE }, { u"rfloor", 0x230B },
    { u"rho", 0x3C1 }, { u"rlm", 0x200F }, { u"rsaquo", 0x203A }, { u"rsquo", 0x2019 }, { u"sbquo", 0x201A },
    { u"scaron", 0x161 }, { u"sdot", 0x22C5 }, { u"sect", 0xA7 }, { u"shy", 0xAD }, { u"sigma", 0x3C3 },
    { u"sigmaf", 0x3C2 }, { u"sim", 0x223C }, { u"spades", 0x2660 }, { u"sub", 0x2282 }, { u"sube", 0x2286 },
    { u"sum", 0x2211 }, { u"sup", 0x2283 }, { u"sup1", 0xB9 }, { u"sup2", 0xB2 }, { u"sup3", 0xB3 },
    { u"supe", 0x2287 }, { u"szlig", 0xDF }, { u"tau", 0x3C4 }, { u"there4", 0x2234 }, { u"theta", 0x3B8 },
    { u"thetasym", 0x3D1 }, { u"thinsp", 0x2009 }, { u"thorn", 0xFE }, { u"tilde", 0x2DC }, { u"times", 0xD7 },
    { u"trade", 0x2122 }, { u"uArr", 0x21D1 }, { u"uacute", 0xFA }, { u"uarr", 0x2191 }, { u"ucirc", 0xFB },
    { u"ugrave", 0xF9 }, { u"uml", 0xA8 }, { u"upsih", 0x3D2 }, { u"upsilon", 0x3C5 }, { u"uuml", 0xFC },
    { u"weierp", 0x2118 }, { u"xi", 0x3BE }, { u"yacute", 0xFD }, { u"yen", 0xA5 }, { u"yuml", 0xFF },
    { u"zeta", 0x3B6 }, { u"zwj", 0x200D }, { u"zwnj", 0x200C },
};

// The longest name of the table ("thetasym") and a number's digits, with room.
constexpr qsizetype kMaximumReferenceLength = 12;

// A binary search, which finds names only while the table stays sorted by code units, capitals
// before small letters. An entry put in the wrong place could hide itself and others.
std::optional<char32_t> namedEntity(std::u16string_view name)
{
    const auto found = std::lower_bound(std::begin(kNamedEntities), std::end(kNamedEntities), name,
        [](const ZRNamedEntity& entity, std::u16string_view key) { return entity.name < key; });
    // The search gives the first name not less than the key, which need not be equal: "am" lands
    // on "amp" and is refused here.
    if (found == std::end(kNamedEntities) || found->name != name)
        return std::nullopt;
    return found->codePoint;
}

// Takes what follows the "#": decimal digits, or hexadecimal ones after "x" or "X". Signs, spaces
// and other characters make the whole reference invalid. For "x41" the value goes 4, then 4 * 16 +
// 1 = 65, the letter A.
std::optional<char32_t> numericReference(std::u16string_view digits)
{
    int base = 10;
    if (!digits.empty() && (digits.front() == u'x' || digits.front() == u'X')) {
        base = 16;
        digits.remove_prefix(1);
    }
    // Covers both "&#;" and "&#x;".
    if (digits.empty())
        return std::nullopt;
    char32_t value = 0;
    for (const char16_t c : digits) {
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * base + char32_t(digit);
        // Tested after each digit, not at the end: the value before a step is at most 0x10FFFF, so
        // multiplying by 16 and adding a digit cannot overflow 32 bits, however many digits
        // follow.
        if (value > 0x10FFFF)
            return std::nullopt;
    }
    // No NUL and no lone surrogate halves.
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return value;
}

// The character of the reference that starts at the "&" of the text, with its
// length; nothing when it is none.
std::optional<std::pair<char32_t, qsizetype>> referenceAt(const QString& text, qsizetype ampersand)
{
    // The 2 makes room for the "&" and the ";". With the ampersand at 10 the last index tried is
    // 23, which leaves 12 characters between them. The limit also keeps a text with many lone
    // ampersands from being searched to its end for each one.
    const qsizetype end = std::min(text.size(), ampersand + kMaximumReferenceLength + 2);
    for (qsizetype index = ampersand + 1; index < end; ++index) {
        if (text.at(index) != u';')
            continue;
        // A view into the text, without a copy. In "a &lt; b" the ampersand is at 2 and the
        // semicolon at 5, so the body is the two characters "lt".
        const std::u16string_view body(
            reinterpret_cast<const char16_t*>(text.constData()) + ampersand + 1, size_t(index - ampersand - 1));
        const std::optional<char32_t> codePoint
            = !body.empty() && body.front() == u'#' ? numericReference(body.substr(1)) : namedEntity(body);
        // The first semicolon decides; a later one is not tried, since no reference contains one.
        if (!codePoint)
            return std::nullopt;
        // The length includes both "&" and ";": for "&lt;" it is 5 - 2 + 1 = 4.
        return std::pair(*codePoint, index - ampersand + 1);
    }
    return std::nullopt;
}

} // namespace

// Goes through the text once and does not decode its own output, so "&amp;lt;" becomes "&lt;" and
// not "<".
QString ZRHTMLDecoder::decodeHTMLString(const QString& text)
{
    m_decodedString.clear();
    // The result is never longer than the text, since a reference takes more room than its
    // character.
    m_decodedString.reserve(text.size());
    // Everything before this index has already been written to the result, as plain text or as a
    // decoded character.
    qsizetype copied = 0;
    for (qsizetype index = text.indexOf(u'&'); index >= 0; index = text.indexOf(u'&', index + 1)) {
        const auto reference = referenceAt(text, index);
        // The ampersand is not copied here; it goes out with the next plain stretch. The search
        // resumes right behind it, so in "&&amp;" the second ampersand still gets its turn and the
        // result is "&&".
        if (!reference)
            continue;
        m_decodedString += QStringView(text).mid(copied, index - copied);
        const char32_t codePoint = reference->first;
        // A code point above 0xFFFF becomes a surrogate pair, which a single QChar could not hold.
        m_decodedString += QString::fromUcs4(&codePoint, 1);
        copied = index + reference->second;
        // The loop adds 1 before it searches again, so the search resumes exactly behind the
        // reference and finds one that follows directly, as in "&lt;&gt;".
        index = copied - 1;
    }
    // The rest behind the last reference, or the whole text when there was none.
    m_decodedString += QStringView(text).mid(copied);
    // An empty text can leave the string null; the caller gets an empty string that is not null.
    if (m_decodedString.isNull())
        m_decodedString = QStringLiteral("");
    return m_decodedString;
}
