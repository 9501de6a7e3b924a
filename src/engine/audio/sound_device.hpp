#pragma once

namespace tharvos {

// Whether there is a sound device to try: a chosen SDL audio driver, a sound server's socket or
// a sound card. Without one, opening the audio would only fill stderr with the sound library's
// complaints, and the game is to be silent without a word; the desktop does not even load the
// sound library then.
bool sound_device_present();

}  // namespace tharvos
