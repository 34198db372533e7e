// A fresh working folder for one test: created under the system's temp folder, made the
// current folder while the object lives, removed afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file (folders created), relative to this folder.
    void write(const std::string& relative, const std::string& contents) const;
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The runnable data folder of the build (generated pictures and sounds, level folders).
std::filesystem::path runDir();
std::filesystem::path sourceDir();

} // namespace testing_support
