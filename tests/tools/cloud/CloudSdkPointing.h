#pragma once
// Points the app's SDK at a local cloud: the app's identity and security
// picture, the API address, the cloud's certificate and its host names,
// and HTTP-DNS answering with the cloud's loopback address. World
// fixtures call it once the cloud runs; their TearDown resets the SDK.

#include <string>

#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "tools/cloud/LocalCloud.h"

inline void pointSdkAtCloud(LocalCloud& cloud, const CloudApp& app, const std::string& region = "EU")
{
    JarvoSmartCore::reset();
    JarvoSmartCore::setBundleId(app.bundleId);
    JarvoSmartCore::setAppKey_imageData(app.appKey, app.appSecret, cloud.securityImage(app.appKey).value_or(Bytes {}));
    auto env = JVEnvConfig::sharedInstance();
    env->reset();
    env->setAppKey(app.appKey);
    env->setSecretKey(app.appSecret);
    env->setBundleId(app.bundleId);
    env->setBaseApiUrl(cloud.apiUrl());
    env->setAreaCode(region);
    auto sdk = JarvoSmartSDK::sharedInstance();
    sdk->reset();
    sdk->setAdditionalTrustedCertificatesPEM(cloud.caCertificatePem());
    sdk->setHostAddressOverrides(cloud.hostAddressOverrides());
    auto dns = JarvoSmartHTTPDNS::sharedInstance();
    dns->setServiceHost(cloud.apiHost());
    dns->setServiceAddresses(region, { "127.0.0.1:" + std::to_string(cloud.port()) });
}
