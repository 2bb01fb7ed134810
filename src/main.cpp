// velmirano: the desktop host of the Velmirano planner.
#include "app/run.hpp"

int main(int argc, char** argv) {
    return velmirano::run(argc, argv);
}
