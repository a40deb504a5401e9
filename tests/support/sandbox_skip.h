#pragma once
// Tests that render through POV-Ray's sandbox cannot run where bubblewrap cannot make one (no
// user namespaces in some containers and CI services, or no bubblewrap): they skip there and
// name what is missing, while the program itself keeps refusing to render unsandboxed.

#include <gtest/gtest.h>

#include <string>

namespace arbolith::testing {

// "" when the sandbox starts here; otherwise what is missing, for the skip note.
std::string MissingSandboxFeature();

} // namespace arbolith::testing

#define SKIP_WITHOUT_SANDBOX()                                                                     \
    if (const std::string missingSandbox = ::arbolith::testing::MissingSandboxFeature();           \
        !missingSandbox.empty())                                                                   \
    GTEST_SKIP() << missingSandbox
