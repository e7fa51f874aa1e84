/*
 * Turns a device result into a log line: three results are named, and every other result, Ok
 * included, reads "(not D3D_OK)".
 */
#include "graphics/CreateFailure.h"

namespace Drawing {

std::string CreateFailureMessage(const std::string& head, Platform::DeviceResult result) {
  switch (result) {
    case Platform::DeviceResult::InvalidCall: return head + "(D3DERR_INVALIDCALL)\n";
    case Platform::DeviceResult::OutOfVideoMemory: return head + "(D3DERR_OUTOFVIDEOMEMORY)\n";
    case Platform::DeviceResult::OutOfMemory: return head + "(E_OUTOFMEMORY)\n";
    default: return head + "(not D3D_OK)\n";
  }
}

}  // namespace Drawing
