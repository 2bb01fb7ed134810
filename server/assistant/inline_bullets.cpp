#include <string>

#include "assistant/segments_detail.hpp"
#include "assistant/when_detail.hpp"

namespace velmirano::assistant::detail {
namespace {

// "hoje: 1) lavar roupa 2) ir no correio 3) estudar": numbers counting up and followed by
// ")", "." or "-" inside a line are bullets: from 1 with at least two of them, or from 2 on a
// line that opened with a numbered bullet. One alone is a number ("versão 2.").
std::vector<std::size_t> counted_marks(const Tokens& t, int from) {
    std::vector<std::size_t> marks;
    int expected = from;
    for (std::size_t i = 0; i + 2 < t.size(); ++i) {
        if (t[i].norm != std::to_string(expected)) continue;
        const bool closer = t[i + 1].text == ")" || t[i + 1].text == "." || t[i + 1].text == "-";
        if (!closer || !t[i + 2].word || i == 0 || t[i - 1].norm == "as") continue;
        marks.push_back(i);
        ++expected;
    }
    return marks;
}

// "tarefas: - lavar o carro - cortar a grama": dashes standing apart between words are
// bullets when there are two of them, or one on a line that opened with a dash.
void mark_inline_dashes(Tokens& t, bool bulleted) {
    std::vector<std::size_t> dashes;
    for (std::size_t i = 1; i + 1 < t.size(); ++i) {
        const bool dash = t[i].text == "-" || t[i].text == "\u2013" || t[i].text == "\u2014";
        if (dash && t[i].space_before && t[i + 1].space_before && t[i + 1].word &&
            !detail::match_time(t, i + 1)) {
            dashes.push_back(i);
        }
    }
    if (dashes.size() < 2 && !(bulleted && dashes.size() == 1)) return;
    for (std::size_t i : dashes) t[i].text = t[i].norm = "\u2022";
}

void mark_inline_numbers(Tokens& t, bool bulleted) {
    std::vector<std::size_t> marks = counted_marks(t, 1);
    if (marks.size() < 2) marks = bulleted ? counted_marks(t, 2) : std::vector<std::size_t>{};
    for (std::size_t m = marks.size(); m-- > 0;) {
        t[marks[m]].text = t[marks[m]].norm = "\u2022";
        t[marks[m]].word = false;
        t.erase(t.begin() + static_cast<long>(marks[m]) + 1);
    }
}

}  // namespace

void mark_inline_bullets(Tokens& line, bool bulleted) {
    mark_inline_numbers(line, bulleted);
    mark_inline_dashes(line, bulleted);
}

}  // namespace velmirano::assistant::detail
