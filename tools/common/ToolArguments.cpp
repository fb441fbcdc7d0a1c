/*
 * Keeps the arguments as owned strings plus a null-ended pointer array into them; on Windows it
 * rebuilds them from the wide command line as UTF-8, puts stdout and stderr in binary mode, and
 * switches the console to UTF-8 until the destructor restores the saved code page.
 */
#include "ToolArguments.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#endif

namespace z9k {

#ifdef _WIN32

namespace {

std::string Utf8(const wchar_t* wide) {
    // With length -1 the size counts the terminating zero, so 1 means an empty string and 0 a
    // failure.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string text(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    text.pop_back(); // the terminating zero
    return text;
}

} // namespace

ToolArguments::ToolArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide != nullptr) {
        for (int i = 0; i < count; ++i) {
            m_args.push_back(Utf8(wide[i]));
        }
        LocalFree(wide);
    } else {
        // If the wide command line cannot be split, the arguments stay as main() received them.
        m_args.assign(argv, argv + argc);
    }
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // A result of 0 means there is no console code page to restore.
    m_consoleCodePage = GetConsoleOutputCP();
    if (m_consoleCodePage != 0) {
        SetConsoleOutputCP(CP_UTF8);
    }
    // The pointers are taken only after m_args is complete, so no later reallocation moves the
    // strings they point into.
    for (std::string& a : m_args) {
        m_pointers.push_back(a.data());
    }
    m_pointers.push_back(nullptr);
}

ToolArguments::~ToolArguments() {
    if (m_consoleCodePage != 0) {
        // Buffered UTF-8 text is flushed before the old code page returns.
        std::fflush(stdout);
        SetConsoleOutputCP(m_consoleCodePage);
    }
}

#else

ToolArguments::~ToolArguments() = default;

ToolArguments::ToolArguments(int argc, char** argv) : m_args(argv, argv + argc) {
    for (std::string& a : m_args) {
        m_pointers.push_back(a.data());
    }
    m_pointers.push_back(nullptr);
}

#endif

} // namespace z9k
