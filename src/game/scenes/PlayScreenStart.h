#pragma once

namespace Scenes {

class ScenarioScene;

// A new play screen of the product, initialised at once so that its conductor exists; null
// when none can be made.
ScenarioScene* CreateInitializedPlayScreen();

}  // namespace Scenes
