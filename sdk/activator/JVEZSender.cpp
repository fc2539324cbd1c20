#include "sdk/activator/JVEZSender.h"

#include "sdk/activator/JVActivatorErrors.h"

Result<std::shared_ptr<JVEZSender>> JVEZSender::start(JVEZSequence sequence, JVEZSenderTargets targets, Failure failure)
{
    auto socket = JVDatagramSender::open(targets.interfaceAddress);
    if (!socket)
        return std::unexpected(JVActivatorErrors::noRoute(socket.error().message()));
    auto sender = std::shared_ptr<JVEZSender>(new JVEZSender());
    sender->m_sequence = std::move(sequence);
    sender->m_targets = std::move(targets);
    sender->m_failure = std::move(failure);
    sender->m_socket = std::move(*socket);
    sender->m_timer = NSTimer::scheduledTimer(kRoundInterval, true, [weak = sender->weak_from_this()] {
        if (auto self = weak.lock())
            self->sendRound();
    });
    return sender;
}

JVEZSender::~JVEZSender()
{
    stop();
}

void JVEZSender::stop()
{
    if (m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
}

void JVEZSender::sendRound()
{
    if (!m_timer || !m_socket)
        return;
    ++m_rounds;
    for (auto length : m_sequence.broadcastLengths) {
        auto sent = m_socket->sendLength(length, m_targets.broadcastHost, m_targets.broadcastPort);
        if (!sent && sent.error().code() == JVDatagramSender::kNoRoute) {
            stop();
            if (auto failure = std::exchange(m_failure, nullptr))
                failure(JVActivatorErrors::noRoute(sent.error().message()));
            return;
        }
    }
    if (!m_targets.multicast)
        return;
    for (const auto& address : m_sequence.multicastAddresses) {
        if (!m_socket->sendLength(1, JVEZSequence::addressText(address), m_targets.multicastPort)) {
            m_targets.multicast = false;
            break;
        }
    }
}
