#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace TestSupport {

// Writes pictures of one colour into the running game's texture folder, so that a pixel
// on the screen tells which picture shows. `relative` is a path below the texture folder
// in cp932, as the tests' literals are ("Effect/背景涙/涙01.png"); colours are ARGB.
void WriteFlatPicture(const std::string& relative, int width, int height, std::uint32_t argb);
// The same with the colour of each pixel (x, y) from `colourAt`.
void WritePicture(const std::string& relative, int width, int height,
                  const std::function<std::uint32_t(int x, int y)>& colourAt);

// An animation "Animation/<name>.frm" of `frames` cells of one colour, each shown for
// `milliseconds`, over a sheet of its own.
void WriteFlatAnimation(const std::string& name, int cellSize, int frames, int milliseconds, std::uint32_t argb);

}  // namespace TestSupport
