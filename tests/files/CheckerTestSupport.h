// Running the command-line checker on project files written into a fresh folder.
#pragma once

#include "FileTestSupport.h"
#include "Process.h"
#include "files/ProjectFile.h"
#include "model/Examples.h"
#include "model/Network.h"
#include "model/SystemCheck.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace z9k::checker_test {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// What the checker reads on stdin and the folder it runs in (the test's own without one).
struct RunInput {
    std::string stdinText;
    std::string folder;
};

// Runs z9k-check with these arguments, without a shell, so that thousands of arguments
// and any bytes in them pass unchanged.
inline RunResult RunCheck(const std::vector<std::string>& args, const RunInput& input = {}) {
    std::vector<std::string> command = {Z9K_CHECK_EXE};
    command.insert(command.end(), args.begin(), args.end());
    RunResult run;
    run.status =
        test::RunProgram(command, &run.out, &run.err, &input.stdinText, PathFromUtf8(input.folder));
    if (run.status < 0) {
        ADD_FAILURE() << "cannot start " << Z9K_CHECK_EXE;
    }
    return run;
}

// The JSON reader is strict: raw control characters, bytes that are not UTF-8 and text
// after the value are errors. The ordered kind keeps the keys as the line has them.
using Json = nlohmann::ordered_json;

inline std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// One test speaker drawing `watts` behind 100 m of the first row.
inline Z9KModel SingleSpeaker(double watts) {
    Z9KModel m;
    m.cell(0, 0).laenge = 100.0;
    PlaceTestSpeaker(m, 0, watts);
    return m;
}

// A fresh folder for the project files a test checks.
class CheckerFolder : public ::testing::Test {
protected:
    void Save(const char* name, const Z9KModel& model) { SaveProjectFile(model, Path(name)); }
    std::string Path(const char* name) const { return (m_dir / name).string(); }

    testing::TempDir m_dir;
};

} // namespace z9k::checker_test
