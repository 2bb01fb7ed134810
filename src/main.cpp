// velmirano: the desktop host of the Velmirano planner.
#include <iostream>

int main() {
    std::cout << "velmirano " << VELMIRANO_VERSION << ": the desktop windows are not built yet\n";
    return 0;
}
