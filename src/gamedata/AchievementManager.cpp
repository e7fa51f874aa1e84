/*
 * Queues and plays first-time sub-scenario notices. OnFlagSet looks up the flag's picture in the
 * game database and queues an Achievement when the flag is about to become non-zero. Update
 * advances only the front notice and pops it once finished; Draw draws only the front. Each
 * Achievement owns a board from the board manager and gives it back in its destructor.
 */
#include "gamedata/AchievementManager.h"

#include <algorithm>

#include "graphics/TextureBoard.h"
#include "graphics/TextureBoardManager.h"
#include "io/ContentPath.h"
#include "io/DataBaseManager.h"
#include "sqlite/PreparedStatement.h"
#include "variables/SystemVariableManager.h"

namespace GameData {
namespace {

// The picture of a flag's sub-scenario; empty when it has none. Of several rows the last
// one counts.
std::string PictureOf(const std::string& flagName) {
  auto* databases = IO::DataBaseManager::GetInstance();
  if (!databases) return std::string();
  auto statement = databases->gameData.Prepare(
      "select achivement from special_subscenario_item where flag_name = ? and is_memory = 0 ");
  if (!statement) return std::string();
  std::string picture;
  statement->BindText(1, flagName);
  // The text is cleared before each read, so the last row's picture is what remains.
  while (statement->Step()) {
    picture.clear();
    statement->GetText(0, picture);
  }
  return picture;
}

}  // namespace

AchievementManager::Achievement::Achievement(const std::string& pictureName) {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const std::string path = IO::ContentPath(IO::Texture, "Adv\\" + pictureName + ".png");
  // Without a board manager or a path, the notice has no board, and Update ends it at once.
  if (!boards || path.empty()) return;
  board = boards->CreateBoardFromImage(path);
  if (!board) return;
  board->x = kStartX;
  board->y = kTop;
  board->vertex->alpha = 255;
  board->SetSourceRect(0, 0);
  // The slide eases out over 296 pixels in 30 frames.
  slide.Set(Utility::IncrementCalculator::EaseOut, kSlideDistance, kSlideFrames);
}

AchievementManager::Achievement::~Achievement() {
  if (auto* boards = Drawing::TextureBoardManager::GetInstance()) boards->ReleaseBoard(board);
}

bool AchievementManager::Achievement::Update() {
  if (!board) return false;
  switch (state) {
    case 0:
      // The slide spans 32 frames: counter 0 through 31, switching to holding on the frame where
      // counter is 31.
      board->x = kStartX - static_cast<int>(slide.Value(counter));
      board->y = kTop;
      if (counter > kSlideFrames) {
        state = 1;
        counter = 0;
      }
      ++counter;
      return true;
    case 1:
      // The hold starts at counter 1 and switches on the frame where counter is 61, so it lasts 61
      // frames.
      if (counter > kHoldFrames) {
        counter = 1;
        state = 2;
      } else {
        ++counter;
      }
      return true;
    default: {
      // Alpha goes 255, 235, … 15, then 0 on the thirteenth fade frame, which ends the notice.
      const int faded = std::max(board->vertex->alpha - kFadeStep, 0);
      board->vertex->alpha = static_cast<std::uint8_t>(faded);
      ++counter;
      return faded != 0;
    }
  }
}

AchievementManager::~AchievementManager() { Clear(); }

void AchievementManager::OnFlagSet(const std::string& flagName, int value) {
  const auto* system = Variable::SystemVariableManager::GetInstance();
  // A zero value never queues, and neither does a flag already non-zero in the system variables.
  // Without the system manager, any non-zero value queues a notice.
  if (value == 0 || (system && system->GetValue(flagName) != 0)) return;
  const std::string picture = PictureOf(flagName);
  if (!picture.empty()) queue.push_back(std::make_unique<Achievement>(picture));
}

void AchievementManager::Update() {
  if (queue.empty()) return;
  // Popping destroys the notice, which gives its board back.
  if (!queue.front()->Update()) queue.pop_front();
}

void AchievementManager::Draw() {
  if (!queue.empty() && queue.front()->board) queue.front()->board->Draw(nullptr);
}

void AchievementManager::Clear() { queue.clear(); }

}  // namespace GameData
