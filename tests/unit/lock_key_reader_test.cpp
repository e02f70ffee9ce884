// The lock keys are read from the X server only after a key or focus change
// and at most every quarter second otherwise, however many idle events ask.
#include <gtest/gtest.h>

#include "app/lock_key_reader.h"

using namespace std::chrono_literals;

TEST(LockKeyReader, ReadsAfterAKeyOrFocusChangeAndOtherwiseAQuarterSecondApart)
{
    int reads = 0;
    LockKeys keys;
    LockKeyReader reader([&] {
        ++reads;
        return keys;
    });
    const auto start = LockKeyReader::Clock::time_point() + 1h;

    EXPECT_FALSE(reader.Current(start).capsLock);
    EXPECT_EQ(reads, 1) << "the first idle reads";

    keys.capsLock = true;
    for (auto at = start; at < start + 250ms; at += 1ms)
        EXPECT_FALSE(reader.Current(at).capsLock);
    EXPECT_EQ(reads, 1) << "250 idle events within the interval read nothing";
    EXPECT_TRUE(reader.Current(start + 250ms).capsLock);
    EXPECT_EQ(reads, 2) << "the interval over";

    keys.numLock = true;
    reader.KeyOrFocusChanged();
    EXPECT_TRUE(reader.Current(start + 251ms).numLock) << "a key went down: read at once";
    EXPECT_EQ(reads, 3);
    EXPECT_TRUE(reader.Current(start + 252ms).numLock);
    EXPECT_EQ(reads, 3) << "once for each change";
}
