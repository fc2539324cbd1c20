#include "sdk/activator/JVWiredTokenSender.h"

#include <algorithm>

#include "platform/foundation/Value.h"
#include "sdk/activator/JVActivatorErrors.h"

Bytes JVWiredTokenSender::frame(const std::string& registerString, const std::string& productId)
{
    std::string json = Value::dict({ { "token", registerString }, { "productId", productId } }).toJSON();
    Bytes out(5 + json.size());
    out[0] = 'K';
    out[1] = 'V';
    out[2] = kFrameType;
    out[3] = static_cast<std::uint8_t>(json.size() >> 8);
    out[4] = static_cast<std::uint8_t>(json.size() & 0xFF);
    std::copy(json.begin(), json.end(), out.begin() + 5);
    return out;
}

Result<std::shared_ptr<JVWiredTokenSender>> JVWiredTokenSender::start(const std::string& registerString,
    const std::string& productId, const std::string& interfaceAddress, const std::string& broadcastHost,
    std::uint16_t port, Failure failure)
{
    auto socket = JVDatagramSender::open(interfaceAddress);
    if (!socket)
        return std::unexpected(JVActivatorErrors::noRoute(socket.error().message()));
    auto sender = std::shared_ptr<JVWiredTokenSender>(new JVWiredTokenSender());
    sender->m_frame = frame(registerString, productId);
    sender->m_host = broadcastHost;
    sender->m_port = port;
    sender->m_failure = std::move(failure);
    sender->m_socket = std::move(*socket);
    sender->m_timer = NSTimer::scheduledTimer(kInterval, true, [weak = sender->weak_from_this()] {
        if (auto self = weak.lock())
            self->send();
    });
    DispatchQueue::main()->async([weak = sender->weak_from_this()] {
        if (auto self = weak.lock())
            self->send();
    });
    return sender;
}

JVWiredTokenSender::~JVWiredTokenSender()
{
    stop();
    std::fill(m_frame.begin(), m_frame.end(), 0);
}

void JVWiredTokenSender::stop()
{
    if (m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
}

void JVWiredTokenSender::send()
{
    if (!m_timer || !m_socket)
        return;
    auto sent = m_socket->sendData(m_frame, m_host, m_port);
    if (sent) {
        ++m_sent;
        return;
    }
    if (sent.error().code() == JVDatagramSender::kNoRoute) {
        stop();
        if (auto failure = std::exchange(m_failure, nullptr))
            failure(JVActivatorErrors::noRoute(sent.error().message()));
    }
}
