/*
 * Splits both versions into number and letter parts and compares them pairwise from the left; the
 * first differing pair decides. If the shared parts are equal, compareRest settles the order from
 * what is left of the longer version.
 */
#include "kit/updating/ZRVersionComparator.h"

#include <QList>
#include <QStringView>

namespace {
struct Part {
    // number has a meaning when isNumber is true, text when it is false; the other one stays 0 or
    // empty.
    bool isNumber;
    qulonglong number;
    QString text;
};

QList<Part> partsOf(const QString& version)
{
    QList<Part> parts;
    qsizetype i = 0;
    while (i < version.size()) {
        const QChar character = version[i];
        if (character.isDigit()) {
            qsizetype end = i;
            while (end < version.size() && version[end].isDigit())
                ++end;
            // Very long runs saturate; versions never get there.
            bool ok = false;
            qulonglong value = QStringView(version).mid(i, end - i).toULongLong(&ok);
            parts.append({true, ok ? value : ~0ull, {}});
            i = end;
        } else if (character.isLetter()) {
            qsizetype end = i;
            while (end < version.size() && version[end].isLetter())
                ++end;
            // Lower case makes letters compare without regard to case: "1.0B2" gives 1, 0, "b", 2,
            // just like "1.0b2".
            parts.append({false, 0, version.mid(i, end - i).toLower()});
            i = end;
        } else {
            ++i;
        }
    }
    return parts;
}

int sign(qlonglong value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// How a version that goes on with these parts compares with one that ended.
int compareRest(const QList<Part>& parts, qsizetype from)
{
    for (qsizetype i = from; i < parts.size(); ++i) {
        if (!parts[i].isNumber)
            return -1;
        // Zeros are skipped, so "1.0" and "1.0.0" tie, yet "1.0.0b1" still reaches its letters and
        // is older than "1.0".
        if (parts[i].number != 0)
            return 1;
    }
    return 0;
}
} // namespace

int ZRVersionComparator::compareVersions(const QString& a, const QString& b)
{
    const QList<Part> first = partsOf(a);
    const QList<Part> second = partsOf(b);
    const qsizetype common = std::min(first.size(), second.size());
    for (qsizetype i = 0; i < common; ++i) {
        const Part& x = first[i];
        const Part& y = second[i];
        if (x.isNumber && y.isNumber) {
            if (x.number != y.number)
                return x.number < y.number ? -1 : 1;
        } else if (x.isNumber != y.isNumber) {
            // A number after the common part outranks letters (a release after a
            // pre-release of the same number).
            return x.isNumber ? 1 : -1;
        } else if (x.text != y.text) {
            return sign(x.text.compare(y.text));
        }
    }
    if (first.size() > common)
        return compareRest(first, common);
    // compareRest judges the longer version, so its answer is negated when that is b.
    if (second.size() > common)
        return -compareRest(second, common);
    return 0;
}
