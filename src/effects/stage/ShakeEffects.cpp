#include "effects/stage/ShakeEffects.h"

#include <cmath>

#include "effects/EffectSupport.h"
#include "objects/BoardObject.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "objects/ObjectManager.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "キャラ振動", &Make<ShakeEffect>);
ORVANE_REGISTER(EffectRegistrar, "キャラ一回振動", &Make<OnceShakeEffect>);
ORVANE_REGISTER(EffectRegistrar, "キャラ1回振動縦", &Make<OnceShakeVirticalEffect>);
ORVANE_REGISTER(EffectRegistrar, "画面振動", &Make<AllShakeEffect>);

bool IsStayingCharacter(Objects::Object& object) {
  auto* character = dynamic_cast<Objects::Character*>(&object);
  return character && !IsLeaving(*character);
}

int Truncated(float value) { return static_cast<int>(value); }

}  // namespace

double ShakeOffset(int step) {
  const double size = 10.0 - step / 3.0;
  return step % 2 == 0 ? -size : size;
}

void ShakeBase::TakeBase(const Objects::Object* target) {
  if (target) {
    baseX = Truncated(target->x);
    baseY = Truncated(target->y);
  }
  counter = 0;
}

void ShakeBase::PlaceOne(Objects::Object* target, int x, int y) {
  if (!OnCurrentStage(target)) return;
  target->x = static_cast<float>(x);
  target->y = static_cast<float>(y);
}

void ShakeBase::Update() {
  if (!Held() || lost) return;
  if (!OnCurrentStage(Held())) {
    lost = 1;
    return;
  }
  offset = ShakeOffset(counter);
  const int shift = static_cast<int>(offset);
  Place(vertical ? 0 : shift, vertical ? shift : 0);
  ++counter;
}

int ShakeBase::IsFinished() {
  if (!Held() || lost) return 1;
  if (counter < steps) return 0;
  Release();
  return 1;
}

void ShakeBase::Release() {
  Place(0, 0);
  Forget();
}

void ShakeEffect::Initialize() {
  Objects::Object* found = FirstInLayer(position, [](Objects::Object& object) {
    return IsStayingCharacter(object) || dynamic_cast<Objects::BoardObject*>(&object) ||
           dynamic_cast<Objects::EventImage*>(&object);
  });
  target = found ? found : FindCharacter(position);
  TakeBase(target.Get());
}

void OnceShakeEffect::Initialize() {
  Objects::Object* found = FirstInLayer(position, [](Objects::Object& object) {
    return IsStayingCharacter(object) || dynamic_cast<Objects::BoardObject*>(&object);
  });
  if (auto* character = dynamic_cast<Objects::Character*>(found))
    targetCharacter = character;
  else if (auto* board = dynamic_cast<Objects::BoardObject*>(found))
    targetBoard = board;
  else
    targetCharacter = FindCharacter(position);
  TakeBase(Held());
}

Objects::Object* OnceShakeEffect::Held() const {
  if (targetCharacter) return targetCharacter.Get();
  return targetBoard.Get();
}

void OnceShakeEffect::Place(int dx, int dy) {
  PlaceOne(targetCharacter.Get(), baseX + dx, baseY + dy);
  PlaceOne(targetBoard.Get(), baseX + dx, baseY + dy);
}

void OnceShakeEffect::Forget() {
  targetCharacter = {};
  targetBoard = {};
}

const char* const AllShakeEffect::kLayerNames[15] = {
    "背景下", "背景上", "立ち絵左外", "立ち絵右外", "立ち絵左", "立ち絵右", "立ち絵中左", "立ち絵中右",
    "立ち絵中", "立ち絵１", "立ち絵２", "立ち絵３", "立ち絵４", "イベント下", "イベント上"};

void AllShakeEffect::Initialize() {
  for (const char* layerName : kLayerNames) {
    if (!FirstInLayer(layerName, [](Objects::Object&) { return true; })) continue;
    auto child = std::make_unique<ShakeEffect>();
    child->position = layerName;
    child->Initialize();
    children.push_back(std::move(child));
  }
}

void AllShakeEffect::Update() {
  for (auto child = children.begin(); child != children.end();) {
    (*child)->Update();
    if ((*child)->IsFinished() != 0) {
      (*child)->Release();
      child = children.erase(child);
    } else {
      ++child;
    }
  }
}

void AllShakeEffect::Release() {
  for (auto& child : children) child->Release();
  children.clear();
}

}  // namespace Effects
