/*
 * Turns runs of recorded DrawCommands into GL calls. Run stages every command's vertices in one
 * stream buffer. FindHidden then walks the run backwards to mark commands that later ones paint
 * over. The forward pass carries out each remaining command as a clear, a framebuffer blit or a
 * triangle strip, scissored to its damage area. `bound` caches the GL state set during a run so
 * that repeated calls are skipped; it resets at each Run and is marked unknown wherever a blit
 * rebinds framebuffers. Create must succeed before Run, and Show blits the back buffer to the
 * window turned upright.
 */
#include "platform/gl/GlRenderer.h"

#include <algorithm>
#include <cstddef>

#include "platform/gl/DeviceTexture.h"
#include "platform/gl/GlContext.h"
#include "platform/gl/GlFunctions.h"
#include "platform/gl/VertexBuffer.h"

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

// Untextured draws output the diffuse colour alone; textured ones multiply the sample by it.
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

// Returns 0 on a failed compile after deleting the shader, so callers test for zero.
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

}  // namespace

// Each object is deleted only if it was created; both samplers come from one call, so testing the
// first stands for the pair.
GlRenderer::~GlRenderer() {
  if (program) glDeleteProgram(program);
  if (samplers[0]) glDeleteSamplers(2, samplers);
  if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
  if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
  if (readFramebuffer) glDeleteFramebuffers(1, &readFramebuffer);
}

bool GlRenderer::Create() {
  GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (vertex && fragment) {
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
  }
  // Deleting attached shaders only flags them; the linked program keeps what it needs.
  if (vertex) glDeleteShader(vertex);
  if (fragment) glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  // If either compile failed, `program` stays 0, `linked` stays GL_FALSE and Create reports
  // failure.
  if (program) glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) return false;
  glUseProgram(program);
  const char* transforms[3] = {"world", "view", "projection"};
  for (int i = 0; i < 3; ++i) transformLocations[i] = glGetUniformLocation(program, transforms[i]);
  pixelShiftLocation = glGetUniformLocation(program, "pixelShift");
  useTextureLocation = glGetUniformLocation(program, "useTexture");
  // Points `stage0` at unit 0, the unit made active below and the one DrawQuad binds textures to.
  glUniform1i(glGetUniformLocation(program, "stage0"), 0);

  glGenSamplers(2, samplers);
  // Sampler 0 filters by point and sampler 1 linearly; ApplyState picks between them by the key's
  // filter.
  const GLint filters[2] = {GL_NEAREST, GL_LINEAR};
  for (int i = 0; i < 2; ++i) {
    glSamplerParameteri(samplers[i], GL_TEXTURE_MIN_FILTER, filters[i]);
    glSamplerParameteri(samplers[i], GL_TEXTURE_MAG_FILTER, filters[i]);
    glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);

  // Drops earlier errors so that the check at the end covers only this setup.
  ClearErrors();
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  glGenBuffers(1, &vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  // The attributes are interleaved, so every one steps by the size of a whole vertex.
  const GLsizei stride = sizeof(QuadVertex);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, x)));
  // The diffuse colour is stored B, G, R, A, as the 32-bit ARGB value lies in memory.
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(QuadVertex, diffuse)));
  // Each vertex attribute reads its field at that field's offset within QuadVertex.
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, u)));
  for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
  glGenFramebuffers(1, &readFramebuffer);
  // Setup fails if any of these GL calls raised an error.
  return glGetError() == GL_NO_ERROR;
}

// For example, a 640 x 480 target with damage {600, 400, 700, 500} gives the area {600, 400, 640,
// 480}.
PixelRect GlRenderer::Area(const DrawCommand& command, const FrameDamage* damage) const {
  const PixelRect whole{0, 0, command.key.targetWidth, command.key.targetHeight};
  return damage ? damage->For(command.key.target).Intersection(whole) : whole;
}

