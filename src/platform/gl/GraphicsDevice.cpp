#include "platform/gl/GraphicsDevice.h"

#include <SDL_events.h>
#include <SDL_video.h>

#include <algorithm>
#include <string>

#include "platform/gl/FrameDamage.h"
#include "platform/gl/GlContext.h"
#include "platform/gl/GlFunctions.h"
#include "platform/gl/GlRenderer.h"
#include "platform/system/StartupTrace.h"

namespace Platform {
using namespace Gl;
namespace {

// Draws recorded by a caller that never presents are carried out in batches of this many.
constexpr std::size_t kMaxPendingDraws = 1 << 16;

// A window changes its size with an event of the window system, or when a window manager
// carries out a switch the game asked for (full screen on or off), some frames later or never:
// after either, its size is asked of the window system at each present until it has held for
// this many, and not again until the next. Asking is a round trip to an X server.
constexpr int kPresentsToSettle = 60;

GLenum ToGl(BlendFactor factor) {
  switch (factor) {
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SourceAlpha: return GL_SRC_ALPHA;
    case BlendFactor::InverseSourceAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

}  // namespace

GraphicsDevice::GraphicsDevice(std::shared_ptr<GlContext> context)
    : context(std::move(context)), renderer(std::make_unique<GlRenderer>(*this->context)) {
  state.world = state.view = state.projection = Matrix::Identity();
  // OpenGL's own starting blend.
  state.blendEquation = GL_FUNC_ADD;
  state.blendSource = GL_ONE;
  state.blendDestination = GL_ZERO;
  this->context->SetPendingDraws(this);
}

GraphicsDevice::~GraphicsDevice() {
  SDL_DelEventWatch(&GraphicsDevice::WatchWindow, this);
  context->SetPendingDraws(nullptr);
  pending.clear();
  backBuffer.reset();
  context->MakeCurrent();
  renderer.reset();
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::Create(const PresentParameters& parameters, DeviceResult& result,
                                                       std::string& lacking) {
  result = DeviceResult::InvalidCall;
  if (!parameters.hDeviceWindow) return nullptr;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GLContext gl = SDL_GL_CreateContext(parameters.hDeviceWindow);
  result = DeviceResult::Fail;
  if (!gl) {
    lacking = std::string("an OpenGL 3.3 core context (") + SDL_GetError() + ")";
    return nullptr;
  }
  auto context = std::make_shared<GlContext>(parameters.hDeviceWindow, gl);
  context->MakeCurrent();
  if (!Gl::Load()) {
    lacking = "all the OpenGL 3.3 functions";
    return nullptr;
  }
  MarkStartupStep("gl-context");
  std::unique_ptr<GraphicsDevice> device(new GraphicsDevice(context));
  if (!device->renderer->Create()) {
    lacking = "OpenGL shaders of version 3.30";
    return nullptr;
  }
  MarkStartupStep("shaders");
  SDL_AddEventWatch(&GraphicsDevice::WatchWindow, device.get());
  result = device->Reset(parameters);
  if (result != DeviceResult::Ok) {
    lacking = "a " + std::to_string(parameters.BackBufferWidth) + " x " + std::to_string(parameters.BackBufferHeight) +
              " picture to draw the screen into";
    return nullptr;
  }
  return device;
}

// A window shown again, uncovered or resized needs its picture again, whether or not
// the next frame has anything new. Called on the thread that queues the event.
int GraphicsDevice::WatchWindow(void* user, SDL_Event* event) {
  auto* device = static_cast<GraphicsDevice*>(user);
  if (event->type != SDL_WINDOWEVENT || event->window.windowID != SDL_GetWindowID(device->context->Window()))
    return 1;
  switch (event->window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: device->repaint = true; break;
    default: break;
  }
  return 1;
}

DeviceResult GraphicsDevice::TestCooperativeLevel() const { return DeviceResult::Ok; }

DeviceResult GraphicsDevice::Reset(const PresentParameters& value) {
  if (value.BackBufferWidth <= 0 || value.BackBufferHeight <= 0) return DeviceResult::InvalidCall;
  CarryOutPending();
  previousHeld = false;
  repaint = true;
  parameters = value;
  if (!parameters.hDeviceWindow) parameters.hDeviceWindow = context->Window();
  ApplyWindowMode();
  presentsToSettle = kPresentsToSettle;
  FollowWindowSize();
  return ResizeBackBuffer();
}

void GraphicsDevice::ApplyWindowMode() {
  SDL_Window* window = parameters.hDeviceWindow;
  bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (fullscreen != (parameters.Windowed == 0))
    SDL_SetWindowFullscreen(window, parameters.Windowed == 0 ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

DeviceResult GraphicsDevice::ResizeBackBuffer() {
  if (backBuffer && backBuffer->Width() == parameters.BackBufferWidth &&
      backBuffer->Height() == parameters.BackBufferHeight) {
    return SetRenderTarget(nullptr);
  }
  renderTarget = nullptr;
  backBuffer.reset();
  DeviceResult result = DeviceResult::Ok;
  backBuffer = CreateTexture(parameters.BackBufferWidth, parameters.BackBufferHeight, PixelFormat::X8R8G8B8, true,
                             result);
  if (!backBuffer) return result;
  return SetRenderTarget(nullptr);
}

DeviceResult GraphicsDevice::Present() {
  if (!backBuffer) return DeviceResult::InvalidCall;
  context->MakeCurrent();
  const bool changed = FinishFrame();
  const bool repaintAsked = repaint.exchange(false);
  if (repaintAsked) presentsToSettle = kPresentsToSettle;
  FollowWindowSize();
  if (presentsToSettle > 0) --presentsToSettle;
  const int width = windowWidth, height = windowHeight;
  const bool sameWindow = width == shownWidth && height == shownHeight;
  if (!changed && !repaintAsked && sameWindow) return DeviceResult::Ok;
  // Nobody can look at a window of a driver that shows nothing: its copy is left out.
  const bool whole = context->Unseen() || CopyToWindow(width, height, repaintAsked || !sameWindow);
  MarkStartupStep("first-present");
  MarkStartupStepAfter("first-logo-frame", "movie-drawn");
  // A window not known to hold the whole picture is shown whole again.
  shownWidth = whole ? width : 0;
  shownHeight = whole ? height : 0;
  ++counts.shown;
  return DeviceResult::Ok;
}

bool GraphicsDevice::WindowSize(int& width, int& height) const {
  if (context->Unseen()) return false;
  width = windowWidth;
  height = windowHeight;
  return true;
}

void GraphicsDevice::FollowWindowSize() {
  if (presentsToSettle == 0) return;
  int width = 0, height = 0;
  context->WindowSize(width, height);
  if (width != windowWidth || height != windowHeight) presentsToSettle = kPresentsToSettle;
  windowWidth = width;
  windowHeight = height;
}

// A change within a window that shows the rest already goes to the window alone: only its
// pixels are copied there.
//
// The window's buffer takes the window's size when it is first drawn into after a swap (or
// during the swap): what it shows is known to be placed for `width` x `height` only where the
// window had that size from before the last swap until the picture was in the buffer.
bool GraphicsDevice::CopyToWindow(int width, int height, bool wholeWindow) {
  const PixelRect whole{0, 0, backBuffer->Width(), backBuffer->Height()};
  const PixelRect area = renderer->LastChanged(*backBuffer);
  const bool oneToOne = width == whole.right && height == whole.bottom;
  if (!wholeWindow && oneToOne && !(area == whole) && context->CanShowRegion()) {
    renderer->Show(*backBuffer, width, height, area);
    FollowWindowSize();
    if (windowWidth == width && windowHeight == height) {
      // The window's rows count from the bottom.
      context->ShowRegion(area.left, height - area.bottom, area.Width(), area.Height());
      return true;
    }
  }
  renderer->Show(*backBuffer, width, height, whole);
  FollowWindowSize();
  const bool kept = swappedWidth == width && swappedHeight == height && windowWidth == width && windowHeight == height;
  context->Swap();
  swappedWidth = windowWidth;
  swappedHeight = windowHeight;
  return kept;
}

bool GraphicsDevice::FinishFrame() {
  const bool compared = previousHeld && carriedOut == 0 && !drawEveryFrame;
  const FrameDamage damage = FrameDamage::Compare(compared ? &previous : nullptr, pending);
  bool changed = true;
  switch (damage.Result()) {
    case FrameDamage::Outcome::Unchanged:
      changed = false;
      ++counts.unchanged;
      break;
    case FrameDamage::Outcome::Partial:
      renderer->Run(pending, 0, pending.size(), &damage, false);
      changed = !damage.For(backBuffer->Stamp()).Empty();
      ++counts.partial;
      break;
    case FrameDamage::Outcome::Whole:
      renderer->Run(pending, carriedOut, pending.size(), nullptr, drawEveryFrame);
      ++counts.whole;
      break;
  }
  previous.clear();
  for (const DrawCommand& command : pending) previous.push_back(command.key);
  previousHeld = true;
  pending.clear();
  carriedOut = 0;
  ++frame;
  return changed;
}

void GraphicsDevice::CarryOutPending() {
  if (carriedOut == pending.size()) return;
  context->MakeCurrent();
  renderer->Run(pending, carriedOut, pending.size(), nullptr, drawEveryFrame);
  carriedOut = pending.size();
}

void GraphicsDevice::CarryOutDrawsUsing(const DeviceTexture& used) {
  if (used.UsedBy(frame, carriedOut)) CarryOutPending();
}

void GraphicsDevice::Record(DrawCommand command) {
  if (pending.size() - carriedOut >= kMaxPendingDraws) CarryOutPending();
  pending.push_back(command);
  command.target->NoteUse(frame, pending.size());
  if (command.texture) command.texture->NoteUse(frame, pending.size());
}

DeviceResult GraphicsDevice::BeginScene() { return DeviceResult::Ok; }
DeviceResult GraphicsDevice::EndScene() { return DeviceResult::Ok; }

DeviceResult GraphicsDevice::Clear(std::uint32_t argb) {
  if (!renderTarget) return DeviceResult::InvalidCall;
  DrawKey key;
  key.kind = DrawKey::Kind::Clear;
  key.target = renderTarget->Stamp();
  key.targetWidth = renderTarget->Width();
  key.targetHeight = renderTarget->Height();
  key.clearColour = argb;
  Record(DrawCommand{key, renderTarget, nullptr});
  return DeviceResult::Ok;
}

std::shared_ptr<DeviceTexture> GraphicsDevice::CreateTexture(int width, int height, PixelFormat format,
                                                             bool asRenderTarget, DeviceResult& result) {
  auto created = std::make_shared<DeviceTexture>(context, width, height, format, asRenderTarget);
  result = created->Allocate();
  if (result != DeviceResult::Ok) return nullptr;
  return created;
}

std::unique_ptr<VertexBuffer> GraphicsDevice::CreateVertexBuffer(DeviceResult& result) {
  result = DeviceResult::Ok;
  return std::make_unique<VertexBuffer>();
}

DeviceResult GraphicsDevice::SetRenderTarget(DeviceTexture* target) {
  if (target && !target->IsRenderTarget()) return DeviceResult::InvalidCall;
  renderTarget = target ? target : backBuffer.get();
  if (!renderTarget) return DeviceResult::InvalidCall;
  // Choosing a target makes the viewport the whole of it: callers draw into a new target
  // without setting a viewport of their own, and expect to reach all of it.
  SetViewport(Viewport{0, 0, static_cast<std::uint32_t>(renderTarget->Width()),
                       static_cast<std::uint32_t>(renderTarget->Height()), 0.0f, 1.0f});
  return DeviceResult::Ok;
}

bool GraphicsDevice::GetRenderTargetData(const DeviceTexture& target, std::vector<std::uint8_t>& pixels) {
  return target.IsRenderTarget() && target.Read(pixels);
}

void GraphicsDevice::SetViewport(const Viewport& value) { state.viewport = value; }

void GraphicsDevice::SetTransform(TransformState which, const Matrix& value) {
  Matrix* transforms[3] = {&state.world, &state.view, &state.projection};
  *transforms[static_cast<int>(which)] = value;
}

void GraphicsDevice::SetAlphaBlendEnable(bool enable) { state.blend = enable; }

void GraphicsDevice::SetBlendState(BlendOp op, BlendFactor source, BlendFactor destination) {
  state.blendEquation = op == BlendOp::Add ? GL_FUNC_ADD : GL_FUNC_REVERSE_SUBTRACT;
  state.blendSource = ToGl(source);
  state.blendDestination = ToGl(destination);
}

void GraphicsDevice::SetFilter(TextureFilter filter) { state.filter = filter; }

void GraphicsDevice::SetTexture(DeviceTexture* value) {
  texture = value;
  if (texture) texture->FlushPixels();
}

DeviceResult GraphicsDevice::DrawQuad(const VertexBuffer& buffer) {
  if (!renderTarget) return DeviceResult::InvalidCall;
  DrawKey key = state;
  key.target = renderTarget->Stamp();
  key.targetWidth = renderTarget->Width();
  key.targetHeight = renderTarget->Height();
  if (texture) {
    key.texture = texture->Stamp();
    key.textureWidth = texture->Width();
    key.textureHeight = texture->Height();
  }
  const auto& vertices = buffer.Vertices();
  std::copy(std::begin(vertices), std::end(vertices), key.vertices);
  Record(DrawCommand{key, renderTarget, texture});
  return DeviceResult::Ok;
}

}  // namespace Platform
