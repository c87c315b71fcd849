/*
 * Encodes small synthetic clips with FFmpeg, reads the painted pattern back out of decoded
 * pictures, and writes cut-off or arbitrary files. MakeClip takes one Writer through a fixed
 * order: open the encoders, write the header, send pictures and sound in step, flush, write the
 * trailer. A failure it detects comes back as text, and the Writer's destructor releases whatever
 * was set up by then. The drawing and reading sides share kBlock and Bits, so a change of layout
 * has to suit both.
 */
#include "support/ClipMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
}

#include "platform/render/Image.h"

namespace qmtest {
namespace {

constexpr int kBlock = 16;
constexpr std::uint8_t kBlack = 16, kWhite = 235, kGrey = 128;

std::string AvError(const std::string& what, int err) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof buf);
    return what + ": " + buf;
}

// Counts only blocks that fit whole: a width of 160 gives 10 bits, so numbers run to 1023 and
// frame 1024 draws and reads back as 0.
int Bits(int width) { return std::min(16, width / kBlock); }

// BT.601 limited range, what the decoder side assumes for a stream that does not say.
struct Yuv {
    std::uint8_t y, u, v;
};
// Pure red, for example, gives y = 81 (16 + 65.481 rounded), u = 90 and v = 240.
Yuv ToYuv(Rgb c) {
    const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
    auto byte = [](double x) { return static_cast<std::uint8_t>(std::clamp(std::lround(x), 0L, 255L)); };
    return {byte(16 + 65.481 * r + 128.553 * g + 24.966 * b), byte(128 - 37.797 * r - 74.203 * g + 112.0 * b),
            byte(128 + 112.0 * r - 93.786 * g - 18.214 * b)};
}

// Two flat halves; chroma is half size, so the split lands on a chroma sample edge for even sizes.
void DrawHalves(AVFrame* f, const ClipSpec& s) {
    const Yuv a = ToYuv(s.first), b = ToYuv(s.second);
    const bool lr = s.halves == Halves::LeftRight;
    // Takes the plane's own size, so one test serves luma and chroma: at width 160 the split is x
    // = 80 in luma and x = 40 in the 80-wide chroma planes.
    auto second = [&](int x, int y, int w, int h) { return lr ? x >= w / 2 : y >= h / 2; };
    for (int y = 0; y < s.height; ++y) {
        // Rows are found by linesize, not width, because FFmpeg may pad each row for alignment.
        std::uint8_t* row = f->data[0] + static_cast<std::ptrdiff_t>(y) * f->linesize[0];
        for (int x = 0; x < s.width; ++x) row[x] = second(x, y, s.width, s.height) ? b.y : a.y;
    }
    const int cw = (s.width + 1) / 2, ch = (s.height + 1) / 2;
    for (int y = 0; y < ch; ++y) {
        std::uint8_t* u = f->data[1] + static_cast<std::ptrdiff_t>(y) * f->linesize[1];
        std::uint8_t* v = f->data[2] + static_cast<std::ptrdiff_t>(y) * f->linesize[2];
        for (int x = 0; x < cw; ++x) {
            const bool on = second(x, y, cw, ch);
            u[x] = on ? b.u : a.u;
            v[x] = on ? b.v : a.v;
        }
    }
}

void DrawFrame(AVFrame* f, const ClipSpec& s, int n) {
    if (s.halves != Halves::None) return DrawHalves(f, s);
    const int w = s.width, h = s.height;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = f->data[0] + static_cast<std::ptrdiff_t>(y) * f->linesize[0];
        for (int x = 0; x < w; ++x) {
            std::uint8_t v;
            if (y < kBlock) {
                v = x < kBlock ? kWhite : kBlack;
            } else if (y < 2 * kBlock) {
                int bit = x / kBlock;
                // Columns past the last counted bit stay black, including a partial block at the
                // right edge. For n = 5 (binary 101) blocks 0 and 2 are white.
                v = bit < Bits(w) && ((n >> bit) & 1) ? kWhite : kBlack;
            } else if (s.detail) {
                // A texture that moves 2 pixels a frame: cheap to predict, costly to code as a key frame.
                int u = x + 2 * n;
                unsigned hash = static_cast<unsigned>(u * 73856093) ^ static_cast<unsigned>(y * 19349663);
                double wave = 60 * std::sin(u * 0.05) * std::cos(y * 0.03);
                // The wave adds up to 60 either way and the hash -20 to 20, so values stay within
                // 48 to 208. Both depend on x only through u, which is what makes the whole
                // texture slide left unchanged.
                v = static_cast<std::uint8_t>(std::clamp(128.0 + wave + static_cast<int>(hash % 41) - 20, 20.0, 230.0));
            } else {
                v = kGrey;
            }
            row[x] = v;
        }
    }
    // Chroma 128 means no colour. The plane sizes round up so that odd widths and heights are
    // covered to the edge.
    for (int p = 1; p <= 2; ++p)
        for (int y = 0; y < (h + 1) / 2; ++y)
            std::fill_n(f->data[p] + static_cast<std::ptrdiff_t>(y) * f->linesize[p], (w + 1) / 2, 128);
}

