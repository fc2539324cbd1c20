/*
 * Runs one exchange over a TCP socket, from connecting to a single completion. The connection
 * sends the hello, the first frame back is taken as the device's key and answered with the sealed
 * configuration, and the second is taken as the result. Success, refusal, the time limit and a
 * lost connection all meet in finish(), which calls the completion at most once.
 */
#include "sdk/activator/JVAPConfigClient.h"

#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "sdk/activator/JVActivatorErrors.h"

// The caller must keep the returned pointer: the time limit holds the client only weakly, and
// destroying it ends the exchange with no completion.
std::shared_ptr<JVAPConfigClient> JVAPConfigClient::start(const std::string& host, std::uint16_t port, std::string ssid,
    std::string password, std::string registerString, double timeLimit, Completion completion)
{
    auto client = std::shared_ptr<JVAPConfigClient>(new JVAPConfigClient());
    client->m_ssid = std::move(ssid);
    client->m_password = std::move(password);
    client->m_registerString = std::move(registerString);
    client->m_completion = std::move(completion);
    client->m_socket = JVAsyncTcpSocket::create(client, DispatchQueue::main());
    std::weak_ptr<JVAPConfigClient> weak = client;
    DispatchQueue::main()->after(timeLimit, [weak] {
        if (auto self = weak.lock())
            self->finish(JVActivatorErrors::apExchange("the device did not answer in time"));
    });
    if (auto connected = client->m_socket->connectToHost(host, port); !connected) {
        // Queued rather than called here, so the completion does not run before start() has
        // returned the client.
        DispatchQueue::main()->async([weak, error = connected.error()] {
            if (auto self = weak.lock())
                self->finish(JVActivatorErrors::noRoute(error.message()));
        });
    }
    return client;
}

JVAPConfigClient::~JVAPConfigClient()
{
    wipe();
    if (m_socket) {
        m_socket->setDelegate({});
        m_socket->disconnect();
    }
}

// Overwrites before clearing, because clear() sets the size to zero without erasing the old
// characters. Running it twice does no harm.
void JVAPConfigClient::wipe()
{
    std::fill(m_password.begin(), m_password.end(), '\0');
    std::fill(m_registerString.begin(), m_registerString.end(), '\0');
    m_password.clear();
    m_registerString.clear();
}

void JVAPConfigClient::cancel()
{
    m_completion = nullptr;
    wipe();
    if (m_socket) {
        m_socket->setDelegate({});
        m_socket->disconnect();
    }
}

void JVAPConfigClient::finish(std::optional<NSError> error)
{
    // Taking the completion out first leaves null for a later finish(). The delegate goes before
    // disconnect(), so closing the socket here does not come back as a failure.
    auto completion = std::exchange(m_completion, nullptr);
    wipe();
    if (m_socket) {
        m_socket->setDelegate({});
        m_socket->disconnect();
    }
    if (completion)
        completion(error);
}

void JVAPConfigClient::socket_didConnectToHost(JVAsyncTcpSocket& socket, const std::string&, std::uint16_t)
{
    socket.writeData(m_exchange.hello(), 1);
}

void JVAPConfigClient::socket_didReadData(JVAsyncTcpSocket& socket, const Bytes& data, long)
{
    m_reader.append(data);
    if (m_reader.broken()) {
        finish(JVActivatorErrors::apExchange("the device sent no frame"));
        return;
    }
    // One read may hold part of a frame or several, so this runs until no whole frame is left.
    while (auto frame = m_reader.next()) {
        if (!m_configSent) {
            auto config = m_exchange.configFrame(*frame, m_ssid, m_password, m_registerString);
            if (!config) {
                finish(config.error());
                return;
            }
            m_configSent = true;
            socket.writeData(std::move(*config), 2);
            continue;
        }
        auto result = m_exchange.readResult(*frame);
        if (!result) {
            finish(result.error());
        } else if (!(*result)["ok"].boolValue()) {
            finish(JVActivatorErrors::apExchange("the device refused: " + (*result)["reason"].stringValue()));
        } else {
            finish(std::nullopt);
        }
        return;
    }
}

void JVAPConfigClient::socketDidDisconnect(JVAsyncTcpSocket&, const std::optional<NSError>& error)
{
    finish(JVActivatorErrors::apExchange(error ? error->message() : "the device closed the connection"));
}
