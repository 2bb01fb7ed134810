// Development builds load the UI from a development server and embed no files.
#include "app/ui_files.hpp"

namespace velmirano::app {

std::span<const EmbeddedFile> embedded_ui_files() {
    return {};
}

}  // namespace velmirano::app