// Owns every FFmpeg object of one clip except vst and ast, which belong to fmt and go with it. All
// pointers start null and the free calls accept null, so a Writer can be dropped after a failure
// at any step of MakeClip.
struct Writer {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* venc = nullptr;
    AVCodecContext* aenc = nullptr;
    AVStream* vst = nullptr;
    AVStream* ast = nullptr;
    AVPacket* pkt = nullptr;
    AVFrame* vframe = nullptr;
    AVFrame* aframe = nullptr;
    std::int64_t samples = 0;  // sound samples written

    ~Writer() {
        av_frame_free(&vframe);
        av_frame_free(&aframe);
        av_packet_free(&pkt);
        avcodec_free_context(&venc);
        avcodec_free_context(&aenc);
        if (fmt) {
            // Muxers flagged AVFMT_NOFILE do their own output, so pb is closed only under the
            // condition on which MakeClip opens it, and before the context that holds it is freed.
            if (!(fmt->oformat->flags & AVFMT_NOFILE)) avio_closep(&fmt->pb);
            avformat_free_context(fmt);
        }
    }

    std::string Drain(AVCodecContext* enc, AVStream* st) {
        for (;;) {
            int r = avcodec_receive_packet(enc, pkt);
            // EAGAIN means the encoder wants more input, EOF that a flush has finished; both are a
            // normal end here.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return "";
            if (r < 0) return AvError("encode", r);
            // Encoder ticks become stream ticks: with an encoder base of 1/30 and a stream base of
            // 1/15360, time 1 becomes 512.
            av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
            pkt->stream_index = st->index;
            // This call takes over the packet's data and leaves pkt blank, so the loop can reuse
            // it without an unref.
            r = av_interleaved_write_frame(fmt, pkt);
            if (r < 0) return AvError("write", r);
        }
    }

    // Draining after each send keeps the encoder ready for the next frame. A null frame starts the
    // flush, and Drain then runs until EOF.
    std::string Send(AVCodecContext* enc, AVStream* st, AVFrame* frame) {
        int r = avcodec_send_frame(enc, frame);
        if (r < 0) return AvError("encode", r);
        return Drain(enc, st);
    }

