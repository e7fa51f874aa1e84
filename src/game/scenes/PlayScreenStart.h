#pragma once

namespace Scenes {

class ScenarioScene;

// A new play screen of the product (the engine's when the product's is not registered),
// initialised at once so that its conductor exists; null when neither can be made.
ScenarioScene* CreateInitializedPlayScreen();

}  // namespace Scenes
