#include "shell/gtk/gtk_shell.hpp"

#include <libnotify/notify.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "shell/navigation.hpp"

namespace velmirano::shell::gtk {
namespace {

constexpr const char* kChannel = "velmirano";
// How long after the first window's page has loaded the hidden windows load theirs: long enough
// for the first page to fetch and draw its data on the web process's one thread.
constexpr guint kLaterPagesDelayMs = 2000;

gboolean on_later_pages_due_cb(gpointer self) {
    static_cast<GtkShell*>(self)->load_pages();
    return G_SOURCE_REMOVE;
}

// libglvnd's list of EGL vendor files; empty, it offers no vendor at all.
constexpr const char* kEglVendorFiles = "__EGL_VENDOR_LIBRARY_FILENAMES";
bool egl_hidden_until_context = false;

// Without a GPU the pages reach the windows as shared-memory images (see gpu_render_node_present),
// yet a new context still opens an EGL display, which on such a machine maps the processor's GL
// emulation with its LLVM: about 25 MiB that nothing here uses. Offered no EGL vendor, the
// context does without. The list is emptied at start, while the process has one thread, since
// changing the environment is not safe once others run; create_context restores it, so that the
// web process, which cannot start without a display and starts later, finds the usual vendors.
// A list the user chose is left alone.
void hide_egl_until_context() {
    if (gpu_render_node_present() || g_getenv(kEglVendorFiles)) return;
    g_setenv(kEglVendorFiles, "", TRUE);
    egl_hidden_until_context = true;
}

struct Posted {
    std::function<void()> fn;
    std::atomic<int>* queued;
};

gboolean run_posted(gpointer data) {
    static_cast<Posted*>(data)->fn();
    return G_SOURCE_REMOVE;
}

void drop_posted(gpointer data) {
    auto* posted = static_cast<Posted*>(data);
    posted->queued->fetch_sub(1);
    delete posted;
}

// A bridge call waiting for its answer. WebKit objects may only be released on the main thread,
// so one that is never settled (the loop already gone) is left to the process exit.
struct PendingReply {
    WebKitScriptMessageReply* reply;
    GObjectPtr<JSCContext> context;
    bool settled = false;

    PendingReply(WebKitScriptMessageReply* r, GObjectPtr<JSCContext> c)
        : reply(r), context(std::move(c)) {}
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;
    ~PendingReply() {
        if (!settled) (void)context.release();
    }

    void settle(bool ok, const std::string& text) {
        if (settled) return;
        settled = true;
        if (ok) {
            // The page parses the JSON text itself, so any value survives the trip unchanged.
            GObjectPtr<JSCValue> value(jsc_value_new_string(context.get(), text.c_str()));
            webkit_script_message_reply_return_value(reply, value.get());
        } else {
            webkit_script_message_reply_return_error_message(reply, text.c_str());
        }
        webkit_script_message_reply_unref(reply);
        context = {};
    }
};

gboolean on_script_message_cb(WebKitUserContentManager*, JSCValue* value,
                              WebKitScriptMessageReply* reply, gpointer self) {
    static_cast<GtkShell*>(self)->on_script_message(value, reply);
    return TRUE;
}

struct SchemeData {
    SchemeHandler handler;
};

void on_scheme_request_cb(WebKitURISchemeRequest* request, gpointer data) {
    const auto& handler = static_cast<SchemeData*>(data)->handler;
    const char* path = webkit_uri_scheme_request_get_path(request);
    auto response = handler(path && *path ? path : "/");
    if (!response) {
        GError* error =
            g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, response.error().c_str());
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    auto* body = new std::string(std::move(response->body));
    GBytes* bytes = g_bytes_new_with_free_func(
        body->data(), body->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, body);
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
    GObjectPtr<WebKitURISchemeResponse> reply(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(bytes))));
    webkit_uri_scheme_response_set_status(reply.get(), static_cast<guint>(response->status),
                                          nullptr);
    if (!response->content_type.empty())
        webkit_uri_scheme_response_set_content_type(reply.get(), response->content_type.c_str());
    webkit_uri_scheme_request_finish_with_response(request, reply.get());
    g_bytes_unref(bytes);
}

WebKitWebView* on_automation_create_web_view_cb(WebKitAutomationSession*, gpointer self) {
    return static_cast<GtkShell*>(self)->primary_view();
}

void on_automation_started_cb(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
    static_cast<GtkShell*>(self)->on_automation_started(session);
}

void on_load_changed_cb(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(on_load_changed_cb),
                                         self);
    g_timeout_add(kLaterPagesDelayMs, on_later_pages_due_cb, self);
}

}  // namespace

