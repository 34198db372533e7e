// A fresh working folder for one test: created under the system's temp folder, made the
// current folder while the object lives, removed afterwards.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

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
    // Every file under the folder by relative path, with its contents, leaving out the
    // temporaries of unfinished replacing writes (".<name>.~<pid>.<letters>"); and those.
    std::map<std::string, std::string> files() const;
    std::vector<std::string> temporaries() const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The files that differ between two listings of TempDir::files(), each with how it differs.
std::vector<std::string> changedFiles(
    const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after);

// Lays out `to` as a copy of the folder tree `from` made of links to its files, leaving out the
// entries (relative to `from`) for which `leftOut` is true, so a test may add or remove files of
// its own without touching the shared folder.
void linkTree(const std::filesystem::path& from, const std::filesystem::path& to,
    const std::function<bool(const std::filesystem::path&)>& leftOut);
// The folders and files the game writes into, or that a game test lays out itself: the level
// folders, the room-state folders, the save folder and the screen capture.
bool gameWrites(const std::filesystem::path& relative);

// The runnable data folder of the build (generated pictures and sounds, level folders).
std::filesystem::path runDir();
// Lays out `to` as a run folder for playing the shipped levels: the pictures, sounds and level
// files of runDir() linked file by file, so that whatever the game creates lands in `to`, with
// no room-state, save or screen files of the build's.
void linkShippedLevels(const std::filesystem::path& to);
std::filesystem::path sourceDir();

} // namespace testing_support
