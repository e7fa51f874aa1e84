#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scenes/IDialog.h"
#include "scenes/Scene.h"

// Scenes and a dialog that write what is done to them into one shared log.
namespace Drawing {
class TextureBoard;
}

namespace SceneProbes {

using Log = std::vector<std::string>;

// The log of the running test; `Take` empties it.
Log& Shared();
Log Take();

class ProbeScene : public Scenes::Scene {
public:
  explicit ProbeScene(const std::string& probeName);
  ~ProbeScene() override;

  void Initialize() override;
  void Release() override;
  void Update() override;
  void Activate() override;
  void Deactivate() override;
  void OnDialogResult(const std::string& dialogName, int result) override;
  void OnLButtonDown(const Input::Point& position) override;
  void OnLButtonUp(const Input::Point& position) override;
  void OnRButtonUp(const Input::Point& position) override;
  void OnKeyDown(std::int32_t key) override;
  void OnKeyUp(std::int32_t key) override;

  // Opened from OnDialogResult: a dialog of this name, when not empty.
  std::string reopen;
};

// A screen of one colour over the whole game picture; registered as "ColourScene".
class ColourScene : public Scenes::Scene {
public:
  void Initialize() override;
  void Release() override;
  void Render() override;

  std::uint32_t colour = 0;
  Drawing::TextureBoard* board = nullptr;
};

// A dialog the test answers by setting its result.
class FakeDialog : public Scenes::IDialog {
public:
  static std::unique_ptr<Scenes::IDialog> Create();
  // The dialog created last, while it lives.
  static FakeDialog* last;

  ~FakeDialog() override;
  void Show(const std::string& dialogName, const std::string& text) override;
  void Update() override;
  void Draw() override {}
  void Release() override;
  const std::string& GetName() const override { return name; }
  int GetResult() const override { return result; }
  void SetResult(int value) override { result = value; }
  void OnLButtonDown(const Input::Point& position) override;
  void OnLButtonUp(const Input::Point& position) override;

  std::string name;
  std::string message;
  int result = Scenes::kDialogNone;
};

}  // namespace SceneProbes
