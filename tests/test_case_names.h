#pragma once
// Readable names for parameterised tests: the case's own description instead of its index (and, in ctest, the
// bytes of the parameter).
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace citydrive {

/// A test name part from a description: letters and digits kept, anything else an underscore.
inline std::string TestNameOf(std::string_view text) {
    std::string name(text);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

/// Names each case of a parameterised test by one text member: `NamedBy<&Case::what>()`.
template <auto Member>
struct NamedBy {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return TestNameOf(info.param.*Member);
    }
};

}  // namespace citydrive
