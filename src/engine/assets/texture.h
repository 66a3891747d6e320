#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Texture {
    std::string path;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, top row first
    uint64_t revision = 0;      // bumped whenever the pixels change in place (video frames)
};

}  // namespace engine
