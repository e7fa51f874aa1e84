/*
 * Draws each frame off screen and then presents it. Create builds the quad and a game-size render
 * target. BeginRender closes the scene, swaps the device's target for this one and clears it;
 * EndRender swaps the saved back buffer back in. Draw puts the target's quad on the back buffer,
 * scaled to the display in full screen. BeginRender and EndRender must pair, because the saved
 * back buffer is held in the screen between them.
 */
#include "graphics/Screen.h"

#include "debug/DebugManager.h"
#include "graphics/CreateFailure.h"
#include "graphics/DirectXGraphics.h"
#include "variables/Preference.h"

namespace Drawing {
namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// The target has no alpha channel.
constexpr std::uint32_t kClearWhite = 0x00FFFFFFu;

}  // namespace

int Screen::Create(Platform::GraphicsDevice* device, Screen* screen) {
  if (!device) return 1;
  // The old target and quad are dropped first, so a failure leaves neither behind rather than
  // stale ones.
  screen->target.reset();
  screen->vertex.reset();
  auto created = std::make_unique<Vertex>();
  if (!created->CreateBuffer()) {
    Debug::DebugManager::Log("Screen: create vertex failed.\n");
    return 1;
  }
  auto* graphics = DirectXGraphics::GetInstance();
  created->width = graphics->gameWidth;
  created->height = graphics->gameHeight;
  created->colorLeftTop = created->colorLeftBottom = kOpaqueWhite;
  created->colorRightTop = created->colorRightBottom = kOpaqueWhite;
  created->alpha = 255;
  const float uv[4][2] = {{1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}};
  for (int i = 0; i < 4; ++i) {
    created->vertices[i].u = uv[i][0];
    created->vertices[i].v = uv[i][1];
  }
  screen->vertex = std::move(created);
  return CreateTarget(device, &screen->target) ? 1 : 0;
}

bool Screen::CreateTarget(Platform::GraphicsDevice* device, std::shared_ptr<Platform::DeviceTexture>* target) {
  auto* graphics = DirectXGraphics::GetInstance();
  if (!device || !graphics) return false;
  Platform::DeviceResult result;
  *target = device->CreateTexture(graphics->gameWidth, graphics->gameHeight, Platform::PixelFormat::X8R8G8B8, true,
                                  result);
  if (*target) return true;
  Debug::DebugManager::Log(CreateFailureMessage("RenderTarget: create texture failed.", result));
  return false;
}

bool Screen::BeginRender(Platform::GraphicsDevice* device, Screen* screen) {
  if (!device) return false;
  screen->savedBackBuffer = device->GetRenderTarget();
  screen->targetSurface = screen->target.get();
  // Both pointers are cleared on failure, so a following EndRender finds nothing to restore and
  // returns.
  if (!screen->savedBackBuffer || !screen->targetSurface) {
    screen->savedBackBuffer = nullptr;
    screen->targetSurface = nullptr;
    return false;
  }
  // The scene is closed before the target changes and reopened after it, so drawing resumes on the
  // new target.
  device->EndScene();
  device->SetRenderTarget(screen->targetSurface);
  // Even when the clear fails, the target stays set and the back buffer stays saved, so EndRender
  // still restores it.
  bool cleared = device->Clear(kClearWhite) == Platform::DeviceResult::Ok;
  device->BeginScene();
  return cleared;
}

void Screen::EndRender(Screen* screen, Platform::GraphicsDevice* device) {
  if (!device || !screen->savedBackBuffer || !screen->targetSurface) return;
  device->EndScene();
  device->SetRenderTarget(screen->savedBackBuffer);
  // Clearing these makes a second EndRender do nothing.
  screen->targetSurface = nullptr;
  screen->savedBackBuffer = nullptr;
  device->BeginScene();
}

Screen::Placement Screen::Place(bool fullscreen, int displayWidth, int displayHeight, int gameWidth, int gameHeight) {
  if (!fullscreen) return Placement{gameWidth, gameHeight, 0, 0};
  // Only the width ratio is used. Example: a 640×480 game on a 1280×1024 display scales by 2 to
  // 1280×960, with x = 0 and y = (1024 − 960) / 2 = 32.
  const float scale = static_cast<float>(displayWidth) / static_cast<float>(gameWidth);
  Placement placement;
  placement.width = static_cast<int>(static_cast<float>(gameWidth) * scale);
  placement.height = static_cast<int>(scale * static_cast<float>(gameHeight));
  placement.x = (displayWidth - placement.width) / 2;
  placement.y = (displayHeight - placement.height) / 2;
  return placement;
}

void Screen::Draw(Platform::GraphicsDevice* device, Screen* screen) {
  if (!device || !screen->vertex || !screen->target) return;
  auto* graphics = DirectXGraphics::GetInstance();
  auto* preference = Variable::Preference::GetInstance();
  // Full screen is judged by the preference, not by the present parameters.
  const bool fullscreen = preference && preference->fullscreen == 1;
  const Placement placement =
      Place(fullscreen, graphics->displayWidth, graphics->displayHeight, graphics->gameWidth, graphics->gameHeight);
  screen->vertex->width = placement.width;
  screen->vertex->height = placement.height;
  screen->vertex->Update();

  // The world transform moves the quad to the placement's top-left corner.
  device->SetTransform(Platform::TransformState::World,
                       Platform::Matrix::Translation(static_cast<float>(placement.x),
                                                     static_cast<float>(placement.y), 0.0f));
  // One to one, every sample falls on a texel centre, where linear filtering gives the
  // texel itself: point sampling gives the same pixels for less work.
  const bool oneToOne = placement.width == graphics->gameWidth && placement.height == graphics->gameHeight;
  device->SetFilter(oneToOne ? Platform::TextureFilter::Point : Platform::TextureFilter::Linear);
  device->SetAlphaBlendEnable(true);
  // The target is blended onto the back buffer by its source alpha.
  device->SetBlendState(Platform::BlendOp::Add, Platform::BlendFactor::SourceAlpha,
                        Platform::BlendFactor::InverseSourceAlpha);
  device->SetTexture(screen->target.get());
  device->DrawQuad(*screen->vertex->vertexBuffer);
  // The target is unbound after the draw, so it is no longer bound as a texture when BeginRender
  // next renders into it.
  device->SetTexture(nullptr);
}

}  // namespace Drawing
