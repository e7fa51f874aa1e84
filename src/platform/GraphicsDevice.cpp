/*
 * A small drawing device over an OpenGL 3.3 core context, made through SDL. Create makes the
 * context on the device window, loads the GL functions and builds one shader program and two
 * samplers. Reset then sizes an offscreen back-buffer texture, the default target of all drawing.
 * Blend, filter and texture-use settings are cached, so repeated values make no GL call;
 * transforms and viewport are only marked dirty and reach the program in FlushUniforms, which
 * DrawQuad runs before each four-vertex triangle strip. Present blits the back buffer into the
 * window, flipped and scaled to the drawable size, and swaps.
 */
#include "platform/GraphicsDevice.h"

#include <SDL_video.h>

#include "platform/GlContext.h"
#include "platform/GlFunctions.h"

namespace Platform {
using namespace Gl;
namespace {

// Positions follow the row-vector convention (the matrices arrive as they are, so a
// column-major upload makes `M * v` the row vector times M). Depth [0, 1] becomes
// [-1, 1]; pixel centres move from integer coordinates to half ones, and y is turned so
// that row 0 of every target is the top row.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 diffuse;
layout(location = 2) in vec2 texcoord;
uniform mat4 world;
uniform mat4 view;
uniform mat4 projection;
uniform vec2 pixelShift;
out vec4 color;
out vec2 uv;
void main() {
  vec4 p = projection * (view * (world * vec4(position, 1.0)));
  p.z = p.z * 2.0 - p.w;
  p.x += pixelShift.x * p.w;
  p.y = pixelShift.y * p.w - p.y;
  gl_Position = p;
  color = diffuse;
  uv = texcoord;
}
)";

// The output colour is the vertex diffuse, multiplied by the stage-0 texture only when useTexture
// is nonzero.
const char* kFragmentShader = R"(#version 330 core
in vec4 color;
in vec2 uv;
uniform sampler2D stage0;
uniform int useTexture;
out vec4 fragment;
void main() {
  fragment = useTexture != 0 ? texture(stage0, uv) * color : color;
}
)";

// A failed compile returns 0 and its log is not read.
GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  glDeleteShader(shader);
  return 0;
}

GLenum ToGl(BlendFactor factor) {
  switch (factor) {
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SourceAlpha: return GL_SRC_ALPHA;
    case BlendFactor::InverseSourceAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  // Any factor not listed maps to GL_ONE.
  return GL_ONE;
}

}  // namespace

GraphicsDevice::GraphicsDevice(std::shared_ptr<GlContext> context) : context(std::move(context)) {
  // World, view and projection all start as identity matrices.
  for (Matrix& m : transforms) m = Matrix::Identity();
}

