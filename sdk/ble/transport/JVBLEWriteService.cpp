/*
 * Moves requests from a waiting line into a single running slot and writes the running one piece
 * by piece. A request enters through addRequest, pump gives it the slot and cuts its frame,
 * writeNext sends the pieces, and finished frees the slot and calls pump again. A failed write,
 * the time-out and a bulk failure reach the next request by the same road as an answer: the finish
 * callback set in pump. The lock guards the line and the slot, while the serial queue keeps the
 * sending steps from overlapping.
 */
#include "sdk/ble/transport/JVBLEWriteService.h"

#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/ble/codec/JVBLETransmitter.h"

std::shared_ptr<JVBLEWriteService> JVBLEWriteService::sharedInstance()
{
    // Allocated and never freed, so callbacks that come late, during exit, still find the writer.
    static auto& shared = *new auto(std::make_shared<JVBLEWriteService>());
    return shared;
}

JVBLEWriteService::JVBLEWriteService()
    : m_queue(DispatchQueue::serial("jv.ble.write"))
{
}

std::size_t JVBLEWriteService::pendingCount() const
{
    std::lock_guard guard(m_lock);
    // A request that finished while waiting still counts until pump drops it.
    return m_waiting.size() + (m_current ? 1 : 0);
}

void JVBLEWriteService::addRequest(std::shared_ptr<JVBLERequest> request)
{
    if (!request)
        return;
    // In line at once, not on the queue's turn: a failAll() or
    // failRequestsOf() that comes first still ends it, so it never goes to
    // a link already gone and holds the writer until its time-out.
    {
        std::lock_guard guard(m_lock);
        m_waiting.push_back(std::move(request));
    }
    auto self = shared_from_this();
    m_queue->async([self] { self->pump(); });
}

void JVBLEWriteService::failRequestsOf(const std::string& uuid, const NSError& error)
{
    // Collected under the lock but failed after its release: a failure callback that called
    // addRequest or pendingCount would otherwise lock the same mutex twice.
    std::vector<std::shared_ptr<JVBLERequest>> failing;
    {
        std::lock_guard guard(m_lock);
        for (auto it = m_waiting.begin(); it != m_waiting.end();) {
            if ((*it)->uuid == uuid) {
                failing.push_back(*it);
                it = m_waiting.erase(it);
            } else {
                ++it;
            }
        }
        // The running request keeps its slot here; finished frees it once the failure reaches the
        // queue.
        if (m_current && m_current->uuid == uuid)
            failing.push_back(m_current);
    }
    for (auto& r : failing)
        r->fail(error);
}

void JVBLEWriteService::failAll(const NSError& error)
{
    std::vector<std::shared_ptr<JVBLERequest>> failing;
    {
        std::lock_guard guard(m_lock);
        failing.assign(m_waiting.begin(), m_waiting.end());
        m_waiting.clear();
        if (m_current)
            failing.push_back(m_current);
    }
    for (auto& r : failing)
        r->fail(error);
}

void JVBLEWriteService::pump()
{
    std::shared_ptr<JVBLERequest> request;
    std::uint64_t generation;
    {
        std::lock_guard guard(m_lock);
        if (m_current)
            return;
        while (!m_waiting.empty() && m_waiting.front()->isFinished())
            m_waiting.pop_front();
        if (m_waiting.empty())
            return;
        request = m_waiting.front();
        m_waiting.pop_front();
        m_current = request;
        generation = ++m_generation;
    }
    std::weak_ptr<JVBLEWriteService> weak = weak_from_this();
    request->setOnFinished([weak, request] {
        if (auto self = weak.lock())
            self->m_queue->async([self, request] { self->finished(request); });
    });
    if (request->isFinished())
        return;
    if (request->requestType < 1 || request->requestType > 4) {
        // Made by no family the writer knows: it goes no further, and the
        // requests behind it are not held up.
        request->fail(jvsdk_BLEErrorWithErrorCode(1501, "the request names no Bluetooth family"));
        return;
    }
    auto subs = std::make_shared<std::vector<Bytes>>();
    JVBLESubpackageEncoder encoder(request->data, std::uint8_t(request->bleProtocolV), request->sequence);
    while (auto sub = encoder.next())
        subs->push_back(std::move(*sub));
    if (subs->empty() || !request->write) {
        request->fail(jvsdk_BLEErrorWithErrorCode(1501, "the frame cannot be sent"));
        return;
    }
    if (request->secType != 15 && !request->isSIGMesh) {
        std::weak_ptr<JVBLERequest> weakRequest = request;
        // The clock starts when the request gets the slot, not when it was queued, and covers both
        // the writes and the wait for an answer.
        m_queue->after(request->timeout > 0 ? request->timeout : kTimeout, [weakRequest] {
            if (auto r = weakRequest.lock())
                r->fail(jvsdk_BLEErrorWithErrorCode(kTimeoutCode, "The device did not answer in time: it may be switched off or out of Bluetooth range"));
        });
    }
    writeNext(request, subs, 0, generation);
}

void JVBLEWriteService::writeNext(std::shared_ptr<JVBLERequest> request, std::shared_ptr<std::vector<Bytes>> subs,
    std::size_t index, std::uint64_t generation)
{
    // Checked before each piece, so a request failed midway sends no more of its frame.
    if (request->isFinished())
        return;
    if (index == subs->size()) {
        // When an answer is expected, the slot stays taken after the last piece until the request
        // succeeds or fails.
        if (!request->expectsAnswer)
            request->succeed({});
        return;
    }
    std::weak_ptr<JVBLEWriteService> weak = weak_from_this();
    request->write((*subs)[index], [weak, request, subs, index, generation](const std::optional<NSError>& error) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_queue->async([self, request, subs, index, generation, error] {
            if (error) {
                request->fail(*error);
                return;
            }
            // With 7 pieces the pause comes after the 3rd and the 6th; with 6 only after the 3rd,
            // since nothing follows the last.
            std::size_t next = index + 1;
            if (next % kPauseEvery == 0 && next < subs->size())
                self->m_queue->after(kPause, [self, request, subs, next, generation] {
                    self->writeNext(request, subs, next, generation);
                });
            else
                self->writeNext(request, subs, next, generation);
        });
    });
}

void JVBLEWriteService::finished(const std::shared_ptr<JVBLERequest>& request)
{
    {
        std::lock_guard guard(m_lock);
        // A notice about a request that no longer holds the slot must not free it under the one
        // that does.
        if (m_current != request)
            return;
        m_current.reset();
    }
    pump();
}