void GlRenderer::Run(const std::vector<DrawCommand>& commands, std::size_t begin, std::size_t end,
                     const FrameDamage* damage, bool asRecorded) {
  // The damage is recorded even for an empty run, so LastChanged answers for this call.
  lastFollowedDamage = damage != nullptr;
  if (damage) lastDamage = *damage;
  if (begin >= end) return;
  staged.clear();
  // Clears are staged too, so command i's vertices always begin at (i - begin) * kVertexCount, the
  // offset DrawQuad is given.
  for (std::size_t i = begin; i < end; ++i)
    staged.insert(staged.end(), std::begin(commands[i].key.vertices), std::end(commands[i].key.vertices));
  // GL calls made between runs, such as Show, are not tracked, so every cached value starts out
  // unknown.
  bound = Bound{};
  glUseProgram(program);
  glBindVertexArray(vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staged.size() * sizeof(QuadVertex)), staged.data(),
               GL_STREAM_DRAW);
  // Matches `bound.scissor`, which starts false.
  glDisable(GL_SCISSOR_TEST);

  FindHidden(commands, begin, end, damage, asRecorded);
  for (std::size_t i = begin; i < end; ++i) {
    const DrawCommand& command = commands[i];
    const PixelRect area = Area(command, damage);
    if (area.Empty() || hidden[i - begin]) continue;
    QuadGeometry::Copy copy;
    if (command.key.kind == DrawKey::Kind::Clear) {
      BindTarget(*command.target, area);
      Clear(command.key);
    } else if (!asRecorded && AsCopy(command, copy)) {
      CopyPixels(command, copy, area);
    } else {
      BindTarget(*command.target, area);
      DrawQuad(command, static_cast<int>((i - begin) * VertexBuffer::kVertexCount), asRecorded);
    }
  }
  // Leaves scissoring off so that GL calls made after the run, such as Show's blit, are not
  // clipped.
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::BindTarget(const DeviceTexture& target, const PixelRect& area) {
  if (bound.framebuffer != target.Framebuffer()) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer());
    bound.framebuffer = target.Framebuffer();
  }
  // The scissor test is on only when the area falls short of the whole target.
  const bool scissor = !(area == PixelRect{0, 0, target.Width(), target.Height()});
  if (scissor != bound.scissor) {
    if (scissor)
      glEnable(GL_SCISSOR_TEST);
    else
      glDisable(GL_SCISSOR_TEST);
    bound.scissor = scissor;
  }
  if (scissor && !(area == bound.scissorRect)) {
    // The shader turns y so that a target's row 0 is GL's row 0, so `area.top` serves unchanged as
    // the scissor's y.
    glScissor(area.left, area.top, area.Width(), area.Height());
    bound.scissorRect = area;
  }
}

void GlRenderer::Clear(const DrawKey& key) {
  // Reads one byte of the ARGB value: shift 16 is red, 8 green, 0 blue and 24 alpha. For example,
  // 0x80FF0000 gives (1, 0, 0, 128/255).
  auto channel = [&key](int shift) { return static_cast<float>((key.clearColour >> shift) & 0xFF) / 255.0f; };
  glClearColor(channel(16), channel(8), channel(0), channel(24));
  glClear(GL_COLOR_BUFFER_BIT);
}

// Walks the run backwards: a draw that a later opaque one paints over in full, with no
// draw between that samples its target, changes no pixel anyone sees.
void GlRenderer::FindHidden(const std::vector<DrawCommand>& commands, std::size_t begin, std::size_t end,
                            const FrameDamage* damage, bool asRecorded) {
  // One flag per command of the run, all clear when `asRecorded`.
  hidden.assign(end - begin, 0);
  if (asRecorded) return;
  covered.clear();
  auto isCovered = [this](const DeviceTexture* target) {
    return std::find(covered.begin(), covered.end(), target) != covered.end();
  };
  // Counting `i` down this way reaches `begin` without wrapping when `begin` is 0.
  for (std::size_t i = end; i-- > begin;) {
    const DrawCommand& command = commands[i];
    // Commands on the same target share the same area, so a later draw covering its own area
    // covers this one's too.
    if (isCovered(command.target)) {
      hidden[i - begin] = 1;
    } else if (Covers(command, Area(command, damage))) {
      covered.push_back(command.target);
    }
    // A command that samples a texture reads that texture's earlier pixels, so draws into it
    // before this point must stay.
    if (command.texture) covered.erase(std::remove(covered.begin(), covered.end(), command.texture), covered.end());
  }
}

