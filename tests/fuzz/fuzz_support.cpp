#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fuzz {

namespace {
    // The system's temp folder, or (when TMPDIR names none) the folder in memory where there is
    // one: the targets write their input's files for every run, and the play target's restore
    // waits for its files to reach the disk.
    fs::path temp_base()
    {
        if (const char* t = std::getenv("TMPDIR");
            (!t || !*t) && ::access("/dev/shm", W_OK) == 0 && fs::is_directory("/dev/shm"))
            return "/dev/shm";
        return fs::temp_directory_path();
    }

    struct Folder {
        std::string path;
        Folder()
        {
            fs::path p = temp_base() / ("qv-fuzz-" + std::to_string(::getpid()));
            fs::remove_all(p);
            fs::create_directories(p);
            fs::current_path(p);
            path = p.string();
        }
        ~Folder()
        {
            std::error_code ec;
            fs::current_path(fs::temp_directory_path(), ec);
            fs::remove_all(path, ec);
        }
    };
} // namespace

const std::string& work_dir()
{
    static Folder folder;
    return folder.path;
}

void write_file(const std::string& path, std::string_view bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        fail("cannot write the input file");
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        fail("cannot write the input file");
    std::fclose(f);
}

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::abort();
}

} // namespace fuzz