GtkShell::GtkShell(std::vector<std::string> argv) : argv_(std::move(argv)) {
    std::error_code ignored;
    program_ = std::filesystem::read_symlink("/proc/self/exe", ignored).string();
    if (program_.empty()) program_ = "/proc/self/exe";
}

GtkShell::~GtkShell() {
    for (auto& w : windows_) {
        if (!w->destroyed) gtk_widget_destroy(GTK_WIDGET(w->window.get()));
    }
    if (loop_) g_main_loop_unref(loop_);
}

void GtkShell::register_scheme(std::string name, SchemeOptions options, SchemeHandler handler) {
    schemes_.push_back({std::move(name), options, std::move(handler)});
}

void GtkShell::set_message_handler(MessageHandler handler) {
    message_handler_ = std::move(handler);
}

void GtkShell::set_setup_step(std::function<void()> step) {
    setup_ = std::move(step);
}

void GtkShell::set_shutdown_step(std::function<bool()> still_busy) {
    still_busy_ = std::move(still_busy);
}

void GtkShell::create_context(const ShellConfig& config) {
    context_ = GObjectPtr<WebKitWebContext>(webkit_web_context_new());
    if (egl_hidden_until_context) {
        g_unsetenv(kEglVendorFiles);
        egl_hidden_until_context = false;
    }
    // Two views of one small app: nothing gains from a page cache, memory does.
    webkit_web_context_set_cache_model(context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

    auto* security = webkit_web_context_get_security_manager(context_.get());
    for (const auto& scheme : schemes_) {
        // Owned by the context for its lifetime, which is the process's.
        auto* data = new SchemeData{scheme.handler};
        webkit_web_context_register_uri_scheme(context_.get(), scheme.name.c_str(),
                                               on_scheme_request_cb, data, nullptr);
        if (scheme.options.secure)
            webkit_security_manager_register_uri_scheme_as_secure(security, scheme.name.c_str());
        if (scheme.options.cors_enabled)
            webkit_security_manager_register_uri_scheme_as_cors_enabled(security,
                                                                        scheme.name.c_str());
    }

    if (config.automation) {
        webkit_web_context_set_automation_allowed(context_.get(), TRUE);
        g_signal_connect(context_.get(), "automation-started", G_CALLBACK(on_automation_started_cb),
                         this);
    }

    content_ = GObjectPtr<WebKitUserContentManager>(webkit_user_content_manager_new());
    WebKitUserScript* script =
        webkit_user_script_new(config.bridge_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_.get(), script);
    webkit_user_script_unref(script);
    webkit_user_content_manager_register_script_message_handler_with_reply(content_.get(), kChannel,
                                                                           nullptr);
    g_signal_connect(content_.get(), "script-message-with-reply-received::velmirano",
                     G_CALLBACK(on_script_message_cb), this);
}

Expected<void> GtkShell::run(const ShellConfig& config) {
    if (config.windows.empty()) return fail("no windows configured");
    config_ = config;
    create_context(config_);
    WebKitWebView* first = nullptr;
    for (const auto& window : config_.windows) {
        Window& w = create_window(window, first);
        if (!first) first = w.view;
    }
    // The views share one web process, whose one thread would otherwise split the start between
    // the first window's page and pages nobody is looking at yet: those load when their window
    // is first shown, or a while after the first page has loaded.
    load_page(*windows_.front());
    if (windows_.size() > 1)
        g_signal_connect(first, "load-changed", G_CALLBACK(on_load_changed_cb), this);
    loop_ = g_main_loop_new(nullptr, FALSE);
    {
        std::lock_guard lock(mutex_);
        accepting_ = true;
    }
    if (setup_) setup_();
    g_main_loop_run(loop_);

    while (still_busy_ && still_busy_()) g_main_context_iteration(nullptr, TRUE);
    stop_accepting();
    if (restart_) exec_again();
    return {};
}

void GtkShell::load_pages() {
    for (auto& w : windows_)
        if (!w->destroyed) load_page(*w);
}

void GtkShell::stop_accepting() {
    {
        std::lock_guard lock(mutex_);
        accepting_ = false;
    }
    while (queued_.load() > 0) g_main_context_iteration(nullptr, TRUE);
}

Expected<void> GtkShell::post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    if (!accepting_) return fail("the event loop is not running");
    queued_.fetch_add(1);
    g_idle_add_full(G_PRIORITY_DEFAULT, run_posted, new Posted{std::move(fn), &queued_},
                    drop_posted);
    return {};
}

