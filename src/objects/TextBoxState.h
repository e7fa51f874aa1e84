/*
 * The states of a text box as it shows, opens, closes and hides.
 */
#pragma once

namespace Objects {

enum TextBoxState : int {
  Shown = 0,
  Opening = 1,
  Closing = 2,
  Hidden = 3,
};

}  // namespace Objects
