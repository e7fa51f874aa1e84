/*
 * Plays a frame animation from a .frm file in the texture content's Animation folder. Load reads
 * and checks the file into the members, then makes a board one cell in size over the sheet picture
 * the file names, and refuses a cell larger than that picture. Update advances frameIndex once its
 * frame's duration has passed on Platform::TimeGetTime, looping or, in Once, stopping after one
 * pass. Draw cuts that frame's cell from the sheet, flipped if asked, and draws the board.
 */
#include "objects/StopMotionAnimation.h"

#include <algorithm>
#include <cstring>

#include "debug/DebugManager.h"
#include "graphics/TextureBoardManager.h"
#include "io/ContentPath.h"
#include "io/FileLoader.h"
#include "platform/system/Clock.h"

namespace Objects {
namespace {

constexpr const char* kFolder = "Animation\\";

// Little-endian fields of a file held in memory; every read is bounded by the bytes left.
class FrameFileReader {
public:
  // Keeps a reference to the bytes, so the reader lives only within Parse.
  explicit FrameFileReader(const std::vector<std::uint8_t>& bytes) : bytes(bytes) {}

  std::size_t Left() const { return bytes.size() - position; }
  bool ReadInt(int& value) {
    if (Left() < 4) return false;
    const std::uint8_t* p = bytes.data() + position;
    // Assembled unsigned and then converted: 10 00 00 00 reads as 16, and FF FF FF FF reads as -1.
    value = static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                      std::uint32_t{p[3]} << 24);
    position += 4;
    return true;
  }
  // The bytes up to the first zero byte among `count`.
  bool ReadName(std::size_t count, std::string& name) {
    if (Left() < count) return false;
    const char* start = reinterpret_cast<const char*>(bytes.data() + position);
    // strnlen stops at the first zero within count, but the position still moves by all count
    // bytes: count 8 over "ab" and six zeros gives "ab".
    name.assign(start, strnlen(start, count));
    position += count;
    return true;
  }

private:
  const std::vector<std::uint8_t>& bytes;
  std::size_t position = 0;
};

struct FrameFile {
  std::string image;
  int sheetWidth = 0, sheetHeight = 0, cellWidth = 0, cellHeight = 0;
  std::vector<int> durations, cells;
};

// Empty when the file is whole and sound, else why not.
std::string Parse(const std::vector<std::uint8_t>& bytes, FrameFile& file) {
  FrameFileReader reader(bytes);
  int nameLength = 0, count = 0;
  // A negative length is refused before it can become a huge size_t.
  if (!reader.ReadInt(nameLength) || nameLength < 0 || !reader.ReadName(static_cast<std::size_t>(nameLength), file.image))
    return "bad image name";
  if (!reader.ReadInt(file.sheetWidth) || !reader.ReadInt(file.sheetHeight) || !reader.ReadInt(file.cellWidth) ||
      !reader.ReadInt(file.cellHeight) || !reader.ReadInt(count))
    return "cut short";
  if (file.cellWidth <= 0 || file.cellHeight <= 0 || file.cellWidth > file.sheetWidth ||
      file.cellHeight > file.sheetHeight)
    return "cell does not fit its sheet";
  // Each frame takes two ints, eight bytes; checking the count against the bytes left lets the
  // loop's reads go unchecked, so 20 bytes left allow at most 2 frames.
  if (count > 0 && static_cast<std::size_t>(count) > reader.Left() / 8) return "more frames than bytes";
  for (int frame = 0; frame < count; ++frame) {
    int duration = 0, cell = 0;
    reader.ReadInt(duration);
    reader.ReadInt(cell);
    file.durations.push_back(duration);
    file.cells.push_back(cell);
  }
  if (!IO::IsSafeContentName(file.image)) return "image outside the content folders";
  return std::string();
}

}  // namespace

StopMotionAnimation::~StopMotionAnimation() { ReleaseBoard(board); }

