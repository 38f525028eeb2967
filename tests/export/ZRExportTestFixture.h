#pragma once

#include "foundation/movies/ZRExportComponentInfo.h"
#include "foundation/movies/ZRMovieConversion.h"

// The listed record of the exporter with the identifier, or nil.
inline ZRDictionary ZRListedComponentWithIdentifier(const QString& identifier)
{
    const ZRDictionary list = ZRMovieConversion::availableExportComponents();
    for (const QString& name : list.allKeys())
        if (ZRExportComponentInfo::identifier(list.dictionaryForKey(name)) == identifier)
            return list.dictionaryForKey(name);
    return {};
}
