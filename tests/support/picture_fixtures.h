#pragma once
// The picture files under tests/fixtures/pictures (made by scripts/make-picture-fixtures), shared
// by the decoder tests and the on-screen tests of the picture box. The target that includes this
// defines SOUSUO_PICTURE_FIXTURES as the folder.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "pictures/picture.h"

namespace sousuo::testing {

struct Rgba {
    int r;
    int g;
    int b;
    int a;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline constexpr Rgba Red{255, 0, 0, 255};
inline constexpr Rgba Green{0, 255, 0, 255};
inline constexpr Rgba Blue{0, 0, 255, 255};
inline constexpr Rgba Black{0, 0, 0, 255};
inline constexpr Rgba White{255, 255, 255, 255};

struct GoodPicture {
    const char* name;
    PictureFormat format;
    Rgba left;
    Rgba right;
    int tolerance;  // how far a decoded colour may lie from the colour drawn (lossy formats)
};

/// Every one is 16 x 8 with a left and a right half of one colour each.
inline constexpr GoodPicture GoodPictures[] = {
    {"split.bmp", PictureFormat::bitmap, Red, Blue, 0},
    {"split.jpg", PictureFormat::jpeg, Red, Blue, 6},
    {"split.png", PictureFormat::png, Red, {0, 0, 255, 128}, 0},
    {"split.ico", PictureFormat::icon, Red, Blue, 0},
    {"split.cur", PictureFormat::cursor, Red, Blue, 0},
    {"split.gif", PictureFormat::gif, Red, Blue, 0},
    {"split8.pcx", PictureFormat::pcx8, Red, Blue, 0},
    {"split24.pcx", PictureFormat::pcx8, Red, Blue, 0},
    {"mono.pcx", PictureFormat::pcx1, Black, White, 0},
};

/// Files that must not decode: cut short, inconsistent or empty.
inline constexpr const char* BrokenPictures[] = {
    "empty.bin",           "first8.png",          "truncated-split.png", "truncated-split.jpg",
    "truncated-split.bmp", "truncated-split.gif", "truncated-anim.gif",  "truncated.pcx",
    "version6.pcx",        "wrong-count.ico",     "no-frames.gif",       "frame-off-screen.gif",
};

/// The bytes of the fixture file; a missing file fails the test.
inline Bytes pictureFixture(const std::string& name) {
    std::ifstream in(std::string(SOUSUO_PICTURE_FIXTURES) + "/" + name, std::ios::binary);
    if (!in) ADD_FAILURE() << "missing fixture " << name;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace sousuo::testing
