/*
 * Carries out the move and camera tags on the play screen. A move takes the backgrounds, or the
 * standing characters, of its source layer toward a destination over a number of frames derived
 * from the speed in milliseconds and the game's frame rate, and can fade them out on the way. When
 * the play mode shows things at once, or the frame count is zero, they stand at the target at
 * once. Backgrounds take a point from the destination, while characters take the destination
 * layer's default x and the vertical value, and the characters that are moved then join the
 * destination layer. A camera tag moves, zooms or resets the scene's camera.
 */
#include "scenes/commands/MoveCommands.h"

#include <algorithm>
#include <climits>
#include <list>
#include <vector>

#include "debug/DebugManager.h"
#include "graphics/DirectXGraphics.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "scenario/CommandRegistrar.h"
#include "scenario/Element.h"
#include "scenes/ScenarioScene.h"
#include "settings/SettingManager.h"

namespace Scenario {
namespace {

ORVANE_REGISTER(CommandRegistrar, "move", &MakeCommand<MoveCommand>);
ORVANE_REGISTER(CommandRegistrar, "camera", &MakeCommand<CameraCommand>);

// The actions of the camera.
constexpr const char* kMove = "move";
constexpr const char* kZoom = "zoom";
constexpr const char* kReset = "reset";

// The speed in milliseconds that ReadInt is given as its fallback.
constexpr int kDefaultSpeed = 1000;

// A transparent move fades out over about its frames, by at least 1 a frame so that
// a long one still ends.
int FadeStepOver(int frames) { return std::max(255 / std::max(frames, 1), 1); }

template <class Kind>
std::vector<Kind*> CollectKind(Objects::ObjectManager& stage, int layer) {
  // These are pointers taken from the layer's list; dynamic_cast keeps only objects of Kind, so
  // the layer's other objects are left alone.
  std::list<Objects::Object*> objects;
  stage.CollectLayer(layer, objects);
  std::vector<Kind*> kind;
  for (Objects::Object* object : objects)
    if (auto* found = dynamic_cast<Kind*>(object)) kind.push_back(found);
  return kind;
}

bool InOwnLayer(const Objects::ObjectManager& stage, const Objects::Object* object) {
  // Checks by pointer whether the layer at the object's own index still holds it; an index outside
  // the stage's layers counts as not held.
  if (object->layer < 0 || object->layer >= static_cast<int>(stage.layers.size())) return false;
  const auto& list = stage.layers[static_cast<std::size_t>(object->layer)];
  return std::any_of(list.begin(), list.end(), [object](const auto& held) { return held.get() == object; });
}

// At the target at once, no glide or slide left.
template <class Kind>
void StandAt(Kind& object, int x, int y) {
  object.x = static_cast<float>(x);
  object.y = static_cast<float>(y);
  object.velocityX = object.velocityY = 0.0f;
}

// Clamps the value to the int range instead of letting it wrap, for the camera's long long
// offsets.
int ToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

}  // namespace

StateId MoveCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = GatedPlayScreen(scene);
  if (!screen) return StateId::Playing;
  const std::string source = element.GetAttribute("source");
  const std::string destination = element.GetAttribute("destination");
  if (source.empty() || destination.empty()) {
    Debug::DebugManager::Log("<move>：sourceとdestinationの指定が必要です。");
    return StateId::Playing;
  }
  // The speed is checked before the layers, so a bad speed is logged even when the layer is
  // unknown.
  const int frames = SpeedToFrames(element.GetAttribute("speed"));
  if (frames < 0) {
    Debug::DebugManager::Log("<move>：speedの値が不正です。(" + element.GetAttribute("speed") + ")");
    return StateId::Playing;
  }
  const int transparent = element.GetAttribute("transparent") == "on" ? 1 : 0;
  const int curve = CurveType(element.GetAttribute("fcurve"));
  const int sourceLayer = Objects::ObjectManager::GetLayerIndex(source);
  // GetLayerIndex gives LayerCount for a name it does not know. An unknown destination is not
  // rejected here: it only gives characters an x of 0 and keeps them on their layer.
  if (sourceLayer == Objects::LayerCount) {
    Debug::DebugManager::Log("<move>：不明なレイヤーです。(src:" + source + ")");
    return StateId::Playing;
  }
  const int destinationLayer = Objects::ObjectManager::GetLayerIndex(destination);
  const PlayMode mode = screen->conductor.mode;
  // For a background layer the destination is a point "x y" rather than a layer, and vertical is
  // not read; a destination that fails to parse leaves point as it was constructed.
  if (sourceLayer == Objects::BackgroundLower || sourceLayer == Objects::BackgroundUpper) {
    Setting::SettingPoint point;
    ParseDestination(destination, point);
    MoveBackgrounds(sourceLayer, point, mode, frames, transparent, curve);
    return StateId::Playing;
  }
  int vertical = 0;
  if (!ReadInt(element.GetAttribute("vertical"), vertical)) {
    Debug::DebugManager::Log("<move>：verticalの値が不正です。(" + element.GetAttribute("vertical") + ")");
    return StateId::Playing;
  }
  const int destinationX =
      destinationLayer < Objects::LayerCount ? Objects::ObjectManager::GetLayerPosition(destinationLayer).x : 0;
  MoveCharacters(sourceLayer, destinationLayer, destinationX, mode, frames, transparent, curve, vertical);
  return StateId::Playing;
}

