/*
 * Writes an edited movie to a file with the FFmpeg libraries. availableExporters offers the
 * formats whose default encoders are present, validatedSettings reduces the caller's settings to
 * usable ones, and writeMovie runs a MovieWriter on a temporary file that it then renames. The
 * writer opens the output and the encoders, then takes the movie's stretches in order: each is
 * demuxed, decoded, filtered or resampled, cut to its length and encoded at its offset in the
 * output. Pictures carry times computed from that offset, while sound is timed by counting
 * samples, so every stretch must deliver its full number of samples.
 */
#include "platform/movie/ZRMovieExporter.h"

#include "platform/movie/ZRMovieSource.h"
#include "platform/movie/ZRPlatformMovie.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

const QString ZRMovieExporter::videoCodecKey = QStringLiteral("Video Codec");
const QString ZRMovieExporter::videoBitRateKey = QStringLiteral("Video Bit Rate");
const QString ZRMovieExporter::widthKey = QStringLiteral("Width");
const QString ZRMovieExporter::heightKey = QStringLiteral("Height");
const QString ZRMovieExporter::audioCodecKey = QStringLiteral("Audio Codec");
const QString ZRMovieExporter::audioBitRateKey = QStringLiteral("Audio Bit Rate");
const QString ZRMovieExporter::audioSampleRateKey = QStringLiteral("Audio Sample Rate");
const QString ZRMovieExporter::audioChannelsKey = QStringLiteral("Audio Channels");

namespace {

// One exporter as offered. The encoder lists are in order of preference and their first entry is
// the default; an empty list means the format is offered without that kind of stream.
struct Candidate {
    const char* identifier;
    const char* name;
    const char* format;
    const char* extension;
    QStringList video;
    QStringList audio;
};

// The exporters we offer where FFmpeg has them. Identifiers never change: they are
// stored in settings and request files.
const QList<Candidate>& candidates()
{
    static const QList<Candidate> list {
        { "mp4-h264", "MPEG-4 (H.264)", "mp4", "mp4", { "libx264", "mpeg4" }, { "aac", "libmp3lame" } },
        { "mp4-hevc", "MPEG-4 (HEVC)", "mp4", "mp4", { "libx265" }, { "aac" } },
        { "mov-h264", "QuickTime Movie (H.264)", "mov", "mov", { "libx264", "mpeg4", "mjpeg" },
            { "aac", "pcm_s16le" } },
        { "mov-prores", "QuickTime Movie (ProRes)", "mov", "mov", { "prores_ks" }, { "pcm_s16le", "aac" } },
        { "mkv-h264", "Matroska (H.264)", "matroska", "mkv", { "libx264", "libx265", "libvpx-vp9" },
            { "aac", "libopus", "libvorbis", "flac" } },
        { "webm-vp9", "WebM (VP9)", "webm", "webm", { "libvpx-vp9", "libvpx" }, { "libopus", "libvorbis" } },
        { "avi-mpeg4", "AVI (MPEG-4 Part 2)", "avi", "avi", { "mpeg4", "mjpeg" }, { "libmp3lame", "pcm_s16le" } },
        { "mpeg-ps", "MPEG-2 Program Stream", "mpeg", "mpg", { "mpeg2video" }, { "mp2" } },
        { "m4a-aac", "MPEG-4 Audio (AAC)", "ipod", "m4a", {}, { "aac" } },
        { "wav-pcm", "Wave Audio", "wav", "wav", {}, { "pcm_s16le" } },
    };
    return list;
}

// Keeps the order of the names, so the first one present is the preferred one. availableExporters
// compares it with the first name of the candidate.
QStringList presentEncoders(const QStringList& names)
{
    QStringList present;
    for (const QString& name : names)
        if (avcodec_find_encoder_by_name(name.toUtf8().constData()))
            present.append(name);
    return present;
}

// The encoder's pixel format: planar 4:2:0 where it takes it, else its first.
AVPixelFormat pixelFormatFor(const AVCodec* codec)
{
    // An encoder without a format list does not say what it takes, so the common format is tried.
    if (!codec->pix_fmts)
        return AV_PIX_FMT_YUV420P;
    for (const AVPixelFormat* format = codec->pix_fmts; *format != AV_PIX_FMT_NONE; ++format)
        if (*format == AV_PIX_FMT_YUV420P)
            return *format;
    return codec->pix_fmts[0];
}

// The wanted rate if the encoder supports it, else the nearest one. The list ends with 0. For
// 44100 and a list of 48000, 24000 and 16000, the distances are 3900, 20100 and 28100, so 48000 is
// taken.
int sampleRateFor(const AVCodec* codec, int wanted)
{
    if (!codec->supported_samplerates)
        return wanted;
    int best = codec->supported_samplerates[0];
    for (const int* rate = codec->supported_samplerates; *rate; ++rate) {
        if (*rate == wanted)
            return wanted;
        if (std::abs(*rate - wanted) < std::abs(best - wanted))
            best = *rate;
    }
    return best;
}

// The track's clip and matrix as libavfilter filters, when the matrix only turns by
// quarter turns, mirrors and scales (every matrix the editing steps make) and the
// track alone makes up the picture; nothing otherwise, and the movie layer draws
// the picture instead. The scale itself is left to the final scaling to the output
// size.
std::optional<QStringList> trackFilters(const ZRMovieTrack& track, const QSizeF& naturalSize)
{
    const QTransform& matrix = track.matrix;
    // Matrices made from angles hold tiny remainders where a zero is meant, so values are compared
    // with a tolerance.
    const auto zero = [](double value) { return std::abs(value) < 1e-9; };
    // A shown size that differs from the movie's means that this track does not fill the picture
    // alone. Both sizes are rounded to whole pixels first.
    if (!matrix.isAffine() || track.displayRect().size().toSize() != naturalSize.toSize())
        return std::nullopt;
    QStringList filters;
    // The crop filter cannot reach outside its input, so a clip that is empty or extends beyond
    // the track goes to the movie layer.
    if (track.clipRect && *track.clipRect != track.boundsRect()) {
        const QRect clip = *track.clipRect;
        if (clip.isEmpty() || !track.boundsRect().contains(clip))
            return std::nullopt;
        filters << QStringLiteral("crop=%1:%2:%3:%4").arg(clip.width()).arg(clip.height()).arg(clip.x()).arg(clip.y());
    }
    // Qt maps x' = m11 x + m21 y, y' = m12 x + m22 y.
    if (zero(matrix.m12()) && zero(matrix.m21()) && !zero(matrix.m11()) && !zero(matrix.m22())) {
        // The factors' sizes and the translation are not needed here: the picture fills the
        // output, and the last scale filter gives it its size. What remains of the matrix is its
        // signs.
        if (matrix.m11() < 0)
            filters << QStringLiteral("hflip");
        if (matrix.m22() < 0)
            filters << QStringLiteral("vflip");
    } else if (zero(matrix.m11()) && zero(matrix.m22()) && !zero(matrix.m12()) && !zero(matrix.m21())) {
        // x and y swapped, then mirrored where the factors are negative: the
        // transpose filter does both in one pass.
        const bool mirrorX = matrix.m21() < 0, mirrorY = matrix.m12() < 0;
        // A clockwise quarter turn maps x' = -y, y' = x, so m21 is -1 and m12 is 1: mirrored in x
        // alone, which gives transpose=clock. With both factors positive, x and y are just
        // swapped, which is cclock_flip.
        filters << (mirrorX ? (mirrorY ? QStringLiteral("transpose=clock_flip") : QStringLiteral("transpose=clock"))
                            : (mirrorY ? QStringLiteral("transpose=cclock") : QStringLiteral("transpose=cclock_flip")));
    } else {
        return std::nullopt;
    }
    return filters;
}

// Frees what it holds when the export ends, however it ends.
struct Input {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVFilterGraph* graph = nullptr;
    // The graph owns both of its end filters, so they are not freed on their own.
    AVFilterContext* bufferSource = nullptr;
    AVFilterContext* bufferSink = nullptr;
    SwrContext* resampler = nullptr;
    // An index of -1 stands for a stream that is not read; openInput also sets it back to -1 when
    // the output has no encoder for that kind.
    int videoIndex = -1;
    int audioIndex = -1;
    ~Input()
    {
        avfilter_graph_free(&graph);
        swr_free(&resampler);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
    }
};

// Owns one AVFrame for a scope. A copy would free the same frame twice, so it is handed on by
// reference or as the bare pointer.
struct Frame {
    AVFrame* frame = av_frame_alloc();
    ~Frame() { av_frame_free(&frame); }
    AVFrame* operator->() const { return frame; }
    operator AVFrame*() const { return frame; }
};

// Writes one movie to one path; write is called once per object. The encoders, the queue of
// samples and the timestamps live as long as the object and span all stretches, while the decoders
// and filters belong to an Input made anew for each stretch.
class MovieWriter {
public:
    MovieWriter(ZRPlatformMovie& movie, const ZRMovieExporter& exporter, const ZRDictionary& settings,
        const ZRMovieExporter::ProgressHandler& progress)
        : m_movie(movie)
        , m_exporter(exporter)
        , m_settings(settings)
        , m_progress(progress)
        , m_totalSeconds(movie.duration().seconds())
    {
    }
    ~MovieWriter()
    {
        // The file is still open here when write stopped early. After a complete write,
        // avio_closep has set pb to null and nothing is left to close. It must be closed before
        // the context that holds it is freed.
        if (m_output && m_output->pb)
            avio_closep(&m_output->pb);
        avformat_free_context(m_output);
        avcodec_free_context(&m_video);
        avcodec_free_context(&m_audio);
        sws_freeContext(m_scaler);
        if (m_fifo)
            av_audio_fifo_free(m_fifo);
        av_packet_free(&m_packet);
    }

