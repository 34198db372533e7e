#include "fuzz_support.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fuzz {

namespace {
    struct Folder {
        std::string path;
        Folder()
        {
            fs::path p = fs::temp_directory_path() / ("qv-fuzz-" + std::to_string(::getpid()));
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
