#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace TestSupport {

// Starts a program (found on the PATH) as a child of this test process that is told to end
// (SIGTERM) when the process ends, however it ends: a test that dies leaves no server or
// tool running on, nor what a program tidies away as it ends (an X server removes its socket,
// the game closes in order). A program started here must end on SIGTERM.
// `environment` is the child's ("NAME=value" each; empty: this process's), `output` takes
// its standard output and error (-1: thrown away), and `handedOver`, when not -1, is its
// descriptor 3. Starts only from the main thread, whose end is the process's: the child is
// tied to the thread that starts it. Its process id, or -1 when it did not start.
pid_t StartChildProgram(const std::vector<std::string>& words, const std::vector<std::string>& environment = {},
                        int output = -1, int handedOver = -1);

}  // namespace TestSupport
