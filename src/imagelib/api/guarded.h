#pragma once

#include "core/error.h"

#include <cstdio>
#include <exception>
#include <new>

namespace orvantix::imagelib {

/// Runs `body`, the work of one entry point, and returns what it returns. An exception that
/// escapes it becomes the call's last error instead (std::bad_alloc IFL_ERROR_MEMORY, anything
/// else IFL_ERROR_INTERNAL with its message) and `failed` is returned: a C caller cannot catch
/// a C++ exception, and one crossing the C interface would end the program.
template <class Result, class Body>
Result guarded(Result failed, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        failWithoutThrowing(IFL_ERROR_MEMORY, "not enough memory");
    } catch (const std::exception& error) {
        // Built without allocating: memory may be what ran out.
        char message[512];
        std::snprintf(message, sizeof message, "unexpected failure in the image library: %s",
                      error.what());
        failWithoutThrowing(IFL_ERROR_INTERNAL, message);
    } catch (...) {
        failWithoutThrowing(IFL_ERROR_INTERNAL, "unexpected failure in the image library");
    }
    return failed;
}

/// guarded() for entry points that return nothing.
template <class Body>
void guarded(Body&& body) noexcept {
    guarded(0, [&body] {
        body();
        return 0;
    });
}

}  // namespace orvantix::imagelib
