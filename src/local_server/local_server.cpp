/*
 * Makes sure a server answers at the configured address, starting one when the address is on this
 * machine and nobody listens there. The result carries a failure, the process that was started, or
 * neither when there was nothing to start.
 */
#include "local_server/local_server.hpp"

#include <thread>

#include "local_server/backend_address.hpp"
#include "local_server/health_check.hpp"
#include "local_server/server_program.hpp"

namespace velmirano::local_server {
namespace {

Outcome failed(Problem problem, unsigned short port, std::string detail = {}) {
    Outcome outcome;
    outcome.failure = StartFailure{problem, port, std::move(detail)};
    return outcome;
}

}  // namespace

Outcome ensure_server(const Plan& plan) {
    const auto backend = loopback_backend(plan.api_base_url);
    if (!backend) return {};  // another machine's server: not ours to start

    switch (check_health(plan.api_base_url, plan.health_timeout)) {
        case Health::ours:
            return {};
        case Health::other:
            return failed(Problem::port_taken, backend->port);
        case Health::nothing:
            break;
    }

    const auto program = find_server_program(plan.program_candidates);
    if (!program) {
        // The first candidate is reported as the place searched; with no candidates the bare
        // program name stands in.
        const std::string expected = plan.program_candidates.empty()
                                         ? kServerProgramName
                                         : plan.program_candidates.front().string();
        return failed(Problem::program_missing, backend->port, expected);
    }

    // The server's own default data folder holds the user's data, as when it is run by hand.
    auto started = ServerProcess::start(
        *program, {"--host", backend->host, "--port", std::to_string(backend->port)});
    if (!started) return failed(Problem::exited_at_start, backend->port, started.error());
    Outcome outcome;
    outcome.owned = std::move(started.value());
    ServerProcess& server = *outcome.owned;

    const auto deadline = std::chrono::steady_clock::now() + plan.start_limit;
    // Health is asked before the process and the clock are looked at, so at least one probe is
    // made even with a zero limit. An answer other than `ours` is not final here, since the server
    // may still be starting.
    for (;;) {
        if (check_health(plan.api_base_url, plan.health_timeout) == Health::ours) return outcome;
        if (server.ended()) {
            std::string last = server.last_line();
            if (last.empty()) last = "velmirano-server ended (" + server.exit_description() + ")";
            return failed(Problem::exited_at_start, backend->port, last);
        }
        // The clock is read only between probes, so the wait can exceed `start_limit` by about one
        // `health_timeout`.
        if (std::chrono::steady_clock::now() >= deadline) {
            server.stop();
            return failed(Problem::no_answer, backend->port);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

}  // namespace velmirano::local_server
