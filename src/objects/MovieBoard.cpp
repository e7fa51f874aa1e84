/*
 * Opens a movie into a renderer, wraps the renderer's texture in a board of the game's window
 * size, and draws that board under the same mutex the renderer uses. Open must succeed before the
 * other methods do anything. Without a board, Release, Update and Draw return at once.
 */
#include "objects/MovieBoard.h"

#include "debug/DebugManager.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"
#include "settings/SettingManager.h"

namespace Objects {
namespace {

// The DirectShow minimum volume, in hundredths of a decibel, so the movie's sound track is silent.
constexpr long kSilent = -10000;

}  // namespace

MovieBoard::~MovieBoard() { MovieBoard::Release(); }

void MovieBoard::Open(const std::string& path) {
  if (path.empty()) return;
  auto* graphics = Drawing::DirectXGraphics::GetInstance();
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  auto* settings = Setting::SettingManager::GetInstance();
  if (!graphics || !boards || !settings) return;
  // Given to the renderer before Open, so the renderer and Draw share the same mutex.
  renderer.lock = &lock;
  if (!renderer.Open(graphics->device.get(), path + ".dat")) return;
  const Setting::SettingSize& game = settings->system.window.size;
  // A board is made only when the renderer's filter has a texture; it is sized to the game window
  // and reads the video's width and height from that texture.
  if (renderer.filter && renderer.filter->texture)
    board = boards->CreateBoardSharingTexture(game.width, game.height, renderer.width, renderer.height,
                                              renderer.filter->texture);
  if (!board) {
    Debug::DebugManager::Log("movie board: no picture to show(" + path + ".dat)");
    renderer.Close();
    return;
  }
  // Fully opaque, whatever the object's own alpha.
  board->vertex->alpha = 255;
  if (renderer.basicAudio) renderer.basicAudio->put_Volume(kSilent);
}

void MovieBoard::Release() {
  // ReleaseBoard nulls `board`, so a second Release, such as the one in the destructor, does
  // nothing.
  if (!board) return;
  renderer.Close();
  ReleaseBoard(board);
}

void MovieBoard::Update() {
  // Restarts only when `loop` is exactly 1.
  if (!board || loop != 1 || !renderer.mediaPosition) return;
  if (renderer.mediaPosition->get_StopTime() <= renderer.mediaPosition->get_CurrentPosition())
    renderer.mediaPosition->put_CurrentPosition(0);
}

void MovieBoard::Draw() {
  if (!board) return;
  // Held for the whole draw so that no frame is written into the texture while it is being drawn.
  std::lock_guard<std::mutex> guard(lock);
  board->Draw(nullptr);
}

}  // namespace Objects
