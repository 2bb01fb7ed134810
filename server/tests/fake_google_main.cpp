// fake-google: the tests' stand-in for Google, as a program for the UI's tests. Prints its base
// address and the velmirano-server options that point at it, then serves until stdin closes.
#include <iostream>
#include <string>

#include "fake_google.hpp"

int main() {
    velmirano::testing::FakeGoogle google;
    std::cout << "fake-google listening on " << google.base_url() << "\n";
    for (const auto& arg : google.server_args()) std::cout << arg << "\n";
    std::cout << "--\n" << std::flush;
    std::string ignored;
    while (std::getline(std::cin, ignored)) {
    }
    return 0;
}
