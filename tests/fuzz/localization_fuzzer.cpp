// Localization resources as the reader meets them, mutated. Each input is split at its first
// 0x01 byte into two resources read in order into one table, so that languages and keys meet
// across resources too. Every input must end as a table or as one error line naming a
// resource and a line; a crash, a hang, a leak or undefined behaviour is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/controls/localization_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\x01');
    std::vector<tharvos::TextResource> resources{{"Localization/a.csv", std::string(input.substr(0, split))}};
    if (split != std::string_view::npos) resources.push_back({"Localization/b.csv", std::string(input.substr(split + 1))});
    tharvos::LocalizationTable table;
    const std::string error = tharvos::read_localization(resources, table);
    // An error is one line that says where.
    if (!error.empty() && (error.find('\n') != std::string::npos || !error.starts_with("Localization/")))
        std::abort();
    return 0;
}
