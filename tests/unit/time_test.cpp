// Times the user sees come from one formatter; reminder dates must convert
// exactly as the data file's other writers expect (days since 1899-12-30).
#include <gtest/gtest.h>

#include "platform/ctime.h"
#include "platform/ole_date_time.h"

TEST(TimeFormat, PercentCIsTheFixedForm)
{
    // 2008-12-17 14:05:09 UTC; the test runs with TZ=UTC.
    CTime t(1229522709);
    EXPECT_EQ(FormatLogTime(t), "12/17/08 14:05:09");
    EXPECT_EQ(t.Format("%c - "), "12/17/08 14:05:09 - ");
    EXPECT_EQ(t.Format("%Y-%m-%d"), "2008-12-17");
    EXPECT_EQ(t.Format("100%%"), "100%");
}

TEST(OleDateTime, DayCountsMatchTheFramework)
{
    const struct {
        int y, mo, d, h, mi, s;
        double days;
    } cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},    {1900, 1, 1, 0, 0, 0, 2.0},
        {1899, 12, 29, 6, 0, 0, -1.25},  {2008, 12, 17, 12, 0, 0, 39799.5},
        {1970, 1, 1, 0, 0, 0, 25569.0},  {100, 1, 1, 0, 0, 0, -657434.0},
    };
    for (const auto& c : cases) {
        COleDateTime dt(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(dt.GetStatus(), COleDateTime::valid);
        EXPECT_DOUBLE_EQ(dt.Days(), c.days) << c.y << "-" << c.mo << "-" << c.d;
        COleDateTime back(c.days, COleDateTime::valid);
        EXPECT_EQ(back.GetYear(), c.y);
        EXPECT_EQ(back.GetMonth(), c.mo);
        EXPECT_EQ(back.GetDay(), c.d);
        EXPECT_EQ(back.GetHour(), c.h);
    }
}

TEST(OleDateTime, StatusAndOrder)
{
    COleDateTime none;
    EXPECT_EQ(none.GetStatus(), COleDateTime::null);
    EXPECT_EQ(none.GetYear(), -1);
    COleDateTime bad(2007, 2, 29, 0, 0, 0);
    EXPECT_EQ(bad.GetStatus(), COleDateTime::invalid);
    EXPECT_LT(COleDateTime(1899, 12, 29, 6, 0, 0), COleDateTime(1899, 12, 29, 18, 0, 0));
    EXPECT_LT(COleDateTime(1899, 12, 29, 18, 0, 0), COleDateTime(1899, 12, 30, 0, 0, 0));
    // Rounded to the nearest second, as the framework shows it.
    COleDateTime almost(39799.5 - 0.4 / 86400.0, COleDateTime::valid);
    EXPECT_EQ(almost.GetHour(), 12);
    EXPECT_EQ(almost.GetSecond(), 0);
    EXPECT_EQ(COleDateTime(CTime(1229522709)).Format("%c"), "12/17/08 14:05:09");
}
