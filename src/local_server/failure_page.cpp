/*
 * Turns a start failure into Portuguese text and then into a self-contained HTML page.
 * `failure_text` picks the wording by problem, and `failure_page` places its title, message and
 * optional detail in the markup, passing each through `escape_html` on the way.
 */
#include "local_server/failure_page.hpp"

namespace velmirano::local_server {
namespace {

// Looks at each input character once and writes to a separate string, so the '&' of an inserted
// entity is not escaped again: "<&" becomes "&lt;&amp;".
std::string escape_html(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Inserted into the page without escaping, so it must stay a fixed text that does not contain a
// closing style tag.
constexpr const char* kStyle =
    "html,body{margin:0;height:100%;background:#111827;color:#e5e7eb;"
    "font-family:system-ui,'DejaVu Sans',sans-serif}"
    "main{max-width:36rem;margin:0 auto;padding:18vh 2rem 2rem}"
    "h1{font-size:1.5rem;margin:0 0 1rem;color:#f9fafb}"
    "p{line-height:1.6;margin:0 0 1rem}"
    "pre{white-space:pre-wrap;word-break:break-word;background:#1f2937;border-radius:.5rem;"
    "padding:.75rem 1rem;margin:0 0 1rem;font-size:.875rem}"
    ".note{color:#9ca3af;font-size:.875rem}";

}  // namespace

// `detail` is filled only for the two problems whose message ends in a colon and leads into it.
// For a taken port or a missing answer it stays empty, whatever `failure.detail` holds.
FailureText failure_text(const StartFailure& failure) {
    const std::string port = std::to_string(failure.port);
    FailureText text;
    text.title = "Não foi possível iniciar o Velmirano";
    switch (failure.problem) {
        case Problem::port_taken:
            text.message = "A porta " + port +
                           " deste computador está ocupada por outro programa, que não é o "
                           "servidor do Velmirano. Feche esse programa e abra o Velmirano de novo.";
            break;
        case Problem::program_missing:
            text.message =
                "O servidor do Velmirano (velmirano-server) não foi encontrado. Reinstale o "
                "Velmirano para recuperá-lo. Local procurado:";
            text.detail = failure.detail;
            break;
        case Problem::exited_at_start:
            text.message =
                "O servidor do Velmirano encerrou logo ao iniciar. Última mensagem do servidor:";
            text.detail = failure.detail;
            break;
        case Problem::no_answer:
            text.message = "O servidor do Velmirano foi iniciado na porta " + port +
                           ", mas não respondeu. Feche o Velmirano e abra-o de novo.";
            break;
    }
    return text;
}

std::string failure_page(const StartFailure& failure) {
    const FailureText text = failure_text(failure);
    std::string page = "<!doctype html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>" +
                       escape_html(text.title) + "</title><style>" + kStyle +
                       "</style></head><body><main role=\"alert\"><h1>" + escape_html(text.title) +
                       "</h1><p>" + escape_html(text.message) + "</p>";
    // The detail can be a path or server output, so it is escaped like the rest; when it is empty
    // the box is left out instead of being drawn blank.
    if (!text.detail.empty()) page += "<pre>" + escape_html(text.detail) + "</pre>";
    // This piece also closes the main, body and html elements, so nothing may be appended after
    // it.
    page +=
        "<p class=\"note\">Seus dados não foram perdidos: tudo o que já foi salvo continua "
        "guardado neste computador.</p></main></body></html>";
    return page;
}

}  // namespace velmirano::local_server