    std::string OpenVideo(const ClipSpec& s) {
        const AVCodec* codec = avcodec_find_encoder_by_name(s.codec.c_str());
        if (!codec) return "no encoder " + s.codec;
        vst = avformat_new_stream(fmt, nullptr);
        venc = avcodec_alloc_context3(codec);
        if (!vst || !venc) return "out of memory";
        venc->width = s.width;
        venc->height = s.height;
        venc->pix_fmt = AV_PIX_FMT_YUV420P;
        venc->time_base = AVRational{1, s.fps};
        venc->framerate = AVRational{s.fps, 1};
        venc->gop_size = s.keyInterval;
        venc->keyint_min = s.keyInterval;
        if (s.codec == "libx264") {
            av_opt_set(venc->priv_data, "preset", s.detail ? "veryfast" : "ultrafast", 0);
            av_opt_set(venc->priv_data, "crf", s.detail ? "23" : "12", 0);
            // Equal keyint and min-keyint fix the key frame spacing, and scenecut=0 stops x264
            // from adding one where the picture changes. With B-frames, packets leave in decoding
            // order, not display order.
            std::string params = "keyint=" + std::to_string(s.keyInterval) + ":min-keyint=" +
                                 std::to_string(s.keyInterval) + ":scenecut=0:bframes=2";
            av_opt_set(venc->priv_data, "x264-params", params.c_str(), 0);
        } else {
            // Asks for a constant quantiser of 2, given in lambda units, instead of a target bit
            // rate.
            venc->flags |= AV_CODEC_FLAG_QSCALE;
            venc->global_quality = FF_QP2LAMBDA * 2;
            venc->max_b_frames = 0;
            venc->thread_count = 1;
        }
        // Has to be set before the encoder opens: such containers keep the codec headers in the
        // stream parameters, not in the packets.
        if (fmt->oformat->flags & AVFMT_GLOBALHEADER) venc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int r = avcodec_open2(venc, codec, nullptr);
        if (r < 0) return AvError("open " + s.codec, r);
        // Copied after opening, since that is when the encoder fills in its extradata.
        avcodec_parameters_from_context(vst->codecpar, venc);
        vst->time_base = venc->time_base;
        vst->avg_frame_rate = venc->framerate;
        if (s.rotation) {
            auto* m = static_cast<std::uint8_t*>(av_malloc(9 * sizeof(std::int32_t)));
            av_display_rotation_set(reinterpret_cast<std::int32_t*>(m), s.rotation);  // reads back as -rotation: counter-clockwise
            // On success the stream owns the matrix; on failure it is still ours to free.
            if (av_stream_add_side_data(vst, AV_PKT_DATA_DISPLAYMATRIX, m, 9 * sizeof(std::int32_t)) < 0) {
                av_free(m);
                return "cannot store the rotation";
            }
        }
        vframe = av_frame_alloc();
        vframe->format = venc->pix_fmt;
        vframe->width = s.width;
        vframe->height = s.height;
        r = av_frame_get_buffer(vframe, 0);
        return r < 0 ? AvError("frame", r) : "";
    }

    std::string OpenAudio() {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!codec) return "no AAC encoder";
        ast = avformat_new_stream(fmt, nullptr);
        aenc = avcodec_alloc_context3(codec);
        if (!ast || !aenc) return "out of memory";
        aenc->sample_fmt = AV_SAMPLE_FMT_FLTP;
        aenc->sample_rate = 44100;
        aenc->bit_rate = 96000;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        av_channel_layout_copy(&aenc->ch_layout, &stereo);
        aenc->time_base = AVRational{1, aenc->sample_rate};
        if (fmt->oformat->flags & AVFMT_GLOBALHEADER) aenc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int r = avcodec_open2(aenc, codec, nullptr);
        if (r < 0) return AvError("open aac", r);
        avcodec_parameters_from_context(ast->codecpar, aenc);
        ast->time_base = aenc->time_base;
        aframe = av_frame_alloc();
        aframe->format = aenc->sample_fmt;
        // The encoder sets frame_size when it opens, so the sound frame can't be sized earlier.
        aframe->nb_samples = aenc->frame_size;
        aframe->sample_rate = aenc->sample_rate;
        av_channel_layout_copy(&aframe->ch_layout, &aenc->ch_layout);
        r = av_frame_get_buffer(aframe, 0);
        return r < 0 ? AvError("sound frame", r) : "";
    }

    // Sound up to `seconds`, in whole encoder frames.
    std::string AudioUntil(double seconds) {
        // With 1024-sample frames and 30 fps, the first picture (0.033 s) needs two sound frames,
        // reaching 0.046 s, and the second (0.067 s) one more.
        while (static_cast<double>(samples) / aenc->sample_rate < seconds) {
            // The encoder may still hold a reference to the last buffer; this gives the frame a
            // fresh one if so.
            if (int r = av_frame_make_writable(aframe); r < 0) return AvError("sound frame", r);
            for (int c = 0; c < 2; ++c) {
                auto* d = reinterpret_cast<float*>(aframe->data[c]);
                for (int i = 0; i < aframe->nb_samples; ++i)
                    d[i] = 0.2f * static_cast<float>(std::sin(2 * M_PI * 1000.0 * (samples + i) / aenc->sample_rate));
            }
            aframe->pts = samples;
            samples += aframe->nb_samples;
            if (std::string e = Send(aenc, ast, aframe); !e.empty()) return e;
        }
        return "";
    }
};

}  // namespace

