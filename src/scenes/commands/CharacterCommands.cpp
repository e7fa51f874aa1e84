#include "scenes/commands/CharacterCommands.h"

#include <cctype>
#include <cstdio>

#include "audio/SoundManager.h"
#include "controls/Accessory.h"
#include "debug/DebugManager.h"
#include "gamedata/EventGraphicManager.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"
#include "io/ContentPath.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "objects/MovieBoard.h"
#include "scenario/CommandRegistrar.h"
#include "scenario/Element.h"
#include "scenes/ScenarioScene.h"

namespace Scenario {
namespace {

ORVANE_REGISTER(CommandRegistrar, "set", &MakeCommand<SetCommand>);
ORVANE_REGISTER(CommandRegistrar, "facechange", &MakeCommand<FaceChangeCommand>);
ORVANE_REGISTER(CommandRegistrar, "cheekchange", &MakeCommand<CheekChangeCommand>);
ORVANE_REGISTER(CommandRegistrar, "objectcolor", &MakeCommand<ObjectColorCommand>);

// The section words, horizontal then vertical.
const char* const kSectionNames[] = {"left", "center", "right", "top", "middle", "bottom"};

constexpr int kCharacterFadeInStep = 34;

std::array<std::string, 99> MakeFaceNames() {
  static const char* const kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  std::array<std::string, 99> names;
  for (int i = 0; i < 99; ++i) {
    const int number = i + 1;
    names[static_cast<std::size_t>(i)] =
        std::string("表情") + (number >= 10 ? kDigits[number / 10] : "") + kDigits[number % 10];
  }
  return names;
}

Setting::SettingPoint LayerPosition(int layer) {
  return layer >= 0 && layer < Objects::LayerCount ? Objects::ObjectManager::GetLayerPosition(layer)
                                                   : Setting::SettingPoint{};
}

// The character or face of an object file of the folder, on the layer.
Objects::Character* PlaceFromFolder(Objects::ObjectManager* stage, const char* folder, const std::string& name,
                                    SetCommand& command, int layer, Scenes::Scene* scene, int immediate) {
  if (name.empty()) return nullptr;
  const std::string path = IO::ContentPath(IO::Object, folder + name + ".qzobj");
  std::unique_ptr<Objects::Object> loaded = path.empty() ? nullptr : command.loader.Load(path);
  if (!loaded) {
    Debug::DebugManager::Log("<set>：読み込みに失敗しました。(" + name + ")");
    return nullptr;
  }
  stage = StageCommand::StageOr(stage);
  if (!stage || !dynamic_cast<Objects::Character*>(loaded.get())) return nullptr;
  std::unique_ptr<Objects::Character> character(static_cast<Objects::Character*>(loaded.release()));
  character->name = name;
  return SetCommand::PutCharacterOnLayer(layer, std::move(character), *stage, scene, immediate);
}

std::unique_ptr<Objects::Object> NewPictureBackground(const std::string& name, int layer,
                                                      Setting::SettingPoint offset, int alpha) {
  const std::string path = IO::ContentPath(IO::Texture, "Background\\" + name);
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  if (path.empty() || !boards) return nullptr;
  auto background = std::make_unique<Objects::Background>();
  background->board = boards->CreateBoardFromImage(path);
  if (!background->board) return nullptr;
  const Setting::SettingPoint position = LayerPosition(layer);
  background->name = name;
  background->alpha = alpha;
  background->x = static_cast<float>(position.x);
  background->y = static_cast<float>(position.y);
  background->offsetX = static_cast<float>(offset.x);
  background->offsetY = static_cast<float>(offset.y);
  return background;
}

// The word of the list that the text holds at `at`, the position moved past it.
bool MatchWord(const std::string& text, std::size_t& at, const char* const* words, std::string& matched) {
  for (int i = 0; i < 3; ++i) {
    const std::string word = words[i];
    if (text.compare(at, word.size(), word) != 0) continue;
    matched = word;
    at += word.size();
    return true;
  }
  return false;
}

void SkipBlanks(const std::string& text, std::size_t& at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
}

// A horizontal word, a comma and a vertical word starting at `at`, blanks around the comma.
bool MatchSection(const std::string& text, std::size_t at, std::string& horizontal, std::string& vertical) {
  if (!MatchWord(text, at, kSectionNames, horizontal)) return false;
  SkipBlanks(text, at);
  if (at >= text.size() || text[at] != ',') return false;
  ++at;
  SkipBlanks(text, at);
  return MatchWord(text, at, kSectionNames + 3, vertical);
}

// A looping movie at the screen's top-left corner.
std::unique_ptr<Objects::Object> NewMovieBackground(const std::string& name) {
  const std::string path = IO::ContentPath(IO::Movie, name);
  if (path.empty()) return nullptr;
  auto movie = std::make_unique<Objects::MovieBoard>();
  movie->Open(path);
  if (!movie->board) return nullptr;
  movie->name = name;
  movie->loop = 1;
  if (movie->renderer.mediaControl) movie->renderer.mediaControl->Run();
  return movie;
}

}  // namespace

const std::array<std::string, 99> FaceChangeCommand::kFaceNames = MakeFaceNames();

StateId SetCommand::Execute(Scenes::Scene* scene, const Element& element) {
  if (!GatedPlayScreen(scene)) return StateId::Playing;
  const std::string position = element.GetAttribute("position");
  const std::string object = element.GetAttribute("object");
  if (position.empty() || object.empty()) {
    Debug::DebugManager::Log("<set> : positionとobjectの指定が必要です。");
    return StateId::Playing;
  }
  if (auto* gallery = GameData::EventGraphicManager::GetInstance()) gallery->OnImageShown(object);
  const int face = std::max(FaceChangeCommand::FaceIndex(element.GetAttribute("type")), 0);
  const int layer = Objects::ObjectManager::GetLayerIndex(position);
  Objects::Character* character = nullptr;
  if (layer == Objects::BackgroundLower || layer == Objects::BackgroundUpper) {
    PlaceBackground(object, layer, ParseSection(element.GetAttribute("section")), nullptr, 255);
  } else if (layer >= Objects::CharacterLeftOut && layer <= Objects::Character04) {
    character = PlaceCharacter(nullptr, object, *this, layer, scene, 0);
  } else if (layer == Objects::EventLower || layer == Objects::EventUpper) {
    PlaceEventImage(object, layer, scene, nullptr);
  } else if (layer == Objects::FaceLower || layer == Objects::FaceUpper) {
    character = PlaceFace(nullptr, object, *this, layer, scene);
  }
  if (character) {
    character->SetFace(face);
    ApplyVoiceTarget(element, position, layer);
  }
  return StateId::Playing;
}

Objects::Object* SetCommand::PlaceBackground(const std::string& name, int layer, Setting::SettingPoint offset,
                                             Objects::ObjectManager* stage, int alpha) {
  stage = StageOr(stage);
  if (!stage || layer < 0 || layer >= static_cast<int>(stage->layers.size())) return nullptr;
  for (const auto& object : stage->layers[static_cast<std::size_t>(layer)])
    if (static_cast<int>(object->offsetX) == offset.x && static_cast<int>(object->offsetY) == offset.y)
      stage->QueueRemove(object.get());
  std::unique_ptr<Objects::Object> background = name.find('.') != std::string::npos
                                                     ? NewPictureBackground(name, layer, offset, alpha)
                                                     : NewMovieBackground(name);
  return PutOnLayer(*stage, std::move(background), layer);
}

Objects::Character* SetCommand::PlaceCharacter(Objects::ObjectManager* stage, const std::string& name,
                                               SetCommand& command, int layer, Scenes::Scene* scene, int immediate) {
  if (name.empty()) return nullptr;
  if (layer < Objects::CharacterLeftOut || layer > Objects::Character04) {
    Debug::DebugManager::Log("<set>：キャラクターは立ち絵レイヤーのみ配置可能です。(" + name + ")");
    return nullptr;
  }
  return PlaceFromFolder(stage, "Character\\", name, command, layer, scene, immediate);
}

Objects::Character* SetCommand::PlaceFace(Objects::ObjectManager* stage, const std::string& name, SetCommand& command,
                                          int layer, Scenes::Scene* scene) {
  return PlaceFromFolder(stage, "Face\\", name, command, layer, scene, 0);
}

void SetCommand::PlaceEventImage(const std::string& name, int layer, Scenes::Scene* scene,
                                 Objects::ObjectManager* stage) {
  stage = StageOr(stage);
  if (!stage) return;
  stage->FadeOutEventImages(layer);
  const std::string path = IO::ContentPath(IO::Texture, "Event\\" + name);
  if (path.empty()) return;
  auto image = std::make_unique<Objects::EventImage>();
  image->Load(path);
  if (!image->board) return;
  image->name = name;
  if (PlayScreen(scene) && ShowsAtOnce(ModeOf(scene))) {
    image->board->vertex->alpha = 255;
    image->fadeState = Objects::EventImage::Steady;
  } else {
    image->fadeState = Objects::EventImage::FadingIn;
  }
  if (!name.empty()) Objects::EventImage::MarkSeen(name);
  PutOnLayer(*stage, std::move(image), layer);
}

Objects::Character* SetCommand::PutCharacterOnLayer(int layer, std::unique_ptr<Objects::Character> character,
                                                    Objects::ObjectManager& stage, Scenes::Scene* scene,
                                                    int immediate) {
  const Setting::SettingPoint position = LayerPosition(layer);
  character->x = static_cast<float>(position.x);
  character->y = static_cast<float>(position.y);
  if (ShowsAtOnce(ModeOf(scene)) || immediate == 1) {
    stage.FadeOutCharacters(layer, 1);
    // As it stands once a fade-in ends: opaque and blinking.
    character->alpha = 255;
    character->ResetToIdle();
  } else {
    stage.FadeOutCharacters(layer, 0);
    character->state = Objects::CharacterState::FadingIn;
    character->fadeStep = kCharacterFadeInStep;
  }
  return PutOnLayer(stage, std::move(character), layer);
}

Setting::SettingPoint SetCommand::ParseSection(const std::string& section) {
  if (section.empty()) return {};
  std::string horizontal, vertical;
  for (std::size_t start = 0; start < section.size(); ++start)
    if (MatchSection(section, start, horizontal, vertical))
      return {SectionOffsetX(horizontal), SectionOffsetY(vertical)};
  Debug::DebugManager::Log("<set> : sectionの指定に誤りがあります(" + section + ")");
  return {};
}

int SetCommand::SectionOffsetX(const std::string& word) {
  const auto* graphics = Drawing::DirectXGraphics::GetInstance();
  const int width = graphics ? graphics->gameWidth : 0;
  return word == kSectionNames[0] ? -width : word == kSectionNames[2] ? width : 0;
}

int SetCommand::SectionOffsetY(const std::string& word) {
  const auto* graphics = Drawing::DirectXGraphics::GetInstance();
  const int height = graphics ? graphics->gameHeight : 0;
  return word == kSectionNames[3] ? -height : word == kSectionNames[5] ? height : 0;
}

void SetCommand::ApplyVoiceTarget(const Element& element, const std::string& position, int layer) {
  const std::string targets = element.GetAttribute("voicetarget");
  const std::string voice = element.GetAttribute("voicefile");
  Objects::ObjectManager* stage = StageOr(nullptr);
  if (targets.empty() || voice.empty() || !stage) return;
  for (const std::string& target : SplitWords(targets))
    if (target == position) BindVoice(*stage, layer, voice);
}

void SetCommand::BindVoice(Objects::ObjectManager& stage, int layer, const std::string& voiceName) {
  auto* sounds = Audio::SoundManager::GetInstance();
  if (!sounds) return;
  std::list<Objects::Object*> objects;
  stage.CollectLayer(layer, objects);
  for (Objects::Object* object : objects)
    if (auto* character = dynamic_cast<Objects::Character*>(object);
        character && character->state != Objects::CharacterState::FadingOut)
      sounds->AddGainListener(voiceName, character);
}

StateId FaceChangeCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = GatedPlayScreen(scene);
  if (!screen) return StateId::Playing;
  const std::string name = element.GetAttribute("object");
  if (name.empty()) {
    Debug::DebugManager::Log("<facechange>：objectの指定が必要です。");
    return StateId::Playing;
  }
  auto* character = dynamic_cast<Objects::Character*>(screen->objectManager.Find(name));
  if (!character) {
    Debug::DebugManager::Log("<facechange>：キャラクターが見つかりません。(" + name + ")");
    return StateId::Playing;
  }
  const std::string type = element.GetAttribute("type");
  const int index = FaceIndex(type);
  if (index < 0)
    Debug::DebugManager::Log("<facechange>：無効なインデックスが指定されました。(" + type + ")");
  else
    character->SetFace(index);
  return StateId::Playing;
}

