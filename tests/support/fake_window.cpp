/*
 * EventLog is a list of text lines guarded by a mutex, with filters by prefix. FakeWindow wraps a
 * window model bound to a FakeNativeWindow: each read, write and message is logged and then passed
 * to the model. The model's thread hooks say every caller is on the window thread and run work at
 * once under mutex_. set and get reach the model without logging, for tests that arrange or
 * inspect state.
 */
#include "fake_window.h"

#include <functional>
#include <string>
#include <string_view>

namespace sousuo::testing {

void EventLog::add(std::string entry) {
    const std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
}

std::vector<std::string> EventLog::entries() const {
    const std::lock_guard lock(mutex_);
    return entries_;
}

// rfind(prefix, 0) only tries position 0, so it is a starts-with test; the entries are copied
// first and filtered without holding the lock.
std::vector<std::string> EventLog::matching(const std::string& prefix) const {
    std::vector<std::string> result;
    for (const auto& entry : entries()) {
        if (entry.rfind(prefix, 0) == 0) result.push_back(entry);
    }
    return result;
}

// Everything but the "read " lines, so a test can compare what changed regardless of the reads
// made in between.
std::vector<std::string> EventLog::actions() const {
    std::vector<std::string> result;
    for (auto& entry : entries()) {
        if (entry.rfind("read ", 0) != 0) result.push_back(entry);
    }
    return result;
}

void EventLog::clear() {
    const std::lock_guard lock(mutex_);
    entries_.clear();
}

namespace {

// A number or text is shown as itself, and bytes as their count, such as "12 bytes".
std::string describe(const PropertyValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
    if (const auto* text = std::get_if<Text>(&value)) return *text;
    return std::to_string(std::get<Bytes>(value).size()) + " bytes";
}

// For example, control name "x" with index 2 gives "x.2".
std::string key(Control control, int index) {
    return std::string(controlName(control)) + "." + std::to_string(index);
}

}  // namespace

// Fatal reports from the model are logged as "fatal …" lines rather than ending the test.
FakeWindow::FakeWindow(EventLog& log)
    : log_(log),
      model_({.onWindowThread = [] { return true; },
              .runOnWindowThread =
                  [this](const std::function<void()>& work) {
                      const std::lock_guard lock(mutex_);
                      work();
                  }},
             [this](std::string_view message) { log_.add("fatal " + std::string(message)); }) {
    // The window centred on a 1280 x 1024 screen.
    native_.place = {412, 495};
    // The place is set before binding, so the model sees the centred place from the start.
    model_.bind(native_);
}

// The read is logged before the value is taken.
PropertyValue FakeWindow::readProperty(Control control, int index) {
    log_.add("read " + key(control, index));
    return get(control, index);
}

void FakeWindow::writeProperty(Control control, int index, const PropertyValue& value) {
    // A write and its entry are one step, so that two threads writing the same property each log
    // what they wrote, not what the other wrote in between.
    const std::lock_guard lock(writeMutex_);
    set(control, index, value);
    // Written before it is logged: a test that waits on the log from another thread then reads
    // the value that was written.
    log_.add("write " + key(control, index) + "=" + describe(get(control, index)));
}

// Not logged; it only passes the question to the model.
std::intptr_t FakeWindow::windowHandleOf(Control control) { return model_.windowHandleOf(control); }

// Logged before it is passed on, so the log shows the message even if the model's handling writes
// more lines.
std::intptr_t FakeWindow::sendMessageTo(Control control, std::uint32_t message, std::intptr_t first,
                                        std::intptr_t second) {
    log_.add("message " + std::string(controlName(control)) + " " + std::to_string(message) + " " +
             std::to_string(first) + " " + std::to_string(second));
    return model_.sendMessageTo(control, message, first, second);
}

// Unlike writeProperty, set and get add nothing to the log.
void FakeWindow::set(Control control, int index, PropertyValue value) {
    model_.writeProperty(control, index, value);
}

PropertyValue FakeWindow::get(Control control, int index) const {
    return model_.readProperty(control, index);
}

std::int32_t FakeWindow::getInt(Control control, int index) const {
    return intValue(get(control, index));
}

Text FakeWindow::getText(Control control, int index) const {
    return textValue(get(control, index));
}

Bytes FakeWindow::getBytes(Control control, int index) const {
    return bytesValue(get(control, index));
}

// Taken under mutex_, the lock that work posted to the window thread runs under, so a handle
// change does not land in the middle of that work.
void FakeWindow::setHandle(Control control, std::intptr_t handle) {
    const std::lock_guard lock(mutex_);
    native_.handles[control] = handle;
}

}  // namespace sousuo::testing
