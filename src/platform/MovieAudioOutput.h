#pragma once
#include <functional>
#include <memory>

#include "platform/AudioSink.h"

namespace Platform {

// The sound device installs a maker of movie sinks while it is open and removes it (an
// empty function) when it closes. Without one, movies play without decoding sound.
void SetMovieAudioOutput(std::function<std::unique_ptr<IAudioSink>()> maker);

// A new sink from the installed maker, or null when there is none.
std::unique_ptr<IAudioSink> MakeMovieAudioSink();

}  // namespace Platform
