// A contact picture of one level: every room file of the level folder drawn by the game's own
// room drawing (planes 1 to 4, as a room looks on entry) and laid out by its room coordinates,
// for looking over by eye.
#pragma once

#include <string>

namespace roomtext {

// `levelDir` holds the room files x<X>y<Y>.txt, `pictureDir` PLAN1.png .. PLAN4.png. Fails with
// a message when a strip or a room file cannot be read or the picture cannot be written.
bool writeContactSheet(
    const std::string& levelDir, const std::string& pictureDir, const std::string& outPng, std::string& error);

} // namespace roomtext
