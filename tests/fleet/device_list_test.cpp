// The device list of a provisioning run as it is read.
#include "fleet/device_list.h"
#include "support/temp_workspace.h"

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

// The values the network-server files take (Row_Values) are those the
// gateway's ParGen.xml gets (Row_Par_Gen_Bytes), for every column a row may
// give and for cells left empty.
TEST(Device_List, RowValuesAreThoseOfTheRowsParGen) {
    const QByteArray template_bytes = Test_Data(QStringLiteral("cli/plant/ParGen.xml"));
    Par_Gen_Values template_values = Par_Gen_Defaults();
    ASSERT_FALSE(Load_Par_Gen_Text(template_bytes, template_values).unusable);
    const Result<Device_List> list =
        Parse_Device_List("name;dev_eui;join_eui;app_key;dev_addr;nwk_s_key;app_s_key;ip;mask;gateway;dns\n"
                          "all;70B3D57ED005A001;70B3D57ED0000001;00112233445566778899AABBCCDDEEFF;26011B01;"
                          "FFEEDDCCBBAA99887766554433221100;0F0E0D0C0B0A09080706050403020100;10.1.2.3;255."
                          "255.0.0;10.1.0.1;9.9.9.9\n"
                          "none;;;;;;;;;;\n",
                          QStringLiteral("devices.csv"));
    ASSERT_TRUE(list.Ok());
    for (const Device_Row& row : list.Value().rows) {
        SCOPED_TRACE(row.Cell(Device_Column::Name).toStdString());
        Par_Gen_Values written = Par_Gen_Defaults();
        ASSERT_FALSE(Load_Par_Gen_Text(Row_Par_Gen_Bytes(template_bytes, row), written).unusable);
        const Par_Gen_Values values = Row_Values(row, template_values);
        // Every parameter, not only those a row sets: the template's others stay too.
        EXPECT_TRUE(values == written);
    }
}

} // namespace
} // namespace sw::test
