// Z9K System Check - the start of every command-line tool: its arguments as UTF-8 and its
// output byte for byte, on every platform.
#pragma once

#include <string>
#include <vector>

namespace z9k {

// Windows hands main() its arguments in the ANSI code page, which cannot hold every file
// name ("Łódź.z9k"), and its standard output turns "\n" into "\r\n". Made first thing in
// main(), this takes the arguments from the wide command line as UTF-8 and switches
// standard output and error to binary mode (and the console, until the object goes, to
// UTF-8). Elsewhere the arguments stay as they came. argc() and argv() live as long as the
// object.
class ToolArguments {
public:
    ToolArguments(int argc, char** argv);
    ~ToolArguments();
    ToolArguments(const ToolArguments&) = delete;
    ToolArguments& operator=(const ToolArguments&) = delete;

    int argc() const { return int(m_args.size()); }
    char** argv() { return m_pointers.data(); }

private:
    std::vector<std::string> m_args;
    std::vector<char*> m_pointers;  // into m_args, ended by a null pointer
    unsigned m_consoleCodePage = 0; // the console's own, given back at the end; 0: none
};

} // namespace z9k
