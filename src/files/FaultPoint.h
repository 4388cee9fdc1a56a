#pragma once

#include <system_error>

namespace verbilon {

// Places between two system calls where what is left on disk must stay sound whatever happens
// there. A test installs a handler to end the process at one of them, or to have the call that
// follows fail; nothing else installs one, and without a handler a fault point costs one test.
enum class FaultPoint {
    BeforeTornTailCut, // the note of a torn append has been read, the torn line not yet cut
};

using FaultHandler = std::error_code (*)(FaultPoint);

namespace fault {

inline FaultHandler handler = nullptr;

// The error the handler has the step after the point fail with, if any.
inline std::error_code reach(FaultPoint point) {
    return handler == nullptr ? std::error_code() : handler(point);
}

} // namespace fault

} // namespace verbilon