int FaceChangeCommand::FaceIndex(const std::string& faceName) {
  if (faceName.empty()) return -1;
  for (std::size_t i = 0; i < kFaceNames.size(); ++i)
    if (kFaceNames[i] == faceName) return static_cast<int>(i);
  return -1;
}

StateId CheekChangeCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = GatedPlayScreen(scene);
  if (!screen) return StateId::Playing;
  const std::string name = element.GetAttribute("object");
  if (name.empty()) {
    Debug::DebugManager::Log("<cheekchange>：objectの指定が必要です。");
    return StateId::Playing;
  }
  const std::string type = element.GetAttribute("type");
  if (type.empty()) {
    Debug::DebugManager::Log("<cheekchange>：typeの指定が必要です。(" + name + ")");
    return StateId::Playing;
  }
  const std::string visible = element.GetAttribute("visible");
  if (!visible.empty() && visible != "on" && visible != "off") {
    Debug::DebugManager::Log("<cheekchange>：visibleに不明な値が指定されました。" + visible + ")");
    return StateId::Playing;
  }
  Objects::Object* object = screen->objectManager.Find(name);
  auto* character = dynamic_cast<Objects::Character*>(object);
  if (!character) {
    Debug::DebugManager::Log(object ? "<cheekchange>：キャラクターではありません。(" + name + ")"
                                    : "<cheekchange>：キャラクターが見つかりません。(" + name + ")");
    return StateId::Playing;
  }
  character->SetCheeksByName(type);
  character->cheeks.enabled = visible == "on" ? 1 : 0;
  character->cheeks.MarkDirty();
  return StateId::Playing;
}

