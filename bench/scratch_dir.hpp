#pragma once
// A folder of the benchmark run's own under the temporary folder, removed when it goes, so two
// runs at once never share a store and nothing is left behind.
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace tharvos::bench {

class ScratchDir {
public:
    explicit ScratchDir(const char* purpose) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string("tharvos-bench-") + purpose + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "%s: cannot make a scratch folder: %s\n", pattern.c_str(), std::strerror(errno));
            std::exit(1);
        }
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace tharvos::bench