    bool write(const QString& path);
    QString error() const { return m_error; }

private:
    // Keeps the first reason, which is the closest to the cause. When openInput has failed with a
    // decoder message, the general message that writeSegment adds afterwards is ignored. Returns
    // false so that callers can return the call itself.
    bool fail(const QString& reason)
    {
        if (m_error.isEmpty())
            m_error = reason;
        return false;
    }
    bool failWith(const char* what, int code)
    {
        return fail(QString::fromUtf8(what) + ": " + ZRMovieSource::errorText(code));
    }
    bool openOutput(const QString& path);
    const AVCodec* makeEncoder(const QString& key, AVCodecContext** context);
    bool openEncoder(AVCodecContext* encoder, const AVCodec* codec, AVStream** stream);
    bool openVideoEncoder(const AVStream* firstVideo);
    bool openAudioEncoder(const AVStream* firstAudio);
    bool writeSegment(const ZRMovieSegment& segment, double offset);
    bool openInput(Input& input, const ZRMovieSource& source);
    bool takeVideoFrame(AVFrame* filtered, double fileSeconds, double start, double end, double offset, Frame& pending,
        bool& pendingSet, bool& done);
    bool encodePicture(AVFrame* picture, double outputSeconds);
    bool writeAudioSamples(uint8_t** data, int count);
    bool writeSilence(int count);
    bool drainAudio(bool final);
    bool encode(AVCodecContext* encoder, AVStream* stream, AVFrame* frame);
    void reportProgress(double outputSeconds);

    ZRPlatformMovie& m_movie;
    const ZRMovieExporter& m_exporter;
    // Held by value because writeMovie passes a temporary; the movie, the exporter and the
    // progress handler are references and must outlive the writer.
    ZRDictionary m_settings;
    const ZRMovieExporter::ProgressHandler& m_progress;
    const double m_totalSeconds;
    QString m_error;

