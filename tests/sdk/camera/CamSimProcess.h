#pragma once
// camsim as a child process for the camera tests: a temporary profile
// list, the ready line, the control socket (commands answered by tag, the
// camera's reports kept), and a kill at the end.

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <openssl/evp.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Value.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/TestSupport.h"

class CamSimProcess {
public:
    // `extra`: more command-line arguments (a broker, say).
    CamSimProcess(const std::string& profiles, std::vector<std::string> extra = {})
    {
        std::string list = (m_dir.path() / "cameras.json").string();
        testsupport::writeFile(list, profiles);
        std::vector<std::string> all { testsupport::builtProgram(CAMSIM_PATH).string(), "--cameras", list };
        all.insert(all.end(), extra.begin(), extra.end());
        m_program = std::make_unique<testsupport::ChildProgram>(std::move(all));
        std::string line = m_program->firstLine(60000);
        m_ready = Value::fromJSON(line).value_or(Value());
        if (!m_ready["control"].isNumber())
            return;
        m_control = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(m_ready["control"].intValue()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_control, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_control);
            m_control = -1;
        }
    }

    ~CamSimProcess()
    {
        if (m_control >= 0)
            ::close(m_control);
    }

    bool ok() const { return m_control >= 0; }
    const Value& ready() const { return m_ready; }
    std::uint16_t rendezvousPort() const { return std::uint16_t(m_ready["rendezvous"].intValue()); }
    Value cameraPorts(const std::string& devId) const
    {
        for (const auto& c : m_ready["cameras"].arrayValue())
            if (c["devId"].stringValue() == devId)
                return c;
        return Value();
    }

    // Whether the camera's MQTT device is in and has said it is online,
    // which it says on each connect: an app that subscribes only after this
    // never hears that word late, over a record a test has set offline.
    bool mqttReady(const std::string& camera) { return control(camera, Value::dict())["mqttReady"].boolValue(); }

    // Sends a control command for a camera; its answer (nil on time-out).
    Value control(const std::string& camera, Value command)
    {
        command.set("camera", camera);
        command.set("tag", ++m_tag);
        std::string line = command.toJSON() + "\n";
        if (::send(m_control, line.data(), line.size(), MSG_NOSIGNAL) != ssize_t(line.size()))
            return Value();
        Value answer;
        pump([&] {
            for (auto it = m_answers.begin(); it != m_answers.end(); ++it)
                if ((*it)["tag"].intValue() == m_tag) {
                    answer = *it;
                    m_answers.erase(it);
                    return true;
                }
            return false;
        });
        return answer;
    }

    // Reads the control socket until `done` or 60 s of real time (camsim is
    // another process; its reports come when they come).
    bool pump(const std::function<bool()>& done, double seconds = 60)
    {
        return NSRunLoop::runUntil([&] {
            readAvailable();
            return done();
        }, seconds);
    }

    // Reports of one kind seen so far ({"report": kind, ...}).
    std::vector<Value> reports(const std::string& kind)
    {
        readAvailable();
        std::vector<Value> out;
        for (const auto& r : m_reports)
            if (r["report"].stringValue() == kind)
                out.push_back(r);
        return out;
    }

    static std::string credential(const std::string& password, const std::string& localKey)
    {
        std::string text = password + "||" + localKey;
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
        std::string out;
        for (unsigned i = 0; i < length; ++i) {
            out.push_back("0123456789abcdef"[digest[i] >> 4]);
            out.push_back("0123456789abcdef"[digest[i] & 15]);
        }
        return out;
    }

private:
    void readAvailable()
    {
        char buffer[4096];
        for (;;) {
            pollfd p { m_control, POLLIN, 0 };
            if (::poll(&p, 1, 0) <= 0)
                break;
            ssize_t n = ::read(m_control, buffer, sizeof buffer);
            if (n <= 0)
                break;
            m_pending.append(buffer, std::size_t(n));
        }
        for (auto end = m_pending.find('\n'); end != std::string::npos; end = m_pending.find('\n')) {
            Value v = Value::fromJSON(m_pending.substr(0, end)).value_or(Value());
            m_pending.erase(0, end + 1);
            if (v.contains("report"))
                m_reports.push_back(v);
            else
                m_answers.push_back(v);
        }
    }

    testsupport::TempDir m_dir;
    std::unique_ptr<testsupport::ChildProgram> m_program;
    int m_control { -1 };
    Value m_ready;
    std::int64_t m_tag { 0 };
    std::string m_pending;
    std::vector<Value> m_reports;
    std::vector<Value> m_answers;
};
