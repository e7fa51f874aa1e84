// Nothing refers to this file: its only content is a registrar, as in the file of a scene,
// a script command or an effect. It is built into an archive of its own, linked the way
// the engine is.
#include "util/FactoryRegistry.h"

namespace {

int Probe() { return 42; }

ORVANE_REGISTER(Utility::Registrar<int (*)()>, "registered where nothing refers", &Probe);

}  // namespace
