/*
 * Prepares a home with a product and a freshly made mesh before each test and takes the mesh state
 * down again after it. SetUp stores the product before it asks the kit for the mesh, then
 * publishes the result both as the current model and as the current mesh object. waitFor and join
 * turn callback calls into plain results by running the main loop. RecordingMeshLink can take the
 * place of a radio link.
 */
#pragma once
// The proprietary mesh kit against the local cloud: the device kit's home
// (an owner, an ordinary member), a mesh light product, one proprietary
// mesh made through the kit and set as the current mesh, and the mesh
// device class registered. Helpers join nodes and wait for answers.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/mesh/blemesh/JVBLEMeshContext.h"
#include "sdk/mesh/blemesh/JVBLEMeshLink.h"
#include "sdk/mesh/blemesh/JVBLEMeshNodeId.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"
#include "sdk/mesh/blemesh/JarvoSmartBLEMeshDevice.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"
#include "tests/sdk/device/DeviceCloudFixture.h"

class MeshCloudFixture : public DeviceCloudFixture {
protected:
    static constexpr const char* kLightProduct = "meshlt01";

    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        JVBLEMeshKit::start();
        JVBLEMeshLink::install(nullptr);
        CloudHomeStore homes(cloud->store());
        Value schema = Value::array();
        for (const char* id : { "1", "3", "101", "102", "103", "104", "105", "109" }) {
            // Id 1 becomes a bool and 109 an enum with three choices; the other six are values
            // from 0 to 255.
            std::string type = std::string(id) == "1" ? "bool" : std::string(id) == "109" ? "enum" : "value";
            Value property = Value::dict({ { "type", type } });
            if (type == "value")
                property.set("min", 0), property.set("max", 255);
            if (type == "enum")
                property.set("range", Value::array({ "white", "colour", "scene_1" }));
            schema.append(Value::dict({ { "id", std::stoi(id) }, { "code", std::string("dp") + id }, { "mode", "rw" },
                { "type", "obj" }, { "property", property } }));
        }
        ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", kLightProduct }, { "name", "Mesh light" }, { "meshCategory", "1001,1102" }, { "schemaInfo", Value::dict({ { "schema", schema.toJSON() } }) } })));
        auto made = waitFor<std::shared_ptr<JarvoSmartBleMeshModel>>([&](auto done, auto failed) {
            JarvoSmartBleMesh::createBleMeshWithMeshName("KalvorNet", homeId, done, failed);
        });
        // A failed creation leaves SetUp here, before the empty optional is read.
        ASSERT_TRUE(made.value) << (made.error ? made.error->message() : "");
        meshModel = *made.value;
        mesh = JarvoSmartBleMesh::bleMeshWithMeshId(meshModel->meshId(), homeId);
        JVCurrentMesh::setMeshModel(meshModel);
        JarvoSmartBleMesh::setCurrent(mesh);
    }

    void TearDown() override
    {
        // The current mesh, its model and the link are not members of the fixture, so they are
        // cleared by hand before the base fixture goes down.
        JarvoSmartBleMesh::setCurrent(nullptr);
        JVCurrentMesh::setMeshModel(nullptr);
        JVBLEMeshLink::install(nullptr);
        JVBLEMeshContext::sharedInstance()->reset();
        mesh.reset();
        DeviceCloudFixture::TearDown();
    }

    template<class T> struct Result {
        std::optional<T> value;
        std::optional<NSError> error;
        int calls { 0 };
    };

    // Runs `start(done, failed)` where done takes one value, and waits.
    template<class T, class Start> Result<T> waitFor(Start start)
    {
        // The callbacks share ownership of the result, so an answer that comes after the 20-second
        // bound still writes to live memory.
        auto r = std::make_shared<Result<T>>();
        start([r](const T& v) { r->value = v; r->calls++; }, [r](const NSError& e) { r->error = e; r->calls++; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return r->calls > 0; }, 20.0));
        // Draining the loop lets a second callback that is already queued raise calls before the
        // copy is taken.
        NSRunLoop::runUntilIdle();
        return *r;
    }

    struct Joined {
        std::string devId, name;
        std::optional<NSError> error;
    };

    // The auth key is built from the uuid: "lamp" gives "auth-lamp". A refusal comes back in error
    // with an empty devId.
    Joined join(unsigned node, const std::string& uuid, const std::string& product = kLightProduct)
    {
        auto r = std::make_shared<Joined>();
        auto calls = std::make_shared<int>(0);
        mesh->addSubDevice(uuid, homeId, "auth-" + uuid, node, product, "1.2",
            [r, calls](const std::string& d, const std::string& n) { r->devId = d, r->name = n, (*calls)++; },
            [r, calls](const NSError& e) { r->error = e, (*calls)++; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return *calls > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        // A request must end once, either way; success and failure raise the same counter.
        EXPECT_EQ(*calls, 1);
        return *r;
    }

    std::shared_ptr<JarvoSmartBleMeshModel> meshModel;
    std::shared_ptr<JarvoSmartBleMesh> mesh;
};

// A logged-in link that keeps what it is asked to send.
class RecordingMeshLink : public JVBLEMeshLink {
public:
    bool isLogin() const override { return loggedIn; }
    void sendCommand(const JVBLEMeshCommand& command) override { sent.push_back(command); }
    bool loggedIn { true };
    std::vector<JVBLEMeshCommand> sent;
};
