/*
 * Starts one POSIX thread with the requested stack size and joins it before returning. That wait
 * lets the thread use the caller's function by address, without a copy of its own.
 */
#include "app/big_stack_thread.hpp"

#include <pthread.h>

namespace velmirano::app {
namespace {

void* thread_main(void* arg) {
    (*static_cast<std::function<void()>*>(arg))();
    return nullptr;
}

}  // namespace

bool run_on_thread_with_stack(std::size_t stack_bytes, std::function<void()> fn) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    pthread_t thread;
    // A size the system refuses stops the chain before a thread is created.
    const bool started = pthread_attr_setstacksize(&attr, stack_bytes) == 0 &&
                         pthread_create(&thread, &attr, thread_main, &fn) == 0;
    pthread_attr_destroy(&attr);
    if (!started) return false;
    pthread_join(thread, nullptr);
    return true;
}

}  // namespace velmirano::app
