/*
 * Registers the empty home screen under ScreensHomeScene for these tests.
 */
#include "scenes/ScreensGameTest.h"

namespace {

ORVANE_REGISTER(Scenes::SceneRegistrar, "ScreensHomeScene",
                                       &Scenes::MakeScene<ScreensTest::HomeScene>);

}  // namespace
