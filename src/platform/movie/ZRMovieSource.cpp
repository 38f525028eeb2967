/*
 * Opens a media file or URL through FFmpeg, records its streams and timing, and decodes single
 * pictures of its first sized video stream on request. The factories hand out a source only once
 * opening has succeeded. A picture request creates the decoder on first use, seeks to a point
 * before the wanted time, decodes forward and keeps the result with the span of time it covers.
 * The format context, decoder, frames, deadline and cached picture are shared by these steps
 * without a lock, so calls on one source must not overlap.
 */
#include "platform/movie/ZRMovieSource.h"

#include <QDateTime>

#include <cmath>
#include <limits>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr const char* kFileProtocols = "file";
// FFmpeg's http runs on tcp, and https on tls over tcp, so the lower layers must be listed too. As
// "file" is missing here, a redirect cannot lead to a local file.
constexpr const char* kNetworkProtocols = "http,https,tcp,tls";

// The demuxers an input may be read with: movie, audio and picture files. Left out
// are playlists and scripts that name other inputs (hls, dash, concat, ffconcat's
// "file" lines, imf), devices, network sessions (sdp, rtsp) and filter graphs, so
// that a file cannot make the layer read anything but itself.
constexpr const char* kFormats = "mov,matroska,avi,asf,flv,mpegts,mpeg,mpegvideo,m4v,h261,h263,h264,hevc,obu,ivf,"
                                 "ogg,nut,mxf,dv,rm,wtv,gxf,yuv4mpegpipe,mjpeg,vc1,dirac,nuv,flic,smk,bink,thp,"
                                 "mp3,aac,ac3,eac3,dts,dtshd,truehd,mlp,flac,wav,w64,aiff,caf,amr,au,ape,wv,tta,mpc,"
                                 "mpc8,voc,dsf,loas,oma,tak,xwma,shn,gsm,"
                                 "image2,apng,gif,gif_pipe,png_pipe,jpeg_pipe,jpegls_pipe,jpegxl_pipe,bmp_pipe,"
                                 "tiff_pipe,webp_pipe,psd_pipe,j2k_pipe,dpx_pipe,exr_pipe,pcx_pipe,ppm_pipe,pgm_pipe,"
                                 "pbm_pipe,pam_pipe,pgmyuv_pipe,pfm_pipe,phm_pipe,sgi_pipe,sunrast_pipe,xwd_pipe,"
                                 "qoi_pipe,dds_pipe,ico,pictor_pipe,qdraw_pipe,xpm_pipe,xbm_pipe,gem_pipe";

// The log level belongs to the whole process, not to one context, so setting it once is enough.
void quietenLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

// The clockwise quarter turn that the stream's display matrix asks for.
int displayRotation(const AVStream* stream)
{
    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!matrix || size < 9 * sizeof(int32_t))
        return 0;
    const double counterclockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (std::isnan(counterclockwise))
        return 0;
    // FFmpeg reports counterclockwise degrees, hence the sign change, and odd angles go to the
    // nearest quarter. An angle of 90 gives quarter -1; as % keeps the sign in C++, 4 is added to
    // reach 3, which is 270 clockwise.
    const long quarter = std::lround(-counterclockwise / 90.0);
    return int(((quarter % 4) + 4) % 4) * 90;
}

ZRMovieTrack::Kind kindOfStream(const AVStream* stream)
{
    switch (stream->codecpar->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        return ZRMovieTrack::Kind::Video;
    case AVMEDIA_TYPE_AUDIO:
        return ZRMovieTrack::Kind::Audio;
    case AVMEDIA_TYPE_SUBTITLE:
        // FFmpeg gives captions and subtitles the same media type, so only the codec tells them
        // apart.
        return stream->codecpar->codec_id == AV_CODEC_ID_EIA_608 ? ZRMovieTrack::Kind::ClosedCaption
                                                                 : ZRMovieTrack::Kind::Subtitle;
    default:
        return ZRMovieTrack::Kind::Other;
    }
}

