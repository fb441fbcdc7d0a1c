// Remembers why a load stopped early: the window shows nothing for it, a tool says so.
#pragma once

#include "files/ProjectFile.h"

#include <string>
#include <string_view>

namespace z9k::tools {

class StopRecorder : public ProjectFileView {
public:
    void LoadStopped(std::string_view reason) override { m_reason = reason; }
    const std::string& reason() const { return m_reason; }

private:
    std::string m_reason;
};

} // namespace z9k::tools