int StopMotionAnimation::Load(const std::string& name) {
  if (name.empty()) return 0;
  std::string imagePath;
  if (!ReadFrameFile(name, imagePath)) return 0;
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  if (!boards) return 0;
  // The old board goes before the new one is made; a failed CreateBoard leaves no board at all.
  ReleaseBoard(board);
  board = boards->CreateBoard(cellWidth, cellHeight, imagePath);
  if (!board) return 0;
  // The header's sizes are only claims: a cell must fit the picture that was loaded.
  if (cellWidth > board->texture->width || cellHeight > board->texture->height) {
    Debug::DebugManager::Log("StopMotionAnimation: frame file refused, cell larger than its picture.(" + imagePath +
                             ")");
    // The frame data goes too, so Update and SetCell find nothing to play.
    ReleaseBoard(board);
    board = nullptr;
    durations.clear();
    cells.clear();
    frameCount = 0;
    return 0;
  }
  return 1;
}

int StopMotionAnimation::ReadFrameFile(const std::string& name, std::string& imagePath) {
  const std::string path = IO::ContentPath(IO::Texture, kFolder + name + ".frm");
  std::vector<std::uint8_t> bytes;
  if (path.empty()) return 0;
  if (!IO::FileLoader::LoadBytes(path, bytes)) {
    Debug::DebugManager::Log("StopMotionAnimation: cannot read the frame file.(" + path + ")");
    return 0;
  }
  FrameFile file;
  const std::string fault = Parse(bytes, file);
  if (!fault.empty()) {
    Debug::DebugManager::Log("StopMotionAnimation: frame file refused, " + fault + ".(" + path + ")");
    return 0;
  }
  // Members change only after the whole file was accepted, so a refused file leaves the previous
  // animation's data in place.
  sheetWidth = file.sheetWidth;
  sheetHeight = file.sheetHeight;
  cellWidth = file.cellWidth;
  cellHeight = file.cellHeight;
  durations = std::move(file.durations);
  cells = std::move(file.cells);
  frameCount = static_cast<int>(durations.size());
  imagePath = IO::ContentPath(IO::Texture, kFolder + file.image);
  return 1;
}

void StopMotionAnimation::SetCell(int frame) {
  if (frame < 0 || frame >= frameCount || !board || cellWidth <= 0 || cellHeight <= 0) return;
  // Cells run along the rows of the part of the sheet that the picture holds.
  const int pictureWidth = board->texture->width, pictureHeight = board->texture->height;
  // Only whole cells count: sheet 512, picture 400 and cell 100 give 4 columns, and frame 5 then
  // sits at left 100, top 100.
  const int columns = std::min(sheetWidth, pictureWidth) / cellWidth;
  if (columns == 0) return;
  // 64-bit, so a large frame times the cell height cannot overflow before the bottom is checked
  // against the picture.
  const std::int64_t top = std::int64_t{cellHeight} * (frame / columns);
  if (top + cellHeight > pictureHeight) return;
  const int left = cellWidth * (frame % columns);
  // A horizontal flip wins when both flags are set.
  if (flipHorizontal)
    board->SetSourceRectFlippedH(left, static_cast<int>(top));
  else if (flipVertical)
    board->SetSourceRectFlippedV(left, static_cast<int>(top));
  else
    board->SetSourceRect(left, static_cast<int>(top));
}

void StopMotionAnimation::Update() {
  if (!board || playMode == Stopped || frameCount <= 0) return;
  // An index out of range plays from the first frame.
  int frame = frameIndex < 0 || frameIndex >= frameCount ? 0 : frameIndex;
  const std::uint32_t now = Platform::TimeGetTime();
  // Unsigned subtraction keeps the wait right across the clock wrapping round.
  if (now - lastChange < static_cast<std::uint32_t>(durations[static_cast<std::size_t>(frame)])) return;
  lastChange = now;
  if (++frame >= frameCount) {
    frame = 0;
    // A Once animation ends back on frame 0 and stays there.
    if (playMode == Once) playMode = Stopped;
  }
  frameIndex = frame;
}

void StopMotionAnimation::Draw(const Platform::Matrix* parent) {
  if (!board) return;
  // The cell is set on every draw; a frame that SetCell refuses keeps the previous cell.
  SetCell(frameIndex);
  const Platform::Matrix matrix = DrawMatrix(parent);
  board->Draw(&matrix);
}

}  // namespace Objects
