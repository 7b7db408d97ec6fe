/*
 * Holds the one process-wide host behind current() and setHost(), a host that records calls before
 * forwarding them, and a separate call log that outlives a host swap. The slot and the log are
 * function-local statics, built on first use, so code running during static initialisation can
 * reach them too. Both kinds of record stamp a call with the Director's total time.
 */
#include "Host.h"

#include "engine/Director.h"

namespace host {
namespace {

std::unique_ptr<Host>& slot() {
    static std::unique_ptr<Host> installed = std::make_unique<NullHost>();
    return installed;
}

std::vector<HostCall>& history() {
    static std::vector<HostCall> calls;
    return calls;
}

double gameTime() { return engine::Director::instance().getTotalTime(); }

}  // namespace

void RecordingHost::record(const char* method) { calls_.push_back({gameTime(), method}); }

void RecordingHost::showFullAd() {
    record("showFullAd");
    if (inner_) inner_->showFullAd();
}
void RecordingHost::showExitDialog() {
    record("showExitDialog");
    if (inner_) inner_->showExitDialog();
}
void RecordingHost::OpenKeyBackDialog() {
    record("OpenKeyBackDialog");
    if (inner_) inner_->OpenKeyBackDialog();
}
void RecordingHost::ShowShareDailog() {
    record("ShowShareDailog");
    if (inner_) inner_->ShowShareDailog();
}
void RecordingHost::SaveImageToAlbum() {
    record("SaveImageToAlbum");
    if (inner_) inner_->SaveImageToAlbum();
}

std::vector<std::string> RecordingHost::methods() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const auto& c : calls_) out.push_back(c.method);
    return out;
}

int RecordingHost::count(const std::string& method) const {
    int n = 0;
    for (const auto& c : calls_) n += c.method == method ? 1 : 0;
    return n;
}

Host& current() { return *slot(); }

// The old host goes to the caller: dropping the result destroys it and leaves references from
// current() dangling. Null becomes a NullHost, which keeps the slot filled.
std::unique_ptr<Host> setHost(std::unique_ptr<Host> h) {
    auto old = std::move(slot());
    slot() = h ? std::move(h) : std::make_unique<NullHost>();
    return old;
}

// Finds a recorder only when it is the installed host itself, not one wrapped inside another.
RecordingHost* recordingHost() { return dynamic_cast<RecordingHost*>(slot().get()); }

const std::vector<HostCall>& callHistory() { return history(); }
void noteCall(const char* method) { history().push_back({gameTime(), method}); }
void clearCallHistory() { history().clear(); }

}  // namespace host
