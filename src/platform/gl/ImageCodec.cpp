#include "platform/gl/ImageCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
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

struct PngSource {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t offset;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (length > source->size - source->offset) png_error(png, "PNG data ends early");
  std::memcpy(out, source->data + source->offset, length);
  source->offset += length;
}

void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  *error = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Every kind of PNG as 8-bit B, G, R, A: palettes and low bit depths expanded, 16-bit
// samples scaled (not cut) to 8 bits, a transparent colour made alpha, grey spread to
// the three colours, interlaced passes combined. The samples keep the file's own
// encoding: no gamma is applied, as a file without a gamma chunk means none and viewers
// show files with one as they are.
bool DecodePng(const std::uint8_t* data, std::size_t size, Image& image, std::string& error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (!png) {
    error = "out of memory";
    return false;
  }
  png_infop header = png_create_info_struct(png);
  PngSource source{data, size, 0};
  // Only plain C objects live in this frame, so leaving it by longjmp is safe; the
  // picture's buffer is the caller's and is sized before decoding starts.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &header, nullptr);
    image = Image{};
    return false;
  }
  if (!header) png_error(png, "out of memory");
  png_set_read_fn(png, &source, ReadPngBytes);
  png_read_info(png, header);
  const png_uint_32 width = png_get_image_width(png, header);
  const png_uint_32 height = png_get_image_height(png, header);
  if (!SizeFits(width, height)) png_error(png, kTooLarge);
  const int colourType = png_get_color_type(png, header);
  png_set_expand(png);
  png_set_scale_16(png);
  if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, header, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, header);
  if (png_get_rowbytes(png, header) != static_cast<png_size_t>(width) * 4) png_error(png, "unexpected PNG layout");
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
  // Each pass of an interlaced picture adds its pixels to the rows the earlier passes filled.
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y)
      png_read_row(png, image.pixels.data() + static_cast<std::size_t>(y) * width * 4, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &header, nullptr);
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

// A row of C, M, Y, K samples becomes B, G, R, A in place: each colour is what its ink and
// the black leave of white. Adobe's files (those with its marker) store every ink
// inverted, 255 for none.
void InksToBgra(std::uint8_t* row, int width, bool inverted) {
  for (int x = 0; x < width; ++x, row += 4) {
    int white[4];
    for (int c = 0; c < 4; ++c) white[c] = inverted ? row[c] : 255 - row[c];
    const int black = white[3];
    auto left = [black](int ink) { return static_cast<std::uint8_t>((ink * black + 127) / 255); };
    const std::uint8_t red = left(white[0]), green = left(white[1]), blue = left(white[2]);
    row[0] = blue;
    row[1] = green;
    row[2] = red;
    row[3] = 255;
  }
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
  const bool inks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = inks ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  image.width = static_cast<int>(info.output_width);
  image.height = static_cast<int>(info.output_height);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.pixels.data() + static_cast<std::size_t>(info.output_scanline) * image.width * 4;
    jpeg_read_scanlines(&info, &row, 1);
    if (inks) InksToBgra(row, image.width, info.saw_Adobe_marker);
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
  // Written once into room for the longest stream the picture can give (asking for the size
  // first would compress it twice); only the pages written to are ever touched.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  const auto room = std::make_unique_for_overwrite<std::uint8_t[]>(size);
  if (!png_image_write_to_memory(&image, room.get(), &size, 0, pixels, 0, nullptr)) return false;
  png.assign(room.get(), room.get() + size);
  return true;
}

}  // namespace Platform