bool GlRenderer::Covers(const DrawCommand& command, const PixelRect& area) const {
  QuadGeometry::Copy copy;
  // A copy covers the area when its destination, clipped to the quad's reach, contains the area.
  if (AsCopy(command, copy)) return copy.target.Intersection(QuadGeometry::Reach(command.key)).Contains(area);
  const bool textureOpaque = command.texture && context.HoldsOpaquePicture(*command.texture);
  PixelRect covered;
  // PaintsOver fills `covered` with the rectangle painted regardless of what was there.
  return QuadGeometry::PaintsOver(command.key, textureOpaque, covered) && covered.Contains(area);
}

// A render target without alpha is read through its own framebuffer, a picture opaque
// throughout through one it is lent to for the copy.
bool GlRenderer::AsCopy(const DrawCommand& command, QuadGeometry::Copy& copy) const {
  const DeviceTexture* source = command.texture;
  // Only a textured quad into a target without alpha qualifies, since the copied alpha is never
  // shown there.
  if (command.key.kind != DrawKey::Kind::Quad || !source || command.target->Format() != PixelFormat::X8R8G8B8)
    return false;
  // A render-target source needs no alpha; any other source needs the shared read framebuffer and
  // an opaque picture.
  const bool readable = source->IsRenderTarget() ? source->Format() == PixelFormat::X8R8G8B8
                                                 : readFramebuffer != 0 && context.HoldsOpaquePicture(*source);
  return readable && QuadGeometry::IsCopy(command.key, source->Width(), source->Height(), true, copy);
}

// The copy writes the source's stored alpha where the draw would write 255; a target
// without alpha never shows either.
void GlRenderer::CopyPixels(const DrawCommand& command, const QuadGeometry::Copy& copy, const PixelRect& area) {
  // For example, with copy target left 100, source left 10 and `to.left` 120, the code below
  // computes a source left of 30.
  const PixelRect to = copy.target.Intersection(QuadGeometry::Reach(command.key)).Intersection(area);
  if (to.Empty()) return;
  const int fromLeft = copy.sourceLeft + to.left - copy.target.left;
  const int fromTop = copy.sourceTop + to.top - copy.target.top;
  // A blit is clipped by the scissor test; `to` is already clipped to the area instead.
  if (bound.scissor) {
    glDisable(GL_SCISSOR_TEST);
    bound.scissor = false;
  }
  const bool lent = !command.texture->IsRenderTarget();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, lent ? readFramebuffer : command.texture->Framebuffer());
  if (lent)
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, command.texture->Name(), 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, command.target->Framebuffer());
  // Source and destination rectangles are the same size, so GL_NEAREST copies one pixel to one
  // pixel.
  glBlitFramebuffer(fromLeft, fromTop, fromLeft + to.Width(), fromTop + to.Height(), to.left, to.top, to.right,
                    to.bottom, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Lent no longer, so that the texture can go when its owner deletes it.
  if (lent) glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  // Both framebuffer bindings changed, so the next BindTarget must rebind.
  bound.framebuffer = ~0u;
}

