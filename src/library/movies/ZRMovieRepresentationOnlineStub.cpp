#include "library/movies/ZRMovieRepresentationOnlineStub.h"

std::shared_ptr<ZRMovieRepresentationOnlineStub> ZRMovieRepresentationOnlineStub::initWithURL(
    const QUrl& url, bool download)
{
    std::shared_ptr<ZRMovieRepresentationOnlineStub> stub(new ZRMovieRepresentationOnlineStub);
    stub->initialise(url, download);
    return stub;
}
