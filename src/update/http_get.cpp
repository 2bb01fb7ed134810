#include "update/http_get.hpp"

#include <curl/curl.h>

#include <fstream>
#include <memory>
#include <mutex>

namespace velmirano::update {
namespace {

struct EasyDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Easy make_get(const std::string& url, const std::string& user_agent, char* error) {
    init_curl_once();
    Easy easy(curl_easy_init());
    if (!easy) return easy;
    CURL* h = easy.get();
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_USERAGENT, user_agent.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    return easy;
}

std::string describe(CURLcode rc, const char* error) {
    return error[0] ? std::string(error) : std::string(curl_easy_strerror(rc));
}

struct TextSink {
    std::string body;
    std::size_t limit;
};

std::size_t append_text(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<TextSink*>(user);
    if (sink->body.size() + size * count > sink->limit) return 0;  // aborts the transfer
    sink->body.append(data, size * count);
    return size * count;
}

struct FileSink {
    CURL* handle;
    std::ofstream out;
    const DownloadObserver* observer;
    bool started = false;

    void start() {
        if (started) return;
        started = true;
        curl_off_t length = -1;
        curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (observer->started)
            observer->started(length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt);
    }
};

std::size_t write_file(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<FileSink*>(user);
    sink->start();
    sink->out.write(data, static_cast<std::streamsize>(size * count));
    if (!sink->out) return 0;
    if (sink->observer->progress) sink->observer->progress(size * count);
    return size * count;
}

}  // namespace

Expected<std::string> fetch_text(const std::string& url, std::size_t max_bytes,
                                 const std::string& user_agent) {
    char error[CURL_ERROR_SIZE] = {};
    Easy easy = make_get(url, user_agent, error);
    if (!easy) return fail("could not create an HTTP client");
    TextSink sink{{}, max_bytes};
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, append_text);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &sink);
    if (CURLcode rc = curl_easy_perform(easy.get()); rc != CURLE_OK)
        return fail(describe(rc, error));
    return std::move(sink.body);
}

Expected<void> download_to_file(const std::string& url, const std::filesystem::path& target,
                                const DownloadObserver& observer, const std::string& user_agent) {
    char error[CURL_ERROR_SIZE] = {};
    Easy easy = make_get(url, user_agent, error);
    if (!easy) return fail("could not create an HTTP client");
    FileSink sink{easy.get(), std::ofstream(target, std::ios::binary | std::ios::trunc), &observer};
    if (!sink.out) return fail("could not create " + target.string());
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, write_file);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &sink);
    if (CURLcode rc = curl_easy_perform(easy.get()); rc != CURLE_OK)
        return fail(describe(rc, error));
    sink.start();
    sink.out.close();
    if (!sink.out) return fail("could not write " + target.string());
    return {};
}

}  // namespace velmirano::update
