#pragma once

#include "library/movies/ZRMovieRepresentationProxy.h"

// A proxy that shows the movies of a fanned-out group; it differs from the plain proxy only in its own test.
class ZRMovieRepresentationFanOutProxy final : public ZRMovieRepresentationProxy {
public:
    explicit ZRMovieRepresentationFanOutProxy(ZRProxyConstructionKey key)
        : ZRMovieRepresentationProxy(key)
    {
    }
    static std::shared_ptr<ZRMovieRepresentationProxy> initWithOriginal(
        const std::shared_ptr<ZRMovieRepresentationPrototype>& original)
    {
        return makeFor<ZRMovieRepresentationFanOutProxy>(original);
    }

    QString className() const override { return QStringLiteral("ZRMovieRepresentationFanOutProxy"); }
    bool isFanOutProxy() override { return true; }
};
