#pragma once

#include "platform/values/ZRValue.h"

#include <QList>
#include <QString>

// The record that describes one exporter, a property list that is stored in
// settings and travels in conversion request files under "Component":
//   "name"        the display name under which it was listed (the first of several
//                 equally named exporters keeps its plain name here)
//   "identifier"  the exporter's stable identifier ("mp4-h264", ...), by which it
//                 is found again
class ZRExportComponentInfo {
public:
    static const QString nameKey;
    static const QString identifierKey;

    static ZRDictionary make(const QString& name, const QString& identifier);
    static QString identifier(const ZRDictionary& info) { return info.stringForKey(identifierKey); }

    struct Listed {
        QString name;
        QString identifier;
    };
    // The list display name -> record of exporters in their listing order. A name
    // that occurs once is listed under itself. Of equally named exporters the later
    // ones are listed under the first free "<name> <n>" for n = 2, 3, ..., and the
    // first one moves to the first free "<name> <n>" from n = 1 (so it never takes
    // the place of an exporter that is really named so).
    static ZRDictionary componentsByName(const QList<Listed>& listed);
};
