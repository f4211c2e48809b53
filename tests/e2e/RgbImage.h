#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace e2e {

// An opaque picture, one 0xRRGGBB value per pixel, row by row: what a window shows.
struct RgbImage {
    int width { 0 };
    int height { 0 };
    std::vector<std::uint32_t> pixels;

    // A PNG as a window shows it: laid over white, as the simulator's window clears to white.
    static std::optional<RgbImage> readPng(const std::filesystem::path& file);
    bool writePng(const std::filesystem::path& file) const;
};

// How many pixels differ by more than `tolerance` in some colour channel; every pixel when
// the sizes differ.
std::size_t differingPixels(const RgbImage& a, const RgbImage& b, int tolerance);

}