std::string MakeClip(const std::string& path, const ClipSpec& s) {
    // The marker and number rows need 32 rows and one whole block of width. A sound-only clip
    // skips the check.
    if (s.video && (s.width < kBlock || s.height < 2 * kBlock || s.fps <= 0 || s.frames <= 0))
        return "clip too small";
    av_log_set_level(AV_LOG_QUIET);
    Writer w;
    int r = avformat_alloc_output_context2(&w.fmt, nullptr, s.container.empty() ? nullptr : s.container.c_str(),
                                           path.c_str());
    if (r < 0 || !w.fmt) return AvError("muxer", r);
    w.pkt = av_packet_alloc();
    if (s.video)
        if (std::string e = w.OpenVideo(s); !e.empty()) return e;
    if (s.audio || !s.video)
        if (std::string e = w.OpenAudio(); !e.empty()) return e;
    if (!(w.fmt->oformat->flags & AVFMT_NOFILE)) {
        r = avio_open(&w.fmt->pb, path.c_str(), AVIO_FLAG_WRITE);
        if (r < 0) return AvError("create " + path, r);
    }
    // The muxer may replace the streams' time bases here, so Drain reads st->time_base for each
    // packet instead of keeping a copy.
    r = avformat_write_header(w.fmt, nullptr);
    if (r < 0) return AvError("header", r);

    for (int n = 0; n < s.frames; ++n) {
        if (w.venc) {
            if (r = av_frame_make_writable(w.vframe); r < 0) return AvError("frame", r);
            DrawFrame(w.vframe, s, n);
            w.vframe->pts = n;
            if (std::string e = w.Send(w.venc, w.vst, w.vframe); !e.empty()) return e;
        }
        // Sound is brought up to the end of picture n, which keeps both tracks close together in
        // the file. The max avoids dividing by zero in a sound-only clip with fps 0.
        if (w.aenc)
            if (std::string e = w.AudioUntil(static_cast<double>(n + 1) / std::max(1, s.fps)); !e.empty()) return e;
    }
    // Encoders may hold back frames, so both are flushed before the trailer; otherwise the clip
    // would lose its end.
    if (w.venc)
        if (std::string e = w.Send(w.venc, w.vst, nullptr); !e.empty()) return e;
    if (w.aenc)
        if (std::string e = w.Send(w.aenc, w.ast, nullptr); !e.empty()) return e;
    r = av_write_trailer(w.fmt);
    return r < 0 ? AvError("trailer", r) : "";
}

namespace {

// Takes y from the top and flips it, as the image stores its bottom row first: yTop 8 in a 96-high
// picture is row 87.
bool White(const eng::Image& img, int x, int yTop) {
    eng::Color32 c = img.GetPixel(x, img.height() - 1 - yTop);
    return (c.r + c.g + c.b) / 3 > 180;  // grey (128) reads as not white
}

}  // namespace

int ReadFrameNumber(const eng::Image& picture) {
    if (picture.width() < kBlock || picture.height() < 2 * kBlock) return -1;
    if (!White(picture, kBlock / 2, kBlock / 2)) return -1;  // no marker: not our pattern, or turned
    int n = 0;
    // Samples block centres, away from edges blurred by compression: bit 3 is read at x = 56, y =
    // 24.
    for (int bit = 0; bit < Bits(picture.width()); ++bit)
        if (White(picture, bit * kBlock + kBlock / 2, kBlock + kBlock / 2)) n |= 1 << bit;
    return n;
}

int MarkerCorner(const eng::Image& picture) {
    const int w = picture.width(), h = picture.height(), c = kBlock / 2;
    if (w < kBlock || h < kBlock) return -1;
    // Corners run clockwise from the top left, so the index equals the number of clockwise quarter
    // turns. The first white one wins.
    const int xs[] = {c, w - 1 - c, w - 1 - c, c};
    const int ys[] = {c, c, h - 1 - c, h - 1 - c};
    for (int i = 0; i < 4; ++i)
        if (White(picture, xs[i], ys[i])) return i;
    return -1;
}

bool CopyTruncated(const std::string& from, const std::string& to, double fraction) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Rounds down and can't grow the file: 10 bytes at 0.55 leave 5, and a fraction above 1 keeps
    // all 10.
    bytes.resize(static_cast<std::size_t>(static_cast<double>(bytes.size()) * std::clamp(fraction, 0.0, 1.0)));
    return WriteBytes(to, std::string(bytes.begin(), bytes.end()));
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the test brings out errors from buffered data. A failed open also ends as
    // false.
    return static_cast<bool>(out.flush());
}

}  // namespace qmtest
