#pragma once

#include <QCollator>
#include <QString>
#include <QStringList>

#include <optional>

// The one order of file and item names: the order the file browser uses
// (ignoring case, digit runs compared by their numeric value, by the user's
// locale), with empty names after all others. Answers -1, 0 or +1; the context is
// ignored, so the function can be handed to sorts that pass one. As the
// platform's standard comparison, names that differ only in case (or width)
// still get a fixed order, so only equal strings compare as the same.
int ZRSortStrings(const QString& a, const QString& b, void* context = nullptr);

// A string's place in the order of ZRSortStrings, made once for the many
// comparisons of a sort: comparing two keys answers what ZRSortStrings answers
// for their strings, without collating both strings every time.
class ZRSortStringKey {
public:
    explicit ZRSortStringKey(const QString& string);
    int compare(const ZRSortStringKey& other) const;

private:
    QString m_string;
    std::optional<QCollatorSortKey> m_key; // none for the empty string
};

// Sorts the strings into the order of ZRSortStrings. Each string's collation key
// is made once, so long lists (the values of a tag across a large library) sort
// far faster than by a comparison that collates both strings every time.
void ZRSortStringList(QStringList& strings);
