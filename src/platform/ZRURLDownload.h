#pragma once

#include "platform/ZRURLResponse.h"
#include "platform/values/ZRValue.h"

#include <QFile>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class ZRURLDownload;

// What a download tells the object it works for, in this order: the response (or,
// for a resumed download, the response with the byte it continues from), the
// destination for the body, the body's pieces as they are written, and then the
// end or the failure. The delegate may release the download inside the last two.
class ZRURLDownloadDelegate {
public:
    virtual ~ZRURLDownloadDelegate() = default;
    virtual void downloadDidReceiveResponse(ZRURLDownload* download, const ZRURLResponse& response) = 0;
    virtual void downloadWillResumeWithResponseFromByte(
        ZRURLDownload* download, const ZRURLResponse& response, qint64 startingByte)
        = 0;
    // The path the body is written to (an existing file is replaced).
    virtual QString downloadDecideDestinationWithSuggestedFilename(ZRURLDownload* download, const QString& filename) = 0;
    virtual void downloadDidReceiveDataOfLength(ZRURLDownload* download, qint64 length) = 0;
    virtual void downloadDidFinish(ZRURLDownload* download) = 0;
    virtual void downloadDidFailWithError(ZRURLDownload* download, const QString& error) = 0;
};

// A URL downloaded into a file on the main thread, with resuming.
//
// Only http and https are fetched, also after redirects, and never from https
// down to http. A final status other than 2xx fails the download. The file that
// was written is never removed here: what to do with a partial file is the
// delegate's decision.
//
// Resume data is a record {"URL", "ETag", "Last-Modified"}: the final URL and the
// validators of the response (nil when the server gave none, since a body that
// may have changed cannot be continued). Resuming asks for "Range: bytes=N-" with
// N the size of the partial file and "If-Range" with the validator: a 206 that
// starts at N is appended, a 200 starts the file afresh at byte 0 (reported as a
// new response), any other answer fails.
class ZRURLDownload : public QObject {
    Q_OBJECT
public:
    static inline const QString kResumeURLKey = QStringLiteral("URL");
    static inline const QString kResumeEntityTagKey = QStringLiteral("ETag");
    static inline const QString kResumeLastModifiedKey = QStringLiteral("Last-Modified");

    // Starts the request; null for a URL that is not http or https.
    static std::unique_ptr<ZRURLDownload> initWithRequest(const QNetworkRequest& request, ZRURLDownloadDelegate* delegate);
    // Continues the partial file at the path with the request's headers; null when
    // the record is no usable resume data (no http or https URL, no validator).
    static std::unique_ptr<ZRURLDownload> initWithResumeData(const ZRDictionary& resumeData, const QString& path,
        const QNetworkRequest& headers, ZRURLDownloadDelegate* delegate);
    // Whether the URL is an http or https address with a host: the only ones
    // fetched from outside.
    static bool isWebURL(const QUrl& url);
    // Whether the record is resume data this class can continue.
    static bool isUsableResumeData(const ZRDictionary& resumeData);

    ~ZRURLDownload() override;

    // Stops the transfer; no callback follows. The partial file stays.
    void cancel();
    // The record to resume with after a cancel; nil when the download cannot be resumed.
    ZRDictionary resumeData() const;
    QUrl requestURL() const { return m_request.url(); }
    // The header value sent (empty when none was).
    QByteArray requestHeader(const QByteArray& name) const { return m_request.rawHeader(name); }
    QString destinationPath() const { return m_file.fileName(); }

    // The downloads' network manager (main thread).
    static QNetworkAccessManager& networkAccessManager();

private:
    ZRURLDownload(const QNetworkRequest& request, ZRURLDownloadDelegate* delegate);
    void start();
    void handleResponseIfReady();
    bool acceptResumedResponse(const ZRURLResponse& response);
    bool openDestination(const QString& path, bool append);
    void writeAvailableData();
    void handleFinished();
    // Stops the transfer and reports the failure (the delegate may release us).
    void fail(const QString& error);
    void detachReply();

    QNetworkRequest m_request;
    ZRURLDownloadDelegate* m_delegate;
    QPointer<QNetworkReply> m_reply;
    QFile m_file;
    ZRURLResponse m_response;
    bool m_hasResponse = false;
    bool m_isDone = false;
    // The byte the resumed body is asked to start from; 0 for a fresh download.
    qint64 m_resumeOffset = 0;
    QString m_resumePath;
};
