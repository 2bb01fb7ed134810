#pragma once
// A shell in memory for tests: the fake window system, and emitted events recorded in order.

#include <mutex>

#include "shell/shell.hpp"
#include "shell/testing/fake_window_ops.hpp"

namespace velmirano::shell::testing {

struct EmittedEvent {
    std::optional<std::string> target;
    std::string name;
    std::string payload_json;
};

class FakeShell : public Shell {
  public:
    FakeWindowOps window_ops;
    std::vector<EmittedEvent> emitted;
    std::vector<std::string> notifications;  // "title|body|icon"
    int restarts = 0;

    bool claim_instance(const std::string&) override { return true; }
    void register_scheme(std::string, SchemeOptions, SchemeHandler) override {}
    void set_message_handler(MessageHandler) override {}
    void set_setup_step(std::function<void()>) override {}
    void set_shutdown_step(std::function<bool()>) override {}
    Expected<void> run(const ShellConfig&) override { return {}; }
    WindowOps& windows() override { return window_ops; }
    Expected<void> post(std::function<void()> fn) override {
        fn();
        return {};
    }
    Expected<void> emit(std::optional<std::string> target, std::string name,
                        std::string payload_json) override {
        std::lock_guard lock(mutex_);
        emitted.push_back({std::move(target), std::move(name), std::move(payload_json)});
        return {};
    }
    Expected<void> notify(const std::string& title, const std::string& body,
                          const std::string& icon) override {
        std::lock_guard lock(mutex_);
        notifications.push_back(title + "|" + body + "|" + icon);
        return {};
    }
    void quit() override {}
    void restart() override { ++restarts; }

  private:
    std::mutex mutex_;
};

}  // namespace velmirano::shell::testing
