#pragma once
#include "scenes/commands/PlayScreenCommand.h"
#include "scenes/commands/TextBoxCommands.h"

namespace Scenario {

// A mail: the phone box becomes current and opens with the mail's title and sender; the
// lines up to "/mobilephone" are written into it page by page.
class MobilePhoneCommand : public PlayScreenCommand {
public:
  static constexpr const char* kTitleMissing = "mobilephone: titleを指定する必要があります";
  static constexpr const char* kSenderMissing = "mobilephone: fromを指定する必要があります";

  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// The end of a mail: the current box closes, as at the end of a monologue.
class MobilePhoneEndCommand : public MonologueEndCommand {};

}  // namespace Scenario
