/*
 * Sends the message to a chat-completions endpoint and falls back to the offline engine when that
 * brings no usable reply. analyze_with_model builds the request, post_json carries it out with
 * libcurl, and read_model_reply checks the answer. Every failure along the way is turned into a
 * short text, so one place logs it and calls analyze. There is a single attempt per message, and
 * the caller's thread blocks until it ends or times out.
 */
#include "assistant/model_client.hpp"

#include <curl/curl.h>

#include <iostream>
#include <memory>
#include <mutex>
#include <variant>

#include "assistant/model_reply.hpp"

namespace velmirano::assistant {
namespace {

// A model's answer is a few kilobytes; anything far larger is not one.
constexpr std::size_t max_response_bytes = 1 << 20;

struct HttpReply {
    long status = 0;
    std::string body;
};

struct Received {
    std::string body;
    bool too_large = false;
};

// curl calls this once for each chunk, and returning anything but the chunk's size aborts the
// transfer. The limit is tested before appending, so the body never grows past 1,048,576 bytes:
// with 1,048,000 held, a chunk of 600 is refused.
std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user) {
    auto* r = static_cast<Received*>(user);
    const std::size_t n = size * count;
    if (r->body.size() + n > max_response_bytes) {
        r->too_large = true;
        return 0;  // makes curl stop with a write error
    }
    r->body.append(data, n);
    return n;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// Returns the reply, or why there is none.
std::variant<HttpReply, std::string> post_json(const std::string& url, const std::string& body,
                                               const std::string& api_key,
                                               std::chrono::milliseconds timeout) {
    static std::once_flag once;
    // curl's global setup must happen once before any handle is made, even when several threads
    // send their first request together.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return std::string("could not start an HTTP request");
    curl_slist* raw_headers = curl_slist_append(nullptr, "Content-Type: application/json");
    raw_headers = curl_slist_append(raw_headers, "Accept: application/json");
    // Without this curl holds a larger body back for up to a second, waiting for a
    // "100 Continue" that many servers never send.
    raw_headers = curl_slist_append(raw_headers, "Expect:");
    if (!api_key.empty()) {
        // curl copies the string into the list, so the temporary may go away at once.
        raw_headers = curl_slist_append(raw_headers, ("Authorization: Bearer " + api_key).c_str());
    }
    // curl keeps only the pointer to this list, so it has to live until the transfer is over.
    std::unique_ptr<curl_slist, SlistDeleter> headers(raw_headers);

    Received received;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed; it comes back as its 3xx status, which the caller counts as a
    // failure.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its timeouts, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Covers the whole exchange. To curl a value of 0 means no limit, not an immediate timeout.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // Makes the request a POST. curl doesn't copy the body, so `body` must stay unchanged until
    // curl_easy_perform returns.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_data);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &received);

    const CURLcode code = curl_easy_perform(c);
    // Tested before the code, because an aborted write would otherwise be reported as a general
    // write error.
    if (received.too_large) return std::string("response larger than 1 MiB");
    if (code == CURLE_OPERATION_TIMEDOUT) {
        return "timed out after " + std::to_string(timeout.count()) + " ms";
    }
    // The library's generic text for the code: it never carries the URL or the headers.
    if (code != CURLE_OK) return std::string("request failed: ") + curl_easy_strerror(code);
    HttpReply reply;
    // curl writes through a pointer to long here, which is why status is a long.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
    reply.body = std::move(received.body);
    return reply;
}

}  // namespace

void log_to_stderr(std::string_view line) {
    std::cerr << line << '\n';
}

// Slashes are cut before the ending is compared, so "/v1/" and "/v1" give the same URL and a full
// endpoint with a trailing slash doesn't get the path twice.
std::string chat_completions_url(std::string_view configured) {
    constexpr std::string_view path = "/chat/completions";
    while (configured.ends_with('/')) configured.remove_suffix(1);
    std::string url(configured);
    if (!configured.ends_with(path)) url += path;
    return url;
}

AssistantReply analyze_with_model(std::string_view message, const AssistantContext& ctx,
                                  const ModelSettings& settings, const LogLine& log) {
    if (!settings.enabled()) return analyze(message, ctx);

    // dump() throws on invalid UTF-8 by default, so the request's strings have to be valid by this
    // point.
    const std::string body = model_request(message, ctx, settings.model).dump();
    auto sent =
        post_json(chat_completions_url(settings.url), body, settings.api_key, settings.timeout);
    std::string failure;
    // A string in the variant is the reason there was no HTTP reply at all.
    if (auto* why = std::get_if<std::string>(&sent)) {
        failure = std::move(*why);
    } else {
        const HttpReply& http = std::get<HttpReply>(sent);
        if (http.status < 200 || http.status > 299) {
            failure = "HTTP status " + std::to_string(http.status);
        } else {
            ModelOutcome outcome = read_model_reply(http.body, ctx);
            if (outcome.reply) return std::move(*outcome.reply);
            failure = std::move(outcome.failure);
        }
    }
    // An empty LogLine is allowed and means no logging; calling it would throw.
    if (log)
        log("Warning: assistant model failed (" + failure + "); answered with the offline engine");
    return analyze(message, ctx);
}

}  // namespace velmirano::assistant
