/*
 * Holds the shared record behind an image load request. The constructor fills one Data record, the
 * getters read it through the handle d, and copying a request copies only the handle, so an image
 * set through one copy shows in them all. Without a record, the accessors other than companions()
 * answer with neutral values. Nothing here locks, so callers have to order setImage() against
 * reads on other threads.
 */
#include "foundation/images/ZRImageLoadRequest.h"

#include <QList>

struct ZRImageLoadRequest::Data {
    QUrl url;
    QString cacheKey;
    Source source = Source::ImageData;
    bool cacheImage = false;
    ZRImageLoadReceiver receiver;
    ZRImageLoadCallback callback;
    ZRDictionary userInfo;
    QImage image;
    QList<ZRImageLoadRequest> companions;
};

ZRImageLoadRequest::ZRImageLoadRequest(const QUrl& url, Source source, bool cacheImage,
    const ZRImageLoadReceiver& receiver, const ZRImageLoadCallback& callback, const ZRDictionary& userInfo)
    : d(std::make_shared<Data>())
{
    d->url = url;
    // An empty or invalid URL gets a null key. Otherwise the encoded form is used, so a space in
    // the path becomes %20.
    d->cacheKey = url.isEmpty() || !url.isValid() ? QString() : url.toString(QUrl::FullyEncoded);
    d->source = source;
    d->cacheImage = cacheImage;
    // The record stops at its first missing value: no receiver, no callback and no
    // user info; no callback, no user info.
    if (receiver.isNone())
        return;
    d->receiver = receiver;
    if (!callback)
        return;
    d->callback = callback;
    d->userInfo = userInfo;
}

QUrl ZRImageLoadRequest::url() const
{
    return d ? d->url : QUrl();
}

QString ZRImageLoadRequest::cacheKey() const
{
    return d ? d->cacheKey : QString();
}

ZRImageLoadRequest::Source ZRImageLoadRequest::source() const
{
    return d ? d->source : Source::ImageData;
}

bool ZRImageLoadRequest::cachesImage() const
{
    return d && d->cacheImage;
}

const ZRImageLoadReceiver& ZRImageLoadRequest::backgroundImageLoaderCallbackReceiver() const
{
    // Returned by reference, so a null request needs an object that outlives the call.
    static const ZRImageLoadReceiver none;
    return d ? d->receiver : none;
}

const ZRImageLoadCallback& ZRImageLoadRequest::callback() const
{
    static const ZRImageLoadCallback none;
    return d ? d->callback : none;
}

ZRDictionary ZRImageLoadRequest::backgroundImageLoaderUserInfo() const
{
    return d ? d->userInfo : ZRDictionary();
}

ZRValue ZRImageLoadRequest::backgroundImageLoaderUserInfoObjectForKey(const QString& key) const
{
    if (key.isNull())
        return {};
    return backgroundImageLoaderUserInfo().objectForKey(key);
}

QImage ZRImageLoadRequest::image() const
{
    return d ? d->image : QImage();
}

void ZRImageLoadRequest::setImage(const QImage& image)
{
    if (d)
        d->image = image;
}

// Needs a non-null request, since d is dereferenced untested. The list holds strong handles: a
// request placed in its own list would keep its record alive.
QList<ZRImageLoadRequest>& ZRImageLoadRequest::companions() const
{
    return d->companions;
}
