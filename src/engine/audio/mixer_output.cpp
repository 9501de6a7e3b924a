#include "engine/audio/mixer_output.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>

#include "engine/audio/sound_device.hpp"

namespace tharvos {

namespace {

constexpr int kChannels = 24;  // sounds at once; a sound beyond that is dropped

}  // namespace

MixerOutput::MixerOutput() {
    if (!sound_device_present() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    // All made now, so the first shot of a stage costs nothing.
    for (const SoundInfo& info : sound_names()) {
        std::vector<Clip>& variants = clips_.emplace_back(static_cast<std::size_t>(info.variants));
        for (int v = 0; v < info.variants; ++v) {
            Clip& c = variants[static_cast<std::size_t>(v)];
            const std::vector<int16_t> mono = synthesise(info.sound, v);
            c.stereo.resize(mono.size() * 2);
            for (std::size_t i = 0; i < mono.size(); ++i) c.stereo[2 * i] = c.stereo[2 * i + 1] = mono[i];
            c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.stereo.data()),
                                        static_cast<Uint32>(c.stereo.size() * sizeof(int16_t)));
        }
    }
    open_ = true;
}

MixerOutput::~MixerOutput() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (const auto& variants : clips_)
        for (const Clip& c : variants)
            if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerOutput::play_on_device(std::span<const PlayedSound> sounds, float volume) {
    if (!open_) return;
    Mix_MasterVolume(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    for (const PlayedSound& s : sounds) {
        // The variant is already one the sound has (Audio holds it there).
        const Clip& c = clips_[static_cast<std::size_t>(s.sound)][static_cast<std::size_t>(s.variant)];
        if (!c.chunk) continue;
        const int channel = Mix_PlayChannel(-1, c.chunk, 0);
        if (channel < 0) continue;
        // Set on every play: a channel keeps the last sound's place, and 0, 0 clears it.
        Mix_SetPosition(channel, static_cast<Sint16>(s.placement.angle), static_cast<Uint8>(s.placement.distance));
    }
}

}  // namespace tharvos

#ifndef __EMSCRIPTEN__
// The sound module's entry (engine/audio/device_sound.cpp opens it); the device stays open,
// silent or not, until the output is deleted.
extern "C" tharvos::SoundOutput* tharvos_open_sound() { return new tharvos::MixerOutput(); }
#endif
