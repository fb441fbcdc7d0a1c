// What must hold for any bytes handed to the project file reader; shared by the fuzzer
// and the corpus replay test.
#pragma once

#include <string>
#include <string_view>

namespace z9k {

// Loads the bytes into a reset model (a ProjectFileError is a fine answer), runs the
// system check on the result, saves it and loads the saved text again. Returns an empty
// string when all went as it must, otherwise what went wrong: a hook called with an index
// out of range, a loaded model that cannot be saved, a saved file that does not load
// completely or does not give back the same inputs.
std::string CheckLoadSaveProperty(std::string_view bytes);

} // namespace z9k
