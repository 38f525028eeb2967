#pragma once

#include "library/movies/ZRMovieRepresentationProxy.h"

// A proxy that shows a member of a static playlist; it differs from the plain proxy only in its own test.
class ZRMovieRepresentationStaticPlaylistProxy final : public ZRMovieRepresentationProxy {
public:
    explicit ZRMovieRepresentationStaticPlaylistProxy(ZRProxyConstructionKey key)
        : ZRMovieRepresentationProxy(key)
    {
    }
    static std::shared_ptr<ZRMovieRepresentationProxy> initWithOriginal(
        const std::shared_ptr<ZRMovieRepresentationPrototype>& original)
    {
        return makeFor<ZRMovieRepresentationStaticPlaylistProxy>(original);
    }

    QString className() const override { return QStringLiteral("ZRMovieRepresentationStaticPlaylistProxy"); }
    bool isStaticPlaylistProxy() override { return true; }
};
