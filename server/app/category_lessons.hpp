#pragma once
// Learning where a person files their tasks: when they put a task in another category than the
// one it had (moving it, or changing the group Nivo proposed for a draft), the words of its title
// are filed there for them, and Nivo's next drafts with those words follow.

#include <string>

#include "domain/tasks.hpp"
#include "storage/database.hpp"
#include "util/clock.hpp"

namespace velmirano::app {

/// Remembers the task's title words under its category when `previous_group` differs from the
/// task's group (case and accents ignored). Nothing is learned for a task without a category.
void learn_from_category_choice(storage::Session& s, const domain::Task& task,
                                const std::string& previous_group, Instant now);

}  // namespace velmirano::app
