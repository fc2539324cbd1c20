// The settings pages' schema lookups: a record or its enum range by the
// point's id or code, the first exact match in the schema's order, and
// nothing when none matches or there is no record.

#include <gtest/gtest.h>

#include "features/camera/settings/pages/JarvoSmartCameraSchemaLookup.h"

namespace {

// Runs one table of keys through the four lookups, by id and by code, for the record and for its
// enum range, and checks that a record is found exactly when a range is expected. The helper
// builds the schema entries that a shared device model holds in a fixed order. Each key is tried
// both as an id and as a code, so a key valid as one must give nothing as the other.
JarvoSmartSchemaModel point(const char* dpId, const char* code, std::vector<std::string> range)
{
    JarvoSmartSchemaModel schema;
    schema.dpId = dpId;
    schema.code = code;
    schema.property.range = std::move(range);
    schema.property.rangeIsArray = true;
    return schema;
}

} // namespace

TEST(CameraSchemaLookup, TheFirstExactMatchByIdOrCodeGivesTheRecordAndItsRange)
{
    using namespace JarvoSmartCameraSchemaLookup;
    using Range = std::optional<std::vector<std::string>>;
    auto model = std::make_shared<JarvoSmartDeviceModel>();
    // The order is part of the test. "1510" stands before "151", so matching by prefix would
    // return { "9" }, and the second "151" would give { "3" } if the last match won.
    model->setSchemaArray({ point("1510", "sd_status_long", { "9" }), point("151", "record_mode", { "1", "2" }),
        point("151", "record_mode_again", { "3" }), point("108", "nightvision", { "0", "1", "2" }) });
    struct Case {
        const char* name;
        std::shared_ptr<JarvoSmartDeviceModel> model;
        const char* key;
        Range byId, byCode;
    } cases[] = {
        { "an id in the schema, after one that only starts with it", model, "151", Range({ "1", "2" }), std::nullopt },
        { "a code in the schema", model, "nightvision", std::nullopt, Range({ "0", "1", "2" }) },
        { "a longer id is no match for its start", model, "15", std::nullopt, std::nullopt },
        { "a code differing in case", model, "Record_Mode", std::nullopt, std::nullopt },
        { "no device record", nullptr, "151", std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rangeForEnumDpName(c.model, c.key), c.byId);
        EXPECT_EQ(rangeForEnumDpCode(c.model, c.key), c.byCode);
        EXPECT_EQ(schemaModelForDpName(c.model, c.key).has_value(), c.byId.has_value());
        EXPECT_EQ(schemaModelForDpCode(c.model, c.key).has_value(), c.byCode.has_value());
    }
    // The table compares only ranges and presence, so the code is read here to show which of the
    // two "151" records came back.
    auto first = schemaModelForDpName(model, "151");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->code, "record_mode") << "the search stops at the first match";
    EXPECT_EQ(schemaModelForDpCode(model, "sd_status_long")->dpId, "1510");
}
