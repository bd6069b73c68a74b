#pragma once
// Log lines and message boxes shown by the host: a phone drops standard
// error, so each line is a call of the host's messages class, and each
// message box another. A host that cannot take them leaves them on
// standard error.

#include "core/Log.h"

namespace engine {

class HostLogSink : public LogSink {
public:
    // The host's messages class plays this role.
    static constexpr const char* kRole = "messages";

    bool line(const std::string& text) override;
    bool messageBox(const std::string& title, const std::string& text) override;

private:
};

}  // namespace engine
