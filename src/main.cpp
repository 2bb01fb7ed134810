// velmirano: the desktop host of the Velmirano planner.
#include "app/run.hpp"

int main(int argc, char** argv) {
    // Carried in the executable, so what a build is named and where it looks for updates cannot
    // be changed from outside it.
    return velmirano::run(argc, argv,
                          {.version = VELMIRANO_VERSION,
                           .update_endpoint = VELMIRANO_UPDATE_ENDPOINT,
                           .update_public_key = VELMIRANO_UPDATE_PUBLIC_KEY});
}
