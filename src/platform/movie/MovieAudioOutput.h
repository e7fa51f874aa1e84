#pragma once
#include <functional>
#include <memory>

#include "platform/sound/AudioSink.h"

namespace Platform {

// The sound manager installs a maker of movie sinks on its device while it has one and
// removes it (an empty function) before the device closes. Without one, movies play
// without decoding sound.
void SetMovieAudioOutput(std::function<std::unique_ptr<IAudioSink>()> maker);

// A new sink from the installed maker, or null when there is none.
std::unique_ptr<IAudioSink> MakeMovieAudioSink();

}  // namespace Platform
