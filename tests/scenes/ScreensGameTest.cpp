#include "scenes/ScreensGameTest.h"

namespace {

const Scenes::SceneRegistrar registrar("ScreensHomeScene",
                                       &Scenes::MakeScene<ScreensTest::HomeScene>);

}  // namespace
