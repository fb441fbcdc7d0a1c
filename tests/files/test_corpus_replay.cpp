// Every file of the fuzzing corpus through the reader, the check, a save and a second
// load; the sanitizer build runs the same and catches leaks and undefined behaviour.
#include "FileTestSupport.h"
#include "LoadSaveProperty.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace z9k {
namespace {

TEST(ProjectFileCorpus, EveryFileLoadsWithoutFault) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Z9K_CORPUS_DIR)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(CheckLoadSaveProperty(testing::ReadBytes(entry.path())), "");
    }
    EXPECT_GE(files, 20);
}

} // namespace
} // namespace z9k
