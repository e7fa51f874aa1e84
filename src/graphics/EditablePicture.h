#pragma once
#include <cstdint>
#include <string>

namespace Platform {
class DeviceTexture;
}

namespace Drawing {

class TextureBoard;

// Fills a texture made for the CPU's edits with B, G, R, A rows, top first: the pixels
// become its CPU copy, uploaded before it is next drawn, so a later lock reads nothing
// back from the device. False for a render target or a texture without a device.
bool FillEditablePixels(Platform::DeviceTexture& texture, const std::uint8_t* pixels);

// A board of an image file's size showing a texture of its own that holds the picture in
// its CPU copy, ready for per-pixel edits: no other board shares it. Null (logged) for a
// missing or undecodable file.
TextureBoard* CreateEditableBoardFromImage(const std::string& path);

}  // namespace Drawing
