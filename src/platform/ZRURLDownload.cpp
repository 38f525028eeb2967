/*
 * Downloads a web address into a file and reports the steps to a delegate. A download starts
 * afresh or from resume data, and from then on the reply's signals drive it: the response is
 * judged and the file opened, the body is written as it arrives, and the end is handled last.
 * m_isDone marks the end, whether by cancel, failure or success; it is checked again after
 * delegate calls, since the delegate may cancel during one.
 */
#include "platform/ZRURLDownload.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

namespace {
// Bytes the reply keeps before it stops reading from the socket: the file is
// written on every read, so the buffer only evens out the disk.
constexpr qint64 kReadBufferSize = 4 * 1024 * 1024;
// Counts time in which no bytes move, so a long download may take longer as long as data keeps
// coming.
constexpr int kTransferTimeoutMilliseconds = 60 * 1000;

// The first byte of a "Content-Range: bytes A-B/C" header; -1 without one.
qint64 contentRangeStart(const QByteArray& header)
{
    static const QRegularExpression range(QStringLiteral("^\\s*bytes\\s+(\\d+)-"));
    const QRegularExpressionMatch match = range.match(QString::fromLatin1(header));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}
} // namespace

bool ZRURLDownload::isWebURL(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QNetworkAccessManager& ZRURLDownload::networkAccessManager()
{
    // Made at the first call and owned by the application object, so that object must exist before
    // the first download.
    static QNetworkAccessManager* manager = [] {
        auto* made = new QNetworkAccessManager(QCoreApplication::instance());
        made->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        return made;
    }();
    return *manager;
}

ZRURLDownload::ZRURLDownload(const QNetworkRequest& request, ZRURLDownloadDelegate* delegate)
    : m_request(request)
    , m_delegate(delegate)
{
    // A policy in the caller's request would override the manager's, so it is set here as well.
    m_request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_request.setTransferTimeout(kTransferTimeoutMilliseconds);
}

ZRURLDownload::~ZRURLDownload() { cancel(); }

std::unique_ptr<ZRURLDownload> ZRURLDownload::initWithRequest(
    const QNetworkRequest& request, ZRURLDownloadDelegate* delegate)
{
    if (!isWebURL(request.url()) || !delegate)
        return nullptr;
    std::unique_ptr<ZRURLDownload> download(new ZRURLDownload(request, delegate));
    download->start();
    return download;
}

bool ZRURLDownload::isUsableResumeData(const ZRDictionary& resumeData)
{
    if (resumeData.isNil())
        return false;
    const QUrl url(resumeData.stringForKey(kResumeURLKey), QUrl::StrictMode);
    // Without an entity tag or a modification date, the server could not be asked whether the file
    // is still the same.
    return isWebURL(url)
        && (!resumeData.stringForKey(kResumeEntityTagKey).isEmpty()
            || !resumeData.stringForKey(kResumeLastModifiedKey).isEmpty());
}

std::unique_ptr<ZRURLDownload> ZRURLDownload::initWithResumeData(const ZRDictionary& resumeData, const QString& path,
    const QNetworkRequest& headers, ZRURLDownloadDelegate* delegate)
{
    if (!isUsableResumeData(resumeData) || !delegate || path.isEmpty())
        return nullptr;
    QNetworkRequest request = headers;
    request.setUrl(QUrl(resumeData.stringForKey(kResumeURLKey), QUrl::StrictMode));
    // The size of the partial file is also the number of the first missing byte, as bytes count
    // from 0: with 1000 bytes on disk the request asks for "bytes=1000-".
    const qint64 offset = QFileInfo(path).size();
    const QString entityTag = resumeData.stringForKey(kResumeEntityTagKey);
    request.setRawHeader("Range", "bytes=" + QByteArray::number(offset) + "-");
    // If-Range asks for the rest only if the file is unchanged; otherwise the server sends all of
    // it with status 200. The entity tag is preferred to the date.
    request.setRawHeader("If-Range",
        (entityTag.isEmpty() ? resumeData.stringForKey(kResumeLastModifiedKey) : entityTag).toLatin1());
    std::unique_ptr<ZRURLDownload> download(new ZRURLDownload(request, delegate));
    // Set before start, because the response is judged by these two fields.
    download->m_resumeOffset = offset;
    download->m_resumePath = path;
    download->start();
    return download;
}

void ZRURLDownload::start()
{
    QNetworkReply* reply = networkAccessManager().get(m_request);
    reply->setReadBufferSize(kReadBufferSize);
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, &ZRURLDownload::handleResponseIfReady);
    connect(reply, &QNetworkReply::readyRead, this, &ZRURLDownload::writeAvailableData);
    connect(reply, &QNetworkReply::finished, this, &ZRURLDownload::handleFinished);
    // Redirects are followed only to the web's own schemes (the manager refuses
    // https to http by itself).
    connect(reply, &QNetworkReply::redirected, this, [this](const QUrl& url) {
        if (!isWebURL(url))
            fail(QStringLiteral("refused redirect to <%1>").arg(url.toString()));
    });
}

