#include "tools/cloud/CloudDemo.h"

#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

Result<CloudAccount> CloudDemo::seed(LocalCloud& cloud)
{
    CloudStore& store = cloud.store();
    if (auto existing = store.accountByName(kCountryCode, kEmail))
        return *existing;

    CloudAccount account;
    account.username = kEmail;
    account.email = kEmail;
    account.countryCode = kCountryCode;
    account.nickname = "Demo";
    account.regionCode = "AZ";
    account.timezoneId = "America/New_York";
    account.partnerIdentity = "kalvor";
    JV_TRY(account, cloud.createAccount(account, kPassword));

    CloudHome home;
    home.ownerUid = account.uid;
    home.name = "Demo home";
    home.geoName = "New York";
    home.lon = -74.006;
    home.lat = 40.7128;
    JV_TRY(std::int64_t homeId, store.createHome(home));

    CloudDevice lamp;
    lamp.devId = "demo-lamp-0001";
    lamp.homeId = homeId;
    lamp.name = "Living room lamp";
    lamp.productId = "demo.lamp";
    lamp.dps = Value::dict({ { "1", true }, { "2", 500 } });
    JV_TRY_STATUS(store.putDevice(lamp));

    CloudDevice plug;
    plug.devId = "demo-plug-0001";
    plug.homeId = homeId;
    plug.name = "Kitchen plug";
    plug.productId = "demo.plug";
    plug.dps = Value::dict({ { "1", false } });
    JV_TRY_STATUS(store.putDevice(plug));
    return account;
}
