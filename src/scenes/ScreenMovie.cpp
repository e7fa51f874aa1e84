/*
 * Plays a movie file into a texture shared with a board the size of the game window, and draws
 * that board while holding the mutex the streaming thread copies pictures under. Play closes any
 * earlier movie before opening the new one. Close stops the renderer before handing the board back
 * to the board manager.
 */
#include "scenes/ScreenMovie.h"

#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"
#include "io/ContentPath.h"
#include "platform/system/StartupTrace.h"
#include "settings/SettingManager.h"

namespace Scenes {

ScreenMovie::~ScreenMovie() { Close(); }

bool ScreenMovie::Play(const std::string& movieName, long volume) {
  // An earlier movie is stopped and its board released first, so a second Play never leaves two
  // streams or an orphaned board.
  Close();
  auto* graphics = Drawing::DirectXGraphics::GetInstance();
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const auto* settings = Setting::SettingManager::GetInstance();
  const std::string path = IO::ContentPath(IO::Movie, movieName + ".dat");
  // The lock is handed over before Open, so the thread Open starts copies pictures under the same
  // mutex that Draw takes.
  renderer.lock = &lock;
  if (!graphics || !boards || !settings || path.empty() || !renderer.Open(graphics->device.get(), path))
    return false;
  const auto& size = settings->system.window.size;
  // Without a filter texture no board is made; Play still returns true, and Draw then does
  // nothing.
  if (renderer.filter && renderer.filter->texture)
    board = boards->CreateBoardSharingTexture(size.width, size.height, renderer.width, renderer.height,
                                              renderer.filter->texture);
  if (renderer.basicAudio) renderer.basicAudio->put_Volume(volume);
  if (renderer.mediaControl) renderer.mediaControl->Run();
  return true;
}

void ScreenMovie::OpenAhead(const std::string& movieName) {
  const std::string path = IO::ContentPath(IO::Movie, movieName + ".dat");
  if (!path.empty()) Drawing::MovieRenderer::OpenAhead(path);
}

bool ScreenMovie::Ended() { return renderer.mediaEvent && renderer.mediaEvent->IsComplete(); }

bool ScreenMovie::IsCaughtUp() { return !renderer.graph || renderer.graph->IsCaughtUp(); }

void ScreenMovie::Draw() {
  if (!board) return;
  std::lock_guard<std::mutex> guard(lock);
  board->Draw(nullptr);
  Platform::MarkStartupStepAfter("movie-drawn", "first-movie-frame");
}

void ScreenMovie::Close() {
  renderer.Close();
  if (!board) return;
  if (auto* boards = Drawing::TextureBoardManager::GetInstance()) boards->ReleaseBoard(board);
  board = nullptr;
}

}  // namespace Scenes
