#pragma once

#include "foundation/ZRExportComponentInfo.h"
#include "foundation/ZRMovieConversion.h"

// The listed record of the exporter with the identifier, or nil.
inline ZRDictionary ZRListedComponentWithIdentifier(const QString& identifier)
{
    const ZRDictionary list = ZRMovieConversion::availableExportComponents();
    for (const QString& name : list.allKeys())
        if (ZRExportComponentInfo::identifier(list.dictionaryForKey(name)) == identifier)
            return list.dictionaryForKey(name);
    return {};
}
