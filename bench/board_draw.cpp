// One frame of 6 full-screen alpha-blended boards and 200 boards of 64 x 64 drawn through
// the board API and shown, against the same quads drawn straight through OpenGL into the
// same screen target and shown the same way in the same run; and the time to load a
// 1024 x 576 PNG into a board. The device carries out every frame whole, as recorded.
//   bench_board_draw [FRAMES]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <vector>

#include "BenchSupport.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"
#include "platform/gl/GlFunctions.h"
#include "platform/gl/ImageCodec.h"

using namespace Platform::Gl;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 576;
constexpr int kLarge = 6;
constexpr int kSmall = 200;
constexpr int kSmallSide = 64;

// The same quads as plain OpenGL: one static buffer of every quad in clip space, one
// draw a quad with its texture bound, the blend state set once.
class RawQuads {
public:
  RawQuads(const std::vector<Drawing::TextureBoard*>& boards) {
    const char* vs = "#version 330 core\nlayout(location=0) in vec2 p; layout(location=1) in vec2 t; out vec2 uv;"
                     "void main(){ uv = t; gl_Position = vec4(p, 0.0, 1.0); }";
    const char* fs = "#version 330 core\nin vec2 uv; uniform sampler2D s; out vec4 c;"
                     "void main(){ c = texture(s, uv); }";
    program = glCreateProgram();
    for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, vs}, {GL_FRAGMENT_SHADER, fs}}) {
      GLuint shader = glCreateShader(kind);
      glShaderSource(shader, 1, &source, nullptr);
      glCompileShader(shader);
      glAttachShader(program, shader);
      glDeleteShader(shader);
    }
    glLinkProgram(program);
    std::vector<float> data;
    for (const auto* board : boards) {
      auto ndcX = [](float x) { return (x + 0.5f) / kWidth * 2.0f - 1.0f; };
      auto ndcY = [](float y) { return 1.0f - (y + 0.5f) / kHeight * 2.0f; };
      const float l = board->x - 0.5f, r = board->x + board->vertex->width - 0.5f;
      const float t = board->y - 0.5f, b = board->y + board->vertex->height - 0.5f;
      const float quad[4][4] = {{ndcX(r), -ndcY(t), 1, 0}, {ndcX(r), -ndcY(b), 1, 1},
                                {ndcX(l), -ndcY(t), 0, 0}, {ndcX(l), -ndcY(b), 0, 1}};
      for (const auto& v : quad) data.insert(data.end(), v, v + 4);
      textures.push_back(board->texture->d3dTexture->Name());
    }
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, data.size() * sizeof(float), data.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
  }

  void Draw(unsigned framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glBindVertexArray(vertexArray);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (std::size_t i = 0; i < textures.size(); ++i) {
      glBindTexture(GL_TEXTURE_2D, textures[i]);
      glDrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(i * 4), 4);
    }
  }

  GLuint program = 0, vertexArray = 0, buffer = 0;
  std::vector<GLuint> textures;
};

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : FullOrShort(200, 60);
  BenchScreen screen(kWidth, kHeight);
  if (!screen.Ready()) return 1;
  Drawing::TextureBoardManager& boards = screen.boards;
  const std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  const std::string large = WritePng(folder + "/bench-large.png", kWidth, kHeight, 1);
  const std::string small = WritePng(folder + "/bench-small.png", kSmallSide, kSmallSide, 2);

  // Load time: each load decodes and uploads, the board released before the next.
  auto loadTime = [&](const std::string& path) {
    std::vector<double> loads;
    for (int i = 0, runs = FullOrShort(30, 1); i < runs; ++i) {
      double start = NowMs();
      Drawing::TextureBoard* board = boards.CreateBoardFromImage(path);
      glFinish();
      loads.push_back(NowMs() - start);
      boards.ReleaseBoard(board);
    }
    return Median(loads);
  };
  const double noiseLoad = loadTime(large);
  const double smoothLoad = loadTime(WritePng(folder + "/bench-smooth.png", kWidth, kHeight, 0));

  std::vector<Drawing::TextureBoard*> drawn;
  for (int i = 0; i < kLarge; ++i) {
    drawn.push_back(boards.CreateBlankBoard(kWidth, kHeight, 0));
    drawn.back()->LoadTexture(large);
    drawn.back()->SetSourceRect(0, 0);
  }
  for (int i = 0; i < kSmall; ++i) {
    Drawing::TextureBoard* board = boards.CreateBoardFromImage(small);
    board->x = (i * 97) % (kWidth - kSmallSide);
    board->y = (i * 53) % (kHeight - kSmallSide);
    drawn.push_back(board);
  }

  auto engineFrame = [&] {
    screen.InTarget([&] {
      for (auto* board : drawn) board->Draw(nullptr);
    });
  };
  RawQuads raw(drawn);
  auto rawFrame = [&] {
    raw.Draw(screen.graphics.screen->target->Framebuffer());
    screen.ShowRaw();
  };

  const auto [e, r] = TimeInTurns(engineFrame, rawFrame, 10, frames);
  std::printf("frame of %d full-screen + %d small boards: engine %.3f ms, raw GL %.3f ms, ratio %.3f\n", kLarge,
              kSmall, e, r, e / r);
  std::printf("load a %dx%d PNG into a board (median of 30): noise %.3f ms, gradient %.3f ms\n", kWidth, kHeight,
              noiseLoad, smoothLoad);
  return 0;
}
