// The built program starts and ends cleanly.
#include <gtest/gtest.h>

#include "protocol/session.h"

TEST(Startup, StartsAndExitsWithStatusZeroAtEndOfInput) {
    cSession s;
    ASSERT_TRUE(s.start());
    s.closeinput();
    EXPECT_TRUE(s.expect_exit(0));
}
