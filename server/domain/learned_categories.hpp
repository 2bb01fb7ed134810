#pragma once
// What a person taught the assistant about their categories: the category their tasks with a
// given word (a folded lemma: "podar", "roseira") belong to.

#include <string>
#include <unordered_map>
#include <vector>

#include "storage/database.hpp"

namespace velmirano::domain {

/// Files each lemma under the category, replacing what it was filed under before.
void learn_categories(storage::Session& s, const std::string& user_id,
                      const std::vector<std::string>& lemmas, const std::string& category_id,
                      const std::string& now);

/// The user's lemmas and the name of the category each is filed under.
std::unordered_map<std::string, std::string> learned_categories(storage::Session& s,
                                                                const std::string& user_id);

}  // namespace velmirano::domain
