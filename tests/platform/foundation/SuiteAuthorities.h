#pragma once
// The authorities and the server identity a suite of TLS tests shares,
// made once per suite: their keys are slow to make under the sanitizers.

#include <gtest/gtest.h>

#include "tests/support/TestCertificates.h"

class SuiteAuthorities : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_ca = new testsupport::TestCertificateAuthority();
        s_otherCA = new testsupport::TestCertificateAuthority("JV Other Root CA");
        s_identity = new testsupport::TestIdentity(s_ca->issueServerIdentity({ "127.0.0.1", "api.test.local" }));
    }
    static void TearDownTestSuite()
    {
        delete s_identity;
        delete s_otherCA;
        delete s_ca;
        s_identity = nullptr;
        s_otherCA = nullptr;
        s_ca = nullptr;
    }

    inline static testsupport::TestCertificateAuthority* s_ca = nullptr;
    inline static testsupport::TestCertificateAuthority* s_otherCA = nullptr;
    inline static testsupport::TestIdentity* s_identity = nullptr;
};
