#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Runs a Python tool (a path below tools/, e.g. "orvtools/pack.py") with arguments;
// true when it exited with 0.
bool RunTool(const std::string& script, const std::vector<std::string>& arguments);

// Runs a Python program given as text with the tools folder as its first argument (for
// `sys.path`) and the arguments after it; true when it exited with 0.
bool RunPython(const std::string& program, const std::vector<std::string>& arguments);

// A new empty folder (UTF-8 path ending in "/") under the test process's temporary folder.
std::string MakeTestFolder(const std::string& name);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
