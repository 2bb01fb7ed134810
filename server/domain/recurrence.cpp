/*
 * Reads rule text through libical, expands it into days, cuts it, and turns days into instants of
 * a time zone. The functions that take a rule parse its text afresh and hand back text or days, so
 * no parsed rule outlives a call. Both expansions go through each_occurrence, which hands days in
 * order to a visitor that says when to stop. Rules should pass normal_rule first, since the others
 * do not check the frequency.
 */
#include "domain/recurrence.hpp"

#include <libical/ical.h>

#include <memory>

namespace velmirano::domain {
namespace {

// Expansion never walks further than this many occurrences: a daily rule covers 270 years.
constexpr int kMaxSteps = 100000;

// unique_ptr skips its deleter on null, so an iterator libical could not make needs no special
// care.
struct IteratorFree {
    void operator()(icalrecur_iterator* it) const { icalrecur_iterator_free(it); }
};
using Iterator = std::unique_ptr<icalrecur_iterator, IteratorFree>;

std::optional<icalrecurrencetype> parse(std::string_view text) {
    // A string_view need not end in a zero byte, and libical reads a C string.
    std::string copy(text);
    icalrecurrencetype rule = icalrecurrencetype_from_string(copy.c_str());
    // libical reports a bad rule through its global error number; it must not leak into the
    // next call on this thread.
    icalerror_clear_errno();
    if (rule.freq == ICAL_NO_RECURRENCE) return std::nullopt;
    return rule;
}

std::string as_text(icalrecurrencetype& rule) {
    // The _r form hands the buffer to the caller, so the text is copied out before the buffer is
    // freed.
    char* text = icalrecurrencetype_as_string_r(&rule);
    std::string out = text ? text : "";
    icalmemory_free_buffer(text);
    return out;
}

icaltimetype ical_day(Day day) {
    date::year_month_day ymd{day};
    // Starting from the null time leaves the clock fields at zero; is_date then makes an UNTIL
    // print as 20270109, without a time.
    icaltimetype t = icaltime_null_time();
    t.is_date = 1;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    return t;
}

// Drops any time of day and zone.
Day from_ical(const icaltimetype& t) {
    return Day{date::year{t.year} / t.month / t.day};
}

// Walks the occurrences from `start` in order until `visit` answers false.
template <class Visit>
void each_occurrence(const std::string& text, Day start, Visit&& visit) {
    // A rule that does not parse gives no visits, so callers see an empty series and no error.
    auto rule = parse(text);
    if (!rule) return;
    Iterator it(icalrecur_iterator_new(*rule, ical_day(start)));
    icalerror_clear_errno();
    if (!it) return;
    for (int step = 0; step < kMaxSteps; ++step) {
        icaltimetype t = icalrecur_iterator_next(it.get());
        // The null time marks the end of a rule that has a COUNT or an UNTIL.
        if (icaltime_is_null_time(t)) return;
        // An endless rule ends here, once the visitor has passed the last day it needs.
        if (!visit(from_ical(t))) return;
    }
}

}  // namespace

std::optional<Day> parse_day(std::string_view text) {
    // The length is checked first, so the reads of text[4], text[7] and the digits below stay in
    // bounds.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    std::size_t widths[3] = {4, 2, 2}, pos = 0;
    // The extra ++pos steps over the dash: digits are read at 0-3, 5-6 and 8-9.
    for (int p = 0; p < 3; ++p, ++pos)
        for (std::size_t i = 0; i < widths[p]; ++i, ++pos) {
            char c = text[pos];
            if (c < '0' || c > '9') return std::nullopt;
            parts[p] = parts[p] * 10 + (c - '0');
        }
    date::year_month_day ymd{date::year{parts[0]}, date::month(static_cast<unsigned>(parts[1])),
                             date::day(static_cast<unsigned>(parts[2]))};
    if (!ymd.ok()) return std::nullopt;
    return Day{ymd};
}

std::string format_day(Day day) {
    return date::format("%F", day);
}

std::optional<std::string> normal_rule(std::string_view text) {
    if (text.starts_with("RRULE:")) text.remove_prefix(6);
    auto rule = parse(text);
    if (!rule) return std::nullopt;
    switch (rule->freq) {
        case ICAL_DAILY_RECURRENCE:
        case ICAL_WEEKLY_RECURRENCE:
        case ICAL_MONTHLY_RECURRENCE:
        case ICAL_YEARLY_RECURRENCE:
            break;
        default:
            return std::nullopt;
    }
    // A rule that sets hours, minutes or seconds repeats within a day; occurrences are days.
    if (rule->by_hour[0] != ICAL_RECURRENCE_ARRAY_MAX ||
        rule->by_minute[0] != ICAL_RECURRENCE_ARRAY_MAX ||
        rule->by_second[0] != ICAL_RECURRENCE_ARRAY_MAX)
        return std::nullopt;
    // libical keeps a missing COUNT as 0, so 0 passes here.
    if (rule->count < 0 || rule->interval < 1) return std::nullopt;
    // The time is cut off without a zone shift: 20270102T120000Z becomes 20270102.
    if (!icaltime_is_null_time(rule->until)) {
        rule->until.is_date = 1;
        rule->until.hour = rule->until.minute = rule->until.second = 0;
        rule->until.zone = nullptr;
    }
    return as_text(*rule);
}

std::vector<Day> occurrence_days(const std::string& rule, Day start, Day from, Day to) {
    std::vector<Day> out;
    // Days before `from` are walked but not kept, because COUNT and INTERVAL run from `start`, not
    // from the window.
    each_occurrence(rule, start, [&](Day d) {
        if (d > to) return false;
        if (d >= from) out.push_back(d);
        return true;
    });
    return out;
}

int occurrences_before(const std::string& rule, Day start, Day day) {
    int n = 0;
    each_occurrence(rule, start, [&](Day d) {
        if (d >= day) return false;
        ++n;
        return true;
    });
    return n;
}

std::string rule_ending_before(const std::string& text, Day day) {
    auto rule = parse(text);
    if (!rule) return text;
    Day until = day - date::days{1};
    // An UNTIL of 5 January stays when the cut is before the 10th, as the 5th is earlier than the
    // 9th; otherwise the cut would lengthen the series.
    if (!icaltime_is_null_time(rule->until) && from_ical(rule->until) < until) return text;
    // COUNT and UNTIL may not stand in one rule, so the count goes when the end date is set.
    rule->count = 0;
    rule->until = ical_day(until);
    return as_text(*rule);
}

std::optional<std::string> rule_with_count_left(const std::string& text, int used) {
    auto rule = parse(text);
    if (!rule) return std::nullopt;
    // This test must come before the next one, or a rule without a COUNT would look used up. With
    // 3 used, COUNT=10 becomes 7 and COUNT=3 gives nullopt.
    if (rule->count == 0) return text;
    if (rule->count <= used) return std::nullopt;
    rule->count -= used;
    return as_text(*rule);
}

Day day_of(Instant moment, const date::time_zone& zone) {
    // floor rounds down for moments before 1970 too, where a plain cast would round towards zero
    // and give the next day.
    return date::floor<date::days>(zone.to_local(moment));
}

Instant wall_clock_instant(Day day, int minutes, const date::time_zone& zone) {
    auto local = date::local_seconds{day} + std::chrono::minutes{minutes};
    // For a skipped or doubled time `first` is the offset in force before the change.
    std::chrono::seconds offset = zone.get_info(local).first.offset;
    // Local time minus offset is UTC: 02:30 in New York on 2026-03-08 with -5 h gives 07:30Z,
    // which clocks there show as 03:30.
    return std::chrono::time_point_cast<std::chrono::milliseconds>(
        date::sys_seconds{local.time_since_epoch() - offset});
}

}  // namespace velmirano::domain
