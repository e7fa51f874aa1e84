#include "platform/gl/ImageCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
// jpeglib.h expects size_t and FILE to be declared first.
#include <jpeglib.h>
#include <jerror.h>

namespace Platform {
namespace {

constexpr const char* kTooLarge = "image too large";

bool SizeFits(unsigned width, unsigned height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         static_cast<long long>(width) * height <= kMaxImagePixels;
}

bool DecodePng(const std::uint8_t* data, std::size_t size, Image& image, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) {
    error = png.message;
    return false;
  }
  if (!SizeFits(png.width, png.height)) {
    png_image_free(&png);
    error = kTooLarge;
    return false;
  }
  png.format = PNG_FORMAT_BGRA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    error = png.message;
    image = Image{};
    return false;
  }
  return true;
}

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  info->err->format_message(info, err->message);
  std::longjmp(err->jump, 1);
}

// Data that ends early (at the end of the file or at the next marker) is filled in by the
// library with a warning; the picture is damaged.
void OnJpegMessage(j_common_ptr info, int level) {
  const int code = info->err->msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) info->err->error_exit(info);
}

// Only plain C objects live in this frame, so leaving it by longjmp is safe; the
// picture's buffer is the caller's and is sized before decoding starts.
bool DecodeJpegInto(const std::uint8_t* data, std::size_t size, Image& image, std::string& error) {
  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.manager);
  err.manager.error_exit = OnJpegError;
  err.manager.emit_message = OnJpegMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    error = err.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (!SizeFits(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    error = kTooLarge;
    return false;
  }
  info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  image.width = static_cast<int>(info.output_width);
  image.height = static_cast<int>(info.output_height);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.pixels.data() + static_cast<std::size_t>(info.output_scanline) * image.width * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool DecodeImage(const std::uint8_t* data, std::size_t size, Image& image, ImageInfo& info, std::string& error) {
  image = Image{};
  info = ImageInfo{};
  bool decoded = false;
  if (data && size >= 8 && png_sig_cmp(data, 0, 8) == 0) {
    info.FileFormat = ImageFileFormat::Png;
    decoded = DecodePng(data, size, image, error);
  } else if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    info.FileFormat = ImageFileFormat::Jpeg;
    decoded = DecodeJpegInto(data, size, image, error);
  } else {
    error = "not a PNG or JPEG image";
  }
  if (!decoded) {
    image = Image{};
    info = ImageInfo{};
    return false;
  }
  info.Width = image.width;
  info.Height = image.height;
  info.Depth = 1;
  info.MipLevels = 1;
  return true;
}

bool EncodePng(const std::uint8_t* pixels, int width, int height, std::vector<std::uint8_t>& png) {
  png.clear();
  if (!pixels || width <= 0 || height <= 0) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, pixels, 0, nullptr)) return false;
  png.resize(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels, 0, nullptr)) {
    png.clear();
    return false;
  }
  png.resize(size);
  return true;
}

}  // namespace Platform
