// velmirano: the desktop host of the Velmirano planner.
#include "app/run.hpp"

int main(int argc, char** argv) {
    // Carried in the executable, so what a build is named, which backend it talks to and where
    // it looks for updates cannot be changed from outside it.
    return velmirano::run(argc, argv,
                          {.version = VELMIRANO_VERSION,
                           .api_base_url = VELMIRANO_API_URL,
                           .update_endpoint = VELMIRANO_UPDATE_ENDPOINT,
                           .update_public_key = VELMIRANO_UPDATE_PUBLIC_KEY});
}
