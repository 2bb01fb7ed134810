#pragma once
// Asks a backend address who, if anyone, answers there.

#include <chrono>
#include <string>

namespace velmirano::local_server {

enum class Health {
    ours,     ///< a Velmirano server: GET /health answered 200 {"status":"ok"}
    nothing,  ///< nobody listens there
    other,    ///< something listens, but it is not a Velmirano server
};

/// Sends GET `base_url`/health and waits at most `timeout` for the answer.
Health check_health(const std::string& base_url, std::chrono::milliseconds timeout);

}  // namespace velmirano::local_server
