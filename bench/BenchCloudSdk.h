// Points the SDK at a running local cloud on loopback, as the benchmarks that
// call the cloud start: app key and secret, its security image, the api host
// trusted and resolved to the cloud's port. One place, so the benchmarks stay
// in step with how the SDK is configured. Main thread, before any call.

#pragma once

#include <string>

#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "tools/cloud/LocalCloud.h"

namespace benchcloud {

inline void pointSdkAtCloud(LocalCloud& cloud, const std::string& appKey, const std::string& secret,
    const std::string& bundleId)
{
    JarvoSmartCore::reset();
    JarvoSmartCore::setBundleId(bundleId);
    JarvoSmartCore::setAppKey_imageData(appKey, secret, cloud.securityImage(appKey).value_or(Bytes {}));
    auto env = JVEnvConfig::sharedInstance();
    env->reset();
    env->setAppKey(appKey);
    env->setSecretKey(secret);
    env->setBundleId(bundleId);
    env->setBaseApiUrl(cloud.apiUrl());
    env->setAreaCode("EU");
    auto sdk = JarvoSmartSDK::sharedInstance();
    sdk->reset();
    sdk->setAdditionalTrustedCertificatesPEM(cloud.caCertificatePem());
    sdk->setHostAddressOverrides(cloud.hostAddressOverrides());
    auto dns = JarvoSmartHTTPDNS::sharedInstance();
    dns->setServiceHost(cloud.apiHost());
    dns->setServiceAddresses("EU", { "127.0.0.1:" + std::to_string(cloud.port()) });
}

} // namespace benchcloud
