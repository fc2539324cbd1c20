#pragma once
// A client of the local cloud for its own tests: builds API requests the
// way the wire-format page says the app builds them, sends them over real
// HTTPS on loopback and reads the sealed replies.
//
//   CloudTestClient client(cloud, app);
//   auto reply = client.call("jarvo.p.time.get", "1.0", Value(Value::Dictionary {}));
//   ASSERT_TRUE(reply.envelope["success"].boolValue());
//
// Requests can be taken apart between building and sending, so a test can
// tamper with one field at a time.

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/Value.h"
#include "tools/cloud/LocalCloud.h"

struct CloudTestRequest {
    std::string path { "/api.json" };
    // Every parameter but "postData" and "sign".
    Value common;
    Value params;
    bool encrypted { true };
    std::string ecode;
};

struct CloudTestReply {
    std::optional<NSError> error;
    int status { 0 };
    std::string body;
    // The parsed body.
    Value json;
    // The inner envelope: opened for sealed replies (when the sign checks),
    // the body itself otherwise.
    Value envelope;
    bool sealed { false };
    bool signValid { false };
};

class CloudTestClient {
public:
    CloudTestClient(LocalCloud& cloud, CloudApp app);

    void setSession(std::string sid, std::string ecode);
    void setClientId(std::string clientId) { m_clientId = std::move(clientId); }

    CloudTestRequest make(const std::string& api, const std::string& version, Value params) const;
    // The form body: "postData" and "sign" made from the request.
    std::string encode(const CloudTestRequest& request) const;
    std::string postData(const CloudTestRequest& request) const;
    std::string sign(const CloudTestRequest& request) const;
    std::string dataKey(const CloudTestRequest& request) const;

    CloudTestReply send(const CloudTestRequest& request, const std::string& body) const;
    CloudTestReply send(const CloudTestRequest& request) const { return send(request, encode(request)); }
    // The same over a socket of its own, without the main run loop: for a
    // call the test lets wait on another thread while it moves the clock.
    CloudTestReply sendFromAnyThread(const CloudTestRequest& request) const;
    CloudTestReply call(const std::string& api, const std::string& version, Value params) const
    {
        return send(make(api, version, std::move(params)));
    }

    // A raw HTTPS request to the cloud (any method, path and headers).
    CloudTestReply raw(const std::string& method, const std::string& url, const std::string& body,
        const HTTPHeaderFields& headers = {}) const;

    const Bytes& appKeyMaterial() const { return m_appKeyMaterial; }
    std::shared_ptr<NSURLSession> session() const { return m_session; }

private:
    // Checks and opens a sealed reply.
    CloudTestReply opened(const CloudTestRequest& request, CloudTestReply reply) const;

    LocalCloud& m_cloud;
    CloudApp m_app;
    Bytes m_appKeyMaterial;
    std::string m_clientId;
    std::string m_sid;
    std::string m_ecode;
    std::shared_ptr<NSURLSession> m_session;
};

// The app's percent-encoding of a parameter text.
std::string cloudTestEncode(const std::string& text);

// Readable failures: gtest prints Values as their JSON.
inline void PrintTo(const Value& value, std::ostream* out)
{
    *out << value.toJSON();
}
