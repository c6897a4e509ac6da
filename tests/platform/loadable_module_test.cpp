/*
 * Requests a module expected to be absent and checks that the thrown error's text names its file
 * and a searched directory.
 */
#include "platform/loadable_module.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace match {
namespace {

std::string refusal(const char* module, const char* entry) {
    try {
        module_entry(module, entry, "to test");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // Without a throw, this text fails both checks below.
    return "loaded";
}

TEST(LoadableModule, AMissingModuleIsNamedWithWhereItWasLookedFor) {
    const std::string why = refusal("no-such-module", "entry");
    // Starting at 0, rfind can match only a prefix.
    EXPECT_EQ(why.rfind("the module libno-such-module.so to test is not installed (looked in ", 0),
              0u)
        << why;
    EXPECT_NE(why.find("lib/readpage"), std::string::npos) << why;
}

}  // namespace
}  // namespace match
