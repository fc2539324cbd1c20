/*
 * Finds a schema record in a device model, or the enum range inside it. The id and code lookups
 * share one search template and differ just in the field compared; the range lookups build on
 * them, so a null model ends as nullopt along the whole path.
 */
#include "features/camera/settings/pages/JarvoSmartCameraSchemaLookup.h"

#include "features/camera/settings/JarvoSmartCameraArrayHelpers.h"

namespace JarvoSmartCameraSchemaLookup {

namespace {
template<class Match>
std::optional<JarvoSmartSchemaModel> first(const std::shared_ptr<JarvoSmartDeviceModel>& model, Match match)
{
    if (!model)
        return std::nullopt;
    return ipc_find(model->schemaArray(), match);
}
} // namespace

std::optional<JarvoSmartSchemaModel> schemaModelForDpName(const std::shared_ptr<JarvoSmartDeviceModel>& model,
    const std::string& dpId)
{
    return first(model, [&](const JarvoSmartSchemaModel& s) { return s.dpId == dpId; });
}

std::optional<std::vector<std::string>> rangeForEnumDpName(const std::shared_ptr<JarvoSmartDeviceModel>& model,
    const std::string& dpId)
{
    auto schema = schemaModelForDpName(model, dpId);
    // A record that lists no values gives an engaged optional with an empty vector, which callers
    // must tell apart from nullopt.
    return schema ? std::optional(schema->property.range) : std::nullopt;
}

std::optional<JarvoSmartSchemaModel> schemaModelForDpCode(const std::shared_ptr<JarvoSmartDeviceModel>& model,
    const std::string& code)
{
    return first(model, [&](const JarvoSmartSchemaModel& s) { return s.code == code; });
}

std::optional<std::vector<std::string>> rangeForEnumDpCode(const std::shared_ptr<JarvoSmartDeviceModel>& model,
    const std::string& code)
{
    auto schema = schemaModelForDpCode(model, code);
    return schema ? std::optional(schema->property.range) : std::nullopt;
}

} // namespace JarvoSmartCameraSchemaLookup
