#pragma once
// JVBLEMeshLink: the phone's Bluetooth road into the proprietary mesh, as
// the mesh object, the data-point hub and the mesh device see it: whether
// the phone is logged in to a node of the current mesh, and a queue that
// relays commands through that node. The mesh manager installs itself at
// start; without it the phone is never logged in and every command takes
// the gateway's road.
//
//   if (auto link = JVBLEMeshLink::current(); link && link->isLogin())
//       link->sendCommand(command);
//
// Thread-safety: install() and current() from any thread; the installed
// link answers from any thread.

#include <memory>

#include "sdk/mesh/blemesh/JVBLEMeshCommand.h"

class JVBLEMeshLink {
public:
    virtual ~JVBLEMeshLink() = default;
    virtual bool isLogin() const = 0;
    // Queued and paced; the frame is encrypted on the way out.
    virtual void sendCommand(const JVBLEMeshCommand& command) = 0;

    static void install(std::shared_ptr<JVBLEMeshLink> link);
    static std::shared_ptr<JVBLEMeshLink> current();
    // A link is installed and logged in.
    static bool loggedIn();
};
