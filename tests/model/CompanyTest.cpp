#include "model/Module1.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(Company, PlaceholderBuilds)
{
    testsupport::resetModule1();
    EXPECT_EQ(Module1::gCompanies[1]->Name, QStringLiteral("Moravelle"));
}
