/*
 * Exercises the board manager and its textured quads on a 640 by 360 screen. It covers factories
 * that load, share, copy, capture or allocate textures; the source rectangle and flips that choose
 * texels; placement under offsets, parent matrices and scale; blend modes; and failure paths that
 * log and return null. Most tests draw one frame and read back the white-cleared target, comparing
 * pixels with a fixture sheet whose texel colours follow from their coordinates. Textures loaded
 * from one path are shared while a board holds them. Writable and editable textures are private
 * copies that leave the shared one alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "graphics/EditablePicture.h"
#include "graphics/GraphicsTestBase.h"
#include "graphics/TextureException.h"
#include "harness/ToolRunner.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "settings/SettingManager.h"
#include "util/TextUtility.h"

namespace {

class TextureBoardTest : public GraphicsTestBase {
protected:
  void SetUp() override { Start(640, 360); }

  // The sheet's texel as the fixture tool writes it.
  static Rgba SheetTexel(int x, int y) { return Rgba{x % 256, y, x / 256 * 100 + 7, 255}; }

  // Checks a 100 by 50 board drawn at the origin, pixel for pixel, against the sheet window that
  // starts at sourceX, sourceY.
  void ExpectSheetWindow(const std::vector<std::uint8_t>& pixels, int sourceX, int sourceY, bool flipH, bool flipV) {
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 100; ++x) {
        // SheetTexel puts x modulo 256 in red and y in green, and marks in blue which 256-column
        // block x falls in; for example, (260, 20) is (4, 20, 107). A flip mirrors the pixel index
        // within the window as 99 − x or 49 − y.
        Rgba texel = SheetTexel(sourceX + (flipH ? 99 - x : x), sourceY + (flipV ? 49 - y : y));
        Rgba pixel = TargetAt(pixels, x, y);
        ASSERT_EQ(pixel.r, texel.r) << x << "," << y;
        ASSERT_EQ(pixel.g, texel.g) << x << "," << y;
        ASSERT_EQ(pixel.b, texel.b) << x << "," << y;
      }
    // Nothing outside the board.
    Rgba outside = TargetAt(pixels, 100, 0);
    // Just past the right and bottom edges the target is still white (3 × 255), so nothing spills
    // over.
    EXPECT_EQ(outside.r + outside.g + outside.b, 3 * 255);
    outside = TargetAt(pixels, 0, 50);
    EXPECT_EQ(outside.r + outside.g + outside.b, 3 * 255);
  }
};

TEST_F(TextureBoardTest, SourceRectangleMapsTexelsOntoPixelsExactly) {
  Drawing::TextureBoard* board = Boards().CreateBoard(100, 50, Image("sheet.png"));
  ASSERT_NE(board, nullptr);
  // The expected coordinates imply a 400 by 100 sheet: the left edge is u = 100 / 400 = 0.25, the
  // right edge 200 / 400 = 0.5, and v runs from 50 / 100 to 100 / 100.
  board->SetSourceRect(100, 50);
  const auto& v = board->vertex->vertices;
  // Vertices 0 and 1 form the right edge and 2 and 3 the left; even indices are the top.
  EXPECT_FLOAT_EQ(v[0].u, 0.5f);
  EXPECT_FLOAT_EQ(v[0].v, 0.5f);
  EXPECT_FLOAT_EQ(v[1].u, 0.5f);
  EXPECT_FLOAT_EQ(v[1].v, 1.0f);
  EXPECT_FLOAT_EQ(v[2].u, 0.25f);
  EXPECT_FLOAT_EQ(v[2].v, 0.5f);
  EXPECT_FLOAT_EQ(v[3].u, 0.25f);
  EXPECT_FLOAT_EQ(v[3].v, 1.0f);

  DrawFrame([&] { board->Draw(nullptr); });
  // Each of the 5000 pixels must equal its texel exactly, with no blending between neighbours.
  ExpectSheetWindow(ReadTarget(), 100, 50, false, false);
}

TEST_F(TextureBoardTest, FlipsMirrorTheSourceRectangle) {
  Drawing::TextureBoard* board = Boards().CreateBoard(100, 50, Image("sheet.png"));
  ASSERT_NE(board, nullptr);
  // The window starts past column 256, where the blue byte is 107 rather than 7.
  board->SetSourceRectFlippedH(260, 20);
  DrawFrame([&] { board->Draw(nullptr); });
  ExpectSheetWindow(ReadTarget(), 260, 20, true, false);

  // Setting a vertical flip replaces the horizontal one; the window is checked unflipped across.
  board->SetSourceRectFlippedV(260, 20);
  DrawFrame([&] { board->Draw(nullptr); });
  ExpectSheetWindow(ReadTarget(), 260, 20, false, true);
}

TEST_F(TextureBoardTest, BoardAtAnOffsetAndUnderAParentMatrixLandsOnWholePixels) {
  Drawing::TextureBoard* board = Boards().CreateBoard(100, 50, Image("sheet.png"));
  ASSERT_NE(board, nullptr);
  board->SetSourceRect(0, 0);
  board->x = 30;
  board->y = 7;
  const Platform::Matrix parent = Platform::Matrix::Translation(5.0f, 3.0f, 0.0f);
  // The board's own offset (30, 7) and the parent translation (5, 3) add up, so texel (0, 0) lands
  // on pixel (35, 10).
  DrawFrame([&] { board->Draw(&parent); });
  auto pixels = ReadTarget();
  for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 49}, {99, 49}, {37, 21}}) {
    Rgba pixel = TargetAt(pixels, 35 + x, 10 + y);
    Rgba texel = SheetTexel(x, y);
    EXPECT_EQ(pixel.r, texel.r);
    EXPECT_EQ(pixel.g, texel.g);
  }
  // The pixel just left of the board and the one just above it stay white, so there is no
  // half-pixel shift.
  EXPECT_EQ(TargetAt(pixels, 34, 10).g, 255);
  EXPECT_EQ(TargetAt(pixels, 35, 9).g, 255);
}

// Pairs a blend mode with the red value expected at a pixel of solid.png, drawn at half alpha over
// white.
struct BlendCase {
  int mode;
  int expectedRed;
  friend void PrintTo(const BlendCase& c, std::ostream* os) { *os << "mode " << c.mode << " red " << c.expectedRed; }
};

class BlendModeTest : public TextureBoardTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendModeTest, RedAtHalfAlphaOnWhite) {
  Drawing::TextureBoard* board = Boards().CreateBoard(8, 8, Image("solid.png"));
  ASSERT_NE(board, nullptr);
  board->blendMode = GetParam().mode;
  DrawFrame([&] { board->Draw(nullptr); });
  // The tolerance of 1 allows for rounding in the blend.
  EXPECT_NEAR(TargetAt(ReadTarget(), 3, 3).r, GetParam().expectedRed, 1);
}

// Alpha blending gives 227, additive saturates at 255, and reverse subtract gives 27.
INSTANTIATE_TEST_SUITE_P(Modes, BlendModeTest,
                         ::testing::Values(BlendCase{Drawing::Alpha, 227}, BlendCase{Drawing::Additive, 255},
                                           BlendCase{Drawing::ReverseSubtract, 27}));

TEST_F(TextureBoardTest, UnknownBlendModeRepeatsThePreviousDraw) {
  Drawing::TextureBoard* first = Boards().CreateBoard(8, 8, Image("solid.png"));
  Drawing::TextureBoard* second = Boards().CreateBoard(8, 8, Image("solid.png"));
  ASSERT_TRUE(first && second);
  second->x = 20;
  // Mode 3 is none of the named modes, so the second board draws with the blend the first board's
  // draw left in place.
  second->blendMode = 3;
  for (auto [mode, red] : {std::pair{Drawing::ReverseSubtract, 27}, {Drawing::Additive, 255}, {Drawing::Alpha, 227}}) {
    first->blendMode = mode;
    DrawFrame([&] {
      first->Draw(nullptr);
      second->Draw(nullptr);
    });
    // Pixel (23, 3) lies inside the second board, so its red follows the first board's mode in
    // each round.
    EXPECT_NEAR(TargetAt(ReadTarget(), 23, 3).r, red, 1) << "after mode " << mode;
  }
}

TEST_F(TextureBoardTest, ScaledBoardGrowsAboutTheIntegerHalfOfItsSize) {
  Drawing::TextureBoard* board = Boards().CreateBlankBoard(5, 1, 0);
  ASSERT_NE(board, nullptr);
  board->vertex->colorLeftTop = board->vertex->colorLeftBottom = 0xFF000000u;
  board->vertex->colorRightTop = board->vertex->colorRightBottom = 0xFF000000u;
  board->x = 20;
  board->y = 10;
  // Scaling is about x + 5 / 2 = 22 in integers, so the 5-pixel board doubles to 10 pixels, from
  // 22 − 5 = 17 to 26.
  board->scale = 2.0f;
  DrawFrame([&] { board->Draw(nullptr); });
  auto pixels = ReadTarget();
  // 10 pixels centred on x + 2: from 17 to 26.
  for (int x = 10; x < 35; ++x) {
    bool covered = x >= 17 && x <= 26;
    EXPECT_EQ(TargetAt(pixels, x, 10).r, covered ? 0 : 255) << x;
  }
}

TEST_F(TextureBoardTest, BoardWithoutTextureShowsItsCornerColours) {
  Drawing::TextureBoard* board = Boards().CreateBlankBoard(4, 4, 0);
  ASSERT_NE(board, nullptr);
  board->vertex->colorLeftTop = board->vertex->colorLeftBottom = 0x12345678u;
  // Colours are ARGB: 0x12345678 gives red 0x34, green 0x56 and blue 0x78. The two sides differ
  // only in their alpha byte.
  board->vertex->colorRightTop = board->vertex->colorRightBottom = 0xAB345678u;
  DrawFrame([&] { board->Draw(nullptr); });
  Rgba pixel = TargetAt(ReadTarget(), 1, 1);
  // The corner colours' own alpha bytes are ignored; the vertex alpha (255) counts.
  EXPECT_EQ(pixel.r, 0x34);
  EXPECT_EQ(pixel.g, 0x56);
  EXPECT_EQ(pixel.b, 0x78);
}

TEST_F(TextureBoardTest, SamePathSharesOneTextureWhileABoardHoldsIt) {
  const std::string copy = Image("shared-copy.png");
  // The copy of solid.png exists only so it can be deleted below.
  std::filesystem::copy_file(Image("solid.png"), copy, std::filesystem::copy_options::overwrite_existing);
  Drawing::TextureBoard* first = Boards().CreateBoard(8, 8, copy);
  ASSERT_NE(first, nullptr);
  // Without the file, only a shared texture can serve the second request.
  std::filesystem::remove(copy);
  Drawing::TextureBoard* second = Boards().CreateBoardFromImage(copy);
  ASSERT_NE(second, nullptr);
  // The second factory returns a board on the same texture object.
  EXPECT_EQ(first->texture, second->texture);

  Boards().ReleaseBoard(first);
  // Once the first board is released, the second holds the only reference; the manager keeps none
  // of its own.
  EXPECT_EQ(second->texture.use_count(), 1);
  DrawFrame([&] { second->Draw(nullptr); });
  EXPECT_NEAR(TargetAt(ReadTarget(), 2, 2).r, 227, 1);

  Boards().ReleaseBoard(second);
  // With both boards gone the texture leaves the cache, and the deleted file cannot be loaded
  // again.
  EXPECT_EQ(Boards().CreateBoard(8, 8, copy), nullptr);
}

TEST_F(TextureBoardTest, PathDifferingInLetterCaseLoadsAgain) {
  Drawing::TextureBoard* lower = Boards().CreateBoard(8, 8, Image("solid.png"));
  Drawing::TextureBoard* upper = Boards().CreateBoard(8, 8, Image("SOLID.PNG"));
  ASSERT_TRUE(lower && upper);
  // The cache treats the two spellings as different paths and loads a second texture.
  EXPECT_NE(lower->texture, upper->texture);
}

// Anything but a regular file is not found: no board, and nothing waits on a pipe.
TEST_F(TextureBoardTest, MissingImageLogsAndGivesNoBoard) {
  // A directory and a named pipe with image names sit beside a missing name and the empty name.
  std::filesystem::create_directories(Image("folder.png"));
  mkfifo(Image("pipe.png").c_str(), 0600);
  for (const std::string name : {"missing.png", "folder.png", "pipe.png", ""}) {
    ClearLog();
    const std::string missing = Image(name);
    // All three file factories refuse each path and add no board. The log holds both the not-found
    // line and the exception line, each naming the path.
    EXPECT_EQ(Boards().CreateBoard(10, 10, missing), nullptr) << name;
    EXPECT_EQ(Boards().CreateBoardFromImage(missing), nullptr) << name;
    EXPECT_EQ(Boards().CreateBoardWithTexture(10, 10, missing), nullptr) << name;
    EXPECT_TRUE(Boards().boards.empty());
    const std::string log = Log();
    EXPECT_NE(log.find("ファイルが見つかりません。(" + missing + ")"), std::string::npos) << name;
    EXPECT_NE(log.find("TextureException: load texture failed.(" + missing + ")\n"), std::string::npos) << name;
  }
}

TEST_F(TextureBoardTest, DamagedImageIsReportedAsNotFound) {
  const std::string damaged = Image("damaged.png");
  {
    std::FILE* file = std::fopen(damaged.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // Sixteen bytes that the decoder cannot read as a picture must be logged with the same
    // not-found line as a missing file.
    std::fwrite("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 1, 16, file);
    std::fclose(file);
  }
  ClearLog();
  EXPECT_EQ(Boards().CreateBoard(10, 10, damaged), nullptr);
  EXPECT_NE(Log().find("ファイルが見つかりません。(" + damaged + ")"), std::string::npos);
}

TEST_F(TextureBoardTest, ImageTooLargeForATextureIsRefusedWithItsReason) {
  // A fixture picture too large for a texture logs its reason line, then the not-found line,
  // joined by \r\n.
  const std::string large = Utility::FromFileSystem(ORVANE_FIXTURES "/graphics/too-large.jpg");
  ClearLog();
  EXPECT_EQ(Boards().CreateBoardFromImage(large), nullptr);
  EXPECT_NE(Log().find("image too large(" + large + ")\r\nファイルが見つかりません。(" + large + ")"), std::string::npos);
}

TEST_F(TextureBoardTest, PackSettingLoadsImagesFromThePacksWithoutFallingBack) {
  const std::string resource = IO::FileManager::GetInstance()->GetPath(IO::Resource);
  const std::string resourceUtf8 = Utility::ToUtf8(resource);
  ASSERT_TRUE(std::filesystem::create_directories(resourceUtf8) || std::filesystem::exists(resourceUtf8));
  // The pack stores a lower-case entry path; the request below uses backslashes and mixed case.
  ASSERT_TRUE(RunTool("orvtools/pack.py",
                      {"--out", resourceUtf8 + "texture.rpd", "--file", "texture/ui/packed.png=" + Image("solid.png")}));
  IO::PackedFileManager packs;
  packs.Initialize(resource);
  // With pack set to 1, the board factories read from the packs.
  Setting::SettingManager::GetInstance()->system.pack = 1;

  // The request differs from the stored name in case and separators, yet still finds the packed
  // picture.
  Drawing::TextureBoard* packed = Boards().CreateBoard(8, 8, resource + "Texture\\UI\\Packed.png");
  ASSERT_NE(packed, nullptr);
  DrawFrame([&] { packed->Draw(nullptr); });
  EXPECT_NEAR(TargetAt(ReadTarget(), 3, 3).r, 227, 1);
  // A loose file is not looked for, except by the loose-file factory.
  EXPECT_EQ(Boards().CreateBoard(8, 8, Image("sheet.png")), nullptr);
  // CreateBoardWithTexture still loads the loose sheet.png while the pack setting is on.
  EXPECT_NE(Boards().CreateBoardWithTexture(8, 8, Image("sheet.png")), nullptr);
}

TEST_F(TextureBoardTest, TextureGetterThrowsAnExceptionByValue) {
  try {
    // The exception is caught by const reference, with message and path held as separate fields;
    // the message carries no path.
    Boards().GetTexture(Image("missing.png"));
    FAIL() << "no exception";
  } catch (const Drawing::TextureException& exception) {
    EXPECT_EQ(exception.message, "TextureException: load texture failed.");
    EXPECT_EQ(exception.path, Image("missing.png"));
  }
}

TEST_F(TextureBoardTest, ImageBoardHasTheImageSizeAndShowsAllOfIt) {
  Drawing::TextureBoard* board = Boards().CreateBoardFromImage(Image("picture.png"));
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->vertex->width, 300);
  EXPECT_EQ(board->vertex->height, 200);
  // Source (0, 0) on a board the size of the image spans the whole texture, with u and v running
  // from 0 to 1.
  board->SetSourceRect(0, 0);
  const auto& v = board->vertex->vertices;
  EXPECT_EQ(std::vector<float>({v[0].u, v[0].v, v[1].u, v[1].v, v[2].u, v[2].v, v[3].u, v[3].v}),
            std::vector<float>({1, 0, 1, 1, 0, 0, 0, 1}));
  DrawFrame([&] { board->Draw(nullptr); });
  auto pixels = ReadTarget();
  // The last pixel, (299, 199), has red 299 mod 256 = 43 and green 199; one pixel to the right is
  // white.
  EXPECT_EQ(TargetAt(pixels, 299, 199).r, 299 % 256);
  EXPECT_EQ(TargetAt(pixels, 299, 199).g, 199);
  EXPECT_EQ(TargetAt(pixels, 300, 199).b, 255);
}

TEST_F(TextureBoardTest, JpegImageLoadsAtItsOwnSize) {
  Drawing::TextureBoard* board =
      Boards().CreateBoardFromImage(Utility::FromFileSystem(ORVANE_FIXTURES "/graphics/blue16x8.jpg"));
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->texture->width, 16);
  EXPECT_EQ(board->texture->height, 8);
  DrawFrame([&] { board->Draw(nullptr); });
  Rgba pixel = TargetAt(ReadTarget(), 5, 5);
  // The tolerance of 6 allows for lossy JPEG colours.
  EXPECT_NEAR(pixel.r, 0x20, 6);
  EXPECT_NEAR(pixel.g, 0x40, 6);
  EXPECT_NEAR(pixel.b, 0xC0, 6);
}

TEST_F(TextureBoardTest, CloneSharesTheTextureButNothingElse) {
  Drawing::TextureBoard* source = Boards().CreateBoard(8, 8, Image("solid.png"));
  ASSERT_NE(source, nullptr);
  source->x = 40;
  source->blendMode = Drawing::Additive;
  source->vertex->alpha = 10;
  // The clone gets the source's texture but a default position, blend mode Alpha and vertex alpha
  // 255.
  Drawing::TextureBoard* clone = Boards().CloneBoard(source);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->texture, source->texture);
  EXPECT_EQ(clone->x, 0);
  EXPECT_EQ(clone->blendMode, Drawing::Alpha);
  EXPECT_EQ(clone->vertex->alpha, 255);
  EXPECT_EQ(Boards().CloneBoard(nullptr), nullptr);
}

TEST_F(TextureBoardTest, EditingAPixelNeverChangesTheSharedTexture) {
  Drawing::TextureBoard* edited = Boards().CreateBoard(8, 8, Image("solid.png"));
  Drawing::TextureBoard* other = Boards().CreateBoard(8, 8, Image("solid.png"));
  ASSERT_TRUE(edited && other);
  ASSERT_EQ(edited->texture, other->texture);
  auto shared = other->texture;

  // The first call makes a private copy with an empty path and leaves the shared texture as it is;
  // later calls return that same copy.
  Drawing::Texture* writable = edited->GetWritableTexture();
  ASSERT_NE(writable, nullptr);
  EXPECT_NE(writable, shared.get());
  EXPECT_TRUE(writable->path.empty());
  int pitch = 0;
  std::uint8_t* pixels = writable->d3dTexture->Lock(pitch);
  ASSERT_NE(pixels, nullptr);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      std::uint8_t* texel = pixels + y * pitch + x * 4;
      // Bytes are in blue, green, red, alpha order, so this writes opaque blue.
      texel[0] = 255, texel[1] = 0, texel[2] = 0, texel[3] = 255;  // opaque blue
    }
  writable->d3dTexture->Unlock();
  EXPECT_EQ(edited->GetWritableTexture(), writable);

  other->x = 20;
  DrawFrame([&] {
    edited->Draw(nullptr);
    other->Draw(nullptr);
  });
  auto target = ReadTarget();
  EXPECT_EQ(TargetAt(target, 2, 2).b, 255);
  EXPECT_EQ(TargetAt(target, 2, 2).r, 0);
  // The other board, 20 pixels to the right, still draws the shared picture's red of 227.
  EXPECT_NEAR(TargetAt(target, 22, 2).r, 227, 1);
  // A new request for the path gets the untouched texture.
  Drawing::TextureBoard* third = Boards().CreateBoard(8, 8, Image("solid.png"));
  ASSERT_NE(third, nullptr);
  // The cache still hands out the shared texture, not the edited copy.
  EXPECT_EQ(third->texture, shared);
}

// The pixels of a private copy, or of a picture loaded for editing, lie in the texture's CPU
// copy: unedited they draw the picture, and the board shares them with no other.
TEST_F(TextureBoardTest, CopiesAndPicturesMadeForEditingCarryThePicture) {
  const std::string sheet = Image("sheet.png");
  Drawing::TextureBoard* shared = Boards().CreateBoard(100, 50, sheet);
  Drawing::TextureBoard* copied = Boards().CreateBoard(100, 50, sheet);
  Drawing::TextureBoard* editable = Drawing::CreateEditableBoardFromImage(sheet);
  ASSERT_TRUE(shared && copied && editable);
  // For a board on a shared texture, the writable copy replaces the board's texture.
  ASSERT_NE(copied->GetWritableTexture(), nullptr);
  EXPECT_NE(copied->texture, shared->texture);
  EXPECT_NE(editable->texture, shared->texture);
  EXPECT_EQ(editable->vertex->width, shared->texture->width);
  // A board made for editing already owns its texture, so no new copy is made.
  EXPECT_EQ(editable->GetWritableTexture(), editable->texture.get()) << "already its own";

  for (Drawing::TextureBoard* board : {copied, editable}) {
    // The editable board starts at the full image width; both boards are set to 100 by 50 so
    // ExpectSheetWindow can check them.
    board->vertex->width = 100;
    board->vertex->height = 50;
    board->SetSourceRect(100, 50);
    DrawFrame([&] { board->Draw(nullptr); });
    ExpectSheetWindow(ReadTarget(), 100, 50, false, false);
  }
  int pitch = 0;
  // Moves 60 rows down and 150 texels across at four bytes each; byte 2 is red, byte 1 green and
  // byte 0 blue.
  const std::uint8_t* texel = editable->texture->d3dTexture->Lock(pitch) + 60 * pitch + 150 * 4;
  EXPECT_EQ(texel[2], SheetTexel(150, 60).r);
  EXPECT_EQ(texel[1], SheetTexel(150, 60).g);
  EXPECT_EQ(texel[0], SheetTexel(150, 60).b);
  editable->texture->d3dTexture->Unlock();

  ClearLog();
  EXPECT_EQ(Drawing::CreateEditableBoardFromImage(Image("missing.png")), nullptr);
  EXPECT_NE(Log().find("missing.png"), std::string::npos);
}

TEST_F(TextureBoardTest, EmptyFrameCapturesAsOpaqueWhite) {
  DrawFrame([] {});
  // Captures the frame just drawn as a game-size texture; an empty frame over the white clear
  // gives 0xFF in every byte, alpha included.
  auto texture = Graphics().CaptureScreen(1);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Format(), Platform::PixelFormat::A8R8G8B8);
  std::vector<std::uint8_t> pixels;
  ASSERT_TRUE(texture->Read(pixels));
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(gameWidth) * gameHeight * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(pixels[i], 0xFF) << i;
}

TEST_F(TextureBoardTest, ScreenBoardShowsTheLastFrame) {
  Drawing::TextureBoard* red = Boards().CreateBlankBoard(10, 10, 0);
  ASSERT_NE(red, nullptr);
  red->vertex->colorLeftTop = red->vertex->colorLeftBottom = 0xFFFF0000u;
  red->vertex->colorRightTop = red->vertex->colorRightBottom = 0xFFFF0000u;
  red->x = 100;
  DrawFrame([&] { red->Draw(nullptr); });
  // The screen board is made from the frame drawn before it; it is the game size and has no path.
  Drawing::TextureBoard* screen = Boards().CreateScreenBoard(0);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->vertex->width, gameWidth);
  EXPECT_TRUE(screen->texture->path.empty());
  // The screen board drawn 200 pixels down shows the red square there too.
  screen->y = 200;
  DrawFrame([&] { screen->Draw(nullptr); });
  auto pixels = ReadTarget();
  EXPECT_EQ(TargetAt(pixels, 105, 205).r, 255);
  EXPECT_EQ(TargetAt(pixels, 105, 205).g, 0);
  // (105, 5) is white in the second frame, because only the captured copy 200 pixels lower shows
  // the red square.
  EXPECT_EQ(TargetAt(pixels, 105, 5).g, 255);
}

TEST_F(TextureBoardTest, SharingAnOutsideTextureAdoptsIt) {
  Platform::DeviceResult result;
  auto outside = Device().CreateTexture(32, 16, Platform::PixelFormat::A8R8G8B8, false, result);
  ASSERT_NE(outside, nullptr);
  // Both boards wrap the outside texture in one Texture object, whose width is the 30 passed in
  // rather than the texture's 32.
  Drawing::TextureBoard* first = Boards().CreateBoardSharingTexture(32, 16, 30, 15, outside);
  Drawing::TextureBoard* second = Boards().CreateBoardSharingTexture(32, 16, 30, 15, outside);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->texture, second->texture);
  EXPECT_EQ(first->texture->width, 30);
  EXPECT_EQ(Boards().CreateBoardSharingTexture(32, 16, 30, 15, nullptr), nullptr);
  ClearLog();
  // Attaching null fails, and the board keeps the texture it had.
  EXPECT_FALSE(first->AttachTexture(nullptr));
  EXPECT_EQ(first->texture->d3dTexture, outside);
}

TEST_F(TextureBoardTest, PixelsWrittenIntoABlankTextureAreDrawn) {
  Drawing::TextureBoard* board = Boards().CreateBoardFromMemory(4, 2, 4, 2);
  ASSERT_NE(board, nullptr);
  int pitch = 0;
  std::uint8_t* pixels = board->texture->d3dTexture->Lock(pitch);
  ASSERT_NE(pixels, nullptr);
  // The pitch is 4 texels × 4 bytes with no padding, and a fresh memory texture starts at zero.
  EXPECT_EQ(pitch, 16);
  EXPECT_EQ(pixels[0], 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      std::uint8_t* texel = pixels + y * pitch + x * 4;
      texel[0] = static_cast<std::uint8_t>(10 * x), texel[1] = static_cast<std::uint8_t>(100 * y), texel[2] = 7;
      texel[3] = 255;
    }
  board->texture->d3dTexture->Unlock();
  board->x = 9;
  board->y = 4;
  DrawFrame([&] { board->Draw(nullptr); });
  auto target = ReadTarget();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      Rgba pixel = TargetAt(target, 9 + x, 4 + y);
      EXPECT_EQ(pixel.b, 10 * x);
      EXPECT_EQ(pixel.g, 100 * y);
      // Blue carries 10 × x, green 100 × y and red a constant 7, so each pixel identifies its
      // texel.
      EXPECT_EQ(pixel.r, 7);
    }
}

TEST_F(TextureBoardTest, LockedRectangleStartsAtItsTopLeftPixel) {
  Drawing::TextureBoard* board = Boards().CreateBoardFromMemory(4, 3, 4, 3);
  ASSERT_NE(board, nullptr);
  Platform::ILockableTexture& texture = *board->texture->d3dTexture;
  Platform::LockedRect locked;
  // Bounds run left, top, right, bottom with the right edge exclusive; a right edge of 5 is past
  // the 4-texel width and is refused.
  EXPECT_FALSE(texture.LockRect(0, 0, 5, 3, locked));
  ASSERT_TRUE(texture.LockRect(2, 1, 4, 3, locked));
  // pBits points at texel (2, 1), while Pitch stays the full 16-byte row.
  EXPECT_EQ(locked.Pitch, 16);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      std::uint8_t* texel = locked.pBits + y * locked.Pitch + x * 4;
      texel[0] = 0, texel[1] = 0, texel[2] = 255, texel[3] = 255;  // opaque red
    }
  texture.UnlockRect();
  DrawFrame([&] { board->Draw(nullptr); });
  auto target = ReadTarget();
  EXPECT_EQ(TargetAt(target, 2, 1).g, 0);
  EXPECT_EQ(TargetAt(target, 3, 2).g, 0);
  // The rest of the blank texture is transparent.
  EXPECT_EQ(TargetAt(target, 1, 1).g, 255);
  EXPECT_EQ(TargetAt(target, 2, 0).g, 255);
}

TEST_F(TextureBoardTest, FactoryArgumentsOfZeroGiveNoBoard) {
  // A zero in any size argument gives no board.
  EXPECT_EQ(Boards().CreateBoardFromMemory(0, 10, 10, 10), nullptr);
  EXPECT_EQ(Boards().CreateBoardFromMemory(10, 10, 10, 0), nullptr);
  EXPECT_EQ(Boards().CreateBlankBoard(10, 0, 1), nullptr);
  Drawing::TextureBoard* board = Boards().CreateBoardFromMemory(10, 10, 16, 16);
  ASSERT_NE(board, nullptr);
  // The texture size comes from the last two arguments, and only this successful call added a
  // board.
  EXPECT_EQ(board->texture->width, 16);
  EXPECT_TRUE(Boards().boards.size() == 1);
}

}  // namespace
