// A contact picture of one level: every room file of the level folder drawn with the four
// plane strips and laid out by its room coordinates (half size), for looking over by eye.
#pragma once

#include <string>

namespace roomtext {

// `levelDir` holds the room files x<X>y<Y>.txt, `pictureDir` PLAN1.png .. PLAN4.png. Where a
// strip is missing its cells are drawn as flat colours by kind (walls, items, objects).
bool writeContactSheet(
    const std::string& levelDir, const std::string& pictureDir, const std::string& outPng, std::string& error);

} // namespace roomtext
