#include "platform/media/FfmpegVideoBackend.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libswscale/swscale.h>
}

#include "platform/engine/Log.h"
#include "platform/render/Image.h"

namespace eng {
namespace {

// Demuxer names as FFmpeg reports them after probing.
constexpr const char* kAllowedFormats[] = {"mov,mp4,m4a,3gp,3g2,mj2", "matroska,webm", "avi", "mpegts",
                                           "flv", "mpeg", "asf"};
// The same set for AVFormatContext.format_whitelist, where any part of a demuxer's name matches.
constexpr const char* kFormatWhitelist = "mov,matroska,avi,mpegts,flv,mpeg,asf";

// A jump forward shorter than this decodes on instead of seeking.
constexpr double kDecodeOnSeconds = 0.25;
// Without an index, a jump forward longer than this seeks.
constexpr double kSeekWithoutIndexSeconds = 1.0;
// Damaged frames in a row before the stream counts as broken.
constexpr int kMaxBadFrames = 64;
// Packets read while looking for a key frame.
constexpr int kMaxKeySearchPackets = 20000;
// Seeks tried, each further back, before starting from the beginning.
constexpr int kSeekAttempts = 6;
// How far before the first frame a seek to the start aims (decode times run ahead of frame times).
constexpr double kRewindSeconds = 60;

void QuietLibraryLog() {
    // Errors come back as codes and reach our log with the path; FFmpeg's own lines would only go to
    // stderr, from decoder threads too.
    static const bool once = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)once;
}

std::string AvError(int err) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof buf);
    return buf;
}

// The clockwise turn the picture needs, rounded to a quarter turn.
int RotationOf(const AVStream* st) {
    double turn = 0;
    if (const std::uint8_t* m = av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, nullptr)) {
        // The matrix gives the counter-clockwise angle.
        turn = -av_display_rotation_get(reinterpret_cast<const std::int32_t*>(m));
    } else if (const AVDictionaryEntry* e = av_dict_get(st->metadata, "rotate", nullptr, 0)) {
        turn = std::strtod(e->value, nullptr);
    }
    if (!std::isfinite(turn)) return 0;
    long quarters = std::lround(turn / 90.0) % 4;
    if (quarters < 0) quarters += 4;
    return static_cast<int>(quarters) * 90;
}

// Copies an upright top-down RGBA picture (w x h) into `out` (bottom row first), turned clockwise.
constexpr int kRowAlign = 64;  // bytes: the widest vector block swscale writes

// `src` holds w x h pixels, `srcStride` pixels apart from row to row.
void TurnInto(const std::uint8_t* src, int w, int h, int srcStride, int rotation, Image& out) {
    const int W = out.width(), H = out.height();
    const auto* s = reinterpret_cast<const std::uint32_t*>(src);
    auto* d = reinterpret_cast<std::uint32_t*>(out.data());
    constexpr int kTile = 32;  // keeps the column reads of a quarter turn in cache
    for (int Y0 = 0; Y0 < H; Y0 += kTile)
        for (int X0 = 0; X0 < W; X0 += kTile)
            for (int Y = Y0; Y < std::min(H, Y0 + kTile); ++Y) {
                std::uint32_t* row = d + static_cast<std::size_t>(H - 1 - Y) * W;
                for (int X = X0; X < std::min(W, X0 + kTile); ++X) {
                    int x, y;
                    if (rotation == 90) x = Y, y = h - 1 - X;
                    else if (rotation == 180) x = w - 1 - X, y = h - 1 - Y;
                    else x = w - 1 - Y, y = X;
                    row[X] = s[static_cast<std::size_t>(y) * srcStride + x];
                }
            }
}

}  // namespace

struct FfmpegVideoBackend::Impl {
    std::string path;
    bool pending = false;  // accepted, not yet opened
    bool ready = false;

