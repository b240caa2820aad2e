#pragma once
// What the window and its results helper (sousuo-results, which runs the web view) say to each
// other over their socket. A message is its kind (one byte) and two texts, each its length
// (4 bytes) and its bytes; a kind uses the texts it needs and leaves the others empty. Both ends
// run on one machine from one build, so the lengths go in the machine's own byte order.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sousuo {

enum class ViewMessageKind : std::uint8_t {
    // From the window to the helper.
    loadUri = 1,    // first: the address
    loadPage,       // first: the page's HTML (UTF-8), second: the address it shows as
    endWebProcess,  //
    // From the helper to the window.
    plugWindow,       // first: the X window (decimal) of the view, to embed in the window
    statusText,       // first: the hovered link's address, "" for none
    newWindow,        // first: the requested address, "" for none; second: "1" when the user's
                      // click or key asked for it, "0" when a script did on its own
    committed,        // first: the committed address
    loadFailed,       // first: the address that failed
    webProcessEnded,  // first: "1" when the web process crashed, "0" when it was ended
    responsiveness,   // first: "1" when the web process answers, "0" when it stopped
    frameCommitted,   //
};

struct ViewMessage {
    ViewMessageKind kind{};
    std::string first;
    std::string second;
    bool operator==(const ViewMessage&) const = default;
};

/// The name of the X property that the helper sets on the window a drag from the page starts
/// from: a drop that carries it is the page's own drag, not the user's drop from outside.
inline constexpr const char* PageDragMark = "_SOUSUO_PAGE_DRAG";

/// Longer texts are not the program's: a message that announces one is a broken stream.
inline constexpr std::uint32_t MaxViewMessageText = 4 * 1024 * 1024;

/// The message's bytes. A text longer than MaxViewMessageText is cut to it (at the start of a
/// UTF-8 sequence), so that the reader never refuses what this writes.
std::string encodeViewMessage(const ViewMessage& message);

/// Takes the bytes of a stream as they arrive, in pieces of any size, and gives back the
/// messages they complete. Once the stream is broken (an unknown kind, a text over
/// MaxViewMessageText) it gives nothing more.
class ViewMessageReader {
public:
    void feed(std::string_view bytes);
    /// The next complete message, if one has arrived.
    std::optional<ViewMessage> next();
    bool broken() const { return broken_; }

private:
    std::string pending_;
    std::size_t used_ = 0;  // bytes of pending_ already given back as messages
    bool broken_ = false;
};

}  // namespace sousuo
