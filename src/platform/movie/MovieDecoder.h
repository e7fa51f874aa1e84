#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/movie/AudioFrameConverter.h"
#include "platform/sound/AudioSink.h"
#include "platform/movie/FFmpegHandles.h"
#include "platform/movie/MovieInterfaces.h"
#include "platform/movie/VideoFrameConverter.h"
#include "platform/movie/VideoRenderer.h"

namespace Platform {

// The playback graph of one movie file on FFmpeg. Built on the owner's thread (a
// renderer, a source file, then `Render`), it decodes on a streaming thread of its own
// while running: pictures go to the renderer at their time, sound to the movie sink of
// the sound device. Positions run on the engine clock (`TimeGetTime`) from `Run`, so
// that a movie keeps step with the frames drawn over it, a stepped clock included.
class MovieDecoder final : public IMediaControl, public IMediaPosition, public IMediaEvent, public IBasicAudio {
public:
  MovieDecoder();
  // Stops and joins the streaming thread.
  ~MovieDecoder() override;
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  void AddRenderer(std::shared_ptr<VideoRenderer> renderer);
  // Opens a file system path; the container is recognised from the content. Only the
  // local file itself is read: no protocol or other file is reached through the name.
  bool AddSourceFilter(const std::string& path);
  // Opens `path` as AddSourceFilter does, on any thread and with no device yet, for a
  // decoder made later: the next AddSourceFilter, of any decoder, takes what was read when
  // it names the same path, and drops it otherwise. Nothing is said when the file cannot
  // be read: that AddSourceFilter then fails as it would have.
  static void OpenAhead(const std::string& path);
  // Connects the video to the renderer when it accepts the graph's picture type, and the
  // sound to a sink of the sound device when there is one.
  void Render();
  bool HasVideo() const { return videoConverter != nullptr; }
  bool HasAudio() const { return sink != nullptr; }

  void Run() override;
  void Stop() override;
  double get_CurrentPosition() override;
  double get_StopTime() override;
  void put_CurrentPosition(double position) override;
  bool IsComplete() override;
  // True when every picture due by now has gone to the renderer: the streaming thread
  // waits for a later one, has played to the end, or is not running.
  bool IsCaughtUp();
  bool put_Volume(long volume) override;
  long get_Volume() override;

private:
  struct Item {
    bool video = false;
    double time = 0;
    std::vector<std::uint8_t> picture;
    std::vector<std::int16_t> sound;
  };

  // What OpenAhead read for `path`, moved into this decoder; false when there is none.
  bool TakeOpenedAhead(const std::string& path);
  bool OpenSource(const std::string& path);
  void ConnectVideo();
  void ConnectAudio();
  double SecondsOf(const AVStream& stream, std::int64_t timestamp) const;
  double PictureLength(int index) const;
  double FrameLength(const AVCodecContext& codec, const AVFrame& frame) const;
  double MeasureLength();
  void Rewind(double position);

  void Stream();
  bool Fill();
  void Decode(AVCodecContext& codec, const AVPacket* packet);
  void Queue(AVCodecContext& codec, const AVFrame& frame);
  void Deliver(const Item& item);
  void Seek(double position);
  bool Interrupted() const;
  // Waits while running until the clock reaches `position`; false when stopped or
  // when the position was set meanwhile.
  bool WaitFor(std::unique_lock<std::mutex>& guard, double position);
  double ClockLocked() const;
  double PositionLocked() const;

  std::shared_ptr<VideoRenderer> renderer;
  std::unique_ptr<IAudioSink> sink;
  std::atomic<long> volume{0};

  // Touched on the owner's thread while building and by the streaming thread while it runs.
  FormatContextPtr format;
  CodecContextPtr videoCodec;
  CodecContextPtr audioCodec;
  int videoIndex = -1;
  int audioIndex = -1;
  std::unique_ptr<VideoFrameConverter> videoConverter;
  AudioFrameConverter audioConverter;
  PacketPtr packet;
  FramePtr frame;
  std::deque<Item> queue;
  // The buffer of the last picture delivered, reused for the next one.
  std::vector<std::uint8_t> sparePicture;
  bool endOfFile = false;
  bool soundWasMuted = false;
  double discardBefore = 0;
  double nextVideoTime = 0;
  double nextSoundTime = 0;
  double lastEnd = 0;
  double streamStart = 0;

  std::mutex mutex;
  std::condition_variable wake;
  std::thread thread;
  bool stopping = false;
  bool running = false;
  bool complete = false;
  std::optional<double> seekTarget;
  // The position the streaming thread last waited for.
  std::optional<double> awaited;
  double basePosition = 0;
  std::uint32_t baseTicks = 0;
  double stopTime = 0;
};

}  // namespace Platform
