// Programs run by the tests: found on PATH and started without a shell, on every platform.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace z9k::test {

// Path of a program found on PATH (on Windows also with ".exe"); empty when there is none.
std::filesystem::path FindProgram(std::string_view name);

// Runs a program (no shell; args[0] is the program, looked up on PATH when it has no
// folder) with the UTF-8 arguments `args`, each passed unchanged. Its standard input
// holds `input` when given, else nothing. Its standard output goes to `output` when given,
// else (like its standard error) nowhere. It runs in `folder` when given, else in ours.
// Returns the exit status, -1 when it could not be started or did not exit normally.
int RunProgram(const std::vector<std::string>& args, std::string* output = nullptr,
               std::string* errors = nullptr, const std::string* input = nullptr,
               const std::filesystem::path& folder = {});

} // namespace z9k::test
