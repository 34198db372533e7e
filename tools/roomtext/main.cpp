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

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

namespace fs = std::filesystem;
using namespace roomtext;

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

bool loadText(const fs::path& path, Room& room)
{
    std::string text, error;
    if (!readFile(path.string(), text)) {
        std::fprintf(stderr, "roomtext: cannot read %s\n", path.c_str());
        return false;
    }
    if (!parseRoomText(text, room, error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool loadRoomFile(const fs::path& path, Room& room)
{
    std::string text;
    if (!readFile(path.string(), text)) {
        std::fprintf(stderr, "roomtext: cannot read %s\n", path.c_str());
        return false;
    }
    room = parseRoomFile(text);
    return true;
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
            Room room;
            if (!loadText(src, room)) {
                ++problems;
                continue;
            }
            fs::path target = data / (name + ".txt");
            std::string have;
            bool same = readFile(target.string(), have) && have == roomFileText(room);
            if (same)
                continue;
            if (mode == "check") {
                std::fprintf(stderr, "%s: differs from %s\n", target.c_str(), src.c_str());
                ++problems;
            } else if (fs::create_directories(target.parent_path()), writeFile(target.string(), roomFileText(room))) {
                ++written;
            } else {
                std::fprintf(stderr, "roomtext: cannot write %s\n", target.c_str());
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
            Room room;
            if (!loadRoomFile(file, room)) {
                ++problems;
                continue;
            }
            fs::path target = texts / (name + ".room");
            Room old;
            std::string have, error;
            if (readFile(target.string(), have) && parseRoomText(have, old, error) && old == room)
                continue; // keep the author's own characters and comments
            fs::create_directories(target.parent_path());
            if (writeFile(target.string(), roomToText(room)))
                ++written;
            else {
                std::fprintf(stderr, "roomtext: cannot write %s\n", target.c_str());
                ++problems;
            }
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
        Room room;
        if (!loadRoomFile(argv[2], room))
            return 1;
        std::fputs(roomToText(room).c_str(), stdout);
        return 0;
    }
    if (cmd == "build" && argc == 4) {
        Room room;
        if (!loadText(argv[2], room))
            return 1;
        if (!writeFile(argv[3], roomFileText(room))) {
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
