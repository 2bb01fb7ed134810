// velmirano-server: the backend API of the Velmirano planner.
#include <CLI/CLI.hpp>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Velmirano backend API"};
    app.set_version_flag("--version", VELMIRANO_VERSION);
    CLI11_PARSE(app, argc, argv);
    std::cout << "velmirano-server " << VELMIRANO_VERSION << ": the API is not served yet\n";
    return 0;
}
