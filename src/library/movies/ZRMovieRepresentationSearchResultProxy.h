#pragma once

#include "library/movies/ZRMovieRepresentationProxy.h"

// A proxy that shows a result of a group search or a duplicate search; it differs from the plain proxy only in its own
// test.
class ZRMovieRepresentationSearchResultProxy final : public ZRMovieRepresentationProxy {
public:
    explicit ZRMovieRepresentationSearchResultProxy(ZRProxyConstructionKey key)
        : ZRMovieRepresentationProxy(key)
    {
    }
    static std::shared_ptr<ZRMovieRepresentationProxy> initWithOriginal(
        const std::shared_ptr<ZRMovieRepresentationPrototype>& original)
    {
        return makeFor<ZRMovieRepresentationSearchResultProxy>(original);
    }

    QString className() const override { return QStringLiteral("ZRMovieRepresentationSearchResultProxy"); }
    bool isSearchResultProxy() override { return true; }
};