StateId ObjectColorCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = GatedPlayScreen(scene);
  if (!screen) return StateId::Playing;
  const std::string name = element.GetAttribute("object");
  if (name.empty()) {
    Debug::DebugManager::Log("<objectcolor>：オブジェクトの指定が必要です。");
    return StateId::Playing;
  }
  Objects::Object* object = screen->objectManager.Find(name);
  if (!object) {
    Debug::DebugManager::Log("<objectcolor>：オブジェクトがありません。(" + name + ")");
    return StateId::Playing;
  }
  const std::string colour = element.GetAttribute("color");
  if (!colour.empty()) {
    std::array<std::uint32_t, 4> colours{};
    if (!ParseColors(colour, colours)) {
      Debug::DebugManager::Log("<objectcolor>：色指定に誤りがあります。(" + colour + ")");
      return StateId::Playing;
    }
    object->colorLeftTop = colours[0];
    object->colorRightTop = colours[1];
    object->colorLeftBottom = colours[2];
    object->colorRightBottom = colours[3];
  }
  const std::string alpha = element.GetAttribute("alpha");
  if (alpha.empty()) return StateId::Playing;
  object->alpha = ReadClamped(alpha, 0, 255);
  // A fade-in would overwrite the opacity; a fade-out goes on.
  if (auto* character = dynamic_cast<Objects::Character*>(object);
      character && character->state == Objects::CharacterState::FadingIn) {
    character->ResetToIdle();
  } else if (auto* background = dynamic_cast<Objects::Background*>(object);
             background && background->fadeState == Objects::Background::FadingIn) {
    background->fadeState = Objects::Background::Steady;
  } else if (auto* accessory = dynamic_cast<Controls::Accessory*>(object);
             accessory && accessory->fadeState == Controls::Accessory::FadingIn) {
    accessory->fadeState = Controls::Accessory::Steady;
    accessory->fadeStep = 0;
  }
  return StateId::Playing;
}

bool ObjectColorCommand::ParseColors(const std::string& text, std::array<std::uint32_t, 4>& colours) {
  const std::vector<std::string> words = SplitWords(text);
  if (words.size() != 1 && words.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    unsigned int colour = 0;
    std::sscanf(words[words.size() == 1 ? 0 : i].c_str(), "%06x", &colour);
    colours[i] = colour & 0xFFFFFFu;
  }
  return true;
}

}  // namespace Scenario
