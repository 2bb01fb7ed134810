#pragma once
// Routines (daily spans; "blocked" ones keep the planner out) and category → routine links.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "storage/database.hpp"

namespace velmirano::domain {

struct Routine {
    std::string id;
    std::string user_id;
    std::string name;
    std::optional<std::string> start_time;
    std::optional<std::string> end_time;
    std::string kind;
    std::string created_at;
    std::string updated_at;
};

bool is_routine_kind(std::string_view kind);
nlohmann::json routine_json(const Routine& r);

std::vector<Routine> list_routines(storage::Session& s, const std::string& user_id);
std::optional<Routine> find_routine(storage::Session& s, const std::string& user_id,
                                    const std::string& id);
void insert_routine(storage::Session& s, const Routine& r);
void update_routine(storage::Session& s, const Routine& r);
/// False when the user has no such routine.
bool delete_routine(storage::Session& s, const std::string& user_id, const std::string& id);

/// Every link of the user, each with its routine embedded.
nlohmann::json list_mappings_json(storage::Session& s, const std::string& user_id);
/// Links the category name to the routine, replacing an earlier link of that name. Answers the
/// link and whether it was new.
std::pair<nlohmann::json, bool> set_mapping(storage::Session& s, const Routine& routine,
                                            const std::string& group_name, const std::string& now);
bool delete_mapping(storage::Session& s, const std::string& user_id, const std::string& group_name);

}  // namespace velmirano::domain
