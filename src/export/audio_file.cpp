#include "export/audio_file.h"

#include <vorbis/vorbisenc.h>
#include <xmp.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace exports {
namespace {

constexpr int RATE = 44100;  // the sound device's default format: 16-bit stereo
constexpr int CHANNELS = 2;
constexpr int FADE_SECONDS = 4;
constexpr float VORBIS_QUALITY = 0.4f;
constexpr int OGG_SERIAL = 0x676D7831;  // fixed, so that every export is the same
constexpr int ENCODE_CHUNK_FRAMES = 4096;

xmp_context LoadPlayer(const std::string& module, const pc::HostOptions& o, std::string& error) {
    xmp_context player = xmp_create_context();
    if (xmp_load_module_from_memory(player, module.data(), static_cast<long>(module.size())) != 0) {
        xmp_free_context(player);
        error = "the module does not load";
        return nullptr;
    }
    if (xmp_start_player(player, RATE, 0) != 0) {
        xmp_release_module(player);
        xmp_free_context(player);
        error = "the module does not start";
        return nullptr;
    }
    xmp_set_player(player, XMP_PLAYER_VOLUME, o.volume);
    xmp_set_player(player, XMP_PLAYER_MIX, o.separation);
    xmp_set_player(player, XMP_PLAYER_INTERP,
                   o.interpolation == "nearest"  ? XMP_INTERP_NEAREST
                   : o.interpolation == "linear" ? XMP_INTERP_LINEAR
                                                 : XMP_INTERP_SPLINE);
    return player;
}

// The first pass: frames until the tune comes back to its loop point (or ends).
std::vector<int16_t> MixFirstPass(xmp_context player) {
    std::vector<int16_t> samples;
    xmp_frame_info info{};
    while (xmp_play_frame(player) == 0) {
        xmp_get_frame_info(player, &info);
        if (info.loop_count > 0) break;
        const auto* data = static_cast<const int16_t*>(info.buffer);
        samples.insert(samples.end(), data, data + info.buffer_size / 2);
    }
    return samples;
}

void FadeOut(std::vector<int16_t>& samples) {
    const std::size_t frames = samples.size() / CHANNELS;
    const std::size_t fade = std::min<std::size_t>(frames, static_cast<std::size_t>(FADE_SECONDS) * RATE);
    for (std::size_t f = frames - fade; f < frames; ++f) {
        const double gain = static_cast<double>(frames - f) / static_cast<double>(fade);
        for (int c = 0; c < CHANNELS; ++c) {
            int16_t& s = samples[f * CHANNELS + c];
            s = static_cast<int16_t>(s * gain);
        }
    }
}

struct VorbisEncoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    std::string* out = nullptr;
    ~VorbisEncoder() {
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

void TakePages(VorbisEncoder& e, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&e.stream, &page) : ogg_stream_pageout(&e.stream, &page)) {
        e.out->append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
        e.out->append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    }
}

void TakePackets(VorbisEncoder& e) {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
            ogg_stream_packetin(&e.stream, &packet);
            TakePages(e, false);
        }
    }
}

bool StartEncoder(VorbisEncoder& e, const TuneTags& tags) {
    vorbis_info_init(&e.info);
    if (vorbis_encode_init_vbr(&e.info, CHANNELS, RATE, VORBIS_QUALITY) != 0) return false;
    vorbis_comment_init(&e.comment);
    vorbis_comment_add_tag(&e.comment, "TITLE", tags.title.c_str());
    vorbis_comment_add_tag(&e.comment, "ARTIST", tags.composer.c_str());
    vorbis_comment_add_tag(&e.comment, "COMPOSER", tags.composer.c_str());
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, OGG_SERIAL);
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    TakePages(e, true);  // the audio starts on a page of its own
    return true;
}

void Encode(VorbisEncoder& e, const std::vector<int16_t>& samples) {
    const std::size_t frames = samples.size() / CHANNELS;
    for (std::size_t at = 0; at < frames; at += ENCODE_CHUNK_FRAMES) {
        const int n = static_cast<int>(std::min<std::size_t>(ENCODE_CHUNK_FRAMES, frames - at));
        float** buffer = vorbis_analysis_buffer(&e.dsp, n);
        for (int f = 0; f < n; ++f)
            for (int c = 0; c < CHANNELS; ++c) buffer[c][f] = samples[(at + f) * CHANNELS + c] / 32768.0f;
        vorbis_analysis_wrote(&e.dsp, n);
        TakePackets(e);
    }
    vorbis_analysis_wrote(&e.dsp, 0);
    TakePackets(e);
    TakePages(e, true);
}

}  // namespace

TuneTags TagsOfModule(const std::string& module) {
    xmp_test_info test{};
    TuneTags tags;
    if (xmp_test_module_from_memory(module.data(), static_cast<long>(module.size()), &test) != 0) return tags;
    const std::string name = test.name;
    const std::size_t dash = name.find(" - ");
    tags.title = name.substr(0, dash);
    if (dash != std::string::npos) tags.composer = name.substr(dash + 3);
    return tags;
}

bool TuneOgg(const std::string& module, const pc::HostOptions& listening, std::string& ogg,
             std::string& error) {
    xmp_context player = LoadPlayer(module, listening, error);
    if (!player) return false;
    std::vector<int16_t> samples = MixFirstPass(player);
    xmp_end_player(player);
    xmp_release_module(player);
    xmp_free_context(player);
    FadeOut(samples);
    VorbisEncoder encoder;
    ogg.clear();
    encoder.out = &ogg;
    if (!StartEncoder(encoder, TagsOfModule(module))) {
        error = "the Vorbis encoder does not start";
        return false;
    }
    Encode(encoder, samples);
    return true;
}

}  // namespace exports
