#pragma once
#include <cstdint>

namespace IO {
class IPlayScreen;
}

namespace Objects {

// What a message box needs of the script runner of the play screen that created it.
class ITextBoxConductor {
public:
  virtual ~ITextBoxConductor() = default;

  // The play mode (normal, auto, skip read, skip all, jump, in that order from 0).
  virtual int GetPlayMode() const = 0;
  // On the main thread: when the page's voice ended; the auto mode waits from then.
  virtual void SetVoiceEndTime(std::uint32_t time) = 0;
  // The play screen the conductor runs on; null while it runs on none.
  virtual IO::IPlayScreen* GetPlayScreen() = 0;
};

}  // namespace Objects
