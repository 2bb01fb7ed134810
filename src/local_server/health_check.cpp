/*
 * Probes a server with one GET to its health path and sorts the result into three answers. A
 * failed connection means nobody is there; timeouts, other transfer errors, other statuses and
 * unexpected bodies count as another program.
 */
#include "local_server/health_check.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

namespace velmirano::local_server {
namespace {

struct EasyDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};

constexpr std::size_t kMaxBody = 4096;

// Returning fewer bytes than were offered makes curl abort the transfer with an error, which
// `check_health` reports as `Health::other`.
std::size_t append_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto& body = *static_cast<std::string*>(user);
    if (body.size() + size * count > kMaxBody) return 0;  // not a health answer; stop reading
    body.append(data, size * count);
    return size * count;
}

}  // namespace

Health check_health(const std::string& base_url, std::chrono::milliseconds timeout) {
    static std::once_flag once;
    // Global set-up must come before the first handle and is done once, even when several threads
    // probe at the same time.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    // Without a client nothing can be learnt; whoever might be there, starting a second server
    // would only fail on the port.
    if (!easy) return Health::other;

    // Without this, a base ending in a slash would ask for "//health".
    std::string url = base_url;
    while (!url.empty() && url.back() == '/') url.pop_back();
    url += "/health";
    std::string body;
    CURL* h = easy.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_NOPROXY, "*");  // a loopback address is never behind a proxy
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, append_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);

    const CURLcode rc = curl_easy_perform(h);
    if (rc == CURLE_COULDNT_CONNECT) return Health::nothing;
    if (rc != CURLE_OK) return Health::other;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) return Health::other;
    // With exceptions turned off, invalid JSON gives a discarded value, for which `is_object` is
    // false.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    const bool ok = json.is_object() && json.contains("status") && json["status"] == "ok";
    return ok ? Health::ours : Health::other;
}

}  // namespace velmirano::local_server
