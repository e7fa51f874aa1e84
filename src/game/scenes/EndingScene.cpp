/*
 * Plays one ending as a chain of phases that Update advances by the time since phaseStart, which
 * StartPhase resets. Setup loads the movie, the picture, the touch area and the marker, then
 * starts the Movie phase. Render draws by the phase number, so the order of the Phase values
 * matters. The input handlers skip the movie or start the burst. Once the glitter has finished,
 * Leave closes the movie and goes back through OnBackButton.
 */
#include "game/scenes/EndingScene.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "effects/Effect.h"
#include "effects/EffectManager.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoard.h"
#include "graphics/TextureBoardManager.h"
#include "input/CursorState.h"
#include "input/MouseDecorater.h"
#include "io/ContentPath.h"
#include "platform/system/Clock.h"
#include "scenes/SceneManager.h"

namespace Scenes {
namespace {

// Registers the scene under its name, built by MakeScene.
ORVANE_REGISTER(SceneRegistrar, EndingScene::kSceneName, &MakeScene<EndingScene>);

// The burst's origin is set this far up and to the left of the click.
constexpr int kSparkleHalfSize = 32;

void SetBoardAlpha(Drawing::TextureBoard* board, int alpha) {
  // With no board or no vertex this does nothing.
  if (board && board->vertex) board->vertex->alpha = static_cast<std::uint8_t>(alpha);
}

}  // namespace

// The glitter is hidden until a burst starts.
EndingScene::EndingScene() { glitter.visible = 0; }

EndingScene::~EndingScene() { EndingScene::Release(); }

int EndingScene::ClampMovieTime(long long milliseconds) {
  // For example, -5 gives 0 and 5,000,000 gives 3,600,000.
  return static_cast<int>(std::clamp<long long>(milliseconds, 0, kMaxMovieTime));
}

void EndingScene::Setup(const Ending& ending) {
  SetupCamera();
  if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->UnloadAll();
  SetupCamera();
  movie.Play(ending.movieName, kMovieVolume);
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const std::string picture =
      ending.pictureName.empty() ? std::string()
                                 : IO::ContentPath(IO::Texture, "Background\\" + ending.pictureName + ".png");
  if (boards && !picture.empty()) imageBoard = boards->CreateBoardFromImage(picture);
  pictureAlpha = 0;
  // The picture starts fully transparent for the fade.
  SetBoardAlpha(imageBoard, 0);
  touchX = ending.touchX;
  touchY = ending.touchY;
  touchWidth = ending.touchWidth;
  touchHeight = ending.touchHeight;
  // If either size is 0 or below, the whole game screen is the area; with no graphics instance the
  // area is empty and no click falls in it.
  if (touchWidth <= 0 || touchHeight <= 0) {
    const auto* graphics = Drawing::DirectXGraphics::GetInstance();
    touchX = 0;
    touchY = 0;
    touchWidth = graphics ? graphics->gameWidth : 0;
    touchHeight = graphics ? graphics->gameHeight : 0;
  }
  // The marker places its pictures around its anchor as it starts: the anchor comes first.
  if (const auto* effects = Effects::EffectManager::GetInstance())
    touchMarker = effects->Build(kTouchMarkerName, "", "");
  if (touchMarker) {
    // The anchor is the area's centre: x 100, y 50, width 200, height 100 give 200, 100.
    touchMarker->anchorX = touchX + touchWidth / 2;
    touchMarker->anchorY = touchY + touchHeight / 2;
    touchMarker->Initialize();
  }
  movieTime = ClampMovieTime(ending.movieTime);
  StartPhase(Movie);
}

void EndingScene::StartPhase(int next) {
  phase = next;
  // Every phase's elapsed time counts from this reading of the engine clock.
  phaseStart = Platform::TimeGetTime();
}

void EndingScene::Release() {
  movie.Close();
  Object::ReleaseBoard(imageBoard);
  if (touchMarker) {
    touchMarker->Release();
    touchMarker.reset();
  }
  glitter.Release();
  Scene::Release();
}

void EndingScene::Update() {
  Scene::Update();
  // The unsigned difference stays right across a wrap of the clock.
  const std::uint32_t elapsed = Platform::TimeGetTime() - phaseStart;
  switch (phase) {
    case Movie:
      if (elapsed > static_cast<std::uint32_t>(movieTime)) StartPhase(PictureFading);
      break;
    case PictureFading:
      // The fade goes by updates, not by time: with steps of 5, 51 updates take it from 0 to 255.
      pictureAlpha = std::min(pictureAlpha + kPictureFadeStep, 255);
      SetBoardAlpha(imageBoard, pictureAlpha);
      if (pictureAlpha == 255) StartPhase(PictureHeld);
      break;
    case PictureHeld:
      if (elapsed > kPictureHold) StartPhase(WaitingForTouch);
      break;
    case WaitingForTouch: UpdateMarker(); break;
    case Sparkles:
      UpdateMarker();
      glitter.Update();
      if (elapsed > kBurstTime) {
        glitter.mode = Effects::GlitterFlower::Stopping;
        // The phase is set without StartPhase, so phaseStart stays as it was; the last phase only
        // waits for the glitter to finish.
        phase = SparklesEnding;
      }
      break;
    case SparklesEnding:
      UpdateMarker();
      glitter.Update();
      if (glitter.IsFinished()) Leave();
      break;
    default: break;
  }
}

void EndingScene::UpdateMarker() {
  if (touchMarker) touchMarker->Update();
}

void EndingScene::Render() {
  ApplyCamera(camera, Device());
  if (phase == Movie) {
    movie.Draw();
    return;
  }
  // Before Setup nothing is drawn.
  if (phase < PictureFading) return;
  if (imageBoard) imageBoard->Draw(nullptr);
  // The marker stays drawn through both sparkle phases.
  if (phase >= WaitingForTouch && touchMarker) touchMarker->Draw();
  if (phase >= Sparkles) glitter.Draw();
}

bool EndingScene::InTouchArea(const Input::Point& position) const {
  // The area includes its left and top edges and excludes its right and bottom ones.
  return position.x >= touchX && position.x < touchX + touchWidth && position.y >= touchY &&
         position.y < touchY + touchHeight;
}

void EndingScene::OnLButtonUp(const Input::Point& position) {
  // Any click during the movie leaves at once, wherever it falls.
  if (phase == Movie) {
    Leave();
    return;
  }
  // TakeInput is asked only for a click inside the area while waiting for the touch.
  if (phase == WaitingForTouch && InTouchArea(position) && TakeInput()) StartBurst(position);
}

void EndingScene::StartBurst(const Input::Point& position) {
  glitter.kind = 1;
  glitter.originX = static_cast<float>(position.x - kSparkleHalfSize);
  glitter.originY = static_cast<float>(position.y - kSparkleHalfSize);
  glitter.maxPerUpdate = 15;
  glitter.speed = 3.0f;
  glitter.mode = Effects::GlitterFlower::Emitting;
  glitter.visible = 1;
  StartPhase(Sparkles);
}

void EndingScene::OnMouseMove(const Input::Point& position) {
  if (phase != WaitingForTouch || !InTouchArea(position)) return;
  // The hand cursor is set only over the area and only while waiting for the touch.
  if (auto* cursor = Input::MouseDecorater::GetInstance()) cursor->SetCursorState(Input::Hand);
}

void EndingScene::OnKeyUp(std::int32_t key) {
  if (phase == Movie && IsEnterKey(key)) Leave();
}

// The movie stops at once; the rest goes with the scene.
void EndingScene::Leave() {
  movie.Close();
  OnBackButton(nullptr);
}

}  // namespace Scenes
