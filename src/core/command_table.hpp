#pragma once
// The host's named native commands: the one place a page's `invoke(cmd, args)` is resolved.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace velmirano {

/// What a native command answers: a JSON value (null for "nothing"), or an error text that the
/// calling page receives as the rejection of its call.
class CommandResult {
  public:
    // No default argument: `result.value()` on an instance must name the accessor below
    // unambiguously. Answer "nothing" with `value(nullptr)`.
    static CommandResult value(nlohmann::json v) { return CommandResult{std::move(v), {}, true}; }
    static CommandResult error(std::string text) {
        return CommandResult{nullptr, std::move(text), false};
    }

    bool ok() const { return ok_; }
    const nlohmann::json& value() const { return value_; }
    const std::string& error() const { return error_; }

  private:
    CommandResult(nlohmann::json v, std::string e, bool ok)
        : value_(std::move(v)), error_(std::move(e)), ok_(ok) {}
    nlohmann::json value_;
    std::string error_;
    bool ok_;
};

/// A command receives the call's argument object as sent by the page.
using CommandHandler = std::function<CommandResult(const nlohmann::json& args)>;

/// Commands by exact, case-sensitive name.
class CommandTable {
  public:
    void add(std::string name, CommandHandler handler);

    /// Runs the command on the calling thread. Never throws: an unknown name answers
    /// "Command {name} not found", and an exception escaping a handler becomes its error text.
    CommandResult invoke(std::string_view name, const nlohmann::json& args) const noexcept;

  private:
    std::map<std::string, CommandHandler, std::less<>> handlers_;
};

}  // namespace velmirano