    AVIOContext* io = nullptr;
    AVFormatContext* fmt = nullptr;
    AVCodecContext* dec = nullptr;
    AVStream* st = nullptr;
    int vs = -1;
    AVPacket* pkt = nullptr;
    AVFrame* cur = nullptr;   // the last frame at or before the last target
    AVFrame* next = nullptr;  // decoded ahead, not yet due
    bool curValid = false, nextValid = false;
    bool curWritten = false;  // the caller's image holds `cur`
    std::int64_t curPts = 0, nextPts = 0;
    bool demuxEnded = false;
    bool needKey = false;  // after a seek: video packets before the next key frame are dropped
    int dropped = 0;
    bool resync = false;  // the demuxer was moved (key-frame search): seek before decoding on
    std::int64_t origin = 0;    // stream time of media time 0
    std::int64_t firstPts = 0;  // the first frame's time
    std::int64_t lastPts = AV_NOPTS_VALUE;
    // Decode to frame time of key frames whose packets carry no frame time (MPEG-PS): the first
    // frame's time less its packet's decode time.
    std::int64_t firstDts = AV_NOPTS_VALUE, dtsToPts = 0;
    std::int64_t frameTicks = 1;
    int rotation = 0;
    bool indexed = false;  // the demuxer keeps a real key-frame index (MPEG-TS fills its own from seeks)
    int srcW = 0, srcH = 0;  // upright size of the first frame: every frame is converted to it
    int shownW = 0, shownH = 0;

    SwsContext* sws = nullptr;
    int swsSpace = -1, swsRange = -1;  // the colour details the converter was set to
    std::vector<std::uint8_t> scratch;  // the upright picture of a turned video

    ~Impl() { Release(); }

    void Release() {
        sws_freeContext(sws);
        sws = nullptr;
        swsSpace = swsRange = -1;
        av_frame_free(&cur);
        av_frame_free(&next);
        av_packet_free(&pkt);
        avcodec_free_context(&dec);
        if (fmt) avformat_close_input(&fmt);  // leaves our own I/O context open
        avio_closep(&io);
        st = nullptr;
        vs = -1;
        ready = pending = false;
        curValid = nextValid = curWritten = false;
        curPts = nextPts = origin = firstPts = 0;
        demuxEnded = needKey = resync = indexed = false;
        dropped = rotation = srcW = srcH = shownW = shownH = 0;
        lastPts = firstDts = AV_NOPTS_VALUE;
        dtsToPts = 0;
        frameTicks = 1;
        scratch.clear();
        scratch.shrink_to_fit();
    }

    void Diag(const std::string& what) const { Log::Info("ddd FfmpegVideoBackend: " + what + " \"" + path + "\""); }
    void Diag(const std::string& what, int err) const { Diag(what + ": " + AvError(err)); }

    double Seconds(std::int64_t ts) const { return static_cast<double>(ts - origin) * av_q2d(st->time_base); }
    std::int64_t Ts(double seconds) const {
        double ticks = seconds * st->time_base.den / st->time_base.num;
        return origin + static_cast<std::int64_t>(std::floor(ticks + 1e-6));
    }
    std::int64_t TicksOf(double seconds) const { return std::max<std::int64_t>(1, Ts(seconds) - origin); }

    std::int64_t PtsOf(const AVFrame* f) {
        std::int64_t p = f->best_effort_timestamp;
        if (p == AV_NOPTS_VALUE) p = f->pts;
        if (p == AV_NOPTS_VALUE) p = lastPts == AV_NOPTS_VALUE ? origin : lastPts + frameTicks;
        lastPts = p;
        return p;
    }

