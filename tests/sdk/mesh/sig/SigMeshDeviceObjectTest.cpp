// The SIG mesh device object: which points a publish sends (a light mode
// the node already has is not sent again) and which device kinds it takes.

#include <gtest/gtest.h>

#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshDevice.h"

namespace {

std::shared_ptr<JarvoSmartDeviceModel> lightRecord(const Value& dps)
{
    auto record = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "sig-light" }, { "name", "Light" } }));
    record->setSchemaArray(JarvoSmartSchemaModel::arrayFromValue(Value::array({
        Value::dict({ { "id", 20 }, { "code", "switch_led" }, { "mode", "rw" }, { "type", "obj" } }),
        Value::dict({ { "id", 21 }, { "code", "work_mode" }, { "mode", "rw" }, { "type", "obj" } }),
        Value::dict({ { "id", 22 }, { "code", "bright_value" }, { "mode", "rw" }, { "type", "obj" } }),
    })));
    record->setDps(dps);
    return record;
}

} // namespace

TEST(SigMeshDeviceObject, ALightModeTheNodeHoldsIsNotSentAgain)
{
    struct Case {
        const char* name;
        Value held;
        Value asked;
        Value sent;
    };
    const Case cases[] = {
        { "the same mode: nothing", Value::dict({ { "21", "white" } }), Value::dict({ { "21", "white" } }), Value::dict() },
        { "another mode and the switch: both", Value::dict({ { "21", "white" } }),
            Value::dict({ { "21", "colour" }, { "20", true } }), Value::dict({ { "21", "colour" }, { "20", true } }) },
        { "a mode never reported is sent", Value::dict(), Value::dict({ { "21", "white" } }),
            Value::dict({ { "21", "white" } }) },
        { "an unchanged point other than the mode is sent", Value::dict({ { "22", 500 }, { "20", true } }),
            Value::dict({ { "22", 500 }, { "20", true } }), Value::dict({ { "22", 500 }, { "20", true } }) },
        { "a point outside the schema goes on to be refused by the publish", Value::dict(),
            Value::dict({ { "99", 1 } }), Value::dict({ { "99", 1 } }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JarvoSmartSIGMeshDevice::pointsToSend(c.asked, *lightRecord(c.held)), c.sent);
    }
}

TEST(SigMeshDeviceObject, TakesKind12Only)
{
    JVSIGMeshKit::start();
    EXPECT_EQ(JVDeviceClassForKind(12), JarvoSmartSIGMeshDevice::kClassName);
    for (std::uint64_t kind : { 0u, 1u, 6u, 11u, 13u })
        EXPECT_NE(JVDeviceClassForKind(kind), JarvoSmartSIGMeshDevice::kClassName) << kind;
}