// Finds a whole number of ticks per second: 1/600 gives 600 and 2/90000 gives 45000. For
// 1001/30000 no whole number exists, so the fallback is used and times in that scale are rounded.
qint32 scaleOfTimeBase(AVRational timeBase, qint32 fallback)
{
    if (timeBase.num == 1 && timeBase.den > 0)
        return timeBase.den;
    if (timeBase.num > 0 && timeBase.den > 0 && timeBase.den % timeBase.num == 0)
        return timeBase.den / timeBase.num;
    return fallback;
}

} // namespace

// The load time is in seconds; zero or less means no limit. If opening fails, the shared pointer
// destroys the half-made source and the destructor releases what it holds.
std::shared_ptr<ZRMovieSource> ZRMovieSource::openFile(const QString& path, double maximumLoadTime, QString* error)
{
    std::shared_ptr<ZRMovieSource> source(new ZRMovieSource);
    source->m_location = path;
    source->m_maximumLoadTime = maximumLoadTime;
    if (!source->open(error))
        return nullptr;
    return source;
}

std::shared_ptr<ZRMovieSource> ZRMovieSource::openURL(const QString& url, double maximumLoadTime, QString* error)
{
    std::shared_ptr<ZRMovieSource> source(new ZRMovieSource);
    source->m_location = url;
    source->m_isURL = true;
    source->m_maximumLoadTime = maximumLoadTime;
    if (!source->open(error))
        return nullptr;
    return source;
}

// Each of these calls accepts null, so a source that never got as far as a decoder can be
// destroyed the same way.
ZRMovieSource::~ZRMovieSource()
{
    closeInput();
    avcodec_free_context(&m_decoder);
    sws_freeContext(m_scaler);
    av_frame_free(&m_frame);
    av_frame_free(&m_candidate);
    av_packet_free(&m_packet);
}

// FFmpeg calls this during blocking input and gives up the operation when it returns nonzero. A
// deadline of 0 means that no limit is running.
int ZRMovieSource::interruptCallback(void* opaque)
{
    const auto* source = static_cast<const ZRMovieSource*>(opaque);
    return source->m_deadline > 0 && QDateTime::currentMSecsSinceEpoch() > source->m_deadline;
}

void ZRMovieSource::closeInput() { avformat_close_input(&m_format); }

QString ZRMovieSource::errorText(int code)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

