// The picture of the splash screen, drawn here: a fitted peak over measured points on a dark
// blue ground, 441 x 272 pixels at 8 bits with a 256-entry colour table.
#pragma once

#include <cstdint>
#include <vector>

namespace kavolt::shell {

inline constexpr int kSplashPictureId = 138;
inline constexpr int kSplashPictureWidth = 441;
inline constexpr int kSplashPictureHeight = 272;

// A complete bitmap file, pixels at offset 1078.
std::vector<std::uint8_t> DrawSplashPicture();

// Makes the picture the "DIB" resource 138.
void RegisterSplashPicture();

}  // namespace kavolt::shell
