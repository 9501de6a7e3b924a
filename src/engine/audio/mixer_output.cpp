#include "engine/audio/mixer_output.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio.hpp"

namespace tharvos {

namespace {

constexpr int kChannels = 24;  // sounds at once; a request beyond that is dropped

std::size_t slot(int sound, int variant) {
    return static_cast<std::size_t>(sound) * kGunVariants + static_cast<std::size_t>(std::clamp(variant, 0, kGunVariants - 1));
}

// Whether there is a sound device to try: a chosen SDL audio driver, a sound server's socket
// or a sound card. Without one, opening the audio would only fill stderr with the sound
// library's complaints, and the game is to be silent without a word.
bool sound_device_present() {
#ifdef __EMSCRIPTEN__
    return true;  // a browser page always has its sound device, silent until the first touch
#else
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (fs::exists(fs::path(runtime) / socket, ignored)) return true;
    return fs::exists("/dev/snd", ignored);
#endif
}

}  // namespace

MixerOutput::MixerOutput() {
    if (!sound_device_present() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    clips_.resize(sound_names().size() * kGunVariants);
    // All made now, so the first shot of a stage costs nothing.
    for (const SoundInfo& info : sound_names()) {
        const int variants = info.sound == Sound::Gunshot ? kGunVariants : 1;
        for (int v = 0; v < variants; ++v) clip(static_cast<int>(info.sound), v);
    }
    open_ = true;
}

MixerOutput::~MixerOutput() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Clip& c : clips_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerOutput::Clip& MixerOutput::clip(int sound, int variant) {
    Clip& c = clips_[slot(sound, variant)];
    if (c.chunk) return c;
    const std::vector<int16_t> mono = synthesise(static_cast<Sound>(sound), variant);
    c.stereo.resize(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) c.stereo[2 * i] = c.stereo[2 * i + 1] = mono[i];
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.stereo.data()), static_cast<Uint32>(c.stereo.size() * 2));
    return c;
}

void MixerOutput::play(const Audio& audio) {
    if (!open_) return;
    Mix_MasterVolume(static_cast<int>(std::lround(audio.listener_volume() * MIX_MAX_VOLUME)));
    for (const SoundRequest& request : audio.requests()) {
        Clip& c = clip(static_cast<int>(request.sound), request.sound == Sound::Gunshot ? request.variant : 0);
        if (!c.chunk) continue;
        const int channel = Mix_PlayChannel(-1, c.chunk, 0);
        if (channel < 0) continue;
        const float pan = std::clamp(request.pan, -1.0f, 1.0f);
        Mix_SetPanning(channel, static_cast<Uint8>(std::lround(254.0f * std::min(1.0f, 1.0f - pan))),
                       static_cast<Uint8>(std::lround(254.0f * std::min(1.0f, 1.0f + pan))));
    }
}

}  // namespace tharvos
