#pragma once

namespace Platform {

class DeviceTexture;

// The draws recorded on a context and not yet carried out. A texture has them carried
// out before its pixels are replaced, read or deleted, so that they see it as it was
// when they were recorded and so that what is read holds them.
class PendingDraws {
public:
  virtual ~PendingDraws() = default;
  virtual void CarryOutDrawsUsing(const DeviceTexture& texture) = 0;
};

}  // namespace Platform
