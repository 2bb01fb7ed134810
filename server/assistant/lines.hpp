#pragma once
// The message's lines: bullets ("-", "*", "•", "1.", "1)", "[ ]") and header lines
// ("Trabalho", "Pessoal:", "Amanhã:", "Trabalho: revisar relatório").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/text.hpp"

namespace velmirano::assistant {

struct Line {
    Tokens tokens;  ///< without the bullet
    bool bulleted = false;
    bool ticked = false;  ///< checked off: "[x] …", "✔ …", "… ✓", "✅ feito: …"
};

/// Cuts a line into tokens and drops its bullet.
Line read_line(std::string_view text);

/// The line's items, one per bullet inside it ("✅ pagar conta ✅ ligar pro banco"), each with
/// its bullet dropped and ticked when a check mark or a word of its own says it is done.
std::vector<Line> split_items(Line line);

/// What a header gives the items under it.
struct Header {
    std::string group;          ///< category, or empty
    Tokens when;                ///< the header's words that name a day or time ("Amanhã:")
    Tokens rest;                ///< for "Trabalho: revisar relatório", the items after the colon
    bool inline_items = false;  ///< applies to `rest` only, not to the lines below
    bool quick = false;         ///< "Coisas rápidas:": the items under it are quick
};

/// Reads a header line:
/// - any line that ends with ":" ("Pessoal:", "Amanhã:", "Coisas pra fazer hoje:"), naming a
///   category when its words are one (the user's or a well-known one) or, for one or two plain
///   words, a new category in the user's spelling ("Mercado:");
/// - a line that is only a category name, when more lines follow ("Trabalho");
/// - "Trabalho: revisar relatório" and "Amanhã: dentista", up to three words before the colon.
/// Bulleted lines are never headers.
std::optional<Header> read_header(const Line& line, const std::vector<std::string>& categories,
                                  bool more_lines_follow);

}  // namespace velmirano::assistant
