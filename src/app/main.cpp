#include "app/OrvaneApp.h"
#include "platform/system/LogOutput.h"

int main() {
  Platform::IgnoreBrokenPipes();
  Platform::OpenClosedStandardStreams();
  return theApp.Run();
}