    VideoErrorCode OpenNow(VideoInfo& info) {
        // "file:" in front: a name is never read as another protocol, whatever it holds.
        const std::string url = "file:" + path;
        AVDictionary* opts = nullptr;
        av_dict_set(&opts, "protocol_whitelist", "file", 0);
        int r = avio_open2(&io, url.c_str(), AVIO_FLAG_READ, nullptr, &opts);
        av_dict_free(&opts);
        if (r < 0) return Diag("cannot read", r), VideoErrorCode::LoadFailed;

        // Probe first, so a refused demuxer (a playlist, a concat script) never reads other files.
        const AVInputFormat* ifmt = nullptr;
        r = av_probe_input_buffer2(io, &ifmt, url.c_str(), nullptr, 0, 0);
        if (r < 0 || !ifmt) return Diag("not a media file", r), VideoErrorCode::LoadFailed;
        if (!IsAllowedFormat(ifmt->name)) {
            Diag(std::string("container \"") + ifmt->name + "\" is not allowed");
            return VideoErrorCode::UnsupportedFormat;
        }

        const std::string name = ifmt->name;
        indexed = name == kAllowedFormats[0] || name == kAllowedFormats[1] || name == "avi" || name == "asf";
        fmt = avformat_alloc_context();
        if (!fmt) return VideoErrorCode::LoadFailed;
        fmt->pb = io;
        fmt->protocol_whitelist = av_strdup("file");
        fmt->format_whitelist = av_strdup(kFormatWhitelist);
        r = avformat_open_input(&fmt, url.c_str(), ifmt, nullptr);
        if (r < 0) return Diag("cannot open", r), VideoErrorCode::LoadFailed;  // fmt is freed
        // MP4/MOV and Matroska headers say all the decoder needs; probing their streams further would
        // decode the first frame twice. The others (MPEG-TS, FLV...) find their streams by reading.
        if (name != kAllowedFormats[0] && name != kAllowedFormats[1]) {
            r = avformat_find_stream_info(fmt, nullptr);
            if (r < 0) return Diag("no stream information", r), VideoErrorCode::LoadFailed;
        }

        const AVCodec* codec = nullptr;
        r = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (r == AVERROR_STREAM_NOT_FOUND) return Diag("no video stream"), VideoErrorCode::NoVideoStream;
        if (r < 0 || !codec) return Diag("no decoder", r), VideoErrorCode::UnsupportedFormat;
        vs = r;
        st = fmt->streams[vs];
        if (st->disposition & AV_DISPOSITION_ATTACHED_PIC)  // cover art of a sound file
            return Diag("no video stream"), VideoErrorCode::NoVideoStream;
        for (unsigned i = 0; i < fmt->nb_streams; ++i)
            if (static_cast<int>(i) != vs) fmt->streams[i]->discard = AVDISCARD_ALL;  // sound is skipped

        // A picture larger than a texture can be is refused before a frame of it is allocated.
        if (st->codecpar->width > Image::kMaxSide || st->codecpar->height > Image::kMaxSide) {
            Diag("picture size " + std::to_string(st->codecpar->width) + "x" + std::to_string(st->codecpar->height) +
                 " refused");
            return VideoErrorCode::LoadFailed;
        }
        dec = avcodec_alloc_context3(codec);
        if (!dec || avcodec_parameters_to_context(dec, st->codecpar) < 0) return VideoErrorCode::LoadFailed;
        dec->pkt_timebase = st->time_base;
        dec->max_pixels = static_cast<std::int64_t>(Image::kMaxSide) * Image::kMaxSide;
        dec->thread_count = 0;  // one per core
        dec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        r = avcodec_open2(dec, codec, nullptr);
        if (r < 0) return Diag("cannot open the decoder", r), VideoErrorCode::DecodeFailed;

        pkt = av_packet_alloc();
        cur = av_frame_alloc();
        next = av_frame_alloc();
        if (!pkt || !cur || !next) return VideoErrorCode::LoadFailed;

        AVRational rate = av_guess_frame_rate(fmt, st, nullptr);
        double fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
        r = DecodeNext(cur);
        if (r <= 0) return Diag("no picture", r), VideoErrorCode::DecodeFailed;
        curPts = PtsOf(cur);
        // Time 0 is the first frame, whatever the container says its streams start at: the frames'
        // own times are what seeks compare with.
        origin = firstPts = curPts;
        if (firstDts != AV_NOPTS_VALUE) dtsToPts = std::max<std::int64_t>(0, firstPts - firstDts);
        curValid = true;
        frameTicks = fps > 0 ? std::max<std::int64_t>(1, av_rescale_q(1, av_inv_q(rate), st->time_base)) : 1;

        srcW = cur->width;
        srcH = cur->height;
        rotation = RotationOf(st);
        shownW = rotation % 180 ? srcH : srcW;
        shownH = rotation % 180 ? srcW : srcH;
        if (!Image::IsValidSize(shownW, shownH)) {
            Diag("picture size " + std::to_string(shownW) + "x" + std::to_string(shownH) + " refused");
            return VideoErrorCode::LoadFailed;
        }

        double duration = 0;
        if (st->duration != AV_NOPTS_VALUE && st->duration > 0) {
            std::int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : origin;
            duration = static_cast<double>(st->duration - (origin - start)) * av_q2d(st->time_base);
        } else if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0) {
            duration = static_cast<double>(fmt->duration) / AV_TIME_BASE;
            if (fmt->start_time != AV_NOPTS_VALUE)
                duration -= static_cast<double>(origin) * av_q2d(st->time_base) -
                            static_cast<double>(fmt->start_time) / AV_TIME_BASE;
        }
        info.duration = std::isfinite(duration) ? std::max(0.0, duration) : 0.0;
        info.width = shownW;
        info.height = shownH;
        info.frameRate = fps > 0 ? fps : 30;
        return VideoErrorCode::None;
    }

    // 1: a frame; 0: the stream has ended; < 0: the stream is broken.
    int DecodeNext(AVFrame* into) {
        int bad = 0;
        for (;;) {
            int r = avcodec_receive_frame(dec, into);
            if (r == 0) return 1;
            if (r == AVERROR_EOF) return 0;
            if (r != AVERROR(EAGAIN)) {
                if (r == AVERROR_INVALIDDATA && ++bad < kMaxBadFrames) continue;  // a damaged frame is skipped
                return r;
            }
            if (demuxEnded) return 0;
            r = av_read_frame(fmt, pkt);
            if (r < 0) {
                // The end, or a read error where a cut file stops: what is buffered still shows.
                demuxEnded = true;
                avcodec_send_packet(dec, nullptr);
                continue;
            }
            if (pkt->stream_index == vs && needKey && !(pkt->flags & AV_PKT_FLAG_KEY) &&
                ++dropped < kMaxKeySearchPackets) {
                av_packet_unref(pkt);
                continue;
            }
            if (pkt->stream_index == vs) {
                needKey = false;
                dropped = 0;
                if (!ready && firstDts == AV_NOPTS_VALUE) firstDts = pkt->dts;
                r = avcodec_send_packet(dec, pkt);
                if (r < 0 && r != AVERROR(EAGAIN) && r != AVERROR_INVALIDDATA) {
                    av_packet_unref(pkt);
                    return r;
                }
            }
            av_packet_unref(pkt);
        }
    }

    // Moves the demuxer to the key frame at or before `at` (by decode time), or to the start, and
    // forgets the frames. Some demuxers (MPEG-TS) land between key frames: the packets up to the next
    // key frame are then dropped, so decoding starts clean.
    void Reposition(std::int64_t at, bool toStart) {
        if (toStart) at = origin - TicksOf(kRewindSeconds);
        int r = av_seek_frame(fmt, vs, at, AVSEEK_FLAG_BACKWARD);
        if (r < 0) r = avformat_seek_file(fmt, vs, INT64_MIN, at, INT64_MAX, 0);
        if (r < 0) Diag("cannot seek", r);
        avcodec_flush_buffers(dec);
        demuxEnded = false;
        needKey = true;
        curValid = nextValid = curWritten = false;
        lastPts = AV_NOPTS_VALUE;
        resync = false;
    }

    // Where the next seek aims when the last one found nothing at or before the target: just before
    // the key frame it found (the previous one, where the index is exact), then half a second, one,
    // two... before the target.
    std::int64_t StepBack(std::int64_t at, std::int64_t target, std::int64_t keyDts, int attempt) const {
        std::int64_t back = attempt == 0 ? at - frameTicks : target - TicksOf(0.5 * (1 << (attempt - 1)));
        if (attempt == 0 && keyDts != AV_NOPTS_VALUE) back = std::min(back, keyDts - 1);
        return std::min(back, at - frameTicks);
    }

    // Seeks so that `cur` is the first frame at or before the target (a key frame found by its decode
    // time can show after it: then further back). 1 when a frame is there, 0 at the end, < 0 broken.
    int SeekTo(std::int64_t target) {
        std::int64_t at = target;
        for (int attempt = 0;; ++attempt) {
            const bool last = at < origin || attempt >= kSeekAttempts;
            Reposition(at, last);
            int r = DecodeNext(cur);
            if (r < 0) return r;
            if (r == 0 && last) return 0;
            if (r > 0) {
                curPts = PtsOf(cur);
                curValid = true;
                if (curPts <= target || last) return 1;
            }
            at = StepBack(at, target, r > 0 ? cur->pkt_dts : AV_NOPTS_VALUE, attempt);
        }
    }

    // The time of the last key frame at or before the target, found by reading packets (not
    // decoding) from a seek at or before it; the first frame's when there is none.
    std::int64_t KeyAtOrBefore(std::int64_t target) {
        std::int64_t at = target;
        for (int attempt = 0;; ++attempt) {
            const bool last = at < origin || attempt >= kSeekAttempts;
            Reposition(at, last);
            std::int64_t best = AV_NOPTS_VALUE;
            for (int n = 0; n < kMaxKeySearchPackets && av_read_frame(fmt, pkt) >= 0; ++n) {
                const bool video = pkt->stream_index == vs;
                const bool key = video && (pkt->flags & AV_PKT_FLAG_KEY);
                const std::int64_t pts = pkt->pts != AV_NOPTS_VALUE   ? pkt->pts
                                         : pkt->dts != AV_NOPTS_VALUE ? pkt->dts + dtsToPts
                                                                      : AV_NOPTS_VALUE;
                const std::int64_t dts = pkt->dts != AV_NOPTS_VALUE ? pkt->dts : pts;
                av_packet_unref(pkt);
                if (!video) continue;
                if (key && pts != AV_NOPTS_VALUE && pts <= target) best = pts;
                if (dts != AV_NOPTS_VALUE && dts > target) break;  // all from here shows after the target
            }
            if (best != AV_NOPTS_VALUE) return std::max(best, firstPts);
            if (last) return firstPts;
            at = StepBack(at, target, AV_NOPTS_VALUE, attempt);
        }
    }

    // Decodes forward until `next` is after the target; `cur` is then the frame to show.
    int Advance(std::int64_t target) {
        for (;;) {
            if (!nextValid) {
                int r = DecodeNext(next);
                if (r <= 0) return r;
                nextPts = PtsOf(next);
                nextValid = true;
            }
            if (curValid && nextPts > target) return 1;
            av_frame_unref(cur);
            std::swap(cur, next);
            curPts = nextPts;
            curValid = true;
            nextValid = false;
            curWritten = false;
        }
    }

    // Whether reaching `target` is quicker by a seek than by decoding on from the shown frame.
    bool WorthSeeking(std::int64_t target) const {
        double gap = Seconds(target) - Seconds(curPts);
        if (gap <= kDecodeOnSeconds) return false;
        if (indexed && avformat_index_get_entries_count(st) > 0) {
            // Index times are decode times, at or before the key frame's own time.
            const AVIndexEntry* e = avformat_index_get_entry_from_timestamp(st, target, AVSEEK_FLAG_BACKWARD);
            return e && e->timestamp > curPts;
        }
        return gap > kSeekWithoutIndexSeconds;
    }

    bool Write(AVFrame* f, Image& out) {
        if (out.width() != shownW || out.height() != shownH) return false;
        // One thread: the unscaled conversion is quicker than the hand-over between slice threads.
        sws = sws_getCachedContext(sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), srcW, srcH,
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) return Diag("cannot convert the picture"), false;
        if (f->colorspace != swsSpace || f->color_range != swsRange) {
            int space = f->colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : f->colorspace;
            sws_setColorspaceDetails(sws, sws_getCoefficients(space), f->color_range == AVCOL_RANGE_JPEG,
                                     sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
            swsSpace = f->colorspace;
            swsRange = f->color_range;
        }
        // swscale's vector code may write past the end of a row up to its block size, so rows go
        // straight into the image only when they are a whole number of blocks long; otherwise
        // through a padded scratch buffer.
        const int stride = srcW * 4;
        const bool direct = rotation == 0 && stride % kRowAlign == 0;
        const int scratchStride = (stride + kRowAlign - 1) / kRowAlign * kRowAlign;
        std::uint8_t* first;
        int linesize;
        if (direct) {
            // Bottom row first: the rows go out with a negative stride.
            first = out.data() + static_cast<std::size_t>(stride) * (srcH - 1);
            linesize = -stride;
        } else {
            scratch.resize(static_cast<std::size_t>(scratchStride) * srcH + kRowAlign);
            first = scratch.data();
            linesize = scratchStride;
        }
        std::uint8_t* planes[4] = {first, nullptr, nullptr, nullptr};
        int lines[4] = {linesize, 0, 0, 0};
        int r = sws_scale(sws, f->data, f->linesize, 0, f->height, planes, lines);
        if (r <= 0) return Diag("cannot convert the picture", r), false;
        if (rotation != 0) {
            TurnInto(scratch.data(), srcW, srcH, scratchStride / 4, rotation, out);
        } else if (!direct) {
            for (int y = 0; y < srcH; ++y)
                std::memcpy(out.data() + static_cast<std::size_t>(stride) * (srcH - 1 - y),
                            scratch.data() + static_cast<std::size_t>(scratchStride) * y, stride);
        }
        return true;
    }
};

