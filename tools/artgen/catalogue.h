// The one list of files the programs load: every picture with its frame size and count and
// the load flags the program uses, every sound, and the text files. The generator writes them
// all and a manifest of this list (manifest.txt) that the data test reads back.
#pragma once

#include "canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace art {

struct Picture {
    std::string name;  // as the program loads it ("sprites\ks1.png")
    int frameW, frameH;
    int count;         // frames for a strip; 0 for a single picture
    int perRow;        // frames per row of the file
    int flags;         // load flags the program passes (-1 the default, 8 dynamic)
    std::function<void(Sheet&)> draw;
};

struct Sound {
    std::string name; // "sounds\boom.wav"
    int loop;         // the flag the game loads it with
};

std::vector<Picture> pictures();
std::vector<Sound> sounds();

// "sprites\ks1.png" -> "sprites/ks1.png": the folder on disk.
std::string diskPath(const std::string& name);

} // namespace art
