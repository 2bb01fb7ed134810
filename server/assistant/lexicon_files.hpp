#pragma once
// The lexicon's word lists (server/assistant/lexicon/*.txt), compiled into the library.

#include <string_view>
#include <vector>

namespace velmirano::assistant {

struct LexiconFile {
    std::string_view name;  ///< the file's name without ".txt": "household", "light_verbs"
    std::string_view text;  ///< one entry a line; "#" opens a comment line
};

const std::vector<LexiconFile>& lexicon_files();

}  // namespace velmirano::assistant