    AVFormatContext* m_output = nullptr;
    AVCodecContext* m_video = nullptr;
    AVStream* m_videoStream = nullptr;
    AVCodecContext* m_audio = nullptr;
    AVStream* m_audioStream = nullptr;
    SwsContext* m_scaler = nullptr;
    AVAudioFifo* m_fifo = nullptr;
    AVPacket* m_packet = av_packet_alloc();
    // The timestamp of the last picture encoded, counted in frame times. It starts at -1 so that a
    // picture at 0 is accepted.
    qint64 m_lastVideoPts = -1;
    // The number of samples sent to the encoder so far, which is also the timestamp of the next
    // audio frame.
    qint64 m_audioPts = 0;
    // How many samples an audio frame takes; openAudioEncoder sets it once the encoder is open.
    int m_audioFrameSize = 1024;
    bool m_wrotePicture = false;
    // Whether the current stretch's filters make the encoder's pictures themselves.
    bool m_filteredForEncoder = false;
};

// Sends one frame and writes out every packet the encoder has ready, so that it can accept the
// next frame. A null frame flushes the encoder at the end; being told then that it has already
// ended is no error.
bool MovieWriter::encode(AVCodecContext* encoder, AVStream* stream, AVFrame* frame)
{
    int result = avcodec_send_frame(encoder, frame);
    if (result < 0 && !(frame == nullptr && result == AVERROR_EOF))
        return failWith("cannot encode", result);
    for (;;) {
        result = avcodec_receive_packet(encoder, m_packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return failWith("cannot encode", result);
        // The muxer may choose its own time base when the header is written. With 1/25 in the
        // encoder and 1/12800 in the stream, a timestamp of 3 becomes 3 * 512 = 1536.
        av_packet_rescale_ts(m_packet, encoder->time_base, stream->time_base);
        m_packet->stream_index = stream->index;
        // The call takes over the packet's data and leaves the packet blank, so m_packet can be
        // reused without an unref.
        result = av_interleaved_write_frame(m_output, m_packet);
        if (result < 0)
            return failWith("cannot write", result);
    }
}

void MovieWriter::reportProgress(double outputSeconds)
{
    // Rounding can carry the last time a little past the total, so the fraction is bounded. A
    // movie without length reports 1.
    if (m_progress)
        m_progress(m_totalSeconds > 0 ? qBound(0.0, outputSeconds / m_totalSeconds, 1.0) : 1.0);
}

bool MovieWriter::openOutput(const QString& path)
{
    const QByteArray format = m_exporter.formatName().toUtf8();
    // The format is given by name because the path ends in ".part" and its extension tells
    // nothing.
    int result = avformat_alloc_output_context2(&m_output, nullptr, format.constData(), nullptr);
    if (result < 0 || !m_output)
        return failWith("cannot make the output", result);
    // Written only through the file protocol, whatever the path looks like.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    result = avio_open2(
        &m_output->pb, (QByteArray("file:") + path.toUtf8()).constData(), AVIO_FLAG_WRITE, nullptr, &options);
    // avio_open2 leaves the entries it did not use in the dictionary, so it is freed whether or
    // not the file opened.
    av_dict_free(&options);
    if (result < 0)
        return failWith("cannot open the output file", result);
    return true;
}

// Makes the context but does not open it: the caller fills in size, rate and format first and then
// calls openEncoder. The context is stored through the pointer at once, so the destructor frees it
// if a later step fails.
const AVCodec* MovieWriter::makeEncoder(const QString& key, AVCodecContext** context)
{
    const QByteArray name = m_settings.stringForKey(key).toUtf8();
    const AVCodec* codec = avcodec_find_encoder_by_name(name.constData());
    if (!codec) {
        fail(QStringLiteral("no encoder ") + QString::fromUtf8(name));
        return nullptr;
    }
    *context = avcodec_alloc_context3(codec);
    if (!*context) {
        fail(QStringLiteral("out of memory"));
        return nullptr;
    }
    return codec;
}

bool MovieWriter::openEncoder(AVCodecContext* encoder, const AVCodec* codec, AVStream** stream)
{
    // Formats with this flag keep the codec's setup data in the file's header instead of in the
    // packets. The encoder has to know before it is opened.
    if (m_output->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int result = avcodec_open2(encoder, codec, nullptr);
    if (result < 0)
        return failWith("cannot open the encoder", result);
    *stream = avformat_new_stream(m_output, nullptr);
    if (!*stream)
        return fail(QStringLiteral("out of memory"));
    (*stream)->time_base = encoder->time_base;
    // Copied after opening, because the encoder fills in its setup data while it opens.
    result = avcodec_parameters_from_context((*stream)->codecpar, encoder);
    return result >= 0 || failWith("cannot describe the stream", result);
}

bool MovieWriter::openVideoEncoder(const AVStream* firstVideo)
{
    const AVCodec* codec = makeEncoder(ZRMovieExporter::videoCodecKey, &m_video);
    if (!codec)
        return false;

    // The size as shown, or the one asked for (the other side keeping the shape),
    // in whole pairs of pixels for the chroma planes.
    const QSizeF natural = m_movie.naturalSize();
    double width = m_settings.longLongForKey(ZRMovieExporter::widthKey),
           height = m_settings.longLongForKey(ZRMovieExporter::heightKey);
    // With neither side given the movie's own size is used; with one side given the other follows
    // the shape. For a 1920x1080 movie, a Width of 1280 gives a height of 1280 * 1080 / 1920 =
    // 720.
    if (width <= 0 && height <= 0)
        width = natural.width(), height = natural.height();
    else if (width <= 0)
        width = natural.height() > 0 ? height * natural.width() / natural.height() : height;
    else if (height <= 0)
        height = natural.width() > 0 ? width * natural.height() / natural.width() : width;
    // Clearing the lowest bit rounds down to an even number, and 2 is the least. A Width of 853
    // for a 1920x1080 movie gives a height of 479.8, rounded to 480, and the width becomes 852.
    m_video->width = qMax(2, int(std::lround(width)) & ~1);
    m_video->height = qMax(2, int(std::lround(height)) & ~1);
    m_video->sample_aspect_ratio = { 1, 1 };
    m_video->pix_fmt = pixelFormatFor(codec);

    // The average rate is used when it lies between 1 and 240 frames a second; outside that, the
    // stream's base rate is tried, and then 25. The signs are tested first so that no division by
    // zero is made.
    AVRational rate = firstVideo ? firstVideo->avg_frame_rate : AVRational { 0, 1 };
    if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) > 240 || av_q2d(rate) < 1)
        rate = firstVideo && firstVideo->r_frame_rate.num > 0 && av_q2d(firstVideo->r_frame_rate) <= 240
            ? firstVideo->r_frame_rate
            : AVRational { 25, 1 };
    // Some encoders accept a fixed list of rates, so the nearest of them replaces the one found.
    if (codec->supported_framerates)
        rate = codec->supported_framerates[av_find_nearest_q_idx(rate, codec->supported_framerates)];
    m_video->framerate = rate;
    // One unit of time is one frame, so picture timestamps are plain frame numbers. encodePicture
    // relies on this when it drops a second picture for the same number.
    m_video->time_base = av_inv_q(rate);
    m_video->thread_count = 0;

    const qint64 bitRate = m_settings.longLongForKey(ZRMovieExporter::videoBitRateKey);
    const QString encoder = QString::fromUtf8(codec->name);
    // A rate asked for wins over the defaults. Where the last branch applies, a 1280x720 picture
    // at 25 frames a second gets 1280 * 720 * 25 * 0.15 = 3456000 bits a second; small pictures
    // get at least 400000.
    if (bitRate > 0)
        m_video->bit_rate = bitRate;
    else if (encoder == QLatin1String("libvpx-vp9") || encoder == QLatin1String("libvpx"))
        av_opt_set(m_video->priv_data, "crf", "32", 0);
    else if (encoder != QLatin1String("libx264") && encoder != QLatin1String("libx265"))
        // Encoders without a constant-quality default get a rate that suits the size.
        m_video->bit_rate = qMax<qint64>(400000, qint64(m_video->width * m_video->height * av_q2d(rate) * 0.15));
    if (encoder == QLatin1String("libx265"))
        av_opt_set(m_video->priv_data, "x265-params", "log-level=error", 0);
    // Motion JPEG uses the full range of sample values, not the narrower video range.
    if (encoder == QLatin1String("mjpeg"))
        m_video->color_range = AVCOL_RANGE_JPEG;

    if (!openEncoder(m_video, codec, &m_videoStream))
        return false;
    m_videoStream->avg_frame_rate = rate;
    return true;
}

