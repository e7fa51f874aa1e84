/*
 * Registers four scenario commands under their tag names. Each runs against the scenario screen
 * and returns Playing on every path, logging and doing nothing when an attribute is missing or
 * bad. "accessory" loads an object from the Accessory folder, checks its type, and places it on a
 * named layer with optional coordinates, a velocity and jump targets, starting it fading in.
 * "animation" starts or stops a named animation of a character or an accessory. "eventgraphic" and
 * "eventgraphicend" show and hide the picture click layout, record the picture's name in play
 * data, and mark a first view in the system variables.
 */
#include "scenes/commands/AccessoryCommands.h"

#include <climits>

#include "controls/Accessory.h"
#include "debug/DebugManager.h"
#include "io/ContentPath.h"
#include "objects/Character.h"
#include "scenario/CommandRegistrar.h"
#include "scenario/Element.h"
#include "scenes/ScenarioScene.h"
#include "variables/PlayData.h"
#include "variables/SystemVariableManager.h"

namespace Scenario {
namespace {

ORVANE_REGISTER(CommandRegistrar, "accessory", &MakeCommand<AccessoryCommand>);
ORVANE_REGISTER(CommandRegistrar, "animation", &MakeCommand<AnimationCommand>);
ORVANE_REGISTER(CommandRegistrar, "eventgraphic", &MakeCommand<EventGraphicCommand>);
ORVANE_REGISTER(CommandRegistrar, "eventgraphicend", &MakeCommand<EventGraphicEndCommand>);

// The fade-in step; modes that show at once use 255 instead (see LoadAccessory).
constexpr int kAccessoryFadeInStep = 16;

// Rewinds to the first frame and makes the animation visible; only loop 1 repeats, and any other
// value plays once.
void Start(Objects::Animation& animation, int loop) {
  animation.ticks = 0;
  animation.frameIndex = 0;
  animation.visible = 1;
  animation.playMode = loop == 1 ? Objects::Loop : Objects::Once;
  animation.dirty = 1;
}

}  // namespace

StateId AccessoryCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = GatedPlayScreen(scene);
  // With no screen from GatedPlayScreen, the command does nothing.
  if (!screen) return StateId::Playing;
  const std::string object = element.GetAttribute("object");
  const std::string position = element.GetAttribute("position");
  if (object.empty()) {
    Debug::DebugManager::Log("<accessory>：objectの指定が必要です。");
    return StateId::Playing;
  }
  if (position.empty()) {
    Debug::DebugManager::Log("<accessory>：positionの指定が必要です。");
    return StateId::Playing;
  }
  const std::string textX = element.GetAttribute("x");
  const std::string textY = element.GetAttribute("y");
  int x = 0, y = 0;
  float moveX = 0.0f, moveY = 0.0f;
  // A value that fails to read aborts the whole command, so a partly valid element places nothing.
  if (!ReadInt(textX, x) || !ReadInt(textY, y) || !ReadFloat(element.GetAttribute("movex"), moveX) ||
      !ReadFloat(element.GetAttribute("movey"), moveY)) {
    Debug::DebugManager::Log("<accessory>：位置または移動量の値が不正です。(" + object + ")");
    return StateId::Playing;
  }
  const int layer = Objects::ObjectManager::GetLayerIndex(position);
  // GetLayerIndex gives LayerCount for a name it does not know.
  if (layer == Objects::LayerCount) {
    Debug::DebugManager::Log("<accessory>：不明なレイヤーです。(" + position + ")");
    return StateId::Playing;
  }
  // hasX and hasY are 1 only when the attribute was given, so x="0" overrides the layer position
  // while an absent x keeps it.
  LoadAccessory(*this, screen->objectManager, scene, object, layer, textX.empty() ? 0 : 1, x, textY.empty() ? 0 : 1,
                y, moveX, moveY, element.GetAttribute("jumpfile"), element.GetAttribute("jumpblock"));
  return StateId::Playing;
}

Controls::Accessory* AccessoryCommand::LoadAccessory(AccessoryCommand& command, Objects::ObjectManager& stage,
                                                     Scenes::Scene* scene, const std::string& name, int layer,
                                                     int hasX, int x, int hasY, int y, float moveX, float moveY,
                                                     const std::string& jumpFile, const std::string& jumpBlock) {
  const std::string path = IO::ContentPath(IO::Object, "Accessory\\" + name + ".qzobj");
  std::unique_ptr<Objects::Object> loaded = path.empty() ? nullptr : command.loader.Load(path);
  if (!loaded) {
    // An empty path is logged by the bare name, since there is no path to show.
    Debug::DebugManager::Log("<accessory>：読み込みに失敗しました(" + (path.empty() ? name : path) + ")");
    return nullptr;
  }
  // The type is checked while loaded still owns the object, so a non-accessory object is freed
  // when loaded goes out of scope.
  if (!dynamic_cast<Controls::Accessory*>(loaded.get())) {
    Debug::DebugManager::Log("<accessory>：アクセサリーではないオブジェクトが指定されています。(" + name + ")");
    return nullptr;
  }
  std::unique_ptr<Controls::Accessory> accessory(static_cast<Controls::Accessory*>(loaded.release()));
  Setting::SettingPoint position;
  // A layer outside the range keeps a default-constructed position; Execute only passes layers
  // that passed its check.
  if (layer >= 0 && layer < Objects::LayerCount) position = Objects::ObjectManager::GetLayerPosition(layer);
  if (hasX) position.x = x;
  if (hasY) position.y = y;
  accessory->objectFile = name;
  accessory->x = accessory->originX = static_cast<float>(position.x);
  accessory->y = accessory->originY = static_cast<float>(position.y);
  accessory->velocityX = moveX;
  accessory->velocityY = moveY;
  // The origin and velocity are set before ComputeFlightPath is called.
  accessory->ComputeFlightPath();
  accessory->jumpFile = jumpFile;
  accessory->jumpBlock = jumpBlock;
  // In a mode where ShowsAtOnce holds, the step is 255 instead of kAccessoryFadeInStep.
  accessory->fadeStep = ShowsAtOnce(ModeOf(scene)) ? 255 : kAccessoryFadeInStep;
  accessory->fadeState = Controls::Accessory::FadingIn;
  return PutOnLayer(stage, std::move(accessory), layer);
}

