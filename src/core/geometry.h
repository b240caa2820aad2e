#pragma once
// Places, sizes and rectangles in whole pixels: of the screen, of a window and its controls, of a
// picture in its box. What the pixels are (device or layout pixels, which origin) is the user's to
// say; these only carry the numbers.

namespace sousuo {

/// A place: a top-left corner.
struct Point {
    int x = 0;
    int y = 0;

    bool operator==(const Point&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;

    bool operator==(const Size&) const = default;
};

/// A rectangle by its top-left corner and its size.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr Point place() const { return {left, top}; }
    constexpr Size size() const { return {width, height}; }

    bool operator==(const Rect&) const = default;
};

}  // namespace sousuo
