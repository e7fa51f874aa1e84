/*
 * Builds and tears down the decoding graph for one movie. Open resolves the loose file and hooks a
 * writer into the graph; the writer shares the caller's frame lock and device. Open then exposes
 * the graph through its control interfaces. Close stops playback and drops those handles and the
 * writer.
 */
#include "graphics/MovieRenderer.h"

#include "debug/DebugManager.h"
#include "io/LoosePath.h"

namespace Drawing {

MovieRenderer::~MovieRenderer() {
  Close();
  // The graph is destroyed only after Close has stopped it.
  graph.reset();
}

bool MovieRenderer::Open(Platform::GraphicsDevice* graphicsDevice, const std::string& path) {
  Close();
  const std::string filePath = IO::ResolveLooseFile(path);
  graph = std::make_unique<Platform::MovieDecoder>();
  device = graphicsDevice;
  filter = std::make_shared<MovieWriter>();
  // Both are set before the graph is rendered, because the writer needs the device when the video
  // connects and needs the lock for every picture.
  filter->lock = lock;
  filter->device = device;
  graph->AddRenderer(filter);
  if (filePath.empty() || !graph->AddSourceFilter(filePath)) {
    graph.reset();
    filter.reset();
    device = nullptr;
    Debug::DebugManager::Log("ムービーファイルの読み込みに失敗しました。(" + path + ")");
    return false;
  }
  graph->Render();
  mediaControl = graph.get();
  mediaPosition = graph.get();
  mediaEvent = graph.get();
  basicAudio = graph.get();
  width = filter->width;
  height = filter->height;
  stride = filter->sourceStride;
  // A movie with sound starts at volume 0; the showing object sets its own volume through
  // basicAudio.
  if (graph->HasAudio()) basicAudio->put_Volume(0);
  return true;
}

void MovieRenderer::OpenAhead(const std::string& path) {
  const std::string filePath = IO::ResolveLooseFile(path);
  if (!filePath.empty()) Platform::MovieDecoder::OpenAhead(filePath);
}

void MovieRenderer::Close() {
  // mediaControl is set only by a successful Open, so a Close after a failed Open, or a second
  // Close, does nothing.
  if (!mediaControl) return;
  mediaControl->Stop();
  mediaControl = nullptr;
  mediaPosition = nullptr;
  mediaEvent = nullptr;
  basicAudio = nullptr;
  filter.reset();
  device = nullptr;
}

}  // namespace Drawing
