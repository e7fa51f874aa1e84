#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "scenes/Scene.h"
#include "util/IncrementCalculator.h"

namespace Drawing {
class TextureBoard;
}

namespace Scenes {

// One event graphic, page by page: each page is laid out from picture pieces of the game
// database; a page larger than the screen pans between three resting positions, and in
// click mode its regions play their voices. Its opener calls Open before pushing it.
class EventGraphicScene : public Scene {
public:
  enum Mode { View = 0, Click = 1, Panning = 2 };
  enum PanMode { PanNone = 0, PanLeftRight = 1, PanUpDown = 2 };
  static constexpr int kPanFrames = 30;

  struct ClickInfoRow {
    std::string eventName;
    std::string imageFile;
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;
  };
  struct ClickRect {
    std::string text;
    int x = 0, y = 0, width = 0, height = 0;
    std::string voice;
  };
  // Gives its board back when it goes.
  struct Piece {
    ~Piece();
    Drawing::TextureBoard* board = nullptr;
    int x = 0, y = 0;
  };
  struct Position {
    int x = 0, y = 0;
  };

  static std::unique_ptr<Scene> Create();

  // Everything is set up by Open.
  void Initialize() override {}
  void Release() override;
  void Update() override;
  void Render() override;
  void OnLButtonUp(const Input::Point& point) override;
  void OnRButtonUp(const Input::Point& point) override;
  void OnMouseMove(const Input::Point& point) override;

  void Open(const std::string& eventName, int page);
  // After the last page, back to the opener.
  void ShowPage(int page);
  // A change of mode shows its buttons and stops the voice.
  void SetMode(int newMode);
  void UpdateArrowButtons();

  int mode = -1;
  int panMode = PanNone;
  int panIndex = 1;
  std::array<Position, 3> panPositions{};
  int currentPage = 0;
  int pageCount = 0;
  int offsetX = 0;
  int offsetY = 0;
  std::vector<std::unique_ptr<ClickInfoRow>> infoRows;
  std::vector<std::unique_ptr<ClickRect>> clickRects;
  std::vector<std::unique_ptr<Piece>> pieces;
  Utility::IncrementCalculator panTween;
  int panFrame = 0;
  int panFrom = 1;
  int panTo = 1;
  int openedFromPlayScreen = 0;

private:
  void LoadClickInfo(const std::string& eventName);
  void LoadClickRects(const std::string& eventName, int page);
  void BindButtons();
  void AddPiece(const ClickInfoRow& row);
  void ComputePanPositions();
  void StepPan();
  void StartPan(int step, int along);
  void OnCloseButton(Controls::Control* sender);
  void OnIconButton(Controls::Control* sender);
  void OnUpButton(Controls::Control* sender);
  void OnDownButton(Controls::Control* sender);
  void OnLeftButton(Controls::Control* sender);
  void OnRightButton(Controls::Control* sender);
  bool IsOverViewerButton(const Input::Point& point) const;
  const ClickRect* FindClickRect(const Input::Point& point) const;
  void GoBack();
  static void StopVoice();
};

}  // namespace Scenes
