#include "http/json_body.hpp"

#include <algorithm>

#include "util/clock.hpp"
#include "util/text.hpp"

namespace velmirano::http {

bool json_too_deep(std::string_view text, std::size_t max_depth) {
    std::size_t depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

JsonBody::JsonBody(const Request& request) {
    if (json_too_deep(request.body)) {
        failure_ = bad_request("O corpo da requisição tem listas ou objetos aninhados demais.",
                               "JSON_TOO_DEEP");
        json_ = nlohmann::json::object();
        return;
    }
    json_ = nlohmann::json::parse(request.body, nullptr, false);
    if (json_.is_discarded()) {
        failure_ = bad_request("O corpo da requisição não é um JSON válido.", "MALFORMED_JSON");
        json_ = nlohmann::json::object();
    } else if (!json_.is_object()) {
        failure_ = bad_request("O corpo da requisição deve ser um objeto JSON.", "MALFORMED_JSON");
        json_ = nlohmann::json::object();
    }
}

JsonBody::JsonBody(const nlohmann::json& object, std::string prefix)
    : json_(object), prefix_(std::move(prefix)) {
    if (!json_.is_object()) {
        reject("O item \"" + prefix_.substr(0, prefix_.size() - 1) + "\" deve ser um objeto.");
        json_ = nlohmann::json::object();
    }
}

bool JsonBody::has(std::string_view key) const {
    return json_.contains(key);
}

void JsonBody::only(std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : json_.items()) {
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        reject("O campo \"" + name(key) + "\" não pode ser alterado por esta requisição.",
               "UNKNOWN_FIELD");
        return;
    }
}

void JsonBody::reject(std::string_view message, std::string_view code) {
    if (!failure_) failure_ = bad_request(message, code);
}

void JsonBody::refuse(Response response) {
    if (!failure_) failure_ = std::move(response);
}

void JsonBody::wrong_type(std::string_view key, std::string_view expected) {
    reject("O campo \"" + name(key) + "\" deve ser " + std::string(expected) + ".");
}

const nlohmann::json* JsonBody::find(std::string_view key) {
    auto it = json_.find(key);
    return it == json_.end() ? nullptr : &*it;
}

std::optional<std::string> JsonBody::text_of(std::string_view key, const nlohmann::json& value,
                                             std::size_t max_chars) {
    if (!value.is_string()) {
        wrong_type(key, "um texto");
        return std::nullopt;
    }
    const auto& text = value.get_ref<const std::string&>();
    if (text.find('\0') != std::string::npos) {
        reject("O campo \"" + name(key) + "\" não pode conter o caractere nulo (U+0000).",
               "INVALID_CHARACTER");
        return std::nullopt;
    }
    if (max_chars != kUnboundedText && !within(key, text, max_chars)) return std::nullopt;
    return text;
}

std::string JsonBody::required_text(std::string_view key, std::size_t max_chars) {
    const auto* v = find(key);
    if (!v || v->is_null()) {
        reject("O campo \"" + name(key) + "\" é obrigatório.", "MISSING_FIELD");
        return {};
    }
    return text_of(key, *v, max_chars).value_or("");
}

std::optional<std::string> JsonBody::optional_text(std::string_view key, std::size_t max_chars) {
    return patch_text(key, max_chars).value;
}

Patch<std::string> JsonBody::patch_text(std::string_view key, std::size_t max_chars) {
    const auto* v = find(key);
    if (!v) return {};
    if (v->is_null()) return {true, std::nullopt};
    auto text = text_of(key, *v, max_chars);
    if (!text) return {};
    return {true, std::move(text)};
}

Patch<std::string> JsonBody::patch_time_of_day(std::string_view key) {
    auto p = patch_text(key);
    if (p.value && !is_time_of_day(*p.value)) {
        reject("O campo \"" + name(key) + "\" deve ser um horário no formato HH:MM.");
        return {};
    }
    return p;
}

std::optional<bool> JsonBody::optional_bool(std::string_view key) {
    const auto* v = find(key);
    if (!v || v->is_null()) return std::nullopt;
    if (!v->is_boolean()) {
        wrong_type(key, "verdadeiro ou falso");
        return std::nullopt;
    }
    return v->get<bool>();
}

std::optional<long long> JsonBody::optional_integer(std::string_view key) {
    return patch_integer(key).value;
}

Patch<long long> JsonBody::patch_integer(std::string_view key) {
    const auto* v = find(key);
    if (!v) return {};
    if (v->is_null()) return {true, std::nullopt};
    if (v->is_number_integer()) return {true, v->get<long long>()};
    if (v->is_number_float()) {
        double d = v->get<double>();
        if (d == static_cast<double>(static_cast<long long>(d)))
            return {true, static_cast<long long>(d)};
    }
    wrong_type(key, "um número inteiro");
    return {};
}

bool JsonBody::within(std::string_view key, const std::string& text, std::size_t max_chars) {
    if (utf8_length(text) <= max_chars) return true;
    reject("O campo \"" + name(key) + "\" deve ter no máximo " + std::to_string(max_chars) +
               " caracteres.",
           "TEXT_TOO_LONG");
    return false;
}

Patch<std::string> JsonBody::patch_name(std::string_view key, std::size_t max_chars) {
    return patch_text(key, max_chars);
}

std::string JsonBody::required_name(std::string_view key, std::size_t max_chars) {
    return required_text(key, max_chars);
}

nlohmann::json JsonBody::array(std::string_view key, bool required, std::size_t max_items) {
    const auto* v = find(key);
    if (!v || v->is_null()) {
        if (required) reject("O campo \"" + name(key) + "\" é obrigatório.", "MISSING_FIELD");
        return nlohmann::json::array();
    }
    if (!v->is_array()) {
        wrong_type(key, "uma lista");
        return nlohmann::json::array();
    }
    if (v->size() > max_items) {
        refuse(error_response(413, "TOO_MANY_ITEMS",
                              "O campo \"" + name(key) + "\" aceita no máximo " +
                                  std::to_string(max_items) + " itens por requisição."));
        return nlohmann::json::array();
    }
    return *v;
}

std::vector<std::string> read_ids(JsonBody& in, std::string_view key) {
    std::vector<std::string> ids;
    for (const auto& id : in.array(key, true)) {
        if (!id.is_string() || id.get_ref<const std::string&>().find('\0') != std::string::npos) {
            in.reject("O campo \"" + std::string(key) + "\" deve ser uma lista de textos.");
            return {};
        }
        if (std::find(ids.begin(), ids.end(), id.get<std::string>()) == ids.end())
            ids.push_back(id.get<std::string>());
    }
    return ids;
}

std::optional<Instant> read_instant(JsonBody& in, std::string_view key, bool required) {
    auto text = required ? std::optional(in.required_text(key)) : in.optional_text(key);
    if (in.failure() || !text) return std::nullopt;
    auto instant = parse_instant(*text);
    if (!instant)
        in.reject("O campo \"" + std::string(key) +
                      "\" deve ser uma data e hora ISO 8601 (por exemplo "
                      "\"2026-05-04T09:30:00.000Z\").",
                  "INVALID_DATE");
    return instant;
}

}  // namespace velmirano::http