bool MovieWriter::openAudioEncoder(const AVStream* firstAudio)
{
    const AVCodec* codec = makeEncoder(ZRMovieExporter::audioCodecKey, &m_audio);
    if (!codec)
        return false;
    // A setting of 0 takes the value from the first stretch's sound, and 44100 when it has none.
    int rate = int(m_settings.longLongForKey(ZRMovieExporter::audioSampleRateKey));
    if (rate <= 0)
        rate = firstAudio && firstAudio->codecpar->sample_rate > 0 ? firstAudio->codecpar->sample_rate : 44100;
    int channels = int(m_settings.longLongForKey(ZRMovieExporter::audioChannelsKey));
    // Without a setting, sound with more than two channels is brought down to stereo: a file with
    // 6 channels gives 2. A number asked for is allowed up to 8.
    if (channels <= 0)
        channels = firstAudio ? qBound(1, firstAudio->codecpar->ch_layout.nb_channels, 2) : 2;
    m_audio->sample_rate = sampleRateFor(codec, rate);
    av_channel_layout_default(&m_audio->ch_layout, qBound(1, channels, 8));
    m_audio->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    const qint64 bitRate = m_settings.longLongForKey(ZRMovieExporter::audioBitRateKey);
    m_audio->bit_rate = bitRate > 0 ? bitRate : 128000;
    // One unit of time is one sample, which is what m_audioPts counts.
    m_audio->time_base = { 1, m_audio->sample_rate };
    if (!openEncoder(m_audio, codec, &m_audioStream))
        return false;
    // Known only after the encoder is open. Encoders that take frames of any length, such as PCM,
    // report no fixed size and get blocks of 1024 samples.
    m_audioFrameSize = (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) || m_audio->frame_size <= 0
        ? 1024
        : m_audio->frame_size;
    // Holds converted samples until a whole encoder frame is there. The size is just a start,
    // since the queue grows when more is written.
    m_fifo = av_audio_fifo_alloc(m_audio->sample_fmt, m_audio->ch_layout.nb_channels, m_audioFrameSize * 4);
    return m_fifo || fail(QStringLiteral("out of memory"));
}

// Opens the stretch's file, the decoders the output has use for, the picture filters and the
// resampler. On failure the caller's Input frees what was opened so far.
bool MovieWriter::openInput(Input& input, const ZRMovieSource& source)
{
    int result = ZRMovieSource::openInputContext(&input.format, source.location(), source.isURL());
    if (result < 0)
        return failWith("cannot open the movie's file", result);
    for (unsigned i = 0; i < input.format->nb_streams; ++i) {
        const AVStream* stream = input.format->streams[i];
        const AVMediaType type = stream->codecpar->codec_type;
        // A cover picture is stored as a video stream too and must not be taken for the movie's
        // pictures.
        if (type == AVMEDIA_TYPE_VIDEO && input.videoIndex < 0 && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            input.videoIndex = int(i);
        if (type == AVMEDIA_TYPE_AUDIO && input.audioIndex < 0)
            input.audioIndex = int(i);
    }
    const auto openDecoder = [&](int index, AVCodecContext** context) {
        const AVStream* stream = input.format->streams[index];
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec || !(*context = avcodec_alloc_context3(codec)))
            return false;
        if (avcodec_parameters_to_context(*context, stream->codecpar) < 0)
            return false;
        (*context)->pkt_timebase = stream->time_base;
        (*context)->thread_count = 0;
        return avcodec_open2(*context, codec, nullptr) >= 0;
    };
    // Without an encoder of that kind, or without such a stream, the index becomes -1 and no
    // decoder is opened. writeSegment then passes over the stream's packets.
    if (!m_video || input.videoIndex < 0)
        input.videoIndex = -1;
    else if (!openDecoder(input.videoIndex, &input.video))
        return fail(QStringLiteral("cannot decode the movie's pictures"));
    if (!m_audio || input.audioIndex < 0)
        input.audioIndex = -1;
    else if (!openDecoder(input.audioIndex, &input.audio))
        return fail(QStringLiteral("cannot decode the movie's sound"));

    if (input.video) {
        // Turned as the container asks and scaled to the track's size, as the
        // movie's frames are; then cropped, turned and scaled to the output by
        // filters where they can, else drawn by the movie layer.
        const AVStream* stream = input.format->streams[input.videoIndex];
        const auto track
            = std::find_if(m_movie.tracks().begin(), m_movie.tracks().end(), [](const ZRMovieTrack& track) {
                  return track.kind == ZRMovieTrack::Kind::Video && track.enabled && track.isVisual();
              });
        if (track == m_movie.tracks().end())
            return fail(QStringLiteral("the movie shows no picture"));
        // Crop rectangles are in the track's own coordinates, so the file's pictures are scaled to
        // the track's size before the track's filters run.
        const QSize dimensions = track->boundsRect().size();
        const std::optional<QStringList> shownBy = trackFilters(*track, m_movie.naturalSize());
        // Decided anew for each stretch; encodePicture reads it to tell finished encoder pictures
        // from RGBA ones that still have to be drawn.
        m_filteredForEncoder = shownBy.has_value();
        const AVRational aspect = stream->codecpar->sample_aspect_ratio.num > 0 ? stream->codecpar->sample_aspect_ratio
                                                                                : AVRational { 1, 1 };
        // Describes the decoder's frames to the graph's entrance. The time base is the stream's,
        // so the decoder's timestamps go in unconverted.
        const QByteArray arguments = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=%4/%5:pixel_aspect=%6/%7")
                                         .arg(input.video->width)
                                         .arg(input.video->height)
                                         .arg(int(input.video->pix_fmt))
                                         .arg(stream->time_base.num)
                                         .arg(stream->time_base.den)
                                         .arg(aspect.num)
                                         .arg(aspect.den)
                                         .toUtf8();
        QStringList filters;
        switch (source.containerRotation()) {
        case 90:
            filters << QStringLiteral("transpose=clock");
            break;
        case 180:
            filters << QStringLiteral("hflip") << QStringLiteral("vflip");
            break;
        case 270:
            filters << QStringLiteral("transpose=cclock");
            break;
        default:
            break;
        }
        filters << QStringLiteral("scale=%1:%2:flags=bicubic").arg(dimensions.width()).arg(dimensions.height());
        // The order matters: first the container's turn, then the track's size, its crop and turn,
        // and last the output's size and pixel format. The setsar filter marks the pixels as
        // square, since scaling alone may leave another aspect noted on the frames.
        if (shownBy)
            filters << *shownBy << QStringLiteral("scale=%1:%2:flags=bicubic").arg(m_video->width).arg(m_video->height)
                    << QStringLiteral("setsar=1")
                    << QStringLiteral("format=") + QString::fromUtf8(av_get_pix_fmt_name(m_video->pix_fmt));
        else
            filters << QStringLiteral("setsar=1") << QStringLiteral("format=rgba");
        const QByteArray description = filters.join(u',').toUtf8();

        input.graph = avfilter_graph_alloc();
        if (!input.graph)
            return fail(QStringLiteral("out of memory"));
        result = avfilter_graph_create_filter(
            &input.bufferSource, avfilter_get_by_name("buffer"), "in", arguments.constData(), nullptr, input.graph);
        if (result >= 0)
            result = avfilter_graph_create_filter(
                &input.bufferSink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, input.graph);
        AVFilterInOut* outputs = avfilter_inout_alloc();
        AVFilterInOut* inputs = avfilter_inout_alloc();
        if (result >= 0 && outputs && inputs) {
            // The names are seen from the described chain: the open output of the buffer source
            // feeds the chain's "in", and its "out" leads into the sink.
            outputs->name = av_strdup("in");
            outputs->filter_ctx = input.bufferSource;
            inputs->name = av_strdup("out");
            inputs->filter_ctx = input.bufferSink;
            result = avfilter_graph_parse_ptr(input.graph, description.constData(), &inputs, &outputs, nullptr);
            if (result >= 0)
                result = avfilter_graph_config(input.graph, nullptr);
        } else if (result >= 0) {
            result = AVERROR(ENOMEM);
        }
        // Parsing updates both lists to what remained unconnected, and freeing an empty list does
        // nothing, so this suits success and failure alike.
        avfilter_inout_free(&inputs);
        avfilter_inout_free(&outputs);
        if (result < 0)
            return failWith("cannot make the picture filters", result);
    }

    if (input.audio) {
        AVChannelLayout defaultLayout {};
        AVChannelLayout* inputLayout = &input.audio->ch_layout;
        // Some files give a number of channels without saying which they are. The resampler needs
        // a real layout, so the usual one for that number is assumed.
        if (inputLayout->order == AV_CHANNEL_ORDER_UNSPEC) {
            av_channel_layout_default(&defaultLayout, qMax(1, inputLayout->nb_channels));
            inputLayout = &defaultLayout;
        }
        result = swr_alloc_set_opts2(&input.resampler, &m_audio->ch_layout, m_audio->sample_fmt, m_audio->sample_rate,
            inputLayout, input.audio->sample_fmt, input.audio->sample_rate, 0, nullptr);
        if (result >= 0)
            result = swr_init(input.resampler);
        av_channel_layout_uninit(&defaultLayout);
        if (result < 0)
            return failWith("cannot convert the movie's sound", result);
    }
    return true;
}