int MoveCommand::SpeedToFrames(const std::string& speed) {
  int milliseconds = kDefaultSpeed;
  if (!ReadInt(speed, milliseconds, kDefaultSpeed) || milliseconds < 0) return -1;
  const auto* settings = Setting::SettingManager::GetInstance();
  // Example: 1000 ms at 60 fps gives 60 frames, 500 ms at 30 fps gives 15, and 10 ms at 60 fps
  // gives 0, which moves at once. Without settings the fps is 0, so every move is immediate.
  const long long fps = settings ? settings->system.gameFps : 0;
  return static_cast<int>(milliseconds * fps / 1000);
}

int MoveCommand::CurveType(const std::string& curve) {
  // Any other curve name, including an empty one, gives 0.
  if (curve == "acc") return 1;
  if (curve == "dec") return 2;
  return 0;
}

void MoveCommand::ParseDestination(const std::string& destination, Setting::SettingPoint& point) {
  const std::vector<std::string> words = SplitWords(destination);
  std::vector<int> values;
  bool inRange = true;
  for (const std::string& word : words) {
    int value = values.empty() ? 0 : values.back();
    // Every word is read even after a failure, because ReadInt comes before the &&, and a failed
    // word falls back to the previous value. The result is used only when there are exactly two
    // words and all of them were read: "100 -50" gives (100, -50), while "100" or "1 2 3" logs and
    // leaves point unchanged.
    inRange = ReadInt(word, value, value) && inRange;
    values.push_back(value);
  }
  if (values.size() != 2 || !inRange) {
    Debug::DebugManager::Log("<move>：移動先の指定が不正です。(destination:" + destination + ")");
    return;
  }
  point = {values[0], values[1]};
}

void MoveCommand::MoveBackgrounds(int layer, Setting::SettingPoint point, PlayMode mode, int frames,
                                  int transparent, int curve) {
  Objects::ObjectManager* stage = StageOr(nullptr);
  if (!stage) return;
  const bool immediate = ShowsAtOnce(mode) || frames == 0;
  for (Objects::Background* background : CollectKind<Objects::Background>(*stage, layer)) {
    if (immediate) {
      StandAt(*background, point.x, point.y);
      background->moveFrames = -1;
      // An opaque background also gets a zero-frame MoveTo. A transparent one instead starts
      // fading out from alpha 0 with step 0 and is updated once now, unless it is already fading
      // out.
      if (!transparent) {
        background->MoveTo(point, curve, 0);
      } else if (background->fadeState != Objects::Background::FadingOut) {
        background->alpha = 0;
        background->fadeStep = 0;
        background->fadeState = Objects::Background::FadingOut;
        background->Update();
      }
      continue;
    }
    // A background that is already fading out keeps its current step, and the move itself runs
    // either way.
    if (transparent && background->fadeState != Objects::Background::FadingOut) {
      background->fadeState = Objects::Background::FadingOut;
      background->fadeStep = FadeStepOver(frames);
    }
    background->MoveTo(point, curve, frames);
  }
  // Removals are applied once, after the loop over the collected pointers.
  stage->FlushRemovals();
}