StateId AnimationCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = GatedPlayScreen(scene);
  if (!screen) return StateId::Playing;
  const std::string name = element.GetAttribute("object");
  if (name.empty()) {
    Debug::DebugManager::Log("<animation>：objectの指定が必要です。");
    return StateId::Playing;
  }
  Objects::Object* object = screen->objectManager.Find(name);
  if (!object) {
    Debug::DebugManager::Log("<animation>：指定のobjectが存在しません。(" + name + ")");
    return StateId::Playing;
  }
  const std::string type = element.GetAttribute("type");
  if (type.empty()) {
    Debug::DebugManager::Log("<animation>：typeの指定が必要です。");
    return StateId::Playing;
  }
  // Only loop="on" loops, and only state="off" stops; an absent state starts the animation.
  const int loop = element.GetAttribute("loop") == "on" ? 1 : 0;
  const int start = element.GetAttribute("state") == "off" ? 0 : 1;
  Objects::Animation* found = nullptr;
  if (auto* character = dynamic_cast<Objects::Character*>(object))
    found = FindCharacterAnimation(*character, type, start);
  // An accessory child is searched only when no character animation matched.
  if (auto* accessory = dynamic_cast<Controls::Accessory*>(object); !found && accessory)
    found = accessory->FindChild(type);
  if (!found) {
    Debug::DebugManager::Log("<animation>：指定のアニメーションが存在しません。(" + type + ")");
    return StateId::Playing;
  }
  if (start == 1)
    Start(*found, loop);
  else
    found->playMode = Objects::Stopped;
  return StateId::Playing;
}

Objects::Animation* AnimationCommand::FindCharacterAnimation(Objects::Character& character,
                                                             const std::string& animationName, int start) {
  // The back list is searched before the front list. In the first list holding the name, its first
  // entry is stopped: hidden when starting, and shown at frame 0 when stopping. front() is reached
  // only after a match in that same list, so the list is not empty.
  for (Objects::Character::AnimationList* list : {&character.backAnimations, &character.frontAnimations}) {
    Objects::Animation* found = Objects::Character::FindAnimation(*list, animationName);
    if (!found) continue;
    Objects::Animation& resting = *list->front();
    resting.playMode = Objects::Stopped;
    if (start == 1) {
      resting.visible = 0;
    } else {
      resting.frameIndex = 0;
      resting.visible = 1;
    }
    resting.dirty = 1;
    return found;
  }
  return nullptr;
}

StateId EventGraphicCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  // While Jumping holds, the command runs only if InSelectItem also holds.
  if (!screen || (Jumping(*screen) && !InSelectItem(*screen))) return StateId::Playing;
  const std::string name = element.GetAttribute("name");
  if (name.empty()) {
    Debug::DebugManager::Log("<eventgraphic>：nameの指定が必要です。");
    return StateId::Playing;
  }
  const int page = StageCommand::ReadClamped(element.GetAttribute("display"), 0, INT_MAX);
  if (auto* play = Variable::PlayData::GetInstance()) play->eventGraphicName = name;
  // A picture already viewed in the gallery stays viewed.
  if (auto* variables = Variable::SystemVariableManager::GetInstance();
      variables && variables->Exists(name) && variables->GetValue(name) == 0)
    variables->SetValue(name, 1);
  screen->cgClickLayout.visible = 1;
  screen->cgClickLayout.alpha = 255;
  screen->eventGraphicPage = page;
  return StateId::Playing;
}

StateId EventGraphicEndCommand::Execute(Scenes::Scene* scene, const Element&) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  // Unlike eventgraphic, this runs even while jumping, so the layout is always hidden and the page
  // reset.
  if (!screen) return StateId::Playing;
  screen->cgClickLayout.visible = 0;
  screen->cgClickLayout.alpha = 0;
  screen->eventGraphicPage = 0;
  if (auto* play = Variable::PlayData::GetInstance()) play->eventGraphicName.clear();
  return StateId::Playing;
}

}  // namespace Scenario