Expected<void> GtkShell::notify(const std::string& title, const std::string& body,
                                const std::string& icon) {
    if (!notify_is_initted() && !notify_init(config_.product_name.c_str()))
        return fail("the notification service is not available");
    GObjectPtr<NotifyNotification> note(notify_notification_new(
        title.c_str(), body.c_str(), icon.empty() ? nullptr : icon.c_str()));
    GError* error = nullptr;
    if (notify_notification_show(note.get(), &error)) return {};
    std::string description = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return fail(description);
}

void GtkShell::quit() {
    if (loop_) g_main_loop_quit(loop_);
}

void GtkShell::restart() {
    restart_ = true;
    quit();
}

void GtkShell::exec_again() {
    release_instance();
    std::vector<char*> args;
    for (auto& a : argv_) args.push_back(a.data());
    args.push_back(nullptr);
    // The web processes notice their connection closing and end on their own.
    execv(program_.c_str(), args.data());
    std::perror("velmirano: restart failed");
}

Expected<void> GtkShell::emit(std::optional<std::string> target, std::string name,
                              std::string payload_json) {
    std::string script =
        "window.__VELMIRANO__&&window.__VELMIRANO__.dispatch(" +
        nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "," +
        payload_json + ")";
    return post([this, target = std::move(target), script = std::move(script)] {
        for (auto& w : windows_) {
            if (w->destroyed || (target && w->config.label != *target)) continue;
            webkit_web_view_evaluate_javascript(w->view, script.c_str(),
                                                static_cast<gssize>(script.size()), nullptr,
                                                nullptr, nullptr, nullptr, nullptr);
        }
    });
}

void GtkShell::on_script_message(JSCValue* value, WebKitScriptMessageReply* reply) {
    // The navigation filter keeps other pages out of the windows. Should one get in anyway, the
    // commands (credentials among them) stay closed to it: WebKit does not say which view sent
    // a message, so none is run while any window shows a page outside the app's origin.
    for (const auto& w : windows_) {
        const char* uri = w->destroyed ? nullptr : webkit_web_view_get_uri(w->view);
        if (uri && !is_app_address(config_.origin, uri)) {
            webkit_script_message_reply_return_error_message(reply, "page not allowed");
            return;
        }
    }
    if (!jsc_value_is_string(value) || !message_handler_) {
        webkit_script_message_reply_return_error_message(reply, "invalid bridge message");
        return;
    }
    char* text = jsc_value_to_string(value);
    std::string message(text ? text : "");
    g_free(text);
    auto pending =
        std::make_shared<PendingReply>(webkit_script_message_reply_ref(reply),
                                       GObjectPtr<JSCContext>::ref(jsc_value_get_context(value)));
    message_handler_(std::move(message), [this, pending](bool ok, std::string answer) {
        (void)post([pending, ok, answer = std::move(answer)] { pending->settle(ok, answer); });
    });
}

void GtkShell::on_automation_started(WebKitAutomationSession* session) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, config_.product_name.c_str());
    unsigned major = 0, minor = 0, micro = 0;
    std::sscanf(config_.version.c_str(), "%u.%u.%u", &major, &minor, &micro);
    webkit_application_info_set_version(info, major, minor, micro);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view_cb),
                     this);
}

WebKitWebView* GtkShell::primary_view() const {
    for (const auto& w : windows_)
        if (!w->destroyed) return w->view;
    return nullptr;
}

void GtkShell::check_quit() {
    // On Linux nothing brings a closed main window back, so once it is gone the app lives only
    // as long as another window is on screen.
    if (windows_.empty() || !windows_.front()->destroyed) return;
    for (const auto& w : windows_)
        if (!w->destroyed && gtk_widget_get_visible(GTK_WIDGET(w->window.get()))) return;
    quit();
}

}  // namespace velmirano::shell::gtk

namespace velmirano::shell {

std::unique_ptr<Shell> make_platform_shell(int& argc, char**& argv) {
    std::vector<std::string> original(argv, argv + argc);
    g_set_prgname("velmirano");
    // Without a GPU the pages are drawn directly (see gpu_render_node_present), and GTK's own GL,
    // which it would set up at start on the processor's emulation, serves nothing but delays the
    // first window.
    if (!gtk::gpu_render_node_present()) g_setenv("GDK_GL", "disable", FALSE);
    gtk::hide_egl_until_context();
    // The web process inherits this. A planner page runs little hot code, and what JavaScriptCore's
    // optimising tier compiles for it is kept for the day the app stays open: without that tier
    // the web process holds about 12 MiB less, and the pages start no slower.
    g_setenv("JSC_useDFGJIT", "false", FALSE);
    gtk_init(&argc, &argv);
    // The UI is dark only; the window buttons drawn over it should match.
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
    return std::make_unique<gtk::GtkShell>(std::move(original));
}

}  // namespace velmirano::shell
