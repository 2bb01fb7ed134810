#pragma once
// A window system in memory for tests: records every operation in order as text and fails the
// operations it is told to fail, with a given description.

#include <map>
#include <string>
#include <vector>

#include "shell/window_ops.hpp"

namespace velmirano::shell::testing {

class FakeWindowOps : public WindowOps {
  public:
    explicit FakeWindowOps(std::vector<std::string> labels = {"main", "task-window"})
        : labels_(std::move(labels)) {}

    /// Makes every later call of `op` ("show", "hide", "focus", "set_inner_size",
    /// "set_min_size", "set_max_size", "is_visible", "state", "start_drag",
    /// "toggle_maximize") fail with `description`.
    void fail(const std::string& op, std::string description) { failures_[op] = description; }

    std::vector<std::string> log;
    std::map<std::string, bool> visible;
    std::map<std::string, std::function<void()>> close_guards;

    bool exists(std::string_view label) const override {
        for (const auto& l : labels_)
            if (l == label) return true;
        return false;
    }
    std::vector<std::string> labels() const override { return labels_; }

    Expected<void> show(std::string_view label) override {
        return change("show", label, "", [&] { visible[std::string(label)] = true; });
    }
    Expected<void> hide(std::string_view label) override {
        return change("hide", label, "", [&] { visible[std::string(label)] = false; });
    }
    Expected<void> focus(std::string_view label) override { return change("focus", label); }
    Expected<void> set_inner_size(std::string_view label, Size s) override {
        return change("set_inner_size", label, text(s));
    }
    Expected<void> set_min_size(std::string_view label, std::optional<Size> s) override {
        return change("set_min_size", label, s ? text(*s) : "none");
    }
    Expected<void> set_max_size(std::string_view label, std::optional<Size> s) override {
        return change("set_max_size", label, s ? text(*s) : "none");
    }
    Expected<bool> is_visible(std::string_view label) override {
        if (auto it = failures_.find("is_visible"); it != failures_.end())
            return velmirano::fail(it->second);
        return visible[std::string(label)];
    }
    Expected<WindowState> state(std::string_view label) override {
        if (auto it = failures_.find("state"); it != failures_.end())
            return velmirano::fail(it->second);
        WindowState s;
        s.label = std::string(label);
        s.visible = visible[s.label];
        return s;
    }
    Expected<void> start_drag() override { return change("start_drag", ""); }
    Expected<void> toggle_maximize() override { return change("toggle_maximize", ""); }
    void guard_close(std::string_view label, std::function<void()> on_close) override {
        close_guards[std::string(label)] = std::move(on_close);
    }

  private:
    static std::string text(Size s) {
        return std::to_string(s.width) + "x" + std::to_string(s.height);
    }
    Expected<void> change(const std::string& op, std::string_view label, std::string detail = "",
                          const std::function<void()>& effect = {}) {
        std::string entry = op;
        if (!label.empty()) entry += " " + std::string(label);
        if (!detail.empty()) entry += " " + detail;
        if (auto it = failures_.find(op); it != failures_.end()) {
            log.push_back(entry + " (failed)");
            return velmirano::fail(it->second);
        }
        log.push_back(entry);
        if (effect) effect();
        return {};
    }

    std::vector<std::string> labels_;
    std::map<std::string, std::string> failures_;
};

}  // namespace velmirano::shell::testing