FfmpegVideoBackend::FfmpegVideoBackend() : impl_(std::make_unique<Impl>()) { QuietLibraryLog(); }
FfmpegVideoBackend::~FfmpegVideoBackend() = default;

VideoBackendFactory FfmpegVideoBackend::Factory() {
    return [] { return std::make_unique<FfmpegVideoBackend>(); };
}

bool FfmpegVideoBackend::IsAllowedFormat(const std::string& demuxerName) {
    return std::any_of(std::begin(kAllowedFormats), std::end(kAllowedFormats),
                       [&](const char* f) { return demuxerName == f; });
}

int FfmpegVideoBackend::rotation() const { return impl_->ready ? impl_->rotation : 0; }

bool FfmpegVideoBackend::Open(const std::string& path) {
    impl_->Release();
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) return false;
    impl_->path = path;
    impl_->pending = true;
    return true;
}

VideoBackend::OpenStatus FfmpegVideoBackend::PollOpen(VideoInfo& info, VideoErrorCode& error) {
    if (impl_->ready) return OpenStatus::Ready;
    if (!impl_->pending) {
        error = VideoErrorCode::LoadFailed;
        return OpenStatus::Failed;
    }
    impl_->pending = false;
    VideoErrorCode code = impl_->OpenNow(info);
    if (code != VideoErrorCode::None) {
        impl_->Release();
        error = code;
        return OpenStatus::Failed;
    }
    impl_->ready = true;
    return OpenStatus::Ready;
}

