#pragma once
// What the host needs from the desktop: windows that host web views, the bridge to their pages,
// the event bus, URL schemes and the hand-off to the main loop. The GTK + WebKitGTK
// implementation sits in shell/gtk; nothing else in the host includes a toolkit header.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.hpp"
#include "shell/window_ops.hpp"

namespace velmirano::shell {

/// One window of the window table, created at start-up and kept until the process ends.
struct WindowConfig {
    std::string label;
    std::string title;
    std::string path;  ///< page loaded, relative to the application origin ("/", "/task-window")
    /// When set, the window shows this page (a whole HTML document) at `path` instead of the UI.
    std::string html;
    Size inner_size;
    std::optional<Size> min_size;
    std::optional<Size> max_size;
    bool maximized = false;
    bool visible = true;
    bool decorations = true;
    /// The page runs under a see-through title bar whose title text is hidden.
    bool overlay_title_bar = false;
    bool transparent = false;
    bool always_on_top = false;
    bool skip_taskbar = false;
    bool resizable = true;
    bool focus = true;
};

/// What a URL scheme answers. An empty `content_type` sends no headers at all.
struct SchemeResponse {
    int status = 200;
    std::string content_type;
    std::string body;
};

/// Answers one request by its URL path; a failure fails the page's load of that URL.
using SchemeHandler = std::function<Expected<SchemeResponse>(std::string_view path)>;

/// How the shell treats a scheme's origin beside plain handling.
struct SchemeOptions {
    bool secure = false;        ///< pages get a secure context (storage, crypto)
    bool cors_enabled = false;  ///< `fetch` from pages of the scheme may reach other origins
};

/// Settles one bridge call with a JSON text (`ok`) or an error text. Callable from any thread,
/// once; the page sees the error text as the rejection value of its promise.
using ReplyFn = std::function<void(bool ok, std::string text)>;

/// Receives each bridge call as sent by a page (a JSON text), on the main thread. It must return
/// quickly and settle the call later through `reply`.
using MessageHandler = std::function<void(std::string message, ReplyFn reply)>;

/// Everything the shell needs to create the windows and load the UI.
struct ShellConfig {
    std::string product_name;
    std::string version;
    /// Origin both windows load from, without a trailing slash ("velmirano://app",
    /// "http://localhost:5173"); each window appends its `path`.
    std::string origin;
    std::vector<WindowConfig> windows;
    /// Script run at the start of every page of every window, before the page's own scripts; it
    /// defines the page side of the bridge and posts calls to the message channel "velmirano".
    std::string bridge_script;
    /// Lets a WebDriver session drive the windows.
    bool automation = false;
};

/// The desktop shell: configured on the main thread before `run`, used from any thread after.
class Shell {
  public:
    virtual ~Shell() = default;

    // Set-up, on the main thread, before `run`.

    /// Makes this process the one running app of the user session under `app_id`. When another
    /// process already is, asks it to bring its main window to the front and answers false: this
    /// process has nothing more to do. Call it first, before anything is started.
    virtual bool claim_instance(const std::string& app_id) = 0;
    virtual void register_scheme(std::string name, SchemeOptions options,
                                 SchemeHandler handler) = 0;
    virtual void set_message_handler(MessageHandler handler) = 0;
    /// Runs once the windows exist, before the first event is handled.
    virtual void set_setup_step(std::function<void()> step) = 0;

    /// After the event loop ends, posted work keeps being handled until `still_busy` answers
    /// false, so work in flight elsewhere (a command waiting for the loop) can finish.
    virtual void set_shutdown_step(std::function<bool()> still_busy) = 0;

    /// Creates the windows, loads the UI and runs the event loop on the calling (main) thread.
    /// Returns once the loop has ended, the shutdown step is done and every operation posted
    /// before then has run; later posts are refused.
    virtual Expected<void> run(const ShellConfig& config) = 0;

    /// Window operations by label; callable from any thread.
    virtual WindowOps& windows() = 0;

    /// Runs `fn` on the main thread after everything posted before it. Fails once the event
    /// loop no longer accepts work.
    virtual Expected<void> post(std::function<void()> fn) = 0;

    /// Delivers an event to the page of every window (`target` empty) or of one window, through
    /// `window.__VELMIRANO__.dispatch(name, payload)`. `payload_json` is a JSON text.
    virtual Expected<void> emit(std::optional<std::string> target, std::string name,
                                std::string payload_json) = 0;

    /// Shows a desktop notification; `icon` may be empty. Callable from any thread.
    virtual Expected<void> notify(const std::string& title, const std::string& body,
                                  const std::string& icon) = 0;

    /// Ends the event loop.
    virtual void quit() = 0;

    /// Ends the event loop and, once `run` has finished its work, starts the process again
    /// with the same arguments.
    virtual void restart() = 0;
};

/// The shell of this platform (initialises the toolkit with the process arguments).
std::unique_ptr<Shell> make_platform_shell(int& argc, char**& argv);

}  // namespace velmirano::shell
