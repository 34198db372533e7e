// artgen <folder>: writes every picture, sound and music loop the programs load, the editor's
// blank-room template and manifest.txt (the list of files with their frame sizes) into the
// runnable data folder.
// artgen --contact-sheets <run folder> <out folder>: one review sheet per strip, and the kinds
// sheet (kinds.png) of the level folders the run folder holds.
#include "audio.h"
#include "catalogue.h"
#include "contact.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--contact-sheets") {
        int failed = art::makeContactSheets(argv[2], argv[3]);
        return art::makeKindsSheet(argv[2], fs::path(argv[3]) / "kinds.png") | failed;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen <run folder> | artgen --contact-sheets <run folder> <out folder>\n");
        return 2;
    }
    auto t0 = std::chrono::steady_clock::now();
    fs::path out = argv[1];
    std::ostringstream manifest;
    int failures = 0;
    auto prepare = [&](const std::string& name) {
        fs::path p = out / art::diskPath(name);
        fs::create_directories(p.parent_path());
        return p.string();
    };

    for (const art::Picture& pic : art::pictures()) {
        art::Sheet sheet(pic.frameW, pic.frameH, pic.count ? pic.count : 1, pic.perRow);
        pic.draw(sheet);
        if (!sheet.writePng(prepare(pic.name))) {
            std::fprintf(stderr, "artgen: cannot write %s\n", pic.name.c_str());
            ++failures;
        }
        manifest << "picture " << pic.name << ' ' << pic.frameW << ' ' << pic.frameH << ' ' << pic.count << ' '
                 << pic.flags << '\n';
    }
    for (const art::Sound& snd : art::sounds()) {
        std::string file = art::diskPath(snd.name);
        file = file.substr(file.find_last_of('/') + 1);
        bool music = file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0;
        bool ok = music ? audio::writeOgg(prepare(snd.name), audio::makeMusic(file))
                        : audio::writeWav(prepare(snd.name), audio::makeSound(file));
        if (!ok) {
            std::fprintf(stderr, "artgen: cannot write %s\n", snd.name.c_str());
            ++failures;
        }
        manifest << "sound " << snd.name << ' ' << snd.loop << '\n';
    }
    {
        // The editor program's blank room, in the room file's eight blocks of 104 values: an
        // open room, every cell the plain bunker background (plane 1, 128), nothing placed in
        // the other planes and every cell value 0.
        std::ofstream clear(prepare("clear.txt"), std::ios::binary);
        for (int i = 0; i < 832; ++i)
            clear << (i < 104 ? "128\r\n" : "0\r\n");
        if (!clear)
            ++failures;
        manifest << "file clear.txt\n";
    }
    std::ofstream(prepare("manifest.txt"), std::ios::binary) << manifest.str();

    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("artgen: wrote the data into %s in %.2f s\n", out.string().c_str(), secs);
    return failures ? 1 : 0;
}
