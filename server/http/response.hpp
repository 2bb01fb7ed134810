#pragma once
// What a handler answers. The error shape is the same everywhere:
// {"message": "<Portuguese text a screen may show>", "code": "<UPPER_SNAKE>"}.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmirano::http {

struct Response {
    unsigned status = 200;
    std::string body;
    std::string content_type = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    /// A body shared with a cache, used instead of `body`: a large answer is not copied per
    /// request.
    std::shared_ptr<const std::string> shared_body;
    /// The same body gzip-compressed, when it is already at hand; otherwise the server compresses
    /// it itself for a client that accepts gzip.
    std::shared_ptr<const std::string> gzip_body;

    const std::string& payload() const { return shared_body ? *shared_body : body; }
};

Response json_response(unsigned status, const nlohmann::json& body);
inline Response ok(const nlohmann::json& body) {
    return json_response(200, body);
}
inline Response created(const nlohmann::json& body) {
    return json_response(201, body);
}
Response no_content();
/// A single record's answer, with its ETag for a later If-Match.
Response record(unsigned status, const nlohmann::json& body, std::string etag);
Response redirect(std::string location);

Response error_response(unsigned status, std::string_view code, std::string_view message);
Response bad_request(std::string_view message, std::string_view code = "INVALID_REQUEST");
Response not_found(std::string_view message = "Registro não encontrado.");
Response unauthorized();
Response conflict(std::string_view code, std::string_view message);

}  // namespace velmirano::http
