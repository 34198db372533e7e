// roomtext: writes rooms as readable text and turns that text into the room files the game
// and the room editors read.
//
//   roomtext text  <room file>               the text form of a room file, on standard output
//   roomtext build <text> <room file>        the room file of a text form
//   roomtext push  <text folder> <data folder>   every levelN/*.room -> levelN/*.txt room file
//   roomtext pull  <text folder> <data folder>   every levelN/x*y*.txt room file -> levelN/*.room
//   roomtext check <text folder> <data folder>   both sides hold the same rooms (exit 1 if not)
//   roomtext contact <level folder> <picture folder> <out.png>   a picture of the level's rooms
//
// The room files in the data folder are what ships and what the editors change; after an edit
// in an editor, "pull" brings the text forms up to date, after an edit of a text, "push".
#include "contact_sheet.h"
#include "room_text.h"

#include "common/room_file.h"
#include "platform/platform.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace roomtext;
using rooms::CellRecord;

namespace {

int usage()
{
    std::fprintf(stderr,
        "usage: roomtext text <room file>\n"
        "       roomtext build <text> <room file>\n"
        "       roomtext push|pull|check <text folder> <data folder>\n"
        "       roomtext contact <level folder> <picture folder> <out.png>\n");
    return 2;
}

// A file's bytes as they are. The platform reads files by lines and drops their ends, but a
// shipped room file counts as up to date only when it is byte for byte what push would write,
// and a text form is kept only when it is the author's own text.
bool readBytes(const fs::path& path, std::string& contents)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    contents = s.str();
    return !in.bad();
}

bool loadText(const fs::path& path, CellRecord& cells)
{
    std::string text, error;
    if (!readBytes(path, text)) {
        std::fprintf(stderr, "roomtext: cannot read %s\n", path.c_str());
        return false;
    }
    if (!parseRoomText(text, cells, error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool loadRoomFile(const fs::path& path, CellRecord& cells)
{
    cells = CellRecord {};
    if (!rooms::read_room_file(path.string(), cells)) {
        std::fprintf(stderr, "roomtext: cannot read %s\n", path.c_str());
        return false;
    }
    return true;
}

bool writeText(const fs::path& path, const std::string& contents)
{
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (pl::WriteFileAtomic(path.string(), contents))
        return true;
    std::fprintf(stderr, "roomtext: cannot write %s\n", path.c_str());
    return false;
}

bool isRoomName(const std::string& stem)
{
    static const std::regex name("x-?[0-9]+y-?[0-9]+");
    return std::regex_match(stem, name);
}

// Rooms of every level folder under `root` whose files end in `ext`: "level8/x0y1" -> path.
std::map<std::string, fs::path> rooms(const fs::path& root, const std::string& ext)
{
    std::map<std::string, fs::path> out;
    std::error_code ec;
    for (const auto& level : fs::directory_iterator(root, ec)) {
        std::string name = level.path().filename().string();
        if (!level.is_directory() || !std::regex_match(name, std::regex("level-?[0-9]+")))
            continue;
        for (const auto& f : fs::directory_iterator(level.path())) {
            if (f.is_regular_file() && f.path().extension() == ext && isRoomName(f.path().stem().string()))
                out[name + "/" + f.path().stem().string()] = f.path();
        }
    }
    return out;
}

int sync(const fs::path& texts, const fs::path& data, const std::string& mode)
{
    auto sources = rooms(texts, ".room");
    auto files = rooms(data, ".txt");
    int problems = 0, written = 0;
    if (mode == "push" || mode == "check") {
        for (const auto& [name, src] : sources) {
            CellRecord cells;
            if (!loadText(src, cells)) {
                ++problems;
                continue;
            }
            fs::path target = data / (name + ".txt");
            std::string have, want = rooms::room_text(cells);
            if (readBytes(target, have) && have == want)
                continue;
            if (mode == "check") {
                std::fprintf(stderr, "%s: differs from %s\n", target.c_str(), src.c_str());
                ++problems;
            } else if (writeText(target, want)) {
                ++written;
            } else {
                ++problems;
            }
        }
    }
    if (mode == "pull" || mode == "check") {
        for (const auto& [name, file] : files) {
            if (mode == "check") {
                if (!sources.count(name)) {
                    std::fprintf(stderr, "%s: has no text form (run roomtext pull)\n", file.c_str());
                    ++problems;
                }
                continue;
            }
            CellRecord cells;
            if (!loadRoomFile(file, cells)) {
                ++problems;
                continue;
            }
            fs::path target = texts / (name + ".room");
            CellRecord old;
            std::string have, error;
            if (readBytes(target, have) && parseRoomText(have, old, error)
                && rooms::room_text(old) == rooms::room_text(cells))
                continue; // keep the author's own characters and comments
            if (writeText(target, roomToText(cells)))
                ++written;
            else
                ++problems;
        }
    }
    if (mode != "check")
        std::printf("%d file(s) written\n", written);
    return problems == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    std::string cmd = argv[1];
    if (cmd == "text" && argc == 3) {
        CellRecord cells;
        if (!loadRoomFile(argv[2], cells))
            return 1;
        std::fputs(roomToText(cells).c_str(), stdout);
        return 0;
    }
    if (cmd == "build" && argc == 4) {
        CellRecord cells;
        if (!loadText(argv[2], cells))
            return 1;
        if (!rooms::write_room_file(argv[3], cells)) {
            std::fprintf(stderr, "roomtext: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if ((cmd == "push" || cmd == "pull" || cmd == "check") && argc == 4)
        return sync(argv[2], argv[3], cmd);
    if (cmd == "contact" && argc == 5) {
        std::string error;
        if (!writeContactSheet(argv[2], argv[3], argv[4], error)) {
            std::fprintf(stderr, "roomtext: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    return usage();
}
