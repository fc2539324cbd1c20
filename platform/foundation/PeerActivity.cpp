#include "platform/foundation/PeerActivity.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

struct PeerHoldEntry {
    PeerLink link;
    Steady::time_point until;
};

// A probe's removal waits for a call under way, so what it reads outlives it.
struct PeerProbeState {
    std::mutex lock;
    std::function<bool()> busy;
    bool removed { false };
};

struct PeerProbeEntry {
    PeerLink link;
    std::shared_ptr<PeerProbeState> state;
};

struct PeerActivityBook {
    std::mutex lock;
    std::uint64_t nextId { 1 };
    std::map<std::uint64_t, PeerHoldEntry> holds;
    std::map<std::uint64_t, PeerProbeEntry> probes;
};

PeerActivityBook& peerBook()
{
    static auto* book = new PeerActivityBook();
    return *book;
}

std::size_t countRunning(std::optional<PeerLink> only)
{
    auto& book = peerBook();
    std::vector<std::shared_ptr<PeerProbeState>> probes;
    std::size_t count = 0;
    {
        std::lock_guard guard(book.lock);
        auto now = Steady::now();
        for (const auto& [id, hold] : book.holds)
            if ((!only || hold.link == *only) && now < hold.until)
                ++count;
        for (const auto& [id, probe] : book.probes)
            if (!only || probe.link == *only)
                probes.push_back(probe.state);
    }
    for (const auto& probe : probes) {
        std::lock_guard guard(probe->lock);
        if (!probe->removed && probe->busy())
            ++count;
    }
    return count;
}

} // namespace

PeerActivity::Hold::Hold(PeerLink link, double limitSeconds)
{
    auto& book = peerBook();
    auto until = Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(limitSeconds));
    std::lock_guard guard(book.lock);
    m_id = book.nextId++;
    book.holds.emplace(m_id, PeerHoldEntry { link, until });
}

PeerActivity::Hold::~Hold()
{
    if (!m_id)
        return;
    auto& book = peerBook();
    std::lock_guard guard(book.lock);
    book.holds.erase(m_id);
}

PeerActivity::Hold::Hold(Hold&& other) noexcept
    : m_id(std::exchange(other.m_id, 0))
{
}

PeerActivity::Hold& PeerActivity::Hold::operator=(Hold&& other) noexcept
{
    if (this != &other) {
        Hold gone(std::move(*this));
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

PeerActivity::ProbeToken::~ProbeToken()
{
    if (!m_id)
        return;
    auto& book = peerBook();
    std::shared_ptr<PeerProbeState> state;
    {
        std::lock_guard guard(book.lock);
        auto it = book.probes.find(m_id);
        if (it == book.probes.end())
            return;
        state = it->second.state;
        book.probes.erase(it);
    }
    std::lock_guard guard(state->lock);
    state->removed = true;
}

PeerActivity::ProbeToken::ProbeToken(ProbeToken&& other) noexcept
    : m_id(std::exchange(other.m_id, 0))
{
}

PeerActivity::ProbeToken& PeerActivity::ProbeToken::operator=(ProbeToken&& other) noexcept
{
    if (this != &other) {
        ProbeToken gone(std::move(*this));
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

PeerActivity::ProbeToken PeerActivity::addProbe(PeerLink link, std::function<bool()> busy)
{
    auto& book = peerBook();
    std::lock_guard guard(book.lock);
    auto id = book.nextId++;
    auto state = std::make_shared<PeerProbeState>();
    state->busy = std::move(busy);
    book.probes.emplace(id, PeerProbeEntry { link, std::move(state) });
    return ProbeToken(id);
}

std::size_t PeerActivity::runningCount()
{
    return countRunning(std::nullopt);
}

std::size_t PeerActivity::runningCount(PeerLink link)
{
    return countRunning(link);
}
