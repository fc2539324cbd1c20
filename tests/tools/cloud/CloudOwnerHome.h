#pragma once
// The account a loopback world starts from: "<name>-owner" in the EU with
// the password "pw-<name>-owner", owning one home.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

inline void putOwnerWithHome(LocalCloud& cloud, const std::string& name, const std::string& homeName, CloudAccount& owner,
    std::int64_t& homeId)
{
    CloudAccount account;
    account.uid = name + "-owner";
    account.username = name + "-owner@kalvor.test";
    account.regionCode = "EU";
    auto created = cloud.createAccount(account, "pw-" + name + "-owner");
    ASSERT_TRUE(created);
    owner = *created;
    CloudHome home;
    home.ownerUid = owner.uid;
    home.name = homeName;
    auto made = cloud.store().createHome(home);
    ASSERT_TRUE(made);
    homeId = *made;
}
