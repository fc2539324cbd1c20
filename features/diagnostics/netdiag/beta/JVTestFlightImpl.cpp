#include "features/diagnostics/netdiag/beta/JVTestFlightImpl.h"

#include <cmath>

#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVClassMethodTable.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleServiceInfo.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDate.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVTestFlightImpl);

namespace {

double now() { return Clock::current().wallNow(); }

// The stored date of the last check, if any.
std::optional<double> storedTime()
{
    Value v = JVSLKVOperator::doubleValueForKey_defaultValue(JVTestFlightImpl::kTimeKey, Value());
    return v.isNumber() ? std::optional<double>(v.doubleValue()) : std::nullopt;
}

bool isHttps(const std::string& address)
{
    static const std::string scheme = "https://";
    if (address.size() <= scheme.size())
        return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i])
            return false;
    return true;
}

} // namespace

std::optional<std::vector<JVModuleServiceInfo>> JVTestFlightImpl::registModuleServices()
{
    return std::vector<JVModuleServiceInfo> { JVModuleServiceInfo::of<JVTestFlightProtocol, JVTestFlightImpl>() };
}



bool JVTestFlightImpl::isTodayWithDate(double secondsSince1970)
{
    const NSCalendar calendar = NSCalendar::currentCalendar();
    const NSCalendarUnit units = NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay;
    const NSDateComponents a = calendar.components(units, NSDate::dateWithTimeIntervalSince1970(secondsSince1970));
    const NSDateComponents b = calendar.components(units, NSDate::dateWithTimeIntervalSince1970(now()));
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool JVTestFlightImpl::isTenDayWithDate(double secondsSince1970) { return std::fabs(now() - secondsSince1970) > kPauseSeconds; }

bool JVTestFlightImpl::canShowTestFlightDialog()
{
    const double last = storedTime().value_or(now());
    const bool sameDay = isTodayWithDate(last);
    if (JVSLKVOperator::boolValueForKey_defaultValue(kCancelKey, Value(false)).boolValue()) {
        // A missing date counts as 1970: long past.
        if (!isTenDayWithDate(storedTime().value_or(0)))
            return false;
        JVSLKVOperator::removeValueForKey(kCancelKey);
    }
    JVSLKVOperator::setNumberValue(Value(now()), kTimeKey);
    if (sameDay) {
        const std::int64_t count = JVSLKVOperator::integerValueForKey_defaultValue(kCountKey, Value(0)).intValue() + 1;
        JVSLKVOperator::setNumberValue(Value(count), kCountKey);
        return count == 3;
    }
    JVSLKVOperator::setNumberValue(Value(1), kCountKey);
    return false;
}

void JVTestFlightImpl::checkIfShowTestFlightDialog()
{
    const bool moment = canShowTestFlightDialog();
    auto weak = weakFromThis<JVTestFlightImpl>();
    requestNeedShowTestFlightWithCallback(
        [weak, moment](bool isFlight, const std::string&) {
            auto self = weak.lock();
            if (self && isFlight && moment)
                self->showTestFlightDialog();
        },
        nullptr);
}

void JVTestFlightImpl::requestNeedShowTestFlightWithCallback(std::function<void(bool, const std::string&)> callback,
    std::function<void(const NSError&)> failure)
{
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    auto config = JVCustomConfig::sharedInstance();
    Value params = Value::dict({ { "appId", config ? config->appId() : 0 },
        { "version", JV_MainBundleInfoWithKey("CFBundleShortVersionString").stringValue() } });
    auto weak = weakFromThis<JVTestFlightImpl>();
    m_request->requestWithApiName("jarvo.m.app.test.flight", params, "1.0",
        [weak, callback](const Value& result) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_address = result["flightUrl"].isString() ? result["flightUrl"].stringValue() : std::string();
            if (callback) {
                self->m_cacheCanShowTestFlight = result["isFlight"].isBool() && result["isFlight"].boolValue();
                callback(self->m_cacheCanShowTestFlight, self->m_address);
            }
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVTestFlightImpl::showTestFlightDialog()
{
    if (m_address.empty())
        return;
    const std::string address = m_address;
    JVAlertView::initWithTitle(jv_localized("jv_please_join_beta_app"), jv_localized("jv_testflight_content"), JVAlertViewStyle::Alert,
        { jv_localized("jv_testflight_join") }, jv_localized("cancel"),
        [address](const std::shared_ptr<JVAlertView>&, long index) {
            if (index == 0) {
                JVSLKVOperator::setNumberValue(Value(1), kCancelKey);
                return;
            }
            // Only a secure page of the beta service is opened.
            if (index == 1 && isHttps(address))
                if (auto app = UIApplication::sharedApplication())
                    app->openURL(address);
        })
        ->show();
}
