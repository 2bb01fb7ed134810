#pragma once
// The app's own server: when the backend the app is built for is on this machine and nobody
// answers there, the app starts velmirano-server itself and owns it; a server already running
// there is used and left alone.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "local_server/server_process.hpp"

namespace velmirano::local_server {

/// Why the app has no server to talk to.
enum class Problem {
    port_taken,       ///< another program answers on the backend's port
    program_missing,  ///< no velmirano-server where the app looks for it
    exited_at_start,  ///< the started server ended before it answered
    no_answer,        ///< the started server never answered within the start limit
};

struct StartFailure {
    Problem problem;
    unsigned short port = 0;
    /// program_missing: where the program should be; exited_at_start: its last line of output
    /// (or how it ended, when it wrote nothing).
    std::string detail;
};

struct Plan {
    std::string api_base_url;
    std::vector<std::filesystem::path> program_candidates;  ///< see server_program.hpp
    std::chrono::milliseconds start_limit = std::chrono::seconds(30);
    std::chrono::milliseconds health_timeout = std::chrono::seconds(2);
};

struct Outcome {
    std::unique_ptr<ServerProcess> owned;  ///< the server this app started; stop it on quit
    std::optional<StartFailure> failure;
};

/// Makes sure the backend of `plan` answers, starting the server when it is this app's to start.
/// Blocks until the started server answers, fails, or the start limit passes; call it from the
/// main thread (see ServerProcess::start).
Outcome ensure_server(const Plan& plan);

}  // namespace velmirano::local_server
