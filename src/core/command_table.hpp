#pragma once
// The host's named native commands: the one place a page's `invoke(cmd, args)` is resolved.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/expected.hpp"

namespace velmirano {

/// A command receives the call's argument object as sent by the page, and answers a JSON value
/// (null for "nothing") or, through `fail(text)`, the error text that rejects the page's call.
using CommandHandler = std::function<Expected<nlohmann::json>(const nlohmann::json& args)>;

/// Commands by exact, case-sensitive name.
class CommandTable {
  public:
    void add(std::string name, CommandHandler handler);

    /// Runs the command on the calling thread. Never throws: an unknown name answers
    /// "Command {name} not found", and an exception escaping a handler becomes its error text.
    Expected<nlohmann::json> invoke(std::string_view name,
                                    const nlohmann::json& args) const noexcept;

  private:
    std::map<std::string, CommandHandler, std::less<>> handlers_;
};

}  // namespace velmirano
