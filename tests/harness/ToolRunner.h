#pragma once
#include <string>
#include <vector>

// Runs a program (found on the PATH) with its arguments, no shell between, its standard
// output and error gathered into `output`. A program still running after `seconds` is
// killed: the run fails instead of hanging the test. It ends too with a test process that
// dies. True when it exited with 0; `exitCode` is its exit status (-1 when it did not exit by
// itself, 127 when it could not be started).
bool RunProgram(const std::vector<std::string>& words, double seconds, int& exitCode, std::string& output);

// Runs a Python tool (a path below tools/, e.g. "orvtools/pack.py") with arguments;
// true when it exited with 0. Its output reaches the test's own.
bool RunTool(const std::string& script, const std::vector<std::string>& arguments);

// Runs a Python script given as text, with the tools folder, `folder` and `arguments` as its
// arguments, to write into that folder (a game folder, packs); true when it exited with 0.
// On failure its output reaches the test's own.
bool RunFolderScript(const char* script, const std::string& folder, const std::vector<std::string>& arguments = {});
