#pragma once
// A picture a panel sent to a camera, as the camera reads it: the file
// record's stored object opened by openssl under the record's key.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/foundation/Hex.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudCameraPhotoCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

// The opened bytes of file `fileId`; `scratch` takes the cipher and plain files.
inline std::string openedByOpenssl(LocalCloud& cloud, const std::filesystem::path& scratch, const std::string& fileId)
{
    auto file = cloud.store().document(CloudCameraPhotoCalls::kFiles, fileId);
    EXPECT_TRUE(file) << "no file record " << fileId;
    if (!file)
        return {};
    auto stored = cloud.storedObject((*file)["cloudKey"].stringValue());
    EXPECT_TRUE(stored && stored->size() > 64);
    if (!stored || stored->size() <= 64)
        return {};
    testsupport::writeFile(scratch / "cipher", std::string(stored->begin() + 64, stored->end()));
    std::string command = "openssl enc -d -aes-128-cbc -K " + hexEncode(bytesFromString((*file)["localKey"].stringValue()))
        + " -iv " + hexEncode(Bytes(stored->begin() + 4, stored->begin() + 20)) + " -in '" + (scratch / "cipher").string()
        + "' -out '" + (scratch / "plain").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return testsupport::readFile(scratch / "plain");
}
