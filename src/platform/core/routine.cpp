#include "platform/core/routine.h"

#include "platform/core/log.h"

#include <exception>

namespace fps {

void Routine::promise_type::unhandled_exception() noexcept {
    // Game code does not throw; a stray exception ends only the routine that threw it.
    try {
        throw;
    } catch (const std::exception& e) {
        log_error("routine ended by an exception: {}", e.what());
    } catch (...) {
        log_error("routine ended by an unknown exception");
    }
}

}  // namespace fps
