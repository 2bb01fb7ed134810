// How fast the offline engine answers: the whole pt-BR corpus, and one long list.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "assistant/assistant.hpp"
#include "assistant/reply_json.hpp"

namespace {

using velmirano::assistant::AssistantContext;
using velmirano::assistant::Mode;

// Each message carries a full context of its own, so that cases in both modes can run in one loop.
struct Case {
    std::string input;
    AssistantContext ctx;
};

// Reads the corpus file named by the ASSISTANT_CORPUS macro. Malformed JSON or an unreadable
// instant throws, so a broken corpus stops the run instead of giving a misleading figure.
std::vector<Case> load_corpus() {
    std::ifstream in(ASSISTANT_CORPUS);
    const nlohmann::json corpus = nlohmann::json::parse(in);
    AssistantContext base;
    base.now =
        velmirano::assistant::parse_instant(corpus["context"]["now"].get<std::string>()).value();
    base.time_zone = corpus["context"]["timeZone"];
    base.categories = corpus["context"]["categories"].get<std::vector<std::string>>();
    std::vector<Case> cases;
    for (const auto& c : corpus["cases"]) {
        Case k{c["input"], base};
        // Any value other than "direct" runs as preview.
        k.ctx.mode = c["mode"] == "direct" ? Mode::direct : Mode::preview;
        cases.push_back(std::move(k));
    }
    return cases;
}

void BM_AnalyzeCorpus(benchmark::State& state) {
    // Loaded before the timed loop, so reading and parsing the file stay out of the measurement.
    const std::vector<Case> cases = load_corpus();
    for (auto _ : state) {
        for (const Case& c : cases) {
            benchmark::DoNotOptimize(velmirano::assistant::analyze(c.input, c.ctx));
        }
    }
    // One item is one message, which makes the reported rate messages per second.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cases.size()));
    state.SetLabel(std::to_string(cases.size()) + " messages per iteration");
}
BENCHMARK(BM_AnalyzeCorpus)->Unit(benchmark::kMicrosecond);

void BM_AnalyzeLongList(benchmark::State& state) {
    std::string message = "Trabalho:\n";
    for (int i = 0; i < 100; ++i) {
        message += "- revisar relatório " + std::to_string(i) + " amanhã às 15h por 30 min\n";
    }
    // Borrows the instant, zone and categories of the first corpus case, which must exist; direct
    // mode is then forced so that the cost of resolving starts is included.
    AssistantContext ctx = load_corpus().front().ctx;
    ctx.mode = Mode::direct;
    for (auto _ : state) benchmark::DoNotOptimize(velmirano::assistant::analyze(message, ctx));
    state.SetLabel("100 bulleted tasks");
}
BENCHMARK(BM_AnalyzeLongList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
