/*
 * Keeps one translator function pointer for the whole process in an atomic, so SetTextTranslator
 * can replace it while Translate reads it. With no translator set, every text comes back
 * unchanged. TranslateEach runs Translate over a list and keeps its order. Substitute fills the %1
 * to %9 markers of a pattern from a list of arguments.
 */
#include "base/Wording.h"

#include <atomic>

namespace z9k {
namespace {

// Starts as null, so Translate returns the English text until a translator is set.
std::atomic<TextTranslator> g_translator{nullptr};

} // namespace

void SetTextTranslator(TextTranslator translator) {
    g_translator.store(translator);
}

std::string Translate(const char* context, const char* text) {
    // The pointer is loaded once, so the null check and the call use the same translator even if
    // it is replaced in between.
    const TextTranslator translator = g_translator.load();
    return translator != nullptr ? translator(context, text) : std::string(text);
}

std::vector<std::string> TranslateEach(const char* context,
                                       std::initializer_list<const char*> texts) {
    std::vector<std::string> out;
    out.reserve(texts.size());
    for (const char* text : texts) {
        out.push_back(Translate(context, text));
    }
    return out;
}

// Example: "%2 of %1" with {"a", "b"} gives "b of a". "%3" with two arguments stays "%3", and
// "%10" is read as %1 followed by "0".
std::string Substitute(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            // The index is zero-based: the marker %1 takes the first argument.
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < args.size()) {
                out += *(args.begin() + n);
                // Skips the digit, so it is not copied after the argument.
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace z9k
