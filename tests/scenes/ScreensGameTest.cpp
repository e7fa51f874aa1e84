#include "scenes/ScreensGameTest.h"

namespace {

const Scenes::SceneRegistrar registrar("ScreensHomeScene",
                                       []() -> Scenes::Scene* { return new ScreensTest::HomeScene; });

}  // namespace
