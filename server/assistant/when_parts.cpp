// Parts of the day: "de manhã", "à tarde", "depois do almoço", "no fim da tarde", "à noite".
#include <array>
#include <string_view>

#include "assistant/when_detail.hpp"

namespace velmirano::assistant::detail {
namespace {

// Recognises a fixed list of Portuguese phrases for parts of the day and gives each its usual span
// in minutes. match_part tests the table's rows against the tokens at one position and takes the
// first that fits, so the table's order is part of the logic. The row's DayPart then goes through
// usual_part, the one place here that knows the hours. These spans describe a usual day; fitting
// them to a person's routine is left to resolve_start.
struct Part {
    // Written in lower case without accents, so "a tarde" is the row that serves "à tarde". A new
    // row has to follow the same spelling.
    std::string_view phrase;
    DayPart part;
    bool today;  // "essa noite" names the day too
};

// Longest first where one phrase opens another.
constexpr std::array<Part, 60> parts = {{
    {"na parte da manha", DayPart::morning, false},
    {"na parte da tarde", DayPart::afternoon, false},
    {"na parte da noite", DayPart::evening, false},
    {"no final da tarde", DayPart::late_afternoon, false},
    {"no fim da tarde", DayPart::late_afternoon, false},
    {"no final do dia", DayPart::late_afternoon, false},
    {"no fim do dia", DayPart::late_afternoon, false},
    {"final da tarde", DayPart::late_afternoon, false},
    {"fim da tarde", DayPart::late_afternoon, false},
    {"final do dia", DayPart::late_afternoon, false},
    {"fim do dia", DayPart::late_afternoon, false},
    {"no comeco da manha", DayPart::morning, false},
    {"no inicio da manha", DayPart::morning, false},
    {"no comeco da tarde", DayPart::afternoon, false},
    {"no inicio da tarde", DayPart::afternoon, false},
    {"no comeco da noite", DayPart::evening, false},
    {"no inicio da noite", DayPart::evening, false},
    {"na hora do almoco", DayPart::lunch, false},
    {"no horario do almoco", DayPart::lunch, false},
    {"no almoco", DayPart::lunch, false},
    {"depois do almoco", DayPart::after_lunch, false},
    {"dps do almoco", DayPart::after_lunch, false},
    {"depois de almocar", DayPart::after_lunch, false},
    {"apos o almoco", DayPart::after_lunch, false},
    {"apos almoco", DayPart::after_lunch, false},
    {"pos almoco", DayPart::after_lunch, false},
    {"pos-almoco", DayPart::after_lunch, false},
    {"antes do almoco", DayPart::before_lunch, false},
    {"de manha cedinho", DayPart::early, false},
    {"de manha cedo", DayPart::early, false},
    {"logo cedo", DayPart::early, false},
    {"bem cedo", DayPart::early, false},
    {"de manhazinha", DayPart::early, false},
    {"pela manha", DayPart::morning, false},
    {"de manha", DayPart::morning, false},
    {"nesta manha", DayPart::morning, true},
    {"nessa manha", DayPart::morning, true},
    {"esta manha", DayPart::morning, true},
    {"essa manha", DayPart::morning, true},
    {"de madrugada", DayPart::dawn, false},
    {"pela tarde", DayPart::afternoon, false},
    {"de tardinha", DayPart::late_afternoon, false},
    {"a tardinha", DayPart::late_afternoon, false},
    {"de tarde", DayPart::afternoon, false},
    {"a tarde", DayPart::afternoon, false},
    {"nesta tarde", DayPart::afternoon, true},
    {"nessa tarde", DayPart::afternoon, true},
    {"esta tarde", DayPart::afternoon, true},
    {"essa tarde", DayPart::afternoon, true},
    {"pela noite", DayPart::evening, false},
    {"de noitinha", DayPart::evening, false},
    {"a noitinha", DayPart::evening, false},
    {"de noite", DayPart::evening, false},
    {"a noite toda", DayPart::evening, false},
    {"a noite", DayPart::evening, false},
    {"nesta noite", DayPart::evening, true},
    {"nessa noite", DayPart::evening, true},
    {"esta noite", DayPart::evening, true},
    {"essa noite", DayPart::evening, true},
    {"cedinho", DayPart::early, false},
}};

}  // namespace

// The returned length covers the whole phrase, counted from `i`, so the caller knows how far the
// match reaches.
std::optional<PartMatch> match_part(Span t, std::size_t i, bool right_after_day, bool as_deadline) {
    // The bounds test must come first, as it guards `t[i]`. A phrase after a deadline word such as
    // "até" is refused here, because it says when the task ends; the deadline reader passes
    // `as_deadline` to get past this check.
    if (i >= t.size() || !t[i].word || (!as_deadline && deadline_before(t, i))) {
        return std::nullopt;
    }
    // A bare "cedo" counts just after a day, as in "amanhã cedo". "logo cedo", "bem cedo" and
    // "cedinho" are clear enough alone and sit in the table.
    if (right_after_day && t[i].norm == "cedo") {
        return PartMatch{1, usual_part(DayPart::early), false};
    }
    // The first hit wins, so a longer phrase must precede its own opening words. If "de manha"
    // came before "de manha cedo", the match would end early, give morning instead of early and
    // leave "cedo" in the title.
    for (const Part& p : parts) {
        if (starts_phrase(t, i, p.phrase)) {
            return PartMatch{phrase_length(p.phrase), usual_part(p.part), p.today};
        }
    }
    return std::nullopt;
}

}  // namespace velmirano::assistant::detail

namespace velmirano::assistant {

TimeSpec usual_part(DayPart part) {
    // Captures the part asked for, so cases that share a span still return their own DayPart.
    // `from_now` stays empty.
    auto span = [part](int start, int end) { return TimeSpec{start, end, part}; };
    switch (part) {
        case DayPart::early:
            return span(8 * 60, 12 * 60);
        case DayPart::dawn:
            return span(6 * 60, 12 * 60);
        // Both run from 540 to 720 on the usual day but remain distinct values, so a later step
        // can still tell them apart.
        case DayPart::morning:
        case DayPart::before_lunch:
            return span(morning_start, 12 * 60);
        case DayPart::lunch:
            return span(12 * 60, 13 * 60);
        // Opens at 780, an hour before the plain afternoon at 840, since it follows directly on
        // the usual lunch.
        case DayPart::after_lunch:
            return span(13 * 60, 18 * 60);
        case DayPart::afternoon:
            return span(afternoon_start, 18 * 60);
        // Reaches 19:00, an hour past the afternoon's end, and so meets the evening without a gap.
        case DayPart::late_afternoon:
            return span(17 * 60, evening_start);
        case DayPart::evening:
            // 1440 is one past the day's last minute, 1439, so the end has to be read as
            // exclusive.
            return span(evening_start, 24 * 60);
        case DayPart::none:
            break;
    }
    // An unset `part_end` marks this result as no part of the day; its minute 0 alone would look
    // like midnight.
    return {};
}

}  // namespace velmirano::assistant
