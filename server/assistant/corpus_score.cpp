// Prints how many cases of each corpus file the engine gets exactly right, and the ones it
// misses with what it gave instead. A yardstick for development, not a test: it never fails.
//
//   assistant_corpus_score server/assistant/corpus.json server/assistant/corpus_fresh.json
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "assistant/corpus_cases.hpp"

// Each file is scored by itself, with its counters starting again at zero.
int main(int argc, char** argv) {
    namespace corpus = velmirano::assistant::corpus;
    // The flag is recognised only as the first argument; anywhere else it would be opened as a
    // corpus file.
    const bool quiet = argc > 1 && std::string_view(argv[1]) == "--quiet";
    for (int a = quiet ? 2 : 1; a < argc; ++a) {
        const nlohmann::json file = corpus::load(argv[a]);
        std::size_t right = 0;
        std::size_t titles_right = 0;  // the same drafts with the same titles, groups aside
        std::size_t total = 0;
        for (const nlohmann::json& c : file["cases"]) {
            const auto ctx = corpus::context_of(file, c);
            const auto reply = velmirano::assistant::analyze(c["input"].get<std::string>(), ctx);
            ++total;
            std::vector<std::string> titles;
            for (const auto& t : reply.tasks) titles.push_back(t.draft.title);
            std::vector<std::string> expected;
            for (const auto& row : c["tasks"]) expected.push_back(row[0].get<std::string>());
            // Counted before the exact check, so a case with right titles but a wrong group, size
            // or start still shows up here.
            titles_right += titles == expected ? 1 : 0;
            if (corpus::exactly_right(c, reply, ctx)) {
                ++right;
                continue;
            }
            // The counters are already updated, so quiet mode hides the misses without changing
            // the totals.
            if (quiet) continue;
            nlohmann::json rows = nlohmann::json::array();
            for (const auto& t : reply.tasks) rows.push_back(corpus::row_of(t, ctx));
            std::cout << "MISS " << c["about"].get<std::string>()
                      << "\n  input:    " << c["input"].get<std::string>()
                      << "\n  expected: " << c["tasks"].dump() << "\n  got:      " << rows.dump()
                      << "\n";
            // A case can miss on its answer alone, with expected and given rows alike, and then
            // these lines are what shows the difference. Dumping both as JSON makes line breaks
            // visible.
            if (c.contains("answer") && reply.text != c["answer"].get<std::string>()) {
                std::cout << "  answer expected: " << c["answer"].dump()
                          << "\n  answer got:      " << nlohmann::json(reply.text).dump() << "\n";
            }
        }
        // A file with no cases gives 0 instead of dividing by zero; 3 right of 4 gives 75.
        auto share = [&](std::size_t n) {
            return total ? 100.0 * static_cast<double>(n) / static_cast<double>(total) : 0.0;
        };
        // Standard streams are synchronised with stdio by default, so this summary comes after the
        // misses written through std::cout.
        std::printf("%s: %zu of %zu exactly right (%.0f %%), titles right in %zu (%.0f %%)\n",
                    argv[a], right, total, share(right), titles_right, share(titles_right));
    }
}