// Lets go of the reply and the file. The signals are disconnected first, since abort makes the
// reply emit finished, which would lead back into handleFinished. The reply is deleted later
// because this often runs inside one of its own signals.
void ZRURLDownload::detachReply()
{
    if (QNetworkReply* reply = m_reply.data()) {
        disconnect(reply, nullptr, this, nullptr);
        // A reply that reported its error already must not be aborted again.
        if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
            reply->abort();
        reply->deleteLater();
    }
    m_reply.clear();
    if (m_file.isOpen())
        m_file.close();
}

// Ends the download without a word to the delegate. A repeated call, as from the destructor, finds
// no reply and no open file and does nothing more.
void ZRURLDownload::cancel()
{
    m_isDone = true;
    detachReply();
}

ZRDictionary ZRURLDownload::resumeData() const
{
    // A record without an entity tag or date would be refused by isUsableResumeData, so none is
    // made.
    if (!m_hasResponse || !m_response.isSuccess()
        || (m_response.entityTag.isEmpty() && m_response.lastModified.isEmpty()))
        return {};
    ZRDictionary record = ZRDictionary::create();
    // Fully encoded, because the address is read back in strict mode.
    record.setObject(m_response.url.toString(QUrl::FullyEncoded), kResumeURLKey);
    if (!m_response.entityTag.isEmpty())
        record.setObject(QString::fromLatin1(m_response.entityTag), kResumeEntityTagKey);
    if (!m_response.lastModified.isEmpty())
        record.setObject(QString::fromLatin1(m_response.lastModified), kResumeLastModifiedKey);
    return record;
}

// Reports a failure at most once, and only after the reply and the file are let go. Callers must
// return or check m_isDone afterwards, as the download is over.
void ZRURLDownload::fail(const QString& error)
{
    if (m_isDone)
        return;
    m_isDone = true;
    detachReply();
    m_delegate->downloadDidFailWithError(this, error);
}

bool ZRURLDownload::openDestination(const QString& path, bool append)
{
    if (m_file.isOpen())
        m_file.close();
    m_file.setFileName(path);
    // Append keeps the bytes of the earlier attempt; Truncate empties the file for a body that
    // starts at its first byte.
    const QIODevice::OpenMode mode = append ? QIODevice::WriteOnly | QIODevice::Append
                                            : QIODevice::WriteOnly | QIODevice::Truncate;
    // An empty path from the delegate ends the download just as a file that can't be opened does.
    if (!path.isEmpty() && m_file.open(mode))
        return true;
    fail(QStringLiteral("cannot write <%1>").arg(path));
    return false;
}

