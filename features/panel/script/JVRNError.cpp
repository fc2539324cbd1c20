/*
 * Builds panel errors from a number or from a code text looked up in a map shared by the process.
 * Each access to the map holds g_lock, and both ways of making an error end in errorWithErrorCode,
 * which sets the domain.
 */
#include "features/panel/script/JVRNError.h"

#include <map>
#include <mutex>

#include "features/panel/script/JVRCTPanelContext.h"

namespace {

std::mutex g_lock;

std::map<std::string, long>& errorMap()
{
    static std::map<std::string, long> map;
    return map;
}

} // namespace

void JVRNError::registerErrorMap(const Value& entries)
{
    if (!entries.isDictionary())
        return;
    std::lock_guard guard(g_lock);
    // An entry whose value is not a number is skipped, and a number stored earlier for that code
    // stays.
    for (const auto& [code, number] : entries.dictionaryValue())
        if (number.isNumber())
            errorMap()[code] = long(number.intValue());
}

NSError JVRNError::errorWithCodeString(const std::string& code, const std::string& message)
{
    long number = 0;
    {
        std::lock_guard guard(g_lock);
        if (auto it = errorMap().find(code); it != errorMap().end())
            number = it->second;
    }
    return errorWithErrorCode(number, message);
}

NSError JVRNError::errorWithErrorCode(long code, const std::string& message)
{
    return NSError(kJVRCTPanelErrorDomain, code, message);
}

void JVRNError::resetErrorMap()
{
    std::lock_guard guard(g_lock);
    errorMap().clear();
}
