// Z9K System Check - the core's texts in the user's language.
//
// The core writes every text a person reads in English. The program may hand it a
// translator (its Qt translations); the command-line tools never do, so they stay English.
// Texts go through Translate(context, text), which lupdate reads as a translate call, and
// fixed tables of texts are marked with QT_TRANSLATE_NOOP and translated where they are
// shown.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif

namespace z9k {

// Turns an English text (UTF-8) of a context into the user's language; gives the text back
// as it is when it has no translation.
using TextTranslator = std::string (*)(const char* context, const char* text);

// Sets the translator every later Translate call uses; nullptr for English. Set it before
// any thread that writes texts starts.
void SetTextTranslator(TextTranslator translator);

// The text in the user's language: the translator's answer, or the text itself.
std::string Translate(const char* context, const char* text);

// Each of the texts in the user's language, in order: the heads of a table, marked with
// QT_TRANSLATE_NOOP under the same context.
std::vector<std::string> TranslateEach(const char* context,
                                       std::initializer_list<const char*> texts);

// The pattern with %1 to %9 replaced by the arguments (a missing argument leaves its
// marker as it is; "%%" is not special). Translations may reorder the markers.
std::string Substitute(std::string_view pattern, std::initializer_list<std::string_view> args);

} // namespace z9k