// On success the caller owns the context and must close it; on failure it is null again. The
// interrupt function has to be set before opening, because opening itself may block, and its
// opaque pointer must outlive the context.
int ZRMovieSource::openInputContext(
    AVFormatContext** format, const QString& location, bool isURL, int (*interrupt)(void*), void* opaque)
{
    quietenLibraries();
    *format = avformat_alloc_context();
    if (!*format)
        return AVERROR(ENOMEM);
    (*format)->interrupt_callback.callback = interrupt;
    (*format)->interrupt_callback.opaque = opaque;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", isURL ? kNetworkProtocols : kFileProtocols, 0);
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    // A picture's name is its own file, never a numbered or wildcard series of
    // others; a QuickTime movie's data references to other files are not followed.
    av_dict_set(&options, "pattern_type", "none", 0);
    av_dict_set(&options, "enable_drefs", "0", 0);
    // A local path is always read through the file protocol, even when it looks
    // like "name:rest".
    const QByteArray url = isURL ? location.toUtf8() : QByteArray("file:") + location.toUtf8();
    int result = avformat_open_input(format, url.constData(), nullptr, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it must be freed whether
    // opening worked or not.
    av_dict_free(&options);
    if (result >= 0)
        result = avformat_find_stream_info(*format, nullptr);
    // A failed avformat_open_input has already freed the context and nulled the pointer, which
    // makes this call do nothing; it is needed when only the stream search failed.
    if (result < 0)
        avformat_close_input(format);
    return result;
}

bool ZRMovieSource::open(QString* error)
{
    // The limit becomes a point on the clock in milliseconds: 2.5 seconds means now plus 2500. It
    // is cleared right after opening so that the waiting time between requests does not count.
    m_deadline = m_maximumLoadTime > 0 ? QDateTime::currentMSecsSinceEpoch() + qint64(m_maximumLoadTime * 1000) : 0;
    const int result = openInputContext(&m_format, m_location, m_isURL, &ZRMovieSource::interruptCallback, this);
    m_deadline = 0;
    if (result < 0) {
        if (error)
            *error = errorText(result);
        return false;
    }
    // Stream list, video index, time scale and rotation stay as first found, and an existing
    // decoder goes on with the new context. Going through the streams again would list each track
    // twice.
    if (!m_streams.isEmpty())
        return true; // opened again after an unseekable input was read through

    int audioIndex = -1;
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        const AVStream* stream = m_format->streams[i];
        if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)
            continue; // cover art of an audio file is no picture track
        Stream entry;
        entry.kind = kindOfStream(stream);
        entry.index = int(i);
        if (const AVCodecDescriptor* descriptor = avcodec_descriptor_get(stream->codecpar->codec_id))
            entry.codecName = QString::fromUtf8(descriptor->name);
        // Dimensions are those shown on screen: 1440 by 1080 with a pixel aspect of 4:3 becomes
        // 1920 by 1080, and with a quarter turn 1080 by 1920.
        if (entry.kind == ZRMovieTrack::Kind::Video && stream->codecpar->width > 0 && stream->codecpar->height > 0) {
            AVRational aspect = av_guess_sample_aspect_ratio(m_format, const_cast<AVStream*>(stream), nullptr);
            double width = stream->codecpar->width;
            if (aspect.num > 0 && aspect.den > 0)
                width = std::round(width * aspect.num / aspect.den);
            const int rotation = displayRotation(stream);
            entry.dimensions
                = rotation % 180 ? QSizeF(stream->codecpar->height, width) : QSizeF(width, stream->codecpar->height);
            // The first video stream with a size is the one decoded, and the rotation must come
            // from that same stream.
            if (m_videoIndex < 0) {
                m_videoIndex = int(i);
                m_rotation = rotation;
            }
        }
        if (entry.kind == ZRMovieTrack::Kind::Audio && audioIndex < 0)
            audioIndex = int(i);
        m_streams.append(entry);
    }

    const AVStream* video = m_videoIndex >= 0 ? m_format->streams[m_videoIndex] : nullptr;
    // Video sets the time scale when there is any, so that frame times can be whole numbers; audio
    // falls back to its sample rate.
    if (video)
        m_timeScale = scaleOfTimeBase(video->time_base, 600);
    else if (audioIndex >= 0)
        m_timeScale = scaleOfTimeBase(
            m_format->streams[audioIndex]->time_base, qMax(1, m_format->streams[audioIndex]->codecpar->sample_rate));
    const AVRational scale { 1, m_timeScale };
    // Kept in FFmpeg's microseconds, unlike m_duration, which counts in m_timeScale. Picture
    // requests add it because movie times begin at 0 while stream timestamps may not.
    m_startTime = m_format->start_time != AV_NOPTS_VALUE ? m_format->start_time : 0;
    if (m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0)
        m_duration = av_rescale_q(m_format->duration, AV_TIME_BASE_Q, scale);
    else if (video && video->duration != AV_NOPTS_VALUE && video->duration > 0)
        m_duration = av_rescale_q(video->duration, video->time_base, scale);
    else if (video && audioIndex < 0) {
        // A single picture without timing (a PNG or JPEG file): one frame long.
        m_stillImage = true;
        AVRational rate = video->avg_frame_rate.num > 0 ? video->avg_frame_rate : video->r_frame_rate;
        if (rate.num <= 0 || rate.den <= 0)
            rate = { 25, 1 };
        // One frame at 25 per second in a scale of 600 is 24 units. At least 1 is kept, since a
        // rounded 0 would make the picture an empty movie.
        m_duration = qMax<qint64>(1, av_rescale_q(1, av_inv_q(rate), scale));
    }
    return true;
}

