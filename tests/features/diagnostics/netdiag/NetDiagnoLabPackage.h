#pragma once
// The system's diagnosis package run inside the network lab's client
// namespace (tests/platform/net/NetLab.h), for the lab test and the lab
// benchmark: each probe runs on a thread of its own that joins the
// namespace first, so the calling thread keeps its own network.
//
// Thread-safety: each call blocks its caller until the probe has ended.

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "features/diagnostics/netdiag/JVNetDiagnoService.h"
#include "features/diagnostics/netdiag/JVNetDiagnoPackage.h"
#include "platform/foundation/WorkerActivity.h"
#include "tests/platform/net/NetLab.h"

namespace netdiaglab {

// Runs `work` on a thread of its own inside the namespace `name`.
// A thread that cannot join says so: its probe then never ran, and the
// log would read as the network's failure.
inline void inNamespace(const std::string& name, const std::function<void()>& work)
{
    std::thread thread([&] {
        if (NetLab::joinNamespace(name))
            work();
        else
            std::fprintf(stderr, "netdiag lab: a probe's thread could not join %s: %s\n", name.c_str(), std::strerror(errno));
    });
    // The probe's own waits say when they hold the clock; the caller only waits.
    WorkerActivity::Waiting waiting;
    thread.join();
}

struct LabPackage : JVNetDiagnoPackage {
    explicit LabPackage(std::string ns)
        : ns(std::move(ns))
        , system({ NetLab::kServer })
    {
    }
    Lookup lookup(const std::string& host) override
    {
        Lookup result;
        inNamespace(ns, [&] { result = system.lookup(host); });
        return result;
    }
    void ping(const std::string& address, bool large, const LineHandler& line) override
    {
        inNamespace(ns, [&] { system.ping(address, large, line); });
    }
    void traceRoute(const std::string& host, int ttl, long timeout, int tries, std::uint16_t port, const LineHandler& line) override
    {
        inNamespace(ns, [&] { system.traceRoute(host, ttl, timeout, tries, port, line); });
    }
    std::string ns;
    JVSystemNetDiagnoPackage system;
};

// Counts the diagnosis's ends.
struct EndWatch : JVNetDiagnoServiceDelegate {
    std::atomic<int> ended { 0 };
    void netDiagnoDidEnd(const std::string&) override { ++ended; }
};

} // namespace netdiaglab
