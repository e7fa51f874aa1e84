#pragma once
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "util/Singleton.h"

namespace SQLite {
class Connection;
}

namespace Variable {

// The player's options, kept in the save database's systemdata row of id 0 and one
// charactervoicedata row per character voice switch. Read and written directly.
class Preference : public Utility::Singleton<Preference> {
public:
  struct CharacterVoice {
    std::string name;  // the beginning of a character's voice file names, or "Other"
    // Read by the sound timer thread; the list itself is built before that timer starts.
    std::atomic<int> play{1};
  };

  static constexpr std::array<double, 7> kVolumeTable{0.01, 0.21, 0.41, 0.61, 0.71, 0.81, 1.0};
  // The gain of a volume level; a level outside 0 to 6 (a damaged database) is clamped.
  static double VolumeGain(int level);

  Preference();
  ~Preference() override;

  // Restores the defaults of the options; the voice switches and slot numbers stay.
  void Reset();
  // The gains of the BGM, sound-effect and voice channels, in channel order.
  std::array<double, 3> ChannelGains() const;
  // Each writes all or nothing; false for nothing.
  bool Serialize(SQLite::Connection& connection);
  bool SerializeCharacterVoice(SQLite::Connection& connection);
  // Slot numbers outside their ranges are brought into them, with a log line. A missing
  // row keeps the defaults and is made again.
  void Deserialize(SQLite::Connection& connection);
  void DeserializeCharacterVoice(SQLite::Connection& connection);
  // Empty for a position outside the list.
  std::string GetCharacterVoiceName(int position) const;
  void ClearCharacterVoices();
  // Whether the default text face is installed, asked of the font system when the first text
  // needs it rather than at start-up, whose first screen shows no text.
  int DefaultFontInstalled();

  int messagespeed = 0;
  int automodespeed = 0;
  int skipmode = 0;
  int jumpmode = 0;
  int selectstop = 0;
  int fullscreen = 0;
  int heroinefacevisible = 0;
  int cursorautomode = 0;
  int designcursor = 0;
  int screenfade = 0;
  int bgmvolume = 0;
  int sevolume = 0;
  int voicevolume = 0;
  std::vector<std::unique_ptr<CharacterVoice>> characterVoices;
  std::atomic<int> defaultFontInstalled{-1};  // not asked yet; text may be laid out off the main thread
  int voicebgmcontrol = 0;
  // The newest save slot, 0 to 99.
  int lastsaveid = 0;
  // The next quick save, 100 to 200; 0 before the first of the run.
  int lastquicksaveid = 0;

private:
  bool RowToWrite(SQLite::Connection& connection, std::vector<std::string>& names, std::vector<int>& values,
                  bool& keyed) const;
  void RemakeRow(SQLite::Connection& connection);
  // The options row could not be read: the line says why, and the stored options are kept.
  void KeepUnreadRow(const SQLite::Connection& connection);
  void ClampSaveIds();

  // Why the options row could not be read (another program held the file, I/O): the options
  // of this run are the defaults, never written over the stored ones.
  std::string unreadRow;
};

}  // namespace Variable
