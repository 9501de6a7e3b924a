#pragma once
// Table-driven tests name each generated case after its `what`, with every character that a
// test name cannot hold turned into '_'.
#include <algorithm>
#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace tharvos::testing {

template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.what;
    std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

}  // namespace tharvos::testing