// Runs on the first picture request, so a source used only for its stream list never pays for a
// decoder. The caller must have checked that there is a video stream.
bool ZRMovieSource::openDecoder()
{
    if (m_decoder)
        return true;
    const AVStream* stream = m_format->streams[m_videoIndex];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return false;
    m_decoder = avcodec_alloc_context3(codec);
    if (!m_decoder || avcodec_parameters_to_context(m_decoder, stream->codecpar) < 0) {
        avcodec_free_context(&m_decoder);
        return false;
    }
    m_decoder->pkt_timebase = stream->time_base;
    // A few threads speed up large pictures; many only add start-up time for the
    // single frames asked for here.
    m_decoder->thread_count = 4;
    if (avcodec_open2(m_decoder, codec, nullptr) < 0) {
        // Freeing also nulls m_decoder; otherwise the check at the top would take the unopened
        // decoder for a ready one at the next request.
        avcodec_free_context(&m_decoder);
        return false;
    }
    m_frame = av_frame_alloc();
    m_candidate = av_frame_alloc();
    m_packet = av_packet_alloc();
    return m_frame && m_candidate && m_packet;
}

bool ZRMovieSource::seekTo(qint64 pts)
{
    // The seek lands on a key frame at or before the time, from which the caller decodes forward.
    // A newly opened input stands at its start already and is not moved.
    if (m_packetsRead && av_seek_frame(m_format, m_videoIndex, pts, AVSEEK_FLAG_BACKWARD) < 0) {
        // An input that cannot seek (a piped picture) is read again from its start.
        closeInput();
        if (!open(nullptr))
            return false;
    }
    m_packetsRead = true;
    // Drops frames from the old position. It also ends the drained state left by a search that
    // reached the end of the input, in which the decoder takes no more packets.
    avcodec_flush_buffers(m_decoder);
    return true;
}

