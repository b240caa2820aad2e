/*
 * Decodes the fixture pictures and checks their pixels, frame counts and delays. It also checks
 * that broken, truncated or non-picture input gives no picture and that files declaring huge sizes
 * are refused. Under AddressSanitizer, the huge-size test installs malloc hooks and records the
 * largest single allocation made during each decode. A decoder that allocates for the declared
 * size before refusing it then fails, even though it returns nothing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

#include "picture_fixtures.h"
#include "pictures/picture.h"

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer is detected through the GCC macro or, where the compiler has it, __has_feature.
// Without it, the allocation check drops out and only the empty results are tested.
#define SOUSUO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOUSUO_ASAN 1
#endif
#endif

#ifdef SOUSUO_ASAN
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*,
                                                                  std::size_t),
                                                         void (*)(const volatile void*));
#endif

namespace sousuo {
namespace {

using testing::Blue;
using testing::GoodPicture;
using testing::GoodPictures;
using testing::Green;
using testing::Red;
using testing::Rgba;

Bytes fixture(const std::string& name) { return testing::pictureFixture(name); }

Rgba pixelAt(const PictureFrame& frame, int x, int y) {
    // Pixels are four bytes each, row after row. In a 16-wide frame, pixel (15, 6) starts at byte
    // (6 × 16 + 15) × 4 = 444.
    const std::uint8_t* p = frame.rgba.data() + (static_cast<std::size_t>(y) * frame.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Each channel may differ by at most the tolerance, so a tolerance of 0 asks for exact colours.
bool near(const Rgba& a, const Rgba& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

TEST(PictureDecode, EveryFormatGivesItsPixels) {
    for (const GoodPicture& f : GoodPictures) {
        SCOPED_TRACE(f.name);
        const Bytes bytes = fixture(f.name);
        EXPECT_EQ(detectPictureFormat(bytes), f.format);
        const std::optional<Picture> picture = decodePicture(bytes);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->frames.size(), 1u);
        const PictureFrame& frame = picture->frames.front();
        ASSERT_EQ(frame.width, 16);
        ASSERT_EQ(frame.height, 8);
        ASSERT_EQ(frame.rgba.size(), 16u * 8u * 4u);
        EXPECT_EQ(frame.delayMs, 0);
        for (const int y : {0, 7}) {  // both ends, so that upside-down rows show
            for (const int x : {0, 7}) {
                // Columns 0 to 7 must carry the left colour and 8 to 15 the right one. The
                // per-fixture tolerance allows formats that do not keep colours exactly.
                EXPECT_TRUE(near(pixelAt(frame, x, y), f.left, f.tolerance))
                    << x << "," << y << " is " << pixelAt(frame, x, y);
            }
            for (const int x : {8, 15}) {
                EXPECT_TRUE(near(pixelAt(frame, x, y), f.right, f.tolerance))
                    << x << "," << y << " is " << pixelAt(frame, x, y);
            }
        }
    }
}

TEST(PictureDecode, RunLengthBitmapThatEndsEarlyOnPurposeIsWhole) {
    // Only the bottom two rows are coded before the end-of-bitmap code; the file is not cut.
    const std::optional<Picture> picture = decodePicture(fixture("rle-end-early.bmp"));
    ASSERT_TRUE(picture);
    const PictureFrame& frame = picture->frames.front();
    ASSERT_EQ(frame.width, 16);
    ASSERT_EQ(frame.height, 8);
    // Row 7 is one coded row and row 6 the other. Checking opposite ends of each shows both rows
    // were filled.
    EXPECT_TRUE(near(pixelAt(frame, 0, 7), Red, 0)) << pixelAt(frame, 0, 7);
    EXPECT_TRUE(near(pixelAt(frame, 15, 6), Blue, 0)) << pixelAt(frame, 15, 6);
}

TEST(PictureDecode, AnimatedGifGivesEveryFrameCompositedWithItsDelay) {
    const std::optional<Picture> picture = decodePicture(fixture("anim.gif"));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->frames.size(), 3u);
    struct Expected {
        int delayMs;
        Rgba left;
        Rgba right;
    };
    // The later frames cover one half each and are drawn over the frames before them.
    const Expected expected[] = {{100, Red, Red}, {200, Green, Red}, {300, Green, Blue}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const PictureFrame& frame = picture->frames[i];
        ASSERT_EQ(frame.width, 8);
        ASSERT_EQ(frame.height, 8);
        EXPECT_EQ(frame.delayMs, expected[i].delayMs);
        // In the 8-wide frames, x 1 lies in the left half and x 6 in the right. Frame 2 still
        // shows frame 1's red on its right because it covers only the left half.
        EXPECT_TRUE(near(pixelAt(frame, 1, 5), expected[i].left, 0)) << pixelAt(frame, 1, 5);
        EXPECT_TRUE(near(pixelAt(frame, 6, 5), expected[i].right, 0)) << pixelAt(frame, 6, 5);
    }
}

TEST(PictureDecode, VeryShortFrameDelaysShowForATenthOfASecond) {
    const std::pair<int, int> cases[] = {{0, 100}, {10, 100}, {-5, 100}, {11, 11}, {70, 70}};
    // Delays of 10 or less, including 0 and negatives, become 100. From 11 up, the delay is kept
    // as given.
    for (const auto& [delay, shown] : cases) EXPECT_EQ(shownFrameDelay(delay), shown) << delay;
}

TEST(PictureDecode, BrokenFilesGiveNothing) {
    for (const char* name : testing::BrokenPictures) {
        EXPECT_FALSE(decodePicture(fixture(name))) << name;
    }
    // Every good file cut to its first 8 bytes (its format still shows) or to half its length.
    for (const GoodPicture& f : GoodPictures) {
        const Bytes whole = fixture(f.name);
        for (const std::size_t length : {std::size_t{8}, whole.size() / 2}) {
            // Eight bytes still let the format be detected, so the refusal must come from the
            // decoder, not from detection.
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_FALSE(decodePicture(cut)) << f.name << " cut to " << length << " bytes";
        }
    }
    EXPECT_FALSE(decodePicture(bytesOf("<html><body>404 Not Found</body></html>")));
}

#ifdef SOUSUO_ASAN
std::atomic<bool> watching{false};
std::atomic<std::size_t> largestAllocation{0};

void onMalloc(const volatile void*, std::size_t size) {
    if (!watching.load(std::memory_order_relaxed)) return;
    std::size_t seen = largestAllocation.load(std::memory_order_relaxed);
    // On failure, compare_exchange_weak reloads seen with the current largest. The loop ends once
    // this size is stored or a value at least as large is already there.
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
}
// Does nothing; the install call takes a free hook together with the malloc hook.
void onFree(const volatile void*) {}
#endif

TEST(PictureDecode, HugeDeclaredSizeGivesNothingBeforeAllocating) {
#ifdef SOUSUO_ASAN
    // Static, so the hooks are installed once per process even when the test runs repeatedly. A
    // nonzero return is taken as success.
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    ASSERT_TRUE(hooked);
#endif
    // Each declares at least 30000 x 30000 pixels, or a 4 GiB header or palette, in a few hundred
    // bytes.
    const char* const huge[] = {
        "huge.png",
        "huge.bmp",
        "huge-info-header.bmp",
        "huge-pixel-offset.bmp",
        "huge-colour-count.bmp",
        "huge.ico",
        "huge-colour-count.ico",
        "huge-colour-count-32bit.ico",
        "huge.gif",
        "huge-frame.gif",
        "huge.jpg",
        "huge.pcx",
    };
    for (const char* name : huge) {
        const Bytes bytes = fixture(name);
        // Each huge file must still be recognised, so the refusal is tested in decoding, not in
        // format detection.
        ASSERT_NE(detectPictureFormat(bytes), PictureFormat::none) << name;
#ifdef SOUSUO_ASAN
        largestAllocation = 0;
        watching = true;
#endif
        EXPECT_FALSE(decodePicture(bytes)) << name;
#ifdef SOUSUO_ASAN
        watching = false;
        // 1 << 20 is 1,048,576 bytes, far below what any declared size here would need.
        EXPECT_LT(largestAllocation.load(), std::size_t{1} << 20) << name;
#endif
    }
}

}  // namespace
}  // namespace sousuo
