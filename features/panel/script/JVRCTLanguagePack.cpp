#include "features/panel/script/JVRCTLanguagePack.h"

#include <fstream>
#include <sstream>

#include "foundation/helpers/JVFileUtils.h"

Value JVRCTReadLanguagePack(const std::string& productId, std::int64_t i18nTime)
{
    // The product id comes from the cloud and names a file: it stays a name.
    if (i18nTime <= 0 || productId.empty() || productId.find('/') != std::string::npos || productId.starts_with("."))
        return Value::dict();
    std::ifstream in(JV_DocDirectory() + "/panel/" + productId + "_" + std::to_string(i18nTime) + ".json");
    if (!in)
        return Value::dict();
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = Value::fromJSON(text.str());
    return parsed && !text.str().empty() && parsed->isDictionary() ? *parsed : Value::dict();
}