QImage ZRMovieSource::frameImageAtTime(const ZRMovieTime& time)
{
    if (m_videoIndex < 0 || !m_format || time.timeScale <= 0 || !openDecoder())
        return {};
    const AVStream* stream = m_format->streams[m_videoIndex];
    // Converts to the stream's own ticks. For 300/600 in a stream of 1/90000 starting at 1.4
    // seconds, this is 45000 + 126000 = 171000.
    const qint64 target = av_rescale_q(time.timeValue, AVRational { 1, time.timeScale }, stream->time_base)
        + av_rescale_q(m_startTime, AV_TIME_BASE_Q, stream->time_base);
    // The cached span includes its start but not its end, so the next frame's time causes a new
    // search. A still picture answers for any time.
    if (!m_cachedImage.isNull() && (m_stillImage || (target >= m_cachedPts && target < m_cachedEndPts)))
        return m_cachedImage;

    m_deadline = m_maximumLoadTime > 0 ? QDateTime::currentMSecsSinceEpoch() + qint64(m_maximumLoadTime * 1000) : 0;
    if (!seekTo(target)) {
        m_deadline = 0;
        return {};
    }
    av_frame_unref(m_candidate);
    bool haveCandidate = false;
    qint64 candidatePts = AV_NOPTS_VALUE;
    qint64 nextPts = AV_NOPTS_VALUE;
    bool endOfInput = false;
    bool done = false;
    // Looks for the last frame that starts at or before the target, which is known only when a
    // later one appears. With frames at 0, 40 and 80 and a target of 50, 0 and then 40 become the
    // candidate, and 80 ends the search.
    while (!done) {
        if (!endOfInput) {
            if (av_read_frame(m_format, m_packet) < 0) {
                endOfInput = true;
                avcodec_send_packet(m_decoder, nullptr); // drain what the decoder holds
            } else {
                // Read before the packet is released, because av_packet_unref resets its fields.
                const bool ours = m_packet->stream_index == m_videoIndex;
                if (ours)
                    avcodec_send_packet(m_decoder, m_packet);
                av_packet_unref(m_packet);
                if (!ours)
                    continue;
            }
        }
        // One packet may yield no frame or several. Emptying the decoder until it asks for input
        // also makes sure that it can take the next packet.
        for (;;) {
            const int result = avcodec_receive_frame(m_decoder, m_frame);
            if (result == AVERROR(EAGAIN)) {
                done = endOfInput; // a drained decoder has nothing more to give
                break;
            }
            // Reached at the end of a drained stream and on decoding errors; a candidate found
            // before is still used.
            if (result < 0) {
                done = true;
                break;
            }
            qint64 pts = m_frame->best_effort_timestamp;
            if (pts == AV_NOPTS_VALUE)
                pts = m_frame->pts;
            if (haveCandidate && pts != AV_NOPTS_VALUE && pts > target) {
                nextPts = pts; // the candidate is the frame on screen at the target
                av_frame_unref(m_frame);
                done = true;
                break;
            }
            // The target of av_frame_move_ref must be empty, or the buffers of the previous
            // candidate would leak. The move leaves m_frame blank for the next round.
            av_frame_unref(m_candidate);
            av_frame_move_ref(m_candidate, m_frame);
            haveCandidate = true;
            candidatePts = pts;
            if (pts != AV_NOPTS_VALUE && pts > target) {
                done = true; // the stream begins after the target: its first frame
                break;
            }
        }
    }
    m_deadline = 0;
    if (!haveCandidate)
        return {};
    m_cachedImage = imageFromFrame(m_candidate);
    m_cachedPts = candidatePts == AV_NOPTS_VALUE ? target : candidatePts;
    // The next frame's start is the exact end of the span. The last frame has none, so its own
    // duration counts, with at least one tick; this must be read before the frame is released
    // below.
    m_cachedEndPts = nextPts != AV_NOPTS_VALUE ? nextPts : m_cachedPts + qMax<qint64>(1, m_candidate->pkt_duration);
    av_frame_unref(m_candidate);
    return m_cachedImage;
}

QImage ZRMovieSource::imageFromFrame(AVFrame* frame)
{
    // The display size before the container's rotation.
    QSizeF size;
    for (const Stream& entry : m_streams)
        if (entry.index == m_videoIndex)
            size = entry.dimensions;
    // The stored dimensions include the turn, but scaling happens before it, so width and height
    // are swapped back: 1080 by 1920 becomes 1920 by 1080.
    if (m_rotation % 180)
        size.transpose();
    const int width = qRound(size.width()) > 0 ? qRound(size.width()) : frame->width;
    const int height = qRound(size.height()) > 0 ? qRound(size.height()) : frame->height;
    const auto format = AVPixelFormat(frame->format);
    // Reuses the scaler while sizes and format stay the same and otherwise replaces it, freeing
    // the old one. The frame's own values are passed because they can change within a stream.
    m_scaler = sws_getCachedContext(m_scaler, frame->width, frame->height, format, width, height, AV_PIX_FMT_RGBA,
        SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return {};
    QImage image(width, height, QImage::Format_RGBA8888);
    if (image.isNull())
        return {};
    uint8_t* planes[4] = { image.bits(), nullptr, nullptr, nullptr };
    // QImage may pad its rows, so the step between them comes from the image and not from width
    // times 4.
    int strides[4] = { int(image.bytesPerLine()), 0, 0, 0 };
    sws_scale(m_scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    // Only the label changes, not the bytes: without alpha in the source, the fourth byte is
    // filler, and the image is marked opaque.
    if (!descriptor || !(descriptor->flags & AV_PIX_FMT_FLAG_ALPHA))
        image.reinterpretAsFormat(QImage::Format_RGBX8888);
    // Turning comes last, once the pixels are square, so that the aspect correction applies to the
    // stored width.
    if (m_rotation)
        image = image.transformed(QTransform().rotate(m_rotation));
    return image;
}