void GlRenderer::ApplyState(const DrawKey& key, bool replaces) {
  if (!(bound.viewport == key.viewport)) {
    const Viewport& vp = key.viewport;
    glViewport(static_cast<GLint>(vp.X), static_cast<GLint>(vp.Y), static_cast<GLsizei>(vp.Width),
               static_cast<GLsizei>(vp.Height));
    // Depth comes from the viewport; the shader then maps [0, 1] to [-1, 1].
    glDepthRange(vp.MinZ, vp.MaxZ);
    // A pixel spans 2/width in clip space, so 1/width is half a pixel; for example, a width of 640
    // gives 0.0015625. A zero size gives 0 rather than dividing by zero.
    glUniform2f(pixelShiftLocation, vp.Width ? 1.0f / vp.Width : 0.0f, vp.Height ? 1.0f / vp.Height : 0.0f);
    bound.viewport = vp;
  }
  const Matrix* transforms[3] = {&key.world, &key.view, &key.projection};
  for (int i = 0; i < 3; ++i) {
    if (bound.transformsKnown[i] && bound.transforms[i] == *transforms[i]) continue;
    // Uploaded without transposing, as the shader's row-vector convention needs.
    glUniformMatrix4fv(transformLocations[i], 1, GL_FALSE, &transforms[i]->m[0][0]);
    bound.transforms[i] = *transforms[i];
    bound.transformsKnown[i] = true;
  }
  // Blending a draw that replaces what was there would only cost the reading.
  const bool blend = key.blend && !replaces;
  // `bound.blend` starts at -1, so the first draw of a run always sets blending.
  if (bound.blend != static_cast<int>(blend)) {
    if (blend)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    bound.blend = blend;
  }
  // The device never sets an equation of 0, so the first draw of a run always sets the equation
  // and both factors.
  if (bound.equation != key.blendEquation || bound.source != key.blendSource ||
      bound.destination != key.blendDestination) {
    glBlendEquation(key.blendEquation);
    glBlendFunc(key.blendSource, key.blendDestination);
    bound.equation = key.blendEquation;
    bound.source = key.blendSource;
    bound.destination = key.blendDestination;
  }
  if (bound.filter != static_cast<int>(key.filter)) {
    // A sampler bound to unit 0 overrides the texture's own filter and wrap parameters.
    glBindSampler(0, samplers[key.filter == TextureFilter::Point ? 0 : 1]);
    bound.filter = static_cast<int>(key.filter);
  }
}

void GlRenderer::DrawQuad(const DrawCommand& command, int first, bool asRecorded) {
  const bool textureOpaque = command.texture && context.HoldsOpaquePicture(*command.texture);
  // With `asRecorded`, blending follows the key exactly.
  ApplyState(command.key, !asRecorded && QuadGeometry::Replaces(command.key, textureOpaque));
  const bool textured = command.texture != nullptr;
  if (bound.useTexture != static_cast<int>(textured)) {
    glUniform1i(useTextureLocation, textured ? 1 : 0);
    bound.useTexture = textured;
  }
  // Rebinds only when the texture name differs from the one bound last.
  if (textured && bound.texture != command.texture->Name()) {
    glBindTexture(GL_TEXTURE_2D, command.texture->Name());
    bound.texture = command.texture->Name();
  }
  // Draws this command's vertices from the shared staged buffer, starting at `first`.
  glDrawArrays(GL_TRIANGLE_STRIP, first, VertexBuffer::kVertexCount);
}

// The damage is looked up by the target's stamp; without damage, the whole target counts as
// changed.
PixelRect GlRenderer::LastChanged(const DeviceTexture& target) const {
  const PixelRect whole{0, 0, target.Width(), target.Height()};
  return lastFollowedDamage ? lastDamage.For(target.Stamp()).Intersection(whole) : whole;
}

void GlRenderer::Show(const DeviceTexture& backBuffer, int width, int height, const PixelRect& area) {
  const bool sameSize = width == backBuffer.Width() && height == backBuffer.Height();
  const PixelRect from = sameSize ? area : PixelRect{0, 0, backBuffer.Width(), backBuffer.Height()};
  // The back buffer keeps its top row first; the window's rows count from the bottom.
  const int toTop = sameSize ? height - from.top : height;
  const int toBottom = sameSize ? height - from.bottom : 0;
  const int toLeft = sameSize ? from.left : 0;
  const int toRight = sameSize ? from.right : width;
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer.Framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(from.left, from.top, from.right, from.bottom, toLeft, toTop, toRight, toBottom, GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
}

}  // namespace Platform
