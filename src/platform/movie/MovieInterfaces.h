#pragma once

namespace Platform {

// The movie graph's control surfaces, as the movie's owner uses them.

// Starts and stops the streaming. Stop returns once no picture or sound is being
// delivered any more; the position is kept.
class IMediaControl {
public:
  virtual ~IMediaControl() = default;
  virtual void Run() = 0;
  virtual void Stop() = 0;
};

// Positions in seconds from the movie's start.
class IMediaPosition {
public:
  virtual ~IMediaPosition() = default;
  virtual double get_CurrentPosition() = 0;
  virtual double get_StopTime() = 0;
  virtual void put_CurrentPosition(double position) = 0;
};

// The graph's own end notice: true once every stream has been played to its end.
class IMediaEvent {
public:
  virtual ~IMediaEvent() = default;
  virtual bool IsComplete() = 0;
};

// Volume in hundredths of a decibel, -10000 (silent) to 0 (full).
class IBasicAudio {
public:
  virtual ~IBasicAudio() = default;
  // False, with the volume unchanged, for a value outside that range.
  virtual bool put_Volume(long volume) = 0;
  virtual long get_Volume() = 0;
};

}  // namespace Platform
