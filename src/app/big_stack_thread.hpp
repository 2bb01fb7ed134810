#pragma once
// Runs a function on a short-lived thread with a stack of a chosen size and waits for it.

#include <cstddef>
#include <functional>

namespace velmirano::app {

/// False when the thread could not be created; `fn` has then not run.
bool run_on_thread_with_stack(std::size_t stack_bytes, std::function<void()> fn);

}  // namespace velmirano::app
