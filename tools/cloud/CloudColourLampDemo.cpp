/*
 * Seeds a colour lamp, its product description and one device, into the demo account's own home.
 * The account and the home must exist already; seeding stops with an error if either is missing.
 * The product is put on each run but the device only when it is absent, so seeding again renews
 * the schema and leaves the lamp's state alone.
 */
#include "tools/cloud/CloudColourLampDemo.h"

#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

Value point(int id, const char* code, const char* name, Value property)
{
    return Value::dict({ { "id", id }, { "code", code }, { "name", name }, { "mode", "rw" }, { "type", "obj" },
        { "property", std::move(property) } });
}

// Twelve characters hold hue, saturation and value as four hex digits each: "007803e80320" splits
// into 0078 = 120, 03e8 = 1000 and 0320 = 800.
Value colourProperty()
{
    return Value::dict({ { "type", "string" }, { "maxlen", 12 } });
}

} // namespace

Status CloudColourLampDemo::seed(LocalCloud& cloud)
{
    CloudStore& store = cloud.store();
    CloudHomeStore homes(store);
    auto account = store.accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
    if (!account)
        return makeError("JVLocalCloudErrorDomain", 23, "the demo account is not seeded");
    std::int64_t demoHome = 0;
    // The owner is compared as well as the name, so a home called "Demo home" that belongs to
    // somebody else is not taken. Zero stands for not found.
    for (const auto& home : homes.homesOf(account->uid))
        if (home.ownerUid == account->uid && home.name == "Demo home")
            demoHome = home.homeId;
    if (demoHome == 0)
        return makeError("JVLocalCloudErrorDomain", 23, "the demo home is not seeded");

    // The ids 1, 2, 5 and 6 tie the parts together: schemaExt, switchDp, quickOpDps and the
    // device's dps keys must all use the same ones.
    Value schema = Value::array({ point(1, "switch_led", "Switch", Value::dict({ { "type", "bool" } })),
        point(2, "bright_value", "Brightness",
            Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 }, { "scale", 0 }, { "step", 1 }, { "unit", "" } })),
        point(5, "colour_data", "Colour", colourProperty()), point(6, "night_colour", "Night light", colourProperty()) });
    Value ext = Value::array({ Value::dict({ { "id", 5 }, { "inputType", "colour" } }),
        Value::dict({ { "id", 6 }, { "inputType", "colour_sv" } }) });
    // The schema and its extension go in as JSON text, not as nested values. The displayMsgs and
    // i18n keys are a prefix followed by a point's code, so renaming a code means renaming them
    // too.
    JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", "demo.colourlamp" }, { "name", "Colour lamp" },
        { "iconUrl", CloudPictures::url(cloud, "device_lamp.png") }, { "category", "dj" }, { "categoryCode", "dj" },
        { "schemaInfo", Value::dict({ { "schema", schema.toJSON() }, { "schemaExt", ext.toJSON() } }) },
        { "shortcut", Value::dict({ { "switchDp", "1" }, { "quickOpDps", Value::array({ 2, 5, 6 }) },
                          { "displayMsgs", Value::dict({ { "quickop_dp_bright_value", "Brightness" },
                                               { "quickop_dp_colour_data", "Colour" },
                                               { "quickop_dp_night_colour", "Night light" } }) } }) },
        { "i18n", Value::dict({ { "en", Value::dict({ { "dp_switch_led", "Switch" }, { "dp_bright_value", "Brightness" },
                                              { "dp_colour_data", "Colour" }, { "dp_night_colour", "Night light" } }) } }) } })));
    // An existing lamp keeps its name, local key and current dps.
    if (store.device(kDevice))
        return {};
    CloudDevice device;
    device.devId = kDevice;
    device.homeId = demoHome;
    device.name = "Colour lamp";
    device.productId = "demo.colourlamp";
    // Eight random bytes become a key of 16 hex characters.
    device.localKey = hexEncode(CloudCrypto::randomBytes(8));
    // On, green at full saturation and 80 % value; the night light warm
    // (30 degrees) at half saturation.
    device.dps = Value::dict({ { "1", true }, { "2", 800 }, { "5", "007803e80320" }, { "6", "001e01f403e8" } });
    return store.putDevice(device);
}
