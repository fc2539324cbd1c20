#pragma once
// JVBLEMeshActions: the steps of pairing a proprietary mesh node, each an
// object that arms its own time-out on the platform clock, talks to the
// node over the activator's channel and ends in one report to the
// activator: a step message (the next step runs) or an error with a step
// name (the node fails).
//
//   login         0c + proof, read 0d + the node's proof; session key    5 s  "mesh_login"          3090-3092, 4010
//   auth key      command 175; chunks gathered by the pairing parser     5 s  "mesh_auth_key_get"   3093, 3099, 4011 (one retry)
//   address       number from the delegate, command 170, answer 0xE1     5 s  "mesh_reset_node_id"  3094, 3095, 4012
//   new network   04 name, 05 password, 06 long-term key; read 07        10 s "mesh_reset_network"  3096, 3097, 4013
//
// An answer that comes after its step ended (failed, timed out, or the
// activator moved on) is dropped.
//
// Thread-safety: use on the main queue.

#include <cstdint>
#include <memory>
#include <string>

class JarvoSmartBleMeshActivator;

class JVBLEMeshAction : public std::enable_shared_from_this<JVBLEMeshAction> {
public:
    virtual ~JVBLEMeshAction() = default;
    virtual void execute() = 0;
    // Ends the step's time-out and makes late answers of it count for nothing.
    void cancel() { ++m_generation; }
    void setActivator(std::weak_ptr<JarvoSmartBleMeshActivator> activator) { m_activator = std::move(activator); }

    // By class name; nullptr for an unknown one.
    static std::shared_ptr<JVBLEMeshAction> make(const std::string& name);

    std::shared_ptr<JarvoSmartBleMeshActivator> activator() const { return m_activator.lock(); }
    // Whether an answer of that generation still counts.
    bool current(std::uint64_t generation) const { return generation == m_generation; }

protected:
    // Arms the time-out; returns the step's generation for its answers.
    std::uint64_t arm(double seconds);
    virtual void timedOut() = 0;
    void fail(long code, const std::string& step);
    void report(unsigned message);

    std::weak_ptr<JarvoSmartBleMeshActivator> m_activator;
    std::uint64_t m_generation { 0 };
};