void MoveCommand::MoveCharacters(int sourceLayer, int destinationLayer, int destinationX, PlayMode mode, int frames,
                                 int transparent, int curve, int vertical) {
  Objects::ObjectManager* stage = StageOr(nullptr);
  if (!stage) return;
  const bool immediate = ShowsAtOnce(mode) || frames == 0;
  std::vector<Objects::Character*> moved;
  for (Objects::Character* character : CollectKind<Objects::Character>(*stage, sourceLayer)) {
    if (immediate) {
      StandAt(*character, destinationX, vertical);
      character->moveFramesLeft = -1;
      if (!transparent) {
        character->MoveTo(destinationX, vertical, curve, 0);
        // Only characters that stay on stage are gathered for the change of layer; a character
        // sent out at once is not.
        moved.push_back(character);
      } else {
        // Leaves the stage at once; nothing for one already leaving.
        character->FadeOut(0, 0);
      }
      continue;
    }
    // A transparent character fades out over about the move's frames while it moves, and it is
    // still taken to the new layer.
    if (transparent) character->FadeOut(1, FadeStepOver(frames));
    character->MoveTo(destinationX, vertical, curve, frames);
    moved.push_back(character);
  }
  stage->FlushRemovals();
  // When the destination layer is unknown, every character stays on its source layer.
  if (destinationLayer < 0 || destinationLayer >= Objects::LayerCount) return;
  // The characters join the destination layer as they start, drawn above its others.
  for (Objects::Character* character : moved) {
    // A character that its layer no longer holds after the removals is skipped.
    if (!InOwnLayer(*stage, character)) continue;
    stage->Add(stage->RemoveFromLayer(character, character->layer), destinationLayer);
  }
}

StateId CameraCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen || Jumping(*screen) || InSelectItem(*screen)) return StateId::Playing;
  const std::string action = element.GetAttribute("action");
  if (action.empty()) {
    Debug::DebugManager::Log("<camera>：actionの指定が必要です。");
    return StateId::Playing;
  }
  int x = 0, y = 0, frames = 0;
  float scale = 0.0f;
  if (!ReadInt(element.GetAttribute("x"), x) || !ReadInt(element.GetAttribute("y"), y) ||
      !ReadFloat(element.GetAttribute("scale"), scale)) {
    Debug::DebugManager::Log("<camera>：x、y、scaleの値が不正です。(" + action + ")");
    return StateId::Playing;
  }
  const std::string speed = element.GetAttribute("speed");
  // Only reset may leave out speed, but the speed is still passed through ReadInt for reset.
  if (action != kReset && speed.empty()) {
    Debug::DebugManager::Log("<camera>：speedの指定が必要です。");
    return StateId::Playing;
  }
  if (!ReadInt(speed, frames)) {
    Debug::DebugManager::Log("<camera>：speedの値が不正です。(" + speed + ")");
    return StateId::Playing;
  }
  const auto* graphics = Drawing::DirectXGraphics::GetInstance();
  // Example: a game 1280 by 720 gives halves of 640 and 360, so moving to x 640, y 360 sends the
  // camera to (0, 0). Without graphics the halves are 0 and x and y are used as they are.
  const long long halfWidth = graphics ? graphics->gameWidth / 2 : 0;
  const long long halfHeight = graphics ? graphics->gameHeight / 2 : 0;
  if (action == kMove) {
    screen->movableCamera.MoveTo({ToInt(x - halfWidth), ToInt(y - halfHeight)}, frames);
  } else if (action == kZoom) {
    screen->movableCamera.ZoomTo(scale, frames);
  } else if (action == kReset) {
    screen->movableCamera.ResetView(frames);
  } else {
    // An unknown action is logged, and the script still goes on.
    Debug::DebugManager::Log("<action>：不明なactionです。(" + action + ")");
  }
  return StateId::Playing;
}

}  // namespace Scenario