// Decides by the status whether the partial file is continued or written anew. Answers true only
// when the file is open for the body; otherwise the download has failed or the delegate has
// cancelled it.
bool ZRURLDownload::acceptResumedResponse(const ZRURLResponse& response)
{
    if (response.statusCode == 206) {
        // Appending from any other byte would leave a gap or a doubled stretch in the file. A
        // missing header gives -1 and fails too, as the offset is above zero here.
        if (contentRangeStart(m_reply->rawHeader("Content-Range")) != m_resumeOffset) {
            fail(QStringLiteral("the server continued at another byte than %1").arg(m_resumeOffset));
            return false;
        }
        m_delegate->downloadWillResumeWithResponseFromByte(this, response, m_resumeOffset);
        return !m_isDone && openDestination(m_resumePath, true);
    }
    if (response.statusCode == 200) {
        // The server sends the whole body: the file starts again.
        m_resumeOffset = 0;
        m_delegate->downloadDidReceiveResponse(this, response);
        return !m_isDone && openDestination(m_resumePath, false);
    }
    fail(QStringLiteral("cannot resume: HTTP status %1").arg(response.statusCode));
    return false;
}

// Handles the response once, whichever signal comes first: metaDataChanged calls it directly,
// readyRead and finished through writeAvailableData. m_hasResponse keeps later calls from asking
// the delegate again.
void ZRURLDownload::handleResponseIfReady()
{
    if (m_hasResponse || m_isDone || !m_reply)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status yet means that the headers haven't arrived; a later signal tries again.
    if (!status.isValid())
        return;
    // The headers of a redirect that the manager follows are not the response.
    const int code = status.toInt();
    if (code >= 300 && code < 400 && !m_reply->rawHeader("Location").isEmpty() && !m_reply->isFinished())
        return;
    m_response = ZRURLResponse::fromReply(*m_reply);
    m_hasResponse = true;
    if (m_resumeOffset > 0) {
        acceptResumedResponse(m_response);
        return;
    }
    // An error status ends here, before a destination is chosen, so the body of an error page is
    // not written to a file.
    if (!m_response.isSuccess()) {
        fail(QStringLiteral("HTTP status %1").arg(m_response.statusCode));
        return;
    }
    m_delegate->downloadDidReceiveResponse(this, m_response);
    if (m_isDone)
        return;
    const QString path = m_delegate->downloadDecideDestinationWithSuggestedFilename(this, m_response.suggestedFilename);
    if (!m_isDone)
        openDestination(path, false);
}

void ZRURLDownload::writeAvailableData()
{
    // Opens the file if the response has not been handled yet; without it the data would have
    // nowhere to go.
    handleResponseIfReady();
    if (m_isDone || !m_reply || !m_file.isOpen())
        return;
    const QByteArray data = m_reply->readAll();
    if (data.isEmpty())
        return;
    // A short write, as on a full disk, counts as a failure, since the file would lack bytes.
    if (m_file.write(data) != data.size()) {
        fail(QStringLiteral("cannot write <%1>").arg(m_file.fileName()));
        return;
    }
    m_delegate->downloadDidReceiveDataOfLength(this, data.size());
}

void ZRURLDownload::handleFinished()
{
    if (m_isDone || !m_reply)
        return;
    // An error without a status means that no HTTP answer came, so the network's own text is
    // reported. With a status, the code below lets the response handling report it instead.
    if (m_reply->error() != QNetworkReply::NoError && !m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        fail(m_reply->errorString());
        return;
    }
    // Writes what is still in the reply's buffer, which would be lost when the reply is detached.
    writeAvailableData();
    if (m_isDone)
        return;
    // A good status with an error means that the transfer broke off within the body, so the file
    // is incomplete.
    if (m_reply->error() != QNetworkReply::NoError && m_response.isSuccess()) {
        fail(m_reply->errorString());
        return;
    }
    if (!m_file.isOpen()) {
        fail(QStringLiteral("no body to write"));
        return;
    }
    // QFile buffers its writes, so a full disk may show only here.
    if (!m_file.flush()) {
        fail(QStringLiteral("cannot write <%1>").arg(m_file.fileName()));
        return;
    }
    m_isDone = true;
    // Closes the file before the delegate hears of the end, so it can open or move the finished
    // file.
    detachReply();
    m_delegate->downloadDidFinish(this);
}
