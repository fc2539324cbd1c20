/*
 * Gathers video fragments by frame number in a sorted map and joins a frame's parts into one
 * buffer when its last part arrives. add() does the work and calls giveUpBefore() both to bound
 * the map and to clear out older frames once a newer one completes. Losses raise m_waitingForKey,
 * and a completed key frame is what lowers it again.
 */
#include "sdk/camera/framework/link/JVLinkReassembler.h"

// m_dropped is kept, so the count runs on across streams.
void JVLinkReassembler::reset()
{
    m_pending.clear();
    m_lastDelivered.reset();
    m_waitingForKey = true;
}

void JVLinkReassembler::giveUpBefore(std::uint32_t frame)
{
    for (auto it = m_pending.begin(); it != m_pending.end() && it->first < frame;) {
        it = m_pending.erase(it);
        ++m_dropped;
        m_waitingForKey = true;
    }
}

std::vector<JVLinkReassembler::Frame> JVLinkReassembler::add(const JVLinkVideoFragment& fragment)
{
    std::vector<Frame> done;
    if (m_lastDelivered && fragment.frame <= *m_lastDelivered)
        return done; // late or repeated
    auto [it, fresh] = m_pending.try_emplace(fragment.frame);
    Pending& pending = it->second;
    if (fresh) {
        pending.timeMs = fragment.timeMs;
        pending.flags = fragment.flags;
        pending.count = fragment.count;
        pending.parts.resize(fragment.count);
    } else if (pending.count != fragment.count || pending.timeMs != fragment.timeMs) {
        m_pending.erase(it);
        ++m_dropped;
        m_waitingForKey = true;
        return done;
    }
    // A repeated part returns before it is counted, so `received` equals `count` only when every
    // slot is filled.
    if (pending.parts[fragment.index])
        return done;
    pending.bytes += fragment.payload.size();
    if (pending.bytes > kMaxFrameBytes) {
        m_pending.erase(it);
        ++m_dropped;
        m_waitingForKey = true;
        return done;
    }
    pending.parts[fragment.index] = fragment.payload;
    ++pending.received;
    // With 17 frames held and 40 the newest, those below 40 - 16 + 1 = 25 go. This fragment's own
    // frame may be among them, hence the fresh lookup.
    if (m_pending.size() > kMaxPending)
        giveUpBefore(m_pending.rbegin()->first - std::uint32_t(kMaxPending) + 1);
    it = m_pending.find(fragment.frame);
    if (it == m_pending.end() || it->second.received != it->second.count)
        return done;

    // A gap in frame numbers before this one means a frame never came.
    if (m_lastDelivered && fragment.frame != *m_lastDelivered + 1)
        m_waitingForKey = true;
    giveUpBefore(fragment.frame);
    Frame frame;
    frame.number = fragment.frame;
    frame.timeMs = it->second.timeMs;
    frame.keyFrame = (it->second.flags & JVLinkVideoFragment::KeyFrame) != 0;
    frame.playback = (it->second.flags & JVLinkVideoFragment::Playback) != 0;
    frame.data.reserve(it->second.bytes);
    for (auto& part : it->second.parts)
        frame.data.insert(frame.data.end(), part->begin(), part->end());
    m_pending.erase(it);
    // Moves on even when the frame is withheld below, so its late fragments are ignored.
    m_lastDelivered = frame.number;
    if (frame.keyFrame)
        m_waitingForKey = false;
    if (!m_waitingForKey)
        done.push_back(std::move(frame));
    else
        ++m_dropped;
    return done;
}
