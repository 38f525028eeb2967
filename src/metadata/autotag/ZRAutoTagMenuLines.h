#pragma once

#include "platform/values/ZRValue.h"

#include <QList>
#include <QString>

// The texts of one match in the info panel's auto-tag menu: its title line (the
// item that applies the match) and one line per tag. Each line has a plain form
// (the item's title) and a rich-text form whose parts are set off: the searched
// name in the title in bold, the tag name in italics. Outside text is escaped in
// the rich form. Pure model.
class ZRAutoTagMenuLines {
public:
    ZRAutoTagMenuLines() = delete;

    struct Line {
        QString plainText;
        QString html;
    };

    // The title cut to 80 characters with an ellipsis, the first occurrence of the
    // searched name (ignoring case) in bold.
    static Line titleLine(const ZRDictionary& match, const QString& searchName);
    // Per tag name, sorted: "<name> · <values>", the name in italics.
    static QList<Line> tagLines(const ZRDictionary& match, const QString& reviewTag);
    // The values as a line shows them: the review tag's first review cut to 50
    // characters with an ellipsis; any other tag's values joined with "; ", after
    // the third an ellipsis in place of the rest.
    static QString valuesText(const ZRArray& values, bool isReview);
};
