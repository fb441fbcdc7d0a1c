// libFuzzer target: any bytes through the project file reader, then the check, a save
// and a second load (see LoadSaveProperty.h).
#include "LoadSaveProperty.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem =
        z9k::CheckLoadSaveProperty({reinterpret_cast<const char*>(data), size});
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
