/*
 * Holds one quad's four vertices in a dynamic OpenGL buffer behind a vertex array that maps
 * position, colour and texture coordinates to attributes 0, 1 and 2. Every GL call first makes the
 * owning context current. Once that context is gone, creation and writes fail and the destructor
 * deletes nothing.
 */
#include "platform/VertexBuffer.h"

#include <cstddef>
#include <cstring>

#include "platform/GlContext.h"
#include "platform/GlFunctions.h"

namespace Platform {
using namespace Gl;

VertexBuffer::VertexBuffer(std::weak_ptr<GlContext> context) : context(std::move(context)) {}

VertexBuffer::~VertexBuffer() {
  auto owner = context.lock();
  if (!owner) return;
  owner->MakeCurrent();
  if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
  if (buffer) glDeleteBuffers(1, &buffer);
}

bool VertexBuffer::Create() {
  auto owner = context.lock();
  if (!owner) return false;
  owner->MakeCurrent();
  // Clears earlier errors so that the check at the end reports only errors from this setup.
  ClearErrors();
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, kSize, nullptr, GL_DYNAMIC_DRAW);
  const GLsizei stride = sizeof(QuadVertex);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, x)));
  // The diffuse colour is stored B, G, R, A, as the 32-bit ARGB value lies in memory.
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(QuadVertex, diffuse)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, u)));
  for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
  // Unbinding keeps later vertex-array calls from changing this setup.
  glBindVertexArray(0);
  return glGetError() == GL_NO_ERROR;
}

bool VertexBuffer::Write(const QuadVertex (&vertices)[kVertexCount]) {
  auto owner = context.lock();
  if (!owner || !buffer) return false;
  // Compared byte for byte against the last vertices written, which `written` keeps.
  if (hasWritten && std::memcmp(written, vertices, kSize) == 0) return true;
  std::memcpy(written, vertices, kSize);
  hasWritten = true;
  owner->MakeCurrent();
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferSubData(GL_ARRAY_BUFFER, 0, kSize, vertices);
  return true;
}

}  // namespace Platform
