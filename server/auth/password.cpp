/*
 * Hashes and checks passwords with libsodium, holding one of a limited set of process-wide slots
 * during each computation.
 */
#include "auth/password.hpp"

#include <sodium.h>

#include <algorithm>
#include <semaphore>
#include <stdexcept>
#include <thread>

namespace velmirano::auth {
namespace {

// Each hash takes 64 MiB; bound how many run at once so a burst of sign-ins cannot exhaust memory.
std::counting_semaphore<64>& hashing_slots() {
    // The core count may be reported as 0, which becomes 1 slot; 16 cores get 8.
    static std::counting_semaphore<64> slots(
        std::clamp<std::ptrdiff_t>(std::thread::hardware_concurrency(), 1, 8));
    return slots;
}

struct Slot {
    Slot() { hashing_slots().acquire(); }
    ~Slot() { hashing_slots().release(); }
};

const std::string& dummy_hash() {
    static const std::string hash = hash_password("velmirano-timing-equaliser");
    return hash;
}

}  // namespace

std::string hash_password(std::string_view password) {
    char out[crypto_pwhash_STRBYTES];
    Slot slot;
    if (crypto_pwhash_str_alg(
            out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

bool verify_password(std::string_view password, const std::string* stored_hash) {
    // Choose the hash before taking a slot: the first use of the dummy hashes a password, which
    // takes a slot itself and would wait forever if this thread held the only one.
    const std::string& hash = stored_hash ? *stored_hash : dummy_hash();
    Slot slot;
    bool ok = crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
    return ok && stored_hash != nullptr;
}

}  // namespace velmirano::auth
