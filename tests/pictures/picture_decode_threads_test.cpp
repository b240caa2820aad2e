// Decoding on two threads at once.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "picture_fixtures.h"
#include "pictures/picture.h"

namespace sousuo {
namespace {

using testing::pictureFixture;

TEST(PictureDecodeConcurrency, TwoThreadsDecodeAtOnce) {
    // decodePicture promises any thread: the pixbuf loaders of two decodes must not mix.
    const Bytes gif = pictureFixture("anim.gif");
    const Bytes bmp = pictureFixture("split.bmp");
    std::atomic<int> failures{0};
    const auto decodeMany = [&](const Bytes& bytes, std::size_t frames) {
        for (int i = 0; i < 50; ++i) {
            const std::optional<Picture> picture = decodePicture(bytes);
            if (!picture || picture->frames.size() != frames) ++failures;
        }
    };
    std::thread other(decodeMany, std::cref(gif), 3);
    decodeMany(bmp, 1);
    other.join();
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace sousuo
