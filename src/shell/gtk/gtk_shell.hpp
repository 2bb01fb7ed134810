#pragma once
// The desktop shell on GTK 3 + WebKitGTK 4.1: toplevel windows each holding one web view, all
// views in one web context (one web process, shared local storage), the bridge as a script
// message handler with reply, and window work handed to the GLib main loop.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "shell/gtk/gobject_ptr.hpp"
#include "shell/shell.hpp"

namespace velmirano::shell::gtk {

/// Whether the kernel offers a GPU to render with. Without one, GL is emulated on the processor
/// (llvmpipe), and WebKit's composited mode then costs far more memory and start-up time than
/// drawing the page directly, as a browser's software compositor would.
bool gpu_render_node_present();

/// One toplevel window and its web view; lives as long as the shell.
struct Window {
    WindowConfig config;
    GObjectPtr<GtkWindow> window;  // held until the shell ends, past the widget's destruction
    WebKitWebView* view = nullptr;
    std::function<void()> close_guard;
    std::optional<Size> min_size;  // current limits, main thread only
    std::optional<Size> max_size;
    bool fullscreen = false;
    bool page_requested = false;  // main thread only
    bool destroyed = false;       // written under the shell's mutex
};

/// The latest button press on a web view: what starting a window move needs.
struct Press {
    GtkWindow* window = nullptr;
    guint button = 0;
    int x_root = 0;
    int y_root = 0;
    guint32 time = 0;
};

class GtkShell final : public Shell, public WindowOps {
  public:
    explicit GtkShell(std::vector<std::string> argv);
    ~GtkShell() override;

    // Shell
    bool claim_instance(const std::string& app_id) override;
    void register_scheme(std::string name, SchemeOptions options, SchemeHandler handler) override;
    void set_message_handler(MessageHandler handler) override;
    void set_setup_step(std::function<void()> step) override;
    void set_shutdown_step(std::function<bool()> still_busy) override;
    Expected<void> run(const ShellConfig& config) override;
    WindowOps& windows() override { return *this; }
    Expected<void> post(std::function<void()> fn) override;
    Expected<void> emit(std::optional<std::string> target, std::string name,
                        std::string payload_json) override;
    Expected<void> notify(const std::string& title, const std::string& body,
                          const std::string& icon) override;
    void quit() override;
    void restart() override;

    // WindowOps
    bool exists(std::string_view label) const override;
    std::vector<std::string> labels() const override;
    Expected<void> show(std::string_view label) override;
    Expected<void> hide(std::string_view label) override;
    Expected<void> focus(std::string_view label) override;
    Expected<void> set_inner_size(std::string_view label, Size size) override;
    Expected<void> set_min_size(std::string_view label, std::optional<Size> size) override;
    Expected<void> set_max_size(std::string_view label, std::optional<Size> size) override;
    Expected<bool> is_visible(std::string_view label) override;
    Expected<WindowState> state(std::string_view label) override;
    Expected<void> start_drag() override;
    Expected<void> toggle_maximize() override;
    void guard_close(std::string_view label, std::function<void()> on_close) override;

    // Called from GTK signal handlers (main thread).
    void on_script_message(JSCValue* value, WebKitScriptMessageReply* reply);
    void on_press(GtkWindow* window, const GdkEventButton& event);
    bool on_delete(Window& w);
    void on_destroy(Window& w);
    void check_quit();
    void on_automation_started(WebKitAutomationSession* session);
    void on_activate();
    /// Starts loading the window's page, once.
    void load_page(Window& w);
    /// Loads every window's page not loaded yet.
    void load_pages();
    WebKitWebView* primary_view() const;

  private:
    struct Scheme {
        std::string name;
        SchemeOptions options;
        SchemeHandler handler;
    };

    void create_context(const ShellConfig& config);
    Window& create_window(const WindowConfig& config, WebKitWebView* related);
    void apply_size_limits(Window& w);
    Window* find(std::string_view label);       // main thread
    bool find_window(GtkWindow* window) const;  // main thread
    /// Posts `fn` for the window `label`; skipped if the window is gone by then.
    Expected<void> change(std::string_view label, std::function<void(Window&)> fn);
    template <class T>
    Expected<T> ask(std::string_view label, std::function<T(Window&)> fn);
    /// Runs what is still queued for the main loop, then refuses further work.
    void stop_accepting();
    void exec_again();
    void release_instance();

    std::vector<std::string> argv_;
    /// The program file as it was at start: an installed update replaces the file, and
    /// /proc/self/exe would still name the old, unlinked one.
    std::string program_;
    std::atomic<bool> restart_{false};
    std::vector<Scheme> schemes_;
    MessageHandler message_handler_;
    std::function<void()> setup_;
    std::function<bool()> still_busy_;
    ShellConfig config_;
    std::atomic<int> queued_{0};  // posted closures not yet run or dropped

    GObjectPtr<GtkApplication> application_;  // the session-wide claim; never run
    GObjectPtr<WebKitWebContext> context_;
    GObjectPtr<WebKitUserContentManager> content_;
    GMainLoop* loop_ = nullptr;
    Press last_press_;

    mutable std::mutex mutex_;  // guards accepting_ and the window list's membership
    bool accepting_ = false;
    std::vector<std::unique_ptr<Window>> windows_;
};

}  // namespace velmirano::shell::gtk
