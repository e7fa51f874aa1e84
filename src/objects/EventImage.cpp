/*
 * Shows a full-screen event picture. Load replaces the board with a stretched, transparent one
 * that fades at 16 a frame. Update steps the fade through the board's alpha and queues the
 * object's removal when the fade reports done. MarkSeen sets the gallery flag listed for a
 * picture's name.
 */
#include "objects/EventImage.h"

#include "graphics/TextureBoardManager.h"
#include "variables/SystemVariableManager.h"

namespace Objects {
namespace {

struct EventPicture {
  const char* picture;
  const char* variable;
};

// Pictures as the script names them, and the gallery flags they unlock, in lookup order.
constexpr EventPicture kEventPictures[] = {
    {"pro02_1.png", "イベグラ１"}, {"pro02_2.png", "イベグラ１"},  {"pro03.png", "イベグラ２"},
    {"pro04_1.png", "イベグラ３"}, {"pro04_2.png", "イベグラ３"},  {"pro04_3.png", "イベグラ３"},
    {"pro05_1.png", "イベグラ４"}, {"pro05_2.png", "イベグラ４"},  {"pro06_1.png", "イベグラ５"},
    {"pro06_2.png", "イベグラ５"}, {"pro06_3.png", "イベグラ５"},  {"pro07_1.png", "イベグラ６"},
    {"pro07_2.png", "イベグラ６"}, {"pro08_1.png", "イベグラ７"},  {"pro08_2.png", "イベグラ７"},
    {"pro09_1.png", "イベグラ８"}, {"pro09_2.png", "イベグラ８"},  {"pro10_1.png", "イベグラ９"},
    {"pro10_2.png", "イベグラ９"}, {"pro11.png", "イベグラ１０"},
};

constexpr int kLoadedFadeStep = 16;

}  // namespace

EventImage::~EventImage() { ReleaseBoard(board); }

void EventImage::Release() { ReleaseBoard(board); }

void EventImage::Update() {
  if (!StepBoardFade(board, fadeState, fadeStep)) return;
  // Unlike the colour board's, the state here returns to steady before removal is queued.
  fadeState = Steady;
  QueueRemoval();
}

void EventImage::Draw(const Platform::Matrix*) {
  if (!board) return;
  const Platform::Matrix matrix = DrawMatrix(nullptr);
  board->Draw(&matrix);
}

// The whole picture is stretched over the screen, whatever its size.
void EventImage::Load(const std::string& path) {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  // An empty path or a missing board manager keeps the current picture.
  if (path.empty() || !boards) return;
  Release();
  board = boards->CreateBoard(0, 0, path);
  if (!board) return;
  board->vertex->width = kScreenWidth;
  board->vertex->height = kScreenHeight;
  // Starts invisible, so the picture must be faded in before it is seen.
  board->vertex->alpha = 0;
  fadeStep = kLoadedFadeStep;
}

void EventImage::MarkSeen(const std::string& pictureName) {
  auto* variables = Variable::SystemVariableManager::GetInstance();
  for (const EventPicture& entry : kEventPictures) {
    // Names are compared exactly; the first match sets its flag and stops, and an unknown name
    // sets nothing.
    if (pictureName != entry.picture) continue;
    if (variables) variables->SetValue(entry.variable, 1);
    return;
  }
}

}  // namespace Objects
