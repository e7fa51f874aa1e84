/*
 * Declares the OpenGL entry points the graphics device calls, as one X-macro list of (pointer type
 * from glcorearb.h, GL function name) pairs. The list is expanded three times: here into extern
 * declarations, in GlFunctions.cpp into definitions that start as null, and in Load into
 * assignments from SDL_GL_GetProcAddress under each stringised name. Adding a function therefore
 * takes one line in the list, and its declaration, definition and loading follow. Load needs a
 * current context and reports false if any pointer stays null; until it runs, every pointer is
 * null. ClearErrors drains at most sixteen pending errors, so a check made afterwards sees only
 * errors its own calls raised.
 */
#pragma once
#include <GL/glcorearb.h>

// The OpenGL 3.3 core entry points the graphics device uses, loaded through SDL once a
// context exists.
#define ORVANE_GL_FUNCTIONS(X)                                        \
  X(PFNGLGETERRORPROC, glGetError)                                    \
  X(PFNGLGETINTEGERVPROC, glGetIntegerv)                              \
  X(PFNGLGENTEXTURESPROC, glGenTextures)                              \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                        \
  X(PFNGLBINDTEXTUREPROC, glBindTexture)                              \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                          \
  X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                \
  X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                          \
  X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                          \
  X(PFNGLGETTEXIMAGEPROC, glGetTexImage)                              \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei)                              \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                      \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                      \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)            \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)        \
  X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                      \
  X(PFNGLREADPIXELSPROC, glReadPixels)                                \
  X(PFNGLVIEWPORTPROC, glViewport)                                    \
  X(PFNGLSCISSORPROC, glScissor)                                      \
  X(PFNGLDEPTHRANGEPROC, glDepthRange)                                \
  X(PFNGLCLEARCOLORPROC, glClearColor)                                \
  X(PFNGLCLEARPROC, glClear)                                          \
  X(PFNGLENABLEPROC, glEnable)                                        \
  X(PFNGLDISABLEPROC, glDisable)                                      \
  X(PFNGLBLENDFUNCPROC, glBlendFunc)                                  \
  X(PFNGLBLENDEQUATIONPROC, glBlendEquation)                          \
  X(PFNGLCREATESHADERPROC, glCreateShader)                            \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                            \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                          \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                              \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                            \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                          \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                            \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                              \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                            \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                          \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                                \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                    \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                                  \
  X(PFNGLUNIFORM2FPROC, glUniform2f)                                  \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                      \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                      \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                                \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                          \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                                \
  X(PFNGLBUFFERDATAPROC, glBufferData)                                \
  X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                          \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)              \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)      \
  X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                \
  X(PFNGLGENSAMPLERSPROC, glGenSamplers)                              \
  X(PFNGLDELETESAMPLERSPROC, glDeleteSamplers)                        \
  X(PFNGLBINDSAMPLERPROC, glBindSampler)                              \
  X(PFNGLSAMPLERPARAMETERIPROC, glSamplerParameteri)                  \
  X(PFNGLFINISHPROC, glFinish)

namespace Platform::Gl {

// Each X(type, name) becomes `extern type name;` inside Platform::Gl. Callers bring the names in
// with `using namespace Gl` and call them by their plain GL names.
#define ORVANE_GL_DECLARE(type, name) extern type name;
// The single definition of each pointer comes from the matching expansion in GlFunctions.cpp.
ORVANE_GL_FUNCTIONS(ORVANE_GL_DECLARE)
#undef ORVANE_GL_DECLARE

// Loads every entry point from the current context; false when one is missing.
bool Load();
// Forgets the errors earlier calls left, so that the next check sees only its own.
void ClearErrors();

}  // namespace Platform::Gl