// Encodes a picture at a time of the output. At 25 frames a second, 1.00 s becomes number 25; a
// picture at 1.01 s is 25.25, rounds to 25 as well and is skipped. The encoder thus gets strictly
// rising timestamps, across stretches too.
bool MovieWriter::encodePicture(AVFrame* picture, double outputSeconds)
{
    const qint64 pts = std::llround(outputSeconds / av_q2d(m_video->time_base));
    if (pts <= m_lastVideoPts)
        return true; // a second picture within one frame time
    if (m_filteredForEncoder) {
        picture->pts = pts;
        // The decoder left the source's picture type on the frame, and an encoder could take it as
        // a demand. Cleared, it leaves the choice to the encoder.
        picture->pict_type = AV_PICTURE_TYPE_NONE;
        m_lastVideoPts = pts;
        m_wrotePicture = true;
        if (!encode(m_video, m_videoStream, picture))
            return false;
        reportProgress(outputSeconds + av_q2d(m_video->time_base));
        return true;
    }
    // The image uses the frame's memory without copying it, so the frame has to stay alive until
    // the movie layer has drawn from it.
    const QImage decoded(
        picture->data[0], picture->width, picture->height, picture->linesize[0], QImage::Format_RGBA8888);
    QImage shown = m_movie.composedFrame(decoded);
    if (shown.isNull())
        return fail(QStringLiteral("cannot draw the movie's picture"));
    if (shown.format() != QImage::Format_RGBA8888)
        shown = shown.convertToFormat(QImage::Format_RGBA8888);

    // Returns the same scaler while sizes and formats stay equal and makes a new one when they
    // change.
    m_scaler = sws_getCachedContext(m_scaler, shown.width(), shown.height(), AV_PIX_FMT_RGBA, m_video->width,
        m_video->height, m_video->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
    Frame frame;
    if (!m_scaler || !frame.frame)
        return fail(QStringLiteral("cannot convert the movie's picture"));
    frame->format = m_video->pix_fmt;
    frame->width = m_video->width;
    frame->height = m_video->height;
    if (av_frame_get_buffer(frame, 0) < 0)
        return fail(QStringLiteral("out of memory"));
    const uint8_t* planes[4] = { shown.constBits(), nullptr, nullptr, nullptr };
    const int strides[4] = { int(shown.bytesPerLine()), 0, 0, 0 };
    sws_scale(m_scaler, planes, strides, 0, shown.height(), frame->data, frame->linesize);
    frame->pts = pts;
    m_lastVideoPts = pts;
    m_wrotePicture = true;
    if (!encode(m_video, m_videoStream, frame))
        return false;
    reportProgress(outputSeconds + av_q2d(m_video->time_base));
    return true;
}

// A filtered picture at a time of its file: kept while it lies before the stretch
// (the last one is the picture on screen when the stretch begins), encoded while
// inside it; the first one at or after the end ends the stretch's pictures.
bool MovieWriter::takeVideoFrame(AVFrame* filtered, double fileSeconds, double start, double end, double offset,
    Frame& pending, bool& pendingSet, bool& done)
{
    // With a stretch from 2 s to 4 s, a picture at 4.0 s ends it. A picture still kept from before
    // 2 s is then encoded first, as it was on screen throughout.
    if (fileSeconds >= end) {
        done = true;
        if (pendingSet) {
            pendingSet = false;
            return encodePicture(pending, offset);
        }
        return true;
    }
    if (fileSeconds < start) {
        // The target of a move must be blank, so the picture kept before is released first.
        av_frame_unref(pending);
        av_frame_move_ref(pending, filtered);
        pendingSet = true;
        return true;
    }
    if (pendingSet) {
        pendingSet = false;
        // With start 2.0, offset 10 and pictures at 1.9 and 2.1, the first is encoded at 10.0 and
        // the second at 10.1. A picture exactly at 2.0 replaces the kept one, which would
        // otherwise occupy its frame number.
        if (fileSeconds > start && !encodePicture(pending, offset))
            return false;
    }
    return encodePicture(filtered, offset + fileSeconds - start);
}

// Queues samples that already have the encoder's format and channels, then encodes as many whole
// frames as the queue now holds.
bool MovieWriter::writeAudioSamples(uint8_t** data, int count)
{
    if (count <= 0)
        return true;
    if (av_audio_fifo_write(m_fifo, reinterpret_cast<void**>(data), count) < count)
        return fail(QStringLiteral("out of memory"));
    return drainAudio(false);
}

bool MovieWriter::writeSilence(int count)
{
    while (count > 0) {
        // Silence is made in pieces so that a long gap needs little memory: 10000 samples go out
        // as 4096, 4096 and 1808.
        const int chunk = qMin(count, 4096);
        uint8_t** buffer = nullptr;
        if (av_samples_alloc_array_and_samples(
                &buffer, nullptr, m_audio->ch_layout.nb_channels, chunk, m_audio->sample_fmt, 0)
            < 0)
            return fail(QStringLiteral("out of memory"));
        av_samples_set_silence(buffer, 0, chunk, m_audio->ch_layout.nb_channels, m_audio->sample_fmt);
        const bool written = writeAudioSamples(buffer, chunk);
        // The samples of all channels share one block that starts at the first pointer; the array
        // of pointers is a second allocation.
        av_freep(&buffer[0]);
        av_freep(&buffer);
        if (!written)
            return false;
        count -= chunk;
    }
    return true;
}

// Encodes whole frames from the queue and leaves the remainder for the next call; final sends the
// remainder too. With frames of 1024 and 2500 samples queued, two frames go out and 452 samples
// wait, possibly to be joined by the next stretch's sound.
bool MovieWriter::drainAudio(bool final)
{
    const bool smallLastFrame
        = m_audio->codec->capabilities & (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    while (av_audio_fifo_size(m_fifo) >= m_audioFrameSize || (final && av_audio_fifo_size(m_fifo) > 0)) {
        const int available = qMin(av_audio_fifo_size(m_fifo), m_audioFrameSize);
        // An encoder that cannot take a short last frame gets a full one: 452 samples are followed
        // by 572 of silence.
        const int count = available < m_audioFrameSize && !smallLastFrame ? m_audioFrameSize : available;
        Frame frame;
        frame->format = m_audio->sample_fmt;
        frame->sample_rate = m_audio->sample_rate;
        frame->nb_samples = count;
        if (!frame.frame || av_channel_layout_copy(&frame->ch_layout, &m_audio->ch_layout) < 0
            || av_frame_get_buffer(frame, 0) < 0)
            return fail(QStringLiteral("out of memory"));
        // The whole frame is silenced first, and the samples read then overwrite its beginning, so
        // what is left over is the padding.
        av_samples_set_silence(frame->data, 0, count, m_audio->ch_layout.nb_channels, m_audio->sample_fmt);
        av_audio_fifo_read(m_fifo, reinterpret_cast<void**>(frame->data), available);
        frame->pts = m_audioPts;
        m_audioPts += count;
        if (!encode(m_audio, m_audioStream, frame))
            return false;
        // With pictures in the output, encodePicture reports the progress; reporting here as well
        // would make it jump back and forth.
        if (!m_video)
            reportProgress(double(m_audioPts) / m_audio->sample_rate);
    }
    return true;
}

// Writes one stretch of the movie, beginning at offset seconds of the output. It reads the file
// packet by packet until both kinds of stream have passed the stretch's end or the file is over,
// then fills in what is lacking.
bool MovieWriter::writeSegment(const ZRMovieSegment& segment, double offset)
{
    Input input;
    if (!segment.source || !openInput(input, *segment.source))
        return fail(QStringLiteral("cannot read a stretch of the movie"));
    const double scale = m_movie.timeScale();
    // A stretch's place in its file is counted in the movie's time scale: start 1200 and duration
    // 600 at scale 600 mean 2 s to 3 s.
    const double start = segment.sourceStart / scale;
    const double end = (segment.sourceStart + segment.duration) / scale;
    // Files may begin at a time other than zero. The stretch counts from the file's beginning, so
    // this is added when seeking and subtracted from decoded timestamps.
    const double fileStart
        = input.format->start_time != AV_NOPTS_VALUE ? input.format->start_time / double(AV_TIME_BASE) : 0;
    // The seek lands on a point at or before the start, since decoding has to begin at a key
    // frame. What is decoded ahead of the start is sorted out later by time.
    if (start > 0)
        av_seek_frame(input.format, -1, qint64((start + fileStart) * AV_TIME_BASE), AVSEEK_FLAG_BACKWARD);

    // The exact number of samples this stretch owes the output. Its sound is cut or filled to this
    // count, which keeps the following stretches in step with their pictures.
    const qint64 totalSamples = m_audio ? std::llround((end - start) * m_audio->sample_rate) : 0;
    qint64 samplesWritten = 0;
    bool videoDone = !input.video, audioDone = !input.audio;
    Frame decoded, filtered, pending, converted;
    bool pendingSet = false;
    AVPacket* packet = av_packet_alloc();
    const auto secondsOf = [&](const AVFrame* frame, int index) {
        qint64 pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
        if (pts == AV_NOPTS_VALUE)
            pts = 0;
        return pts * av_q2d(input.format->streams[index]->time_base) - fileStart;
    };

    // Passes all pictures the decoder has ready through the filters to takeVideoFrame. Returns
    // true when the decoder wants more data or the stretch's pictures are finished, and false
    // after an error.
    const auto receiveVideo = [&]() {
        while (!videoDone) {
            int result = avcodec_receive_frame(input.video, decoded);
            if (result == AVERROR(EAGAIN))
                return true;
            if (result == AVERROR_EOF) {
                // A null frame tells the filters that the input is over, so that they release
                // pictures they still hold.
                if (av_buffersrc_add_frame(input.bufferSource, nullptr) < 0)
                    return fail(QStringLiteral("cannot filter the movie's pictures"));
            } else if (result < 0) {
                return failWith("cannot decode the movie's pictures", result);
            } else {
                // The filters go by pts, so the decoder's best estimate is stored there for files
                // whose own timestamps have gaps.
                decoded->pts
                    = decoded->best_effort_timestamp != AV_NOPTS_VALUE ? decoded->best_effort_timestamp : decoded->pts;
                if (av_buffersrc_add_frame(input.bufferSource, decoded) < 0)
                    return fail(QStringLiteral("cannot filter the movie's pictures"));
            }
            for (;;) {
                const int got = av_buffersink_get_frame(input.bufferSink, filtered);
                if (got < 0)
                    break;
                const double seconds = filtered->pts != AV_NOPTS_VALUE
                    ? filtered->pts * av_q2d(av_buffersink_get_time_base(input.bufferSink)) - fileStart
                    : start;
                const bool taken
                    = takeVideoFrame(filtered, seconds, start, end, offset, pending, pendingSet, videoDone);
                av_frame_unref(filtered);
                if (!taken)
                    return false;
                // Pictures behind the end are not needed, even if the filters still have some.
                if (videoDone)
                    break;
            }
            if (result == AVERROR_EOF)
                videoDone = true;
        }
        return true;
    };

    // The counterpart for sound: converts each decoded frame to the encoder's format and queues
    // the part that lies inside the stretch.
    const auto receiveAudio = [&]() {
        while (!audioDone) {
            const int result = avcodec_receive_frame(input.audio, decoded);
            if (result == AVERROR(EAGAIN))
                return true;
            if (result == AVERROR_EOF) {
                audioDone = true;
                return true;
            }
            if (result < 0)
                return failWith("cannot decode the movie's sound", result);
            const double seconds = secondsOf(decoded, input.audioIndex);
            if (seconds >= end) {
                audioDone = true;
                av_frame_unref(decoded);
                return true;
            }
            // An upper bound that includes samples held back by the resampler. At least 1 is asked
            // for, because a frame buffer cannot be made for no samples.
            const int capacity = swr_get_out_samples(input.resampler, decoded->nb_samples);
            converted->format = m_audio->sample_fmt;
            converted->sample_rate = m_audio->sample_rate;
            converted->nb_samples = qMax(1, capacity);
            if (av_channel_layout_copy(&converted->ch_layout, &m_audio->ch_layout) < 0
                || av_frame_get_buffer(converted, 0) < 0)
                return fail(QStringLiteral("out of memory"));
            const int count = swr_convert(input.resampler, converted->data, converted->nb_samples,
                const_cast<const uint8_t**>(decoded->extended_data), decoded->nb_samples);
            av_frame_unref(decoded);
            // Where the samples lie in the stretch: those before it are dropped,
            // and the stretch takes no more than its length.
            const qint64 position = std::llround((seconds - start) * m_audio->sample_rate);
            // At 48000 samples a second with the stretch starting at 2.0 s, a frame at 1.99 s has
            // position -480: of 1024 samples the first 480 are skipped and 544 taken. A frame
            // wholly before the start is skipped entirely.
            const qint64 skip = position < 0 ? qMin<qint64>(count, -position) : 0;
            const qint64 take = qMin<qint64>(count - skip, totalSamples - samplesWritten);
            bool written = true;
            if (take > 0) {
                uint8_t* planes[AV_NUM_DATA_POINTERS] = {};
                const int bytes = av_get_bytes_per_sample(m_audio->sample_fmt);
                const bool planar = av_sample_fmt_is_planar(m_audio->sample_fmt);
                const int planeCount = planar ? m_audio->ch_layout.nb_channels : 1;
                // The distance between two samples of one plane. Planar formats have a plane per
                // channel; interleaved ones have a single plane with all channels side by side.
                // For 16-bit interleaved stereo it is 4 bytes, so skipping 480 samples moves the
                // pointer by 1920.
                const qint64 stride = planar ? bytes : qint64(bytes) * m_audio->ch_layout.nb_channels;
                for (int plane = 0; plane < planeCount && plane < AV_NUM_DATA_POINTERS; ++plane)
                    planes[plane] = converted->extended_data[plane] + skip * stride;
                written = writeAudioSamples(planes, int(take));
                samplesWritten += take;
            }
            av_frame_unref(converted);
            if (!written)
                return false;
            if (samplesWritten >= totalSamples)
                audioDone = true;
        }
        return true;
    };

    bool ok = true;
    bool endOfInput = false;
    // Both decoders are emptied after every packet, so they have room for the next one.
    while (ok && !(videoDone && audioDone)) {
        if (!endOfInput) {
            const int result = av_read_frame(input.format, packet);
            if (result < 0) {
                endOfInput = true;
                // A null packet makes a decoder hand out the frames it still holds; the calls
                // below then collect them until it reports its end.
                if (input.video)
                    avcodec_send_packet(input.video, nullptr);
                if (input.audio)
                    avcodec_send_packet(input.audio, nullptr);
            } else {
                if (packet->stream_index == input.videoIndex && !videoDone)
                    avcodec_send_packet(input.video, packet);
                else if (packet->stream_index == input.audioIndex && !audioDone)
                    avcodec_send_packet(input.audio, packet);
                av_packet_unref(packet);
            }
        }
        ok = (!input.video || receiveVideo()) && (!input.audio || receiveAudio());
        if (endOfInput)
            videoDone = audioDone = true; // the decoders were drained above
    }
    av_packet_free(&packet);
    // The last picture before the stretch is still on screen, as when the stretch lies within one
    // long picture, so it is shown from the stretch's beginning.
    if (ok && pendingSet)
        ok = encodePicture(pending, offset); // no picture began inside the stretch
    // Also covers a file without sound, where the whole stretch becomes silence.
    if (ok && m_audio && samplesWritten < totalSamples)
        ok = writeSilence(int(totalSamples - samplesWritten));
    return ok;
}

// The order is fixed by the container format: streams are added by opening the encoders, then
// comes the header, then packets, and the trailer after both encoders are flushed.
bool MovieWriter::write(const QString& path)
{
    if (m_movie.segments().isEmpty() || m_movie.timeScale() <= 0)
        return fail(QStringLiteral("the movie is empty"));
    if (!openOutput(path))
        return false;

    // The first stretch's streams suggest the frame rate and the sound format.
    const AVStream* firstVideo = nullptr;
    const AVStream* firstAudio = nullptr;
    // The two stream pointers point into this input's context, so it must stay open until the
    // encoders are set up. If the file cannot be opened here they stay null, and the encoders fall
    // back to their defaults.
    Input first;
    // A stream is written when the settings name an encoder and the movie has that kind of media.
    // An empty name leaves it out.
    const bool wantVideo = !m_settings.stringForKey(ZRMovieExporter::videoCodecKey).isEmpty() && m_movie.hasVideo();
    const bool wantAudio = !m_settings.stringForKey(ZRMovieExporter::audioCodecKey).isEmpty() && m_movie.hasAudio();
    if (!wantVideo && !wantAudio)
        return fail(QStringLiteral("the exporter writes nothing this movie has"));
    if (ZRMovieSource::openInputContext(
            &first.format, m_movie.segments().first().source->location(), m_movie.segments().first().source->isURL())
        >= 0) {
        for (unsigned i = 0; i < first.format->nb_streams; ++i) {
            const AVStream* stream = first.format->streams[i];
            if (!firstVideo && stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO
                && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
                firstVideo = stream;
            if (!firstAudio && stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
                firstAudio = stream;
        }
    }
    if (wantVideo && !openVideoEncoder(firstVideo))
        return false;
    if (wantAudio && !openAudioEncoder(firstAudio))
        return false;
    // Needs both streams in place and may change their time bases, which is why encode reads the
    // base from the stream for each packet.
    const int result = avformat_write_header(m_output, nullptr);
    if (result < 0)
        return failWith("cannot write the file's header", result);

    // Seconds of output before the current stretch. Stretches of 2 s and 3 s put the third one at
    // 5.
    double offset = 0;
    for (const ZRMovieSegment& segment : m_movie.segments()) {
        if (!writeSegment(segment, offset))
            return false;
        offset += segment.duration / double(m_movie.timeScale());
    }
    if (m_video && !m_wrotePicture)
        return fail(QStringLiteral("the movie gave no picture"));
    if (m_video && !encode(m_video, m_videoStream, nullptr))
        return false;
    // The samples left in the queue go first, and only then is the encoder flushed, since it takes
    // no frames after that.
    if (m_audio && !(drainAudio(true) && encode(m_audio, m_audioStream, nullptr)))
        return false;
    const int trailer = av_write_trailer(m_output);
    if (trailer < 0)
        return failWith("cannot finish the file", trailer);
    // Closing writes out what is still buffered, so a full disk may show up only here. The
    // destructor could not report it.
    const int closed = avio_closep(&m_output->pb);
    if (closed < 0)
        return failWith("cannot finish the file", closed);
    reportProgress(m_totalSeconds);
    return true;
}

} // namespace

// Built at the first call and kept, so references to the entries stay valid while the program
// runs.
const QList<ZRMovieExporter>& ZRMovieExporter::availableExporters()
{
    static const QList<ZRMovieExporter> exporters = [] {
        QList<ZRMovieExporter> list;
        for (const Candidate& candidate : candidates()) {
            if (!av_guess_format(candidate.format, nullptr, nullptr))
                continue;
            ZRMovieExporter exporter;
            exporter.m_identifier = QString::fromUtf8(candidate.identifier);
            exporter.m_name = QString::fromUtf8(candidate.name);
            exporter.m_formatName = QString::fromUtf8(candidate.format);
            exporter.m_extension = QString::fromUtf8(candidate.extension);
            // The first encoder found must also be the first one wanted. Where libx264 is lacking,
            // "mp4-h264" is left out although mpeg4 is present, because its name promises H.264.
            exporter.m_videoEncoders = presentEncoders(candidate.video);
            exporter.m_audioEncoders = presentEncoders(candidate.audio);
            // The exporter stands for its default encoders: without them it is left out.
            if ((!candidate.video.isEmpty() && exporter.m_videoEncoders.value(0) != candidate.video.first())
                || (!candidate.audio.isEmpty() && exporter.m_audioEncoders.value(0) != candidate.audio.first()))
                continue;
            list.append(exporter);
        }
        return list;
    }();
    return exporters;
}

// Gives nothing for an unknown identifier, and also for a known one whose encoders are lacking
// here; a stored identifier can meet either case.
std::optional<ZRMovieExporter> ZRMovieExporter::exporterWithIdentifier(const QString& identifier)
{
    for (const ZRMovieExporter& exporter : availableExporters())
        if (exporter.m_identifier == identifier)
            return exporter;
    return std::nullopt;
}

// Holds keys just for the kinds of stream the exporter has. A number of 0 leaves the choice to the
// writer, which derives it from the movie or the encoder.
ZRDictionary ZRMovieExporter::defaultSettings() const
{
    ZRDictionary settings = ZRDictionary::create();
    if (!m_videoEncoders.isEmpty()) {
        settings.setObject(m_videoEncoders.first(), ZRMovieExporter::videoCodecKey);
        settings.setObject(qint64(0), ZRMovieExporter::videoBitRateKey);
        settings.setObject(qint64(0), ZRMovieExporter::widthKey);
        settings.setObject(qint64(0), ZRMovieExporter::heightKey);
    }
    if (!m_audioEncoders.isEmpty()) {
        settings.setObject(m_audioEncoders.first(), ZRMovieExporter::audioCodecKey);
        settings.setObject(qint64(0), ZRMovieExporter::audioBitRateKey);
        settings.setObject(qint64(0), ZRMovieExporter::audioSampleRateKey);
        settings.setObject(qint64(0), ZRMovieExporter::audioChannelsKey);
    }
    return settings;
}

// Starts from the defaults and takes over the entries that are valid. Unknown keys, wrong types
// and values out of range are dropped without an error, so the result has exactly the keys of
// defaultSettings.
ZRDictionary ZRMovieExporter::validatedSettings(const ZRDictionary& given) const
{
    ZRDictionary settings = defaultSettings();
    if (given.isNil())
        return settings;
    const auto takeCodec = [&](const QString& key, const QStringList& allowed) {
        const ZRValue value = given.objectForKey(key);
        // An empty name leaves that kind of stream out.
        if (!allowed.isEmpty() && value.isString()
            && (value.toString().isEmpty() || allowed.contains(value.toString())))
            settings.setObject(value.toString(), key);
    };
    const auto takeNumber = [&](const QString& key, qint64 maximum) {
        const ZRValue value = given.objectForKey(key);
        // The test for the key keeps picture sizes out of a sound-only exporter. An Audio Channels
        // value of 9 exceeds the maximum of 8 and leaves the default 0 in place.
        if (settings.containsKey(key) && value.isNumber() && value.type() != ZRValue::Type::Bool
            && value.longLongValue() >= 0 && value.longLongValue() <= maximum)
            settings.setObject(value.longLongValue(), key);
    };
    takeCodec(ZRMovieExporter::videoCodecKey, m_videoEncoders);
    takeCodec(ZRMovieExporter::audioCodecKey, m_audioEncoders);
    takeNumber(ZRMovieExporter::videoBitRateKey, 1000000000);
    takeNumber(ZRMovieExporter::widthKey, 16384);
    takeNumber(ZRMovieExporter::heightKey, 16384);
    takeNumber(ZRMovieExporter::audioBitRateKey, 10000000);
    takeNumber(ZRMovieExporter::audioSampleRateKey, 384000);
    takeNumber(ZRMovieExporter::audioChannelsKey, 8);
    return settings;
}

// Returns whether the file was written. On failure the reason goes to error, which may be null; on
// success error is left untouched. The target path is not touched until the new file is complete.
bool ZRMovieExporter::writeMovie(ZRPlatformMovie& movie, const QString& path, const ZRDictionary& settings,
    QString* error, const ProgressHandler& progress) const
{
    const QFileInfo target(path);
    if (path.isEmpty() || !target.dir().exists()) {
        if (error)
            *error = QStringLiteral("no folder to write into");
        return false;
    }
    // Written under a temporary name beside the target, moved into place when whole.
    // The file is made like any new file (the permissions the umask allows).
    QString partial;
    for (int attempt = 0; attempt < 16 && partial.isEmpty(); ++attempt) {
        const QString candidate
            = target.dir().filePath(QStringLiteral(".%1.%2.part")
                                        .arg(target.fileName())
                                        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        QFile file(candidate);
        // NewOnly refuses a name that exists, so another file is not overwritten; a new random
        // name is tried instead. The empty file made here reserves the name, and the writer opens
        // it again.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            partial = candidate;
    }
    if (partial.isEmpty()) {
        if (error)
            *error = QStringLiteral("cannot write into the folder");
        return false;
    }
    bool written = false;
    QString reason;
    {
        // The writer's scope ends before the file is renamed or removed, so by then its destructor
        // has closed the file in case of failure too.
        MovieWriter writer(movie, *this, validatedSettings(settings), progress);
        written = writer.write(partial);
        reason = writer.error();
    }
    // Both names lie in the same folder, so no data is copied. On POSIX systems an existing target
    // is replaced in one step.
    if (written && std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        written = false;
        reason = QStringLiteral("cannot move the file into place");
    }
    if (!written) {
        QFile::remove(partial);
        if (error)
            *error = reason;
    }
    return written;
}
