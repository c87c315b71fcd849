/*
 * Hands a whole MP3 held in memory to a libmpg123 handle in one call, then drains the decoded
 * floats through a 64 KiB buffer into one growing vector, which is moved into the new clip. Rate
 * and channels come from the decoder's format report, which precedes the first samples. Failures
 * return through Fail, and the unique_ptr's deleter closes and frees the handle on each way out.
 */
#include "platform/media/Mp3Clip.h"

#include <mpg123.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/ui/AudioSource.h"

namespace eng {

namespace {

struct HandleCloser {
    void operator()(mpg123_handle* h) const {
        mpg123_close(h);
        mpg123_delete(h);
    }
};

AudioClip* Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
}

}  // namespace

AudioClip* Mp3Clip::Decode(std::span<const std::uint8_t> bytes, const std::string& name, std::string* error) {
    static std::once_flag init;
    std::call_once(init, [] { mpg123_init(); });  // needed by libmpg123 before 1.27; harmless after
    if (bytes.empty()) return Fail(error, "the sound is empty");
    int err = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleCloser> h(mpg123_new(nullptr, &err));
    if (!h) return Fail(error, std::string("the MP3 decoder cannot start: ") + mpg123_plain_strerror(err));
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.);
    // Float output at the stream's own rate and channels.
    mpg123_format_none(h.get());
    // The table of accepted formats was just emptied, so only these rates, mono or stereo, can
    // come out, and only as floats.
    for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
        mpg123_format(h.get(), rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open_feed(h.get()) != MPG123_OK) return Fail(error, "the MP3 decoder cannot start");

    std::vector<float> samples;
    long rate = 0;
    int channels = 0, encoding = 0;
    std::vector<unsigned char> out(64 * 1024);
    std::size_t done = 0;
    int rc = mpg123_decode(h.get(), bytes.data(), bytes.size(), out.data(), out.size(), &done);
    for (;;) {
        if (rc == MPG123_NEW_FORMAT) {
            mpg123_getformat(h.get(), &rate, &channels, &encoding);
            if (encoding != MPG123_ENC_FLOAT_32 || channels <= 0 || rate <= 0)
                return Fail(error, "the MP3 stream has a format that cannot be decoded");
        }
        if (done > 0) {
            const float* f = reinterpret_cast<const float*>(out.data());
            // `done` counts bytes: a full buffer is 65536 / 4 = 16384 floats, or 8192 stereo
            // frames.
            samples.insert(samples.end(), f, f + done / sizeof(float));
            // Checked after each chunk, so the vector passes the cap by one buffer at most. At
            // 44100 Hz the limit is 26,460,000 frames.
            if (rate > 0 && channels > 0 &&
                samples.size() / static_cast<std::size_t>(channels) > static_cast<std::size_t>(rate) * kMaxSeconds)
                return Fail(error, "the sound is longer than " + std::to_string(kMaxSeconds) + " s");
        }
        // All the input went in with the first call, so a request for more means the end. The test
        // follows the copy above because this same call may also have returned samples.
        if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) break;
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT)
            return Fail(error, std::string("the MP3 stream does not decode: ") + mpg123_strerror(h.get()));
        rc = mpg123_decode(h.get(), nullptr, 0, out.data(), out.size(), &done);
    }
    if (samples.empty() || channels <= 0 || rate <= 0) return Fail(error, "the data holds no MP3 sound");
    return AudioClip::Create(name, std::move(samples), channels, static_cast<int>(rate));
}

}  // namespace eng
