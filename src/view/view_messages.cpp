#include "view/view_messages.h"

#include <cstring>

#include "core/utf8.h"

namespace sousuo {
namespace {

constexpr auto FirstKind = static_cast<std::uint8_t>(ViewMessageKind::loadUri);
constexpr auto LastKind = static_cast<std::uint8_t>(ViewMessageKind::frameCommitted);

// A text longer than the reader takes is cut to MaxViewMessageText bytes, before a UTF-8
// sequence rather than inside one.
void appendText(std::string& out, const std::string& text) {
    std::size_t size = text.size();
    if (size > MaxViewMessageText) {
        size = MaxViewMessageText;
        while (size > 0 && isUtf8Continuation(text[size])) --size;
    }
    const auto length = static_cast<std::uint32_t>(size);
    out.append(reinterpret_cast<const char*>(&length), sizeof length);
    out.append(text, 0, size);
}

// Reads one text at offset; nullopt when its bytes have not all arrived, or (broken set) when
// its length is out of bounds.
std::optional<std::string> readText(const std::string& bytes, std::size_t& offset, bool& broken) {
    std::uint32_t size = 0;
    if (bytes.size() - offset < sizeof size) return std::nullopt;
    std::memcpy(&size, bytes.data() + offset, sizeof size);
    if (size > MaxViewMessageText) {
        broken = true;
        return std::nullopt;
    }
    if (bytes.size() - offset - sizeof size < size) return std::nullopt;
    std::string text = bytes.substr(offset + sizeof size, size);
    offset += sizeof size + size;
    return text;
}

}  // namespace

std::string encodeViewMessage(const ViewMessage& message) {
    std::string out(1, static_cast<char>(message.kind));
    appendText(out, message.first);
    appendText(out, message.second);
    return out;
}

void ViewMessageReader::feed(std::string_view bytes) {
    if (broken_) return;
    // What earlier messages used goes before the new bytes come, so the buffer holds at most one
    // message in the making.
    pending_.erase(0, used_);
    used_ = 0;
    pending_.append(bytes);
}

std::optional<ViewMessage> ViewMessageReader::next() {
    if (broken_ || pending_.size() == used_) return std::nullopt;
    const auto kind = static_cast<std::uint8_t>(pending_[used_]);
    if (kind < FirstKind || kind > LastKind) {
        broken_ = true;
        return std::nullopt;
    }
    std::size_t offset = used_ + 1;
    std::optional<std::string> first = readText(pending_, offset, broken_);
    if (!first) return std::nullopt;
    std::optional<std::string> second = readText(pending_, offset, broken_);
    if (!second) return std::nullopt;
    used_ = offset;
    return ViewMessage{static_cast<ViewMessageKind>(kind), std::move(*first), std::move(*second)};
}

}  // namespace sousuo
