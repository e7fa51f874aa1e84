/*
 * Keeps the installed sink maker in a function-local static guarded by one mutex, so installing,
 * removing and using it from different threads do not race.
 */
#include "platform/movie/MovieAudioOutput.h"

#include <mutex>

namespace Platform {
namespace {

std::mutex makerMutex;
std::function<std::unique_ptr<IAudioSink>()>& Maker() {
  static std::function<std::unique_ptr<IAudioSink>()> maker;
  return maker;
}

}  // namespace

void SetMovieAudioOutput(std::function<std::unique_ptr<IAudioSink>()> maker) {
  std::lock_guard<std::mutex> guard(makerMutex);
  Maker() = std::move(maker);
}

std::unique_ptr<IAudioSink> MakeMovieAudioSink() {
  std::lock_guard<std::mutex> guard(makerMutex);
  // The maker runs under the lock, so it cannot be removed while it is making a sink.
  return Maker() ? Maker()() : nullptr;
}

}  // namespace Platform