VideoBackend::FrameResult FfmpegVideoBackend::DecodeFrame(double seconds, Image& out, bool redraw,
                                                          VideoErrorCode& error) {
    Impl& m = *impl_;
    error = VideoErrorCode::DecodeFailed;
    if (!m.ready || !std::isfinite(seconds)) return FrameResult::Failed;
    const std::int64_t target = m.Ts(std::max(0.0, seconds));
    bool seek = m.resync || !m.curValid || (target < m.curPts && m.curPts > m.firstPts);
    if (!seek && target > m.curPts && !(m.nextValid && target < m.nextPts)) seek = m.WorthSeeking(target);
    if (seek) {
        int r = m.SeekTo(target);
        if (r < 0) return m.Diag("decoding failed", r), FrameResult::Failed;
        if (r == 0) return m.Diag("no picture after a seek"), FrameResult::Failed;
    }
    int r = m.Advance(target);
    if (r < 0) return m.Diag("decoding failed", r), FrameResult::Failed;
    if (!m.curValid) return m.Diag("no picture"), FrameResult::Failed;
    error = VideoErrorCode::None;
    if (m.curWritten && !redraw) return FrameResult::Unchanged;
    if (!m.Write(m.cur, out)) {
        error = VideoErrorCode::DecodeFailed;
        return FrameResult::Failed;
    }
    m.curWritten = true;
    return FrameResult::Updated;
}

double FfmpegVideoBackend::KeyFrameAtOrBefore(double seconds) {
    Impl& m = *impl_;
    if (!m.ready || !std::isfinite(seconds)) return seconds;
    std::int64_t key = m.KeyAtOrBefore(m.Ts(std::max(0.0, seconds)));
    m.resync = true;  // the demuxer was moved: the next picture seeks again
    return std::clamp(m.Seconds(key), 0.0, std::max(0.0, seconds));
}

void FfmpegVideoBackend::Close() { impl_->Release(); }

}  // namespace eng
