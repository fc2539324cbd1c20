/*
 * Compares the pause state last asked for with the one last confirmed, and sends an operation
 * whenever they differ. Requests change the wanted state and completions the confirmed one; both
 * end in follow(), so changes made during an operation are caught up afterwards. A confirmed pause
 * also triggers a mute query, whose answer can withdraw the pause.
 */
#include "platform/audio/PulseCorkFollower.h"

#include <pulse/pulseaudio.h>

#include <cstring>

#include "platform/audio/JVAudioInterruption.h"
#include "platform/audio/PulseAudioCalls.h"

namespace {

void drop(pa_operation*& operation)
{
    if (!operation)
        return;
    pa_operation_cancel(operation);
    pa_operation_unref(operation);
    operation = nullptr;
}

} // namespace

PulseCorkFollower::PulseCorkFollower(pa_context* context, pa_stream* stream, const std::atomic<bool>& held)
    : m_context(context), m_stream(stream), m_held(held)
{
}

PulseCorkFollower::~PulseCorkFollower() { detach(); }

void PulseCorkFollower::onStreamEvent(pa_stream*, const char* name, pa_proplist*, void* userdata)
{
    if (!name || !userdata)
        return;
    auto* self = static_cast<PulseCorkFollower*>(userdata);
    if (std::strcmp(name, PA_STREAM_EVENT_REQUEST_CORK) == 0)
        self->request(true);
    else if (std::strcmp(name, PA_STREAM_EVENT_REQUEST_UNCORK) == 0)
        self->request(false);
}

void PulseCorkFollower::request(bool cork)
{
    want(cork);
    follow();
}

void PulseCorkFollower::want(bool cork)
{
    // A repeated request posts no second notice.
    if (m_wanted == cork)
        return;
    m_wanted = cork;
    JVPostAudioSessionInterruption(cork ? kJVAudioSessionInterruptionTypeBegan : kJVAudioSessionInterruptionTypeEnded);
}

void PulseCorkFollower::follow()
{
    if (!m_stream || m_sending || m_held || m_applied == m_wanted)
        return;
    m_cork = pa_stream_cork(m_stream, m_wanted ? 1 : 0, onCorked, this);
    if (!m_cork)
        return;
    m_sending = true;
    // Kept apart because `m_wanted` may change before the answer. If a request to play on arrives
    // while a pause is on its way, completion records the pause as applied, and follow() then
    // sends the opposite.
    m_sent = m_wanted;
}

void PulseCorkFollower::onCorked(pa_stream*, int success, void* userdata)
{
    auto* self = static_cast<PulseCorkFollower*>(userdata);
    if (self->m_cork) {
        pa_operation_unref(self->m_cork);
        self->m_cork = nullptr;
    }
    self->m_sending = false;
    // A stream the server refused is failing: it will not take another.
    if (!success)
        return;
    self->m_applied = self->m_sent;
    if (self->m_applied && self->m_wanted)
        self->checkStillMuted();
    self->follow();
}

void PulseCorkFollower::checkStillMuted()
{
    // A reply to an earlier query could describe the time before this pause, so that query is
    // cancelled.
    drop(m_query);
    m_query = pa_context_get_sink_input_info(m_context, pa_stream_get_index(m_stream), onStreamInfo, this);
}

void PulseCorkFollower::onStreamInfo(pa_context*, const pa_sink_input_info* info, int eol, void* userdata)
{
    auto* self = static_cast<PulseCorkFollower*>(userdata);
    // The reply comes as a list: an entry with `eol` 0, then a closing call, or an error, with it
    // nonzero. The operation is released only then.
    if (eol != 0) {
        if (self->m_query) {
            pa_operation_unref(self->m_query);
            self->m_query = nullptr;
        }
        return;
    }
    // Answered after the pause landed: the server's state since then.
    if (info && !info->mute && self->m_wanted && self->m_applied) {
        self->want(false);
        self->follow();
    }
}

// May run twice, as closeLink() calls it before the destructor does. The null stream turns any
// later follow() into a no-op.
void PulseCorkFollower::detach()
{
    drop(m_cork);
    drop(m_query);
    m_sending = false;
    m_stream = nullptr;
}
