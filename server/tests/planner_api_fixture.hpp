#pragma once
// Helpers shared by the API tests of tasks, categories, schedules and the day planner.

#include <stdexcept>

#include "api_fixture.hpp"

namespace velmirano::testing {

class PlannerApiTest : public ApiTest {
  protected:
    HttpReply del(const std::string& target, const std::string& token) const {
        return server().request("DELETE", target, std::nullopt, token);
    }

    /// Creates the tasks and answers them as the server does; a refusal fails the test setup.
    nlohmann::json create_tasks(const std::string& token, const nlohmann::json& tasks) const {
        auto r = send("POST", "/tasks", {{"tasks", tasks}}, token);
        if (r.status != 201) throw std::runtime_error("task creation failed: " + r.raw);
        return r.body;
    }
    nlohmann::json create_task(const std::string& token, const nlohmann::json& task) const {
        return create_tasks(token, nlohmann::json::array({task}))[0];
    }
    std::string task_id(const std::string& token, const std::string& title,
                        const std::string& group = "") const {
        return create_task(token, {{"title", title}, {"group", group}})["id"];
    }

    nlohmann::json create_schedule(const std::string& token, const nlohmann::json& schedule) const {
        auto r = send("POST", "/schedules", schedule, token);
        if (r.status != 201) throw std::runtime_error("schedule creation failed: " + r.raw);
        return r.body;
    }

    /// The task as GET /tasks/schedules lists it (null when it is not listed).
    nlohmann::json listed_task(const std::string& token, const std::string& id) const {
        for (const auto& t : get("/tasks/schedules", token).body)
            if (t["id"] == id) return t;
        return nullptr;
    }
};

}  // namespace velmirano::testing
