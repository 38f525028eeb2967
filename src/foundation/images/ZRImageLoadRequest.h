#pragma once

#include "platform/values/ZRValue.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <concepts>
#include <functional>
#include <memory>

class ZRImageLoadRequest;

// The callback of a request: the image (null when nothing was decoded) and the
// request itself, on the main thread.
using ZRImageLoadCallback = std::function<void(const QImage& image, const ZRImageLoadRequest& request)>;

// The object a request answers. The loader holds it weakly: a receiver that is
// gone when the image arrives is skipped, and no worker thread ever owns it.
class ZRImageLoadReceiver {
public:
    ZRImageLoadReceiver() = default; // none
    ZRImageLoadReceiver(std::nullptr_t) {}
    ZRImageLoadReceiver(QObject* object) : m_qobject(object), m_identity(object) {}
    template <class T>
        requires std::derived_from<T, ZRObject>
    ZRImageLoadReceiver(const std::shared_ptr<T>& object)
        : m_object(std::static_pointer_cast<ZRObject>(object)), m_identity(object.get())
    {
    }

    bool isNone() const { return m_identity == nullptr; }
    bool isAlive() const { return m_qobject || !m_object.expired(); }
    // Tells receivers apart (also after they are gone).
    const void* identity() const { return m_identity; }
    QObject* qobject() const { return m_qobject.data(); }
    std::shared_ptr<ZRObject> object() const { return m_object.lock(); }

private:
    QPointer<QObject> m_qobject;
    std::weak_ptr<ZRObject> m_object;
    const void* m_identity = nullptr;
};

// One accepted request of ZRBackgroundImageLoader: what to load and whom to tell.
// Requests are shared handles (copies are the same request); the loader adds the
// image on its worker threads and hands the request to the callback on the main
// thread. As in the loader's record form, a request without a receiver carries
// neither a callback nor user info.
class ZRImageLoadRequest {
public:
    enum class Source {
        ImageData, // the data of a file or URL, decoded as an image
        Thumbnail, // a thumbnail of a file (an image scaled down, or a movie frame)
        Archive,   // a file holding an image in the old platform's archive format
    };

    ZRImageLoadRequest() = default; // none
    ZRImageLoadRequest(const QUrl& url, Source source, bool cacheImage, const ZRImageLoadReceiver& receiver,
        const ZRImageLoadCallback& callback, const ZRDictionary& userInfo);

    bool isNull() const { return !d; }
    bool isIdenticalTo(const ZRImageLoadRequest& other) const { return d == other.d; }

    QUrl url() const;
    // The URL's absolute string: the key of the loader's cache.
    QString cacheKey() const;
    Source source() const;
    bool isQuickLook() const { return source() == Source::Thumbnail; }
    bool isArchived() const { return source() == Source::Archive; }
    bool cachesImage() const;

    const ZRImageLoadReceiver& backgroundImageLoaderCallbackReceiver() const;
    // The receiver as a T, or null (no receiver, gone, or of another class).
    template <class T>
    T* callbackReceiverAs() const
    {
        const ZRImageLoadReceiver& receiver = backgroundImageLoaderCallbackReceiver();
        if (QObject* object = receiver.qobject())
            return dynamic_cast<T*>(object);
        return dynamic_cast<T*>(receiver.object().get());
    }
    const ZRImageLoadCallback& callback() const;
    bool hasCallback() const { return bool(callback()); }

    // The caller's record (nil when none was given).
    ZRDictionary backgroundImageLoaderUserInfo() const;
    ZRValue backgroundImageLoaderUserInfoObjectForKey(const QString& key) const;

    bool hasImage() const { return !image().isNull(); }
    QImage image() const;
    void setImage(const QImage& image);

private:
    friend class ZRBackgroundImageLoader;
    // Main thread only: requests of other receivers that arrived while this one
    // was in flight and are answered with its image.
    QList<ZRImageLoadRequest>& companions() const;
    struct Data;
    std::shared_ptr<Data> d;
};

// A callback that calls a member function of the request's receiver, when the
// receiver is a T (the original's receiver answering a selector).
template <class T>
ZRImageLoadCallback ZRImageLoadCallbackTo(void (T::*method)(const QImage&, const ZRImageLoadRequest&))
{
    return [method](const QImage& image, const ZRImageLoadRequest& request) {
        if (T* receiver = request.callbackReceiverAs<T>())
            (receiver->*method)(image, request);
    };
}
