#pragma once
// First stage of the pipeline: the message cut into candidate tasks and the talk around them.
//
// One candidate per bullet or line, and one per task of a list written in one sentence
// ("preciso comprar pão, ligar pro João e revisar o relatório" gives three). Greetings and
// talk are set aside; the fillers that open a task ("preciso", "tenho que", "lembrar de",
// "não esquecer de") are dropped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/chatter.hpp"
#include "assistant/text.hpp"
#include "assistant/when.hpp"

namespace velmirano::assistant {

struct Item {
    Tokens tokens;             ///< the task's own words, filler dropped
    Tokens lead;               ///< the sentence's opening day or time ("Amanhã preciso ...")
    Tokens header_when;        ///< the day or time of the header above ("Amanhã:")
    std::string header_group;  ///< the category of the header above ("Trabalho:")
    std::optional<DaySpec> carried_day;  ///< named by an earlier task of the same sentence
    bool header_quick = false;           ///< under a "Coisas rápidas:" header
    bool opens_sentence = false;         ///< the first task of its sentence
    Tokens lead_deadline;                ///< "até amanhã tenho que ...": the sentence's deadline
    bool bulleted = false;               ///< written after a bullet or under a header
    bool listed = false;                 ///< a line of a list, even without a bullet
    bool trigger = false;                ///< opened by a filler ("preciso", "tenho que")
};

struct SplitMessage {
    std::vector<Item> items;
    Greeting greeting = Greeting::none;
    std::vector<Talk> talk;  ///< what the sentences without tasks said, in order
};

SplitMessage split_message(std::string_view message, const std::vector<std::string>& categories);

/// The tokens without interjections and fillers that carry no meaning ("aff", "gente,", "kkk").
Tokens without_interjections(std::span<const Token> tokens);

/// Cuts one sentence into its tasks: at commas, semicolons, "e", "depois", "também"..., when
/// what follows opens a new task (a verb or a filler); otherwise the pieces stay together
/// ("comprar pão, leite e ovos" is one task). Without any punctuation, a verb that follows a
/// finished task opens the next one ("lavar o carro passar na farmácia").
struct Pieces {
    Tokens lead;
    Tokens lead_deadline;  ///< a deadline that opens the sentence, kept in the first task too
    std::vector<Tokens> tasks;
    std::vector<bool> triggered;
    std::vector<std::optional<DaySpec>> carried_day;  ///< the last day named before each task
    bool colon_list = false;  ///< the tasks followed a colon ("hoje: lavar louça, ...")
};
Pieces split_sentence(std::span<const Token> sentence, bool listing = false);

/// `split_sentence` without the colon rule: the sentence is one list. With `listing` (the
/// items after a colon), things joined by "e" are items of their own too.
Pieces split_list(std::span<const Token> sentence, bool listing = false);

}  // namespace velmirano::assistant
