/*
 * Sends one JSON POST through libcurl and returns either the status with the collected body or a
 * text saying why no reply came. Each call builds its own client and header list, held by smart
 * pointers so that every early return frees them. The transfer runs synchronously on the calling
 * thread, and the one state that calls share is the one-time library setup.
 */
#include "core/http_post.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace velmirano {
namespace {

struct EasyDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// libcurl may deliver one body in several chunks, so this appends. Returning a count other than
// the bytes offered would abort the transfer.
std::size_t append_body(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// curl_global_init is not safe to race with other threads' first use.
void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

Expected<HttpReply> post_json(const std::string& url, const std::string& body,
                              std::chrono::milliseconds timeout) {
    init_curl_once();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) return fail("could not create an HTTP client");
    // The client stores just the pointer to this list, so the list must stay alive until the
    // transfer ends.
    std::unique_ptr<curl_slist, ListDeleter> headers(
        curl_slist_append(nullptr, "Content-Type: application/json"));
    if (!headers) return fail("could not create an HTTP client");

    HttpReply reply;
    char error[CURL_ERROR_SIZE] = {};
    CURL* h = easy.get();
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // libcurl does not copy this buffer; `body` outlives the blocking transfer. The explicit size
    // keeps a zero byte from cutting the body short.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for timeouts
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, append_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply.body);

    // The error buffer holds the more specific text, but it can stay empty, in which case the
    // generic text for the code is used.
    if (CURLcode rc = curl_easy_perform(h); rc != CURLE_OK)
        return fail(error[0] ? std::string(error) : std::string(curl_easy_strerror(rc)));
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
    return reply;
}

}  // namespace velmirano
