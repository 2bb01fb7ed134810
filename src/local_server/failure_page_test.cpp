/*
 * Checks the failure wording for each problem, both as plain text and inside the finished page,
 * and checks that markup in the detail ends up as visible text.
 */
#include "local_server/failure_page.hpp"

#include <gtest/gtest.h>

namespace velmirano::local_server {
namespace {

TEST(FailurePage, SaysWhatWentWrongInPortuguese) {
    struct Case {
        StartFailure failure;
        std::string message_part;
        std::string detail;
    };
    // Only a distinctive part of each message is listed, so the advice after it can be reworded.
    // The port cases carry their number in the text, 8787 and 47895, which shows that it comes
    // from the failure.
    const Case cases[] = {
        {{Problem::port_taken, 8787, ""},
         "A porta 8787 deste computador está ocupada por outro "
         "programa, que não é o servidor do Velmirano.",
         ""},
        {{Problem::program_missing, 8787, "/usr/bin/velmirano-server"},
         "O servidor do Velmirano (velmirano-server) não foi encontrado.",
         "/usr/bin/velmirano-server"},
        {{Problem::exited_at_start, 8787, "velmirano-server: disk full"},
         "O servidor do Velmirano encerrou logo ao iniciar.",
         "velmirano-server: disk full"},
        {{Problem::no_answer, 47895, ""}, "foi iniciado na porta 47895, mas não respondeu", ""},
    };
    for (const auto& c : cases) {
        const FailureText text = failure_text(c.failure);
        EXPECT_EQ(text.title, "Não foi possível iniciar o Velmirano");
        EXPECT_NE(text.message.find(c.message_part), std::string::npos) << text.message;
        EXPECT_EQ(text.detail, c.detail);

        const std::string page = failure_page(c.failure);
        // The raw title can be searched for because it has no character that escaping would
        // change; the same holds for the message parts.
        EXPECT_NE(page.find("<h1>Não foi possível iniciar o Velmirano</h1>"), std::string::npos);
        EXPECT_NE(page.find(c.message_part), std::string::npos);
        EXPECT_NE(page.find("lang=\"pt-BR\""), std::string::npos);
    }
}

TEST(FailurePage, ShowsTheServersLastLineAsText) {
    const std::string page =
        failure_page({Problem::exited_at_start, 8787, "<script>alert('x')</script> & \"y\""});
    // The page has no script element of its own, so a match could only come from the detail.
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("<pre>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;y&quot;"
                        "</pre>"),
              std::string::npos);
}

}  // namespace
}  // namespace velmirano::local_server
