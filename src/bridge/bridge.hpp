#pragma once
// The host side of the bridge: decodes a page's call, checks shell operations against the
// permission set, runs the call on a worker and settles the page's promise with the outcome.

#include <string>
#include <string_view>

#include "bridge/command_runner.hpp"
#include "bridge/permissions.hpp"
#include "core/command_table.hpp"
#include "shell/shell.hpp"

namespace velmirano::bridge {

/// Names starting with this prefix are the shell's operations; all others are native commands.
inline constexpr std::string_view kShellPrefix = "shell.";

class Bridge {
  public:
    /// All four must outlive the bridge.
    Bridge(const CommandTable& commands, const CommandTable& shell_services,
           const PermissionSet& permitted, CommandRunner& runner)
        : commands_(commands),
          shell_services_(shell_services),
          permitted_(permitted),
          runner_(runner) {}

    /// One call as posted by a page (`{"cmd": name, "args": {...}}` as JSON text); returns at
    /// once and settles `reply` from a worker thread.
    void handle(std::string message, shell::ReplyFn reply);

    /// Decodes and runs one call on the calling thread. Every failure, an exception included,
    /// comes back as an error text.
    Expected<nlohmann::json> dispatch(std::string_view message) const noexcept;

  private:
    const CommandTable& commands_;
    const CommandTable& shell_services_;
    const PermissionSet& permitted_;
    CommandRunner& runner_;
};

}  // namespace velmirano::bridge