GraphicsDevice::~GraphicsDevice() {
  backBuffer.reset();
  context->MakeCurrent();
  // The program and samplers are deleted with this device's context current. A nonzero samplers[0]
  // stands for both samplers, since they are generated together.
  if (program) glDeleteProgram(program);
  if (samplers[0]) glDeleteSamplers(2, samplers);
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::Create(const PresentParameters& parameters, DeviceResult& result) {
  // result names the stage that failed: InvalidCall without a window, Fail for the context,
  // function loading or program, and after that whatever Reset returns.
  result = DeviceResult::InvalidCall;
  if (!parameters.hDeviceWindow) return nullptr;
  // These attributes must be set before SDL_GL_CreateContext. They ask for a double-buffered 3.3
  // core context, matching the shaders' version line.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GLContext gl = SDL_GL_CreateContext(parameters.hDeviceWindow);
  result = DeviceResult::Fail;
  if (!gl) return nullptr;
  // The device holds the context shared, and each texture it creates gets a weak reference to it.
  auto context = std::make_shared<GlContext>(parameters.hDeviceWindow, gl);
  context->MakeCurrent();
  if (!Gl::Load()) return nullptr;
  std::unique_ptr<GraphicsDevice> device(new GraphicsDevice(context));
  if (!device->CreateProgram()) return nullptr;
  result = device->Reset(parameters);
  if (result != DeviceResult::Ok) return nullptr;
  return device;
}

bool GraphicsDevice::CreateProgram() {
  GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  // program stays 0 when either shader failed to compile.
  if (vertex && fragment) {
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
  }
  // Each compiled shader is deleted whether or not linking ran; an attached shader is freed once
  // its program is.
  if (vertex) glDeleteShader(vertex);
  if (fragment) glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  if (program) glGetProgramiv(program, GL_LINK_STATUS, &linked);
  // Without a linked program creation stops here, and Create returns null.
  if (linked != GL_TRUE) return false;
  glUseProgram(program);
  worldLocation = glGetUniformLocation(program, "world");
  viewLocation = glGetUniformLocation(program, "view");
  projectionLocation = glGetUniformLocation(program, "projection");
  pixelShiftLocation = glGetUniformLocation(program, "pixelShift");
  useTextureLocation = glGetUniformLocation(program, "useTexture");
  // stage0 samples texture unit 0, the only unit DrawQuad binds a texture to.
  glUniform1i(glGetUniformLocation(program, "stage0"), 0);

  glGenSamplers(2, samplers);
  // Sampler 0 filters by nearest point and sampler 1 linearly; both clamp at the edges. SetFilter
  // later swaps them on unit 0.
  const GLint filters[2] = {GL_NEAREST, GL_LINEAR};
  for (int i = 0; i < 2; ++i) {
    glSamplerParameteri(samplers[i], GL_TEXTURE_MIN_FILTER, filters[i]);
    glSamplerParameteri(samplers[i], GL_TEXTURE_MAG_FILTER, filters[i]);
    glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindSampler(0, samplers[0]);
  glActiveTexture(GL_TEXTURE0);
  // With no depth test and no culling, quads are drawn in call order whatever their winding.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  return true;
}

// There is no lost-device state, so this always reports Ok.
DeviceResult GraphicsDevice::TestCooperativeLevel() const { return DeviceResult::Ok; }

DeviceResult GraphicsDevice::Reset(const PresentParameters& value) {
  // A zero or negative size is refused before any parameter changes.
  if (value.BackBufferWidth <= 0 || value.BackBufferHeight <= 0) return DeviceResult::InvalidCall;
  parameters = value;
  // When the new parameters name no window, the context's own window is kept.
  if (!parameters.hDeviceWindow) parameters.hDeviceWindow = context->Window();
  ApplyWindowMode();
  return ResizeBackBuffer();
}

void GraphicsDevice::ApplyWindowMode() {
  SDL_Window* window = parameters.hDeviceWindow;
  // Only desktop fullscreen is used; the window mode changes only when it differs from what
  // Windowed asks for, with 0 meaning fullscreen.
  bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (fullscreen != (parameters.Windowed == 0))
    SDL_SetWindowFullscreen(window, parameters.Windowed == 0 ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

DeviceResult GraphicsDevice::ResizeBackBuffer() {
  // At the same size the existing back buffer and its contents are kept, and it is only selected
  // as the target again.
  if (backBuffer && backBuffer->Width() == parameters.BackBufferWidth &&
      backBuffer->Height() == parameters.BackBufferHeight) {
    return SetRenderTarget(nullptr);
  }
  // renderTarget is cleared before the old back buffer is released. If the new texture fails, it
  // stays null and Clear and DrawQuad return InvalidCall.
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
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(parameters.hDeviceWindow, &width, &height);
  // A back buffer the size of the drawable is copied pixel for pixel; otherwise it is scaled
  // linearly, for example 800 × 600 into 1600 × 1200.
  bool sameSize = width == backBuffer->Width() && height == backBuffer->Height();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer->Framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The destination y runs from height down to 0. This turns the back buffer, whose row 0 is its
  // top row, right side up in the window.
  glBlitFramebuffer(0, 0, backBuffer->Width(), backBuffer->Height(), 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
  SDL_GL_SwapWindow(parameters.hDeviceWindow);
  // The blit left the window bound for drawing, so the current target is bound again.
  BindTarget();
  return DeviceResult::Ok;
}

// Scenes need no GL work, so both calls always succeed.
DeviceResult GraphicsDevice::BeginScene() { return DeviceResult::Ok; }
DeviceResult GraphicsDevice::EndScene() { return DeviceResult::Ok; }

DeviceResult GraphicsDevice::Clear(std::uint32_t argb) {
  if (!renderTarget) return DeviceResult::InvalidCall;
  context->MakeCurrent();
  BindTarget();
  // Channels are read from 0xAARRGGBB: 0x80FF0000 clears to red 1.0 with alpha 128/255, about 0.5.
  auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
  glClearColor(channel(16), channel(8), channel(0), channel(24));
  // glClear is not limited by the viewport, so the whole target is cleared.
  glClear(GL_COLOR_BUFFER_BIT);
  return DeviceResult::Ok;
}

std::shared_ptr<DeviceTexture> GraphicsDevice::CreateTexture(int width, int height, PixelFormat format,
                                                             bool asRenderTarget, DeviceResult& result) {
  // The texture gets the context as a weak reference only.
  auto created = std::make_shared<DeviceTexture>(context, width, height, format, asRenderTarget);
  result = created->Allocate();
  BindTarget();
  if (result != DeviceResult::Ok) return nullptr;
  return created;
}

std::unique_ptr<VertexBuffer> GraphicsDevice::CreateVertexBuffer(DeviceResult& result) {
  auto created = std::make_unique<VertexBuffer>(context);
  // Any failure of Create is reported as OutOfVideoMemory.
  result = created->Create() ? DeviceResult::Ok : DeviceResult::OutOfVideoMemory;
  if (result != DeviceResult::Ok) return nullptr;
  return created;
}

DeviceResult GraphicsDevice::SetRenderTarget(DeviceTexture* target) {
  // Only textures created as render targets, which have a framebuffer, can be chosen; null selects
  // the back buffer.
  if (target && !target->IsRenderTarget()) return DeviceResult::InvalidCall;
  renderTarget = target ? target : backBuffer.get();
  // Null here means there is no back buffer yet.
  if (!renderTarget) return DeviceResult::InvalidCall;
  // Choosing a target makes the viewport the whole of it: callers draw into a new target
  // without setting a viewport of their own, and expect to reach all of it.
  SetViewport(Viewport{0, 0, static_cast<std::uint32_t>(renderTarget->Width()),
                       static_cast<std::uint32_t>(renderTarget->Height()), 0.0f, 1.0f});
  BindTarget();
  return DeviceResult::Ok;
}

void GraphicsDevice::BindTarget() {
  context->MakeCurrent();
  // With no target, framebuffer 0, the window, is bound.
  glBindFramebuffer(GL_FRAMEBUFFER, renderTarget ? renderTarget->Framebuffer() : 0);
}

bool GraphicsDevice::GetRenderTargetData(const DeviceTexture& target, std::vector<std::uint8_t>& pixels) {
  if (!target.IsRenderTarget()) return false;
  context->MakeCurrent();
  // Four bytes a pixel: an 800 × 600 target needs 1,920,000 bytes. The vector is resized even if
  // the read fails.
  pixels.resize(static_cast<std::size_t>(target.Width()) * target.Height() * 4);
  // Earlier errors are cleared, so the glGetError below reports only this read.
  ClearErrors();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.Framebuffer());
  // A row of 4-byte pixels is always a multiple of 4 bytes, so rows are packed with no padding.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // GL reads up from framebuffer row 0, where the vertex shader's y turn puts the target's top
  // row, so the pixels arrive top row first.
  glReadPixels(0, 0, target.Width(), target.Height(), GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
  BindTarget();
  return glGetError() == GL_NO_ERROR;
}

void GraphicsDevice::SetViewport(const Viewport& value) {
  viewport = value;
  viewportDirty = true;
}

void GraphicsDevice::SetTransform(TransformState state, const Matrix& value) {
  int index = static_cast<int>(state);
  // An unchanged matrix is neither stored again nor marked for upload.
  if (transforms[index] == value) return;
  transforms[index] = value;
  transformDirty[index] = true;
}

void GraphicsDevice::SetAlphaBlendEnable(bool enable) {
  // A repeated setting makes no GL call.
  if (blendEnabled == static_cast<int>(enable)) return;
  blendEnabled = enable;
  context->MakeCurrent();
  if (enable)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
}

void GraphicsDevice::SetBlendState(BlendOp op, BlendFactor source, BlendFactor destination) {
  // Op, source and destination are packed into one int, 4 bits for each factor, as the key for
  // skipping repeated settings.
  const int state = static_cast<int>(op) << 8 | static_cast<int>(source) << 4 | static_cast<int>(destination);
  if (blendState == state) return;
  blendState = state;
  context->MakeCurrent();
  // Any op other than Add blends as reverse subtract.
  glBlendEquation(op == BlendOp::Add ? GL_FUNC_ADD : GL_FUNC_REVERSE_SUBTRACT);
  glBlendFunc(ToGl(source), ToGl(destination));
}

void GraphicsDevice::SetFilter(TextureFilter filter) {
  if (filterState == static_cast<int>(filter)) return;
  filterState = static_cast<int>(filter);
  context->MakeCurrent();
  // The sampler bound to unit 0 decides filtering for any texture there: Point selects sampler 0,
  // every other filter sampler 1.
  glBindSampler(0, samplers[filter == TextureFilter::Point ? 0 : 1]);
}

void GraphicsDevice::SetTexture(DeviceTexture* value) {
  texture = value;
  // Pending CPU edits of the texture are uploaded here, before the next DrawQuad samples it.
  if (texture) texture->FlushPixels();
}

void GraphicsDevice::FlushUniforms() {
  // The transform at index 0 goes to world, 1 to view and 2 to projection.
  const int locations[3] = {worldLocation, viewLocation, projectionLocation};
  for (int i = 0; i < 3; ++i) {
    if (!transformDirty[i]) continue;
    // GL_FALSE uploads the matrix as it is stored; the shader relies on this for its row-vector
    // use.
    glUniformMatrix4fv(locations[i], 1, GL_FALSE, &transforms[i].m[0][0]);
    transformDirty[i] = false;
  }
  if (viewportDirty) {
    glViewport(static_cast<GLint>(viewport.X), static_cast<GLint>(viewport.Y), static_cast<GLsizei>(viewport.Width),
               static_cast<GLsizei>(viewport.Height));
    // Depth [MinZ, MaxZ] maps into the window depth range; the shader has already moved z from [0,
    // 1] to [-1, 1].
    glDepthRange(viewport.MinZ, viewport.MaxZ);
    // Clip space spans 2 units over Width pixels, so 1/Width is half a pixel; on an 800-wide
    // viewport the shift is 1/800. A zero size gives no shift.
    glUniform2f(pixelShiftLocation, viewport.Width ? 1.0f / viewport.Width : 0.0f,
                viewport.Height ? 1.0f / viewport.Height : 0.0f);
    viewportDirty = false;
  }
}

DeviceResult GraphicsDevice::DrawQuad(const VertexBuffer& buffer) {
  // Drawing needs both a target and a vertex array.
  if (!renderTarget || !buffer.VertexArray()) return DeviceResult::InvalidCall;
  context->MakeCurrent();
  glUseProgram(program);
  FlushUniforms();
  // The useTexture uniform is written only when texturing turns on or off.
  if (useTexture != (texture != nullptr)) {
    useTexture = texture != nullptr;
    glUniform1i(useTextureLocation, useTexture ? 1 : 0);
  }
  // A texture left bound from an earlier draw stays bound; with useTexture at 0 the shader does
  // not sample it.
  if (texture) glBindTexture(GL_TEXTURE_2D, texture->Name());
  glBindVertexArray(buffer.VertexArray());
  // Each buffer is drawn as one triangle strip of kVertexCount vertices.
  glDrawArrays(GL_TRIANGLE_STRIP, 0, VertexBuffer::kVertexCount);
  return DeviceResult::Ok;
}

}  // namespace Platform
