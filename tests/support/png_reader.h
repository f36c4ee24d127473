// png_reader: reads the PNG files the program writes, as 8-bit RGB or grey.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0, height = 0, channels = 0;
    std::vector<uint8_t> texels;  // top row first
    const uint8_t* At(int x, int y) const { return &texels[(size_t(y) * size_t(width) + size_t(x)) * size_t(channels)]; }
};

bool ReadPng(const std::string& path, Picture* picture);
