#pragma once
// Talk that is not a task: greetings, thanks, "o que tenho hoje?", "quero organizar meu dia",
// "como você funciona?".

#include <cstddef>
#include <span>

#include "assistant/text.hpp"

namespace velmirano::assistant {

enum class Greeting { none, hello, good_morning, good_afternoon, good_evening };

struct GreetingFound {
    Greeting kind = Greeting::none;
    std::size_t length = 0;  ///< tokens, including "Nivo" and the punctuation after it
};

/// A greeting that opens a sentence ("Oi Nivo,", "Bom dia!", "e aí"), to be dropped from it.
GreetingFound leading_greeting(std::span<const Token> sentence);

enum class Talk {
    none,        ///< may hold tasks
    small_talk,  ///< "tudo bem?"
    thanks,      ///< "obrigado!"
    ack,         ///< "ok", "beleza"
    farewell,    ///< "tchau"
    today,       ///< "o que tenho hoje?"
    organize,    ///< "quero organizar meu dia", "me ajuda"
    help,        ///< "como você funciona?"
    question,    ///< any other question
};

/// What a sentence (greeting already dropped) says when it is talk rather than tasks.
Talk classify_talk(std::span<const Token> sentence);

}  // namespace velmirano::assistant
