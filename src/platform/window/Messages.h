#pragma once
#include <cstdint>

namespace Platform {

// A window message as the engine's message listeners see it. The ids keep the values
// the engine's code was written against.
struct Message {
  std::uint32_t id = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

constexpr std::uint32_t kWmClose = 0x0010;
constexpr std::uint32_t kWmEndSession = 0x0016;   // wParam 1: the session ends, the program must end with it
constexpr std::uint32_t kWmActivateApp = 0x001C;  // wParam 1 activated, 0 deactivated
constexpr std::uint32_t kWmChar = 0x0102;         // wParam the byte, lParam bits 16-23 the scan code
constexpr std::uint32_t kWmImeEndComposition = 0x010E;
constexpr std::uint32_t kWmImeComposition = 0x010F;  // lParam kGcsResultStr when a result is ready

constexpr std::intptr_t kGcsCompStr = 0x0008;
constexpr std::intptr_t kGcsResultStr = 0x0800;

}  // namespace Platform
