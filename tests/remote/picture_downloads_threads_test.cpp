#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "fake_window.h"
#include "gated_fetcher.h"
#include "remote/picture_download_thread.h"
#include "wait_for.h"

namespace sousuo {
namespace {

using testing::EventLog;
using testing::FakeWindow;
using testing::GatedFetcher;
using testing::waitFor;

const Text Busy = "http://content.test/busy.jpg";
const Text Normal = "http://content.test/normal.jpg";
const Text Banner = "http://content.test/banner.jpg";

// The downloads and picture writes, in the order they happened.
class PictureDownloadThreadTest : public ::testing::Test {
protected:
    PictureDownloadThreadTest() {
        fetcher_.serve(Busy, Bytes{1});
        fetcher_.serve(Normal, Bytes{2, 2});
        fetcher_.serve(Banner, Bytes{3, 3, 3});
    }
    ~PictureDownloadThreadTest() override { fetcher_.openAll(); }

    bool logged(std::size_t count, const std::string& prefix) {
        return waitFor([&] { return log_.matching(prefix).size() >= count; });
    }

    EventLog log_;
    FakeWindow window_{log_};
    GatedFetcher fetcher_{log_};
    // Declared last: it is stopped and joined before the fakes it uses go.
    std::optional<PictureDownloadThread> pictures_{std::in_place, fetcher_, window_};
};

TEST_F(PictureDownloadThreadTest, ReturnsAtOnceAndWritesInTheOrderAsked) {
    pictures_->showPicture(Control::searchButton, Busy);
    ASSERT_TRUE(logged(1, "fetch "));
    // The busy download holds, and neither the caller nor the later request waits for it.
    pictures_->showPicture(Control::bannerLabel, Banner);
    pictures_->showPicture(Control::searchButton, Normal);
    EXPECT_TRUE(log_.matching("write ").empty());

    fetcher_.open(Normal);
    fetcher_.open(Banner);
    fetcher_.open(Busy);
    ASSERT_TRUE(logged(3, "write "));
    EXPECT_EQ(log_.entries(), (std::vector<std::string>{
                                  "fetch " + Busy,
                                  "write searchButton.10=1 bytes",
                                  "fetch " + Banner,
                                  "write bannerLabel.10=3 bytes",
                                  "fetch " + Normal,
                                  "write searchButton.10=2 bytes",
                              }));
    EXPECT_EQ(window_.getBytes(Control::searchButton, prop::picture), (Bytes{2, 2}));
}

TEST_F(PictureDownloadThreadTest, AWaitingPictureGivesWayToANewerOneOfItsControl) {
    pictures_->showPicture(Control::searchButton, Busy);
    ASSERT_TRUE(logged(1, "fetch "));
    pictures_->showPicture(Control::searchButton, Normal);  // given way to the one below
    pictures_->showPicture(Control::bannerLabel, Banner);   // another control: kept
    pictures_->showPicture(Control::searchButton, Busy);
    fetcher_.openAll();
    ASSERT_TRUE(logged(3, "write "));
    ASSERT_TRUE(waitFor([&] { return log_.entries().size() >= 6; }));
    EXPECT_EQ(log_.matching("fetch "),
              (std::vector<std::string>{"fetch " + Busy, "fetch " + Banner, "fetch " + Busy}));
    EXPECT_EQ(window_.getBytes(Control::searchButton, prop::picture), (Bytes{1}));
}

TEST_F(PictureDownloadThreadTest, AFailedDownloadWritesTheEmptyPicture) {
    window_.set(Control::searchButton, prop::picture, Bytes{7, 7});
    fetcher_.openAll();
    pictures_->showPicture(Control::searchButton, "http://content.test/missing.jpg");
    ASSERT_TRUE(logged(1, "write "));
    EXPECT_EQ(log_.matching("write "), (std::vector<std::string>{"write searchButton.10=0 bytes"}));
}

TEST_F(PictureDownloadThreadTest, StopReturnsWithADownloadInFlightAndNothingIsWrittenAfter) {
    pictures_->showPicture(Control::searchButton, Busy);
    ASSERT_TRUE(logged(1, "fetch "));
    pictures_->showPicture(Control::bannerLabel, Banner);
    pictures_->stop();  // returns although the busy download still holds
    pictures_->showPicture(Control::searchButton, Normal);
    fetcher_.openAll();
    pictures_.reset();  // joins: the busy download has come back by now
    EXPECT_EQ(log_.entries(), (std::vector<std::string>{"fetch " + Busy}));
}

TEST_F(PictureDownloadThreadTest, DestroyedIdleOrNeverAsked) {
    { PictureDownloadThread neverAsked(fetcher_, window_); }
    fetcher_.openAll();
    pictures_->showPicture(Control::searchButton, Busy);
    ASSERT_TRUE(logged(1, "write "));
    pictures_.reset();  // the thread waits for work and must wake up to end
    EXPECT_EQ(log_.entries().size(), 2u);
}

TEST_F(PictureDownloadThreadTest, WithoutAThreadTheButtonKeepsItsPictureUntilOneStarts) {
    window_.set(Control::searchButton, prop::picture, Bytes{7, 7});
    fetcher_.openAll();
    int tries = 0;
    std::optional<PictureDownloadThread> pictures{
        std::in_place, fetcher_, window_, [&tries](std::function<void()> work) {
            if (++tries == 1) {
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            return newThread(std::move(work));
        }};
    pictures->showPicture(Control::searchButton, Busy);  // no thread: nothing happens
    EXPECT_TRUE(log_.entries().empty());
    EXPECT_EQ(window_.getBytes(Control::searchButton, prop::picture), (Bytes{7, 7}));
    // The next request starts the thread, and downloads even the picture that never came.
    pictures->ensurePicture(Control::searchButton, Busy);
    ASSERT_TRUE(logged(1, "write "));
    pictures.reset();
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(log_.entries(),
              (std::vector<std::string>{"fetch " + Busy, "write searchButton.10=1 bytes"}));
}

}  // namespace
}  // namespace sousuo
