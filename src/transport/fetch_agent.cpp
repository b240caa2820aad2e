/*
 * Opens the process's one libcurl share handle lazily. setUpCurlOnce() runs the global init under
 * a mutex, open() builds an agent that shares DNS and TLS sessions behind one mutex per data kind,
 * and FetchAgentSlot publishes it through an atomic after a locked first open. The process slot
 * sits in static storage and is never destroyed.
 */
#include "transport/fetch_agent.h"

#include <cstddef>
#include <new>

namespace sousuo {

namespace {

// curl_global_init is process-wide and must succeed once before any handle is made. A failure
// is not remembered, so the next agent opening tries again.
bool setUpCurlOnce() {
    static std::mutex mutex;
    static bool ready = false;
    const std::lock_guard lock(mutex);
    if (!ready) ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

}  // namespace

void FetchAgent::lock(CURL*, curl_lock_data data, curl_lock_access, void* agent) {
    // libcurl passes back the CURLSHOPT_USERDATA pointer, and each curl_lock_data kind indexes its
    // own mutex. The access mode is ignored, so shared reads also exclude each other.
    static_cast<FetchAgent*>(agent)->locks_[static_cast<std::size_t>(data)].lock();
}

void FetchAgent::unlock(CURL*, curl_lock_data data, void* agent) {
    static_cast<FetchAgent*>(agent)->locks_[static_cast<std::size_t>(data)].unlock();
}

std::unique_ptr<FetchAgent> FetchAgent::open() {
    if (!setUpCurlOnce()) return nullptr;
    std::unique_ptr<FetchAgent> agent(new (std::nothrow) FetchAgent());
    if (!agent) return nullptr;

    agent->share_.reset(curl_share_init());
    if (!agent->share_) return nullptr;
    CURLSH* share = agent->share_.get();
    // USERDATA is set first so the lock callbacks find the agent. On any refused option the
    // unique_ptr frees both the share handle and the agent.
    if (curl_share_setopt(share, CURLSHOPT_USERDATA, agent.get()) != CURLSHE_OK ||
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &FetchAgent::lock) != CURLSHE_OK ||
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &FetchAgent::unlock) != CURLSHE_OK ||
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) != CURLSHE_OK ||
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) != CURLSHE_OK) {
        return nullptr;
    }

    agent->headers_.reset(curl_slist_append(nullptr, "Accept: */*"));
    if (!agent->headers_) return nullptr;
    return agent;
}

FetchAgent* FetchAgentSlot::get() {
    // Fast path with no mutex once an agent is stored; the acquire pairs with the release store
    // below, so the agent is seen fully built.
    if (FetchAgent* agent = agent_.load(std::memory_order_acquire)) return agent;
    const std::lock_guard lock(opening_);
    // Checked again under the lock so a second waiting thread returns the same agent. A failed
    // open leaves owned_ empty for a retry.
    if (!owned_) {
        owned_ = FetchAgent::open();
        if (!owned_) return nullptr;
        openings_.fetch_add(1, std::memory_order_acq_rel);
        agent_.store(owned_.get(), std::memory_order_release);
    }
    return owned_.get();
}

FetchAgentSlot& processFetchAgentSlot() {
    // Constructed in static storage on first use and never destroyed (see the header).
    alignas(FetchAgentSlot) static std::byte storage[sizeof(FetchAgentSlot)];
    // Placement new registers no destructor, so the agent outlives static teardown.
    static FetchAgentSlot* const slot = ::new (storage) FetchAgentSlot();
    return *slot;
}

FetchAgent* fetchAgent() { return processFetchAgentSlot().get(); }

bool fetchAgentCreated() { return processFetchAgentSlot().created(); }

}  // namespace sousuo
