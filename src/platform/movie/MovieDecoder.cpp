/*
 * Plays a movie file through FFmpeg. The file is opened and its length measured, either here or
 * ahead of time in one process-wide slot. Render connects the video stream to the renderer and the
 * audio stream to a sink from the installed maker. Run then starts a thread that runs Stream: it
 * decodes packets into a queue of timed items, waits until the clock (basePosition plus the ticks
 * since baseTicks) reaches each item's time, and delivers pictures to the renderer and sound to
 * the sink. Seeks, stops and the position pass between threads through state guarded by mutex. The
 * streaming thread reads the connected streams without the lock, so Render comes before Run.
 */
#include "platform/movie/MovieDecoder.h"

#include <algorithm>
#include <cmath>

#include "platform/movie/MovieAudioOutput.h"
#include "platform/system/Clock.h"

namespace Platform {
namespace {

// Sound is handed to the sink this far ahead of its time, so that the device never
// runs dry between two deliveries.
constexpr double kSoundLead = 0.3;
// The lowest volume put_Volume accepts; at this level, sound is neither decoded nor written.
constexpr long kSilent = -10000;
constexpr const char* kSelfContainedFormats = "mpeg,mpegts,mpegvideo,avi,asf,mov,matroska,ogg,flv";

// Returns null on any failure, so the caller skips the stream. A thread_count of 1 keeps the codec
// from starting decoding threads of its own.
CodecContextPtr OpenDecoder(const AVStream& stream, const AVCodec& decoder) {
  CodecContextPtr codec(avcodec_alloc_context3(&decoder));
  if (!codec || avcodec_parameters_to_context(codec.get(), stream.codecpar) < 0) return nullptr;
  codec->thread_count = 1;
  if (avcodec_open2(codec.get(), &decoder, nullptr) < 0) return nullptr;
  return codec;
}

// The one movie file opened ahead, with the path it was opened for.
struct OpenedAhead {
  // Guards both fields against an OpenAhead and a take running at the same time.
  std::mutex mutex;
  std::string path;
  std::unique_ptr<MovieDecoder> decoder;
};

OpenedAhead& MovieOpenedAhead() {
  static OpenedAhead opened;
  return opened;
}

}  // namespace

MovieDecoder::MovieDecoder() {
  // FFmpeg's own diagnostics go to the standard error, which nobody reads here.
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
}

// Stopping joins the streaming thread before the members it uses are destroyed.
MovieDecoder::~MovieDecoder() { Stop(); }

void MovieDecoder::AddRenderer(std::shared_ptr<VideoRenderer> added) { renderer = std::move(added); }

// The slow open and measurement run outside the lock. A failed open still records the path, with
// no decoder, and whatever was waiting in the slot is replaced.
void MovieDecoder::OpenAhead(const std::string& path) {
  auto decoder = std::make_unique<MovieDecoder>();
  if (!decoder->OpenSource(path)) decoder.reset();
  OpenedAhead& opened = MovieOpenedAhead();
  std::lock_guard<std::mutex> guard(opened.mutex);
  opened.path = path;
  opened.decoder = std::move(decoder);
}

// The slot is emptied whatever the path, so a decoder opened for another file is discarded. Only
// the opened file and its measured times move over; the streams are connected later by Render on
// this object.
bool MovieDecoder::TakeOpenedAhead(const std::string& path) {
  std::unique_ptr<MovieDecoder> ahead;
  {
    OpenedAhead& opened = MovieOpenedAhead();
    std::lock_guard<std::mutex> guard(opened.mutex);
    if (opened.path == path) ahead = std::move(opened.decoder);
    opened.decoder.reset();
    opened.path.clear();
  }
  if (!ahead) return false;
  format = std::move(ahead->format);
  packet = std::move(ahead->packet);
  frame = std::move(ahead->frame);
  streamStart = ahead->streamStart;
  stopTime = ahead->stopTime;
  return true;
}

bool MovieDecoder::AddSourceFilter(const std::string& path) { return TakeOpenedAhead(path) || OpenSource(path); }

bool MovieDecoder::OpenSource(const std::string& path) {
  AVDictionary* options = nullptr;
  // Only the file protocol is allowed, so nothing named inside the file can open another kind of
  // resource.
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  // Containers that carry their own data only: a playlist or a list of files would let the
  // content of a movie file open other files.
  av_dict_set(&options, "format_whitelist", kSelfContainedFormats, 0);
  AVFormatContext* opened = nullptr;
  // The explicit protocol keeps a name such as "pipe:0" or "http:x" a file name.
  const std::string url = "file:" + path;
  int result = avformat_open_input(&opened, url.c_str(), nullptr, &options);
  av_dict_free(&options);
  // On failure avformat_open_input frees what it allocated, so nothing is owned yet.
  if (result < 0) return false;
  format.reset(opened);
  if (avformat_find_stream_info(format.get(), nullptr) < 0) {
    format.reset();
    return false;
  }
  // Stream times are later measured from this start, so a file whose streams begin at 1.4 s plays
  // its first picture at 0.
  streamStart = format->start_time == AV_NOPTS_VALUE ? 0 : static_cast<double>(format->start_time) / AV_TIME_BASE;
  packet.reset(av_packet_alloc());
  frame.reset(av_frame_alloc());
  if (!packet || !frame) return false;
  // Comes after the packet is allocated, because measuring reads every packet of the file.
  stopTime = MeasureLength();
  return true;
}

// A program stream stamps only some packets with a time, so the demuxer's estimate of
// the length falls short when pictures compress well; counting the pictures does not.
double MovieDecoder::MeasureLength() {
  // Starts from the container's estimate, given in AV_TIME_BASE units. The end of each stamped
  // packet can only raise it.
  double length = format->duration == AV_NOPTS_VALUE ? 0 : static_cast<double>(format->duration) / AV_TIME_BASE;
  const int video = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  int pictures = 0;
  while (av_read_frame(format.get(), packet.get()) >= 0) {
    if (packet->stream_index == video) ++pictures;
    if (packet->pts != AV_NOPTS_VALUE)
      length = std::max(length, SecondsOf(*format->streams[packet->stream_index], packet->pts + packet->duration));
    av_packet_unref(packet.get());
  }
  Rewind(0);
  // For example, 250 pictures at 25 per second give 10 s even when the stamps end at 8 s. The
  // Rewind above leaves the file at its start, ready for decoding.
  return video < 0 ? length : std::max(length, pictures * PictureLength(video));
}

void MovieDecoder::Rewind(double position) {
  // The start is found by its first byte where the format allows: a search by time can
  // land in a later part of the file that repeats the first part's times.
  const bool fromFirstByte = position <= 0 && !(format->iformat->flags & AVFMT_NO_BYTE_SEEK);
  if (fromFirstByte && av_seek_frame(format.get(), -1, 0, AVSEEK_FLAG_BYTE) >= 0) return;
  // Positions count from the movie's start, so the stream start is added back: 2.0 s into a file
  // starting at 0.5 s asks for 2,500,000 units. The search lands at or before the target, and
  // Seek's discardBefore drops what comes before it.
  auto target = static_cast<std::int64_t>(std::llround((position + streamStart) * AV_TIME_BASE));
  if (avformat_seek_file(format.get(), -1, INT64_MIN, target, target, 0) < 0) {
    // Decoding from the start and dropping what comes before the position is slow but
    // reaches it in any file that can be read from its first byte.
    av_seek_frame(format.get(), -1, 0, AVSEEK_FLAG_BYTE);
  }
}

// Without an open file this does nothing. Either stream may fail to connect while the other still
// plays.
void MovieDecoder::Render() {
  if (!format) return;
  ConnectVideo();
  ConnectAudio();
}

void MovieDecoder::ConnectVideo() {
  const AVCodec* decoder = nullptr;
  int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (index < 0 || !decoder || !renderer) return;
  CodecContextPtr codec = OpenDecoder(*format->streams[index], *decoder);
  if (!codec || codec->width <= 0 || codec->height <= 0) return;
  MediaType type;
  type.width = codec->width;
  type.height = codec->height;
  // If the renderer refuses the type, no video decoder is kept and the movie has no picture.
  if (renderer->CheckMediaType(&type) != MediaResult::Ok || renderer->SetMediaType(type) != MediaResult::Ok) return;
  videoCodec = std::move(codec);
  videoIndex = index;
  // The rest of the code tests videoConverter to know whether video plays.
  videoConverter = std::make_unique<VideoFrameConverter>(type.width, type.height);
}

void MovieDecoder::ConnectAudio() {
  const AVCodec* decoder = nullptr;
  int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (index < 0 || !decoder) return;
  // Without an installed maker the sound is never decoded.
  std::unique_ptr<IAudioSink> output = MakeMovieAudioSink();
  if (!output) return;
  CodecContextPtr codec = OpenDecoder(*format->streams[index], *decoder);
  if (!codec || !audioConverter.Open(*codec)) return;
  if (!output->Open(audioConverter.SampleRate(), audioConverter.Channels())) return;
  // Applies the volume that was set before the sink existed.
  output->SetVolume(volume.load());
  audioCodec = std::move(codec);
  audioIndex = index;
  sink = std::move(output);
}

void MovieDecoder::Run() {
  {
    std::lock_guard<std::mutex> guard(mutex);
    // A second Run while the thread exists, or a Run with no file, does nothing.
    if (thread.joinable() || !format) return;
    stopping = false;
    running = true;
    // The clock restarts from basePosition, as last set by Stop or put_CurrentPosition.
    awaited.reset();
    baseTicks = TimeGetTime();
    thread = std::thread(&MovieDecoder::Stream, this);
  }
  if (sink) sink->Play();
}

void MovieDecoder::Stop() {
  {
    std::lock_guard<std::mutex> guard(mutex);
    if (!thread.joinable()) return;
    // The position at the moment of stopping becomes the base, so a later Run resumes from it.
    basePosition = ClockLocked();
    running = false;
    stopping = true;
  }
  // Wakes the thread from any wait, so it sees stopping and leaves its loop before the join.
  wake.notify_all();
  thread.join();
  if (sink) sink->Stop();
}

// The engine clock wraps; the milliseconds since the base are right across a wrap.
double MovieDecoder::ClockLocked() const {
  if (!running) return basePosition;
  const std::uint32_t elapsed = TimeGetTime() - baseTicks;
  return basePosition + static_cast<double>(elapsed) / 1000.0;
}

double MovieDecoder::PositionLocked() const {
  // Once complete, the position reads as the full length. Before that it is kept within [0,
  // stopTime], with no upper limit while the length is 0.
  if (complete) return stopTime;
  double position = std::max(0.0, ClockLocked());
  return stopTime > 0 ? std::min(position, stopTime) : position;
}

double MovieDecoder::get_CurrentPosition() {
  std::lock_guard<std::mutex> guard(mutex);
  return PositionLocked();
}

double MovieDecoder::get_StopTime() {
  std::lock_guard<std::mutex> guard(mutex);
  return stopTime;
}

// The seek itself runs on the streaming thread. This only posts the target and resets the clock
// base, so the position reads the new value at once.
void MovieDecoder::put_CurrentPosition(double position) {
  {
    std::lock_guard<std::mutex> guard(mutex);
    position = std::max(0.0, position);
    seekTarget = position;
    basePosition = position;
    baseTicks = TimeGetTime();
    awaited.reset();
    complete = false;
    if (renderer) renderer->ResetEndOfStream();
  }
  // Wakes the thread from WaitFor, or from its wait after completion.
  wake.notify_all();
}

bool MovieDecoder::IsComplete() {
  std::lock_guard<std::mutex> guard(mutex);
  return complete;
}

bool MovieDecoder::IsCaughtUp() {
  std::lock_guard<std::mutex> guard(mutex);
  if (!running || complete) return true;
  // True while the thread is waiting for an item that is not yet due, so the next item is decoded
  // ahead of the clock. A pending seek counts as not caught up.
  return !seekTarget && awaited && *awaited > ClockLocked();
}

bool MovieDecoder::put_Volume(long value) {
  // Only values from kSilent to 0 are accepted; any other value is refused and changes nothing.
  if (value < kSilent || value > 0) return false;
  volume.store(value);
  if (sink) sink->SetVolume(value);
  return true;
}

long MovieDecoder::get_Volume() { return volume.load(); }

bool MovieDecoder::Interrupted() const { return stopping || seekTarget.has_value(); }

// Callers hold the lock, which the wait releases. Returns true once the clock reaches position,
// and false when a stop or seek interrupts. The remaining time is worked out again after each
// wake, because a seek moves the clock and a wake can come early.
bool MovieDecoder::WaitFor(std::unique_lock<std::mutex>& guard, double position) {
  while (!Interrupted()) {
    double remaining = position - ClockLocked();
    if (remaining <= 0) return true;
    awaited = position;
    wake.wait_for(guard, std::chrono::duration<double>(remaining));
  }
  return false;
}

// Each branch releases the lock around the slow work (seeking, delivering, decoding), so that the
// control methods are not blocked by it.
void MovieDecoder::Stream() {
  std::unique_lock<std::mutex> guard(mutex);
  while (!stopping) {
    if (seekTarget) {
      double target = *seekTarget;
      // The target is cleared before seeking, so a seek posted during this one is taken on the
      // next pass.
      seekTarget.reset();
      guard.unlock();
      Seek(target);
      guard.lock();
    } else if (complete) {
      wake.wait(guard);
    } else if (!queue.empty()) {
      Item& item = queue.front();
      // Sound is released kSoundLead ahead of its time and pictures at their time. An interrupted
      // wait restarts the loop, so a stop or seek is handled first. Only this thread changes the
      // queue, so item stays valid while the lock is released.
      if (!WaitFor(guard, item.video ? item.time : item.time - kSoundLead)) continue;
      guard.unlock();
      Deliver(item);
      // The delivered picture's buffer is kept for the next decoded picture to reuse.
      if (item.video) sparePicture = std::move(item.picture);
      guard.lock();
      queue.pop_front();
    } else {
      guard.unlock();
      bool more = Fill();
      guard.lock();
      // With nothing more decoded, the movie completes when the clock passes the end of the last
      // item. A stop or seek during that wait prevents completion.
      if (!more && WaitFor(guard, lastEnd)) {
        complete = true;
        if (videoConverter) renderer->NotifyEndOfStream();
      }
    }
  }
}

// Reads until at least one item is queued or the file ends, and returns whether anything is
// queued.
bool MovieDecoder::Fill() {
  while (queue.empty() && !endOfFile) {
    bool muted = volume.load() <= kSilent;
    // While muted, audio packets are skipped, so the audio decoder is flushed when sound comes
    // back instead of going on across the gap.
    if (audioCodec && soundWasMuted && !muted) avcodec_flush_buffers(audioCodec.get());
    soundWasMuted = muted;
    if (av_read_frame(format.get(), packet.get()) < 0) {
      // The end of the file, or a file broken from here on: play out what was decoded.
      endOfFile = true;
      // A null packet drains the frames the decoders still hold.
      if (videoConverter) Decode(*videoCodec, nullptr);
      if (sink && !muted) Decode(*audioCodec, nullptr);
      break;
    }
    if (packet->stream_index == videoIndex && videoConverter) Decode(*videoCodec, packet.get());
    if (packet->stream_index == audioIndex && sink && !muted) Decode(*audioCodec, packet.get());
    av_packet_unref(packet.get());
  }
  return !queue.empty();
}

void MovieDecoder::Decode(AVCodecContext& codec, const AVPacket* data) {
  // A packet the decoder refuses is dropped, and reading goes on.
  if (avcodec_send_packet(&codec, data) < 0) return;
  while (avcodec_receive_frame(&codec, frame.get()) >= 0) {
    Queue(codec, *frame);
    av_frame_unref(frame.get());
  }
}

double MovieDecoder::SecondsOf(const AVStream& stream, std::int64_t timestamp) const {
  // For example, pts 135000 in a 1/90000 time base with streamStart 0.5 gives 1.0 s.
  return static_cast<double>(timestamp) * av_q2d(stream.time_base) - streamStart;
}

double MovieDecoder::PictureLength(int index) const {
  AVRational rate = av_guess_frame_rate(format.get(), format->streams[index], nullptr);
  // Falls back to 0.04 s when no rate can be guessed.
  return rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0.04;
}

double MovieDecoder::FrameLength(const AVCodecContext& codec, const AVFrame& decoded) const {
  if (&codec == videoCodec.get()) return PictureLength(videoIndex);
  // For example, 1024 samples at 48000 Hz last about 0.0213 s.
  return decoded.sample_rate > 0 ? static_cast<double>(decoded.nb_samples) / decoded.sample_rate : 0;
}

void MovieDecoder::Queue(AVCodecContext& codec, const AVFrame& decoded) {
  Item item;
  item.video = &codec == videoCodec.get();
  double& next = item.video ? nextVideoTime : nextSoundTime;
  const AVStream& stream = *format->streams[item.video ? videoIndex : audioIndex];
  // A frame without a timestamp follows on from the end of the previous frame of its stream. That
  // running time advances even for frames dropped below.
  item.time = decoded.best_effort_timestamp == AV_NOPTS_VALUE ? next : SecondsOf(stream, decoded.best_effort_timestamp);
  double end = item.time + FrameLength(codec, decoded);
  next = end;
  // After a seek, frames that end at or before the target are dropped without conversion. Decoding
  // can therefore run on from an earlier key frame without showing it.
  if (end <= discardBefore) return;
  // Reuses the buffer of the last delivered picture.
  if (item.video) item.picture = std::move(sparePicture);
  bool converted = item.video ? videoConverter->Convert(decoded, item.picture) : audioConverter.Convert(decoded, item.sound);
  if (!converted) return;
  lastEnd = std::max(lastEnd, end);
  queue.push_back(std::move(item));
}

void MovieDecoder::Deliver(const Item& item) {
  if (item.video) {
    renderer->DoRenderSample(MediaSample{item.picture.data(), item.picture.size()});
  } else if (volume.load() > kSilent && !item.sound.empty()) {
    // The sink takes a count of sample frames, which is the samples divided by the channels. Sound
    // decoded before a mute is dropped here.
    sink->Write(item.sound.data(), item.sound.size() / audioConverter.Channels());
  }
}

// Runs on the streaming thread without the lock. It drops everything decoded and restarts the
// running times and the discard point at the target.
void MovieDecoder::Seek(double position) {
  Rewind(position);
  if (videoCodec) avcodec_flush_buffers(videoCodec.get());
  if (audioCodec) avcodec_flush_buffers(audioCodec.get());
  queue.clear();
  endOfFile = false;
  discardBefore = position;
  nextVideoTime = nextSoundTime = lastEnd = position;
  // Drops the sound the sink still holds from before the seek.
  if (sink) sink->Flush();
}

}  // namespace Platform
