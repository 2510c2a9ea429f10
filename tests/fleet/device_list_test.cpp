// The device list of a provisioning run as it is read.
#include "fleet/device_list.h"

#include <gtest/gtest.h>

namespace sw::test {
namespace {

// The list's CSV as spreadsheets write it: quotes around a separator, a
// quote doubled, a line end inside quotes, CRLF, a byte-order mark, blanks.
TEST(Device_List, ReadsTheCsvSpreadsheetsWrite) {
    const struct {
        const char* text;
        const char* name;
        const char* join_eui;
        int line; // of the last row
    } cases[] = {
        {"name,app_eui\nplain,0102030405060708\n", "plain", "0102030405060708", 2},
        {"\xef\xbb\xbfname;join_eui\r\n\"a;b\";01\r\n", "a;b", "01", 2},
        {"name , join_eui\n\"say \"\"hi\"\"\" ,  02 \n", "say \"hi\"", "02", 2},
        {"NAME,Join_EUI\n\n\"two\nlines\",03\n\nlast,04", "last", "04", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<Device_List> list = Parse_Device_List(c.text, QStringLiteral("devices.csv"));
        ASSERT_TRUE(list.Ok());
        const Device_Row& row = list.Value().rows.back();
        EXPECT_EQ(row.Cell(Device_Column::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(row.Cell(Device_Column::Join_EUI), QString::fromUtf8(c.join_eui));
        EXPECT_EQ(row.line, c.line);
        EXPECT_TRUE(list.Value().Has(Device_Column::Join_EUI));
        EXPECT_FALSE(list.Value().Has(Device_Column::IP));
    }
}

} // namespace
} // namespace sw::test
