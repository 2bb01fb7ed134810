/*
 * Builds the answers handlers return. The error helpers all end in error_response, which fixes the
 * message and code shape, and it goes through json_response like any other JSON body.
 */
#include "http/response.hpp"

namespace velmirano::http {

Response json_response(unsigned status, const nlohmann::json& body) {
    Response r;
    r.status = status;
    // With the replace handler, invalid UTF-8 in a text is written as U+FFFD; the default handler
    // would throw here and lose the answer.
    r.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return r;
}

Response no_content() {
    Response r;
    r.status = 204;
    // The default type is application/json, so an answer without a body clears it, and the server
    // then sends no Content-Type.
    r.content_type.clear();
    return r;
}

Response record(unsigned status, const nlohmann::json& body, std::string etag) {
    Response r = json_response(status, body);
    r.headers.emplace_back("ETag", std::move(etag));
    return r;
}

Response redirect(std::string location) {
    Response r;
    r.status = 302;
    r.content_type.clear();
    r.headers.emplace_back("Location", std::move(location));
    return r;
}

Response error_response(unsigned status, std::string_view code, std::string_view message) {
    return json_response(status, {{"message", message}, {"code", code}});
}

Response bad_request(std::string_view message, std::string_view code) {
    return error_response(400, code, message);
}

Response not_found(std::string_view message) {
    return error_response(404, "NOT_FOUND", message);
}

Response unauthorized() {
    return error_response(401, "UNAUTHORIZED",
                          "Sua sessão expirou ou é inválida. Entre novamente.");
}

Response conflict(std::string_view code, std::string_view message) {
    return error_response(409, code, message);
}

}  // namespace velmirano::http
