#pragma once

#include "library/movies/ZRMovieRepresentationOriginal.h"

// An online search result that is not downloaded yet: an original that answers
// isOnlineItem and makes no plain and no static-playlist proxies. The online
// search makes it and stores "Web Movie Description", "Match ID" and "Poster Image
// URL" in its settings.
class ZRMovieRepresentationOnlineStub final : public ZRMovieRepresentationOriginal {
public:
    static std::shared_ptr<ZRMovieRepresentationOnlineStub> initWithURL(const QUrl& url, bool download);

    QString className() const override { return QStringLiteral("ZRMovieRepresentationOnlineStub"); }
    bool isOnlineItem() override { return true; }
    std::shared_ptr<ZRMovieRepresentationProxy> proxy() override { return nullptr; }
    std::shared_ptr<ZRMovieRepresentationProxy> staticPlaylistProxy() override { return nullptr; }

private:
    ZRMovieRepresentationOnlineStub() = default;
};
