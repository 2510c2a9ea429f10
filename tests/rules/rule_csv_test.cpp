// Rule tables in and out of CSV files and tab-separated text.
#include "lang/language_table.h"
#include "rules/can_rec_document.h"
#include "rules/can_send_document.h"
#include "rules/lora_access_document.h"
#include "rules/rule_csv.h"
#include "support/qt_printers.h"
#include "support/test_texts.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

namespace sw {
namespace {

namespace R = CAN_Rec;

using test::English;

// The receive table's 15 column names in export order, used as the first line of most import
// cases.
const QByteArray Receive_Keys =
    "N,Enable,COBID,CAN_Type,Dim,TimeOut,Byte1,Byte2,Byte3,Byte4,Byte5,Byte6,Byte7,Byte8,Mnemonic";

// data_rows is the row count the imported grid must have. Rows past those listed in `rows` must
// come back as Receive_Row({"Y"}), a row with only Enable set.
struct Import_Case {
    const char* name;
    QByteArray csv;
    int data_rows;
    // Either the rows imported (Row_Texts of rows 1, 2, ...) or the refusal.
    std::vector<QStringList> rows;
    QString refusal;
};

// A line of the receive table: `head` followed by empty fields up to 15.
QByteArray Pad(QByteArray head) {
    // Adds commas until the line has 14, that is 15 fields. Pad("1,Y,1") has 2 commas, so 12 are
    // added.
    while (head.count(',') < 14)
        head += ',';
    return head + '\n';
}

// Fills a receive row's texts after N: blanks up to the column before Mnemonic, then the mnemonic
// last, so a case only writes out its leading fields.
QStringList Receive_Row(QStringList head, const QString& mnemonic = {}) {
    while (head.size() < R::Mnemonic - 1)
        head.append(QString());
    head.append(mnemonic);
    return head;
}

TEST(Rule_Csv, ImportsOrRefusesWithTheFirstFault) {
    const Csv_Table table = Rule_Csv_Table(Rule_Table::Receive);
    const std::vector<Import_Case> cases{
        {"quotes hold commas, quotes and line breaks",
         Receive_Keys + "\n1,Y,0x181,2.0A (11 bits),2,0,\"5\",6,,,,,,,\"a, \"\"b\"\"\nc\"\n",
         512,
         {Receive_Row({"Y", "0x181", "2.0A (11 bits)", "2", "0", "5", "6"}, "a, \"b\"\nc")},
         {}},
        {"semicolons, a byte order mark and CRLF",
         "\xEF\xBB\xBFN;Enable;COBID;CAN_Type;Dim;TimeOut;Byte1;Byte2;Byte3;Byte4;Byte5;Byte6;Byte7;Byte8;"
         "Mnemonic\r\n1;N;256;2.0b;1;;none;;;;;;;;x;y\r\n",
         512,
         {},
         "line 2: 16 fields, but the first line names 15 columns"},
        {"semicolons, a byte order mark, CRLF, list items typed short",
         "\xEF\xBB\xBFN;Enable;COBID;CAN_Type;Dim;TimeOut;Byte1;Byte2;Byte3;Byte4;Byte5;Byte6;Byte7;Byte8;"
         "Mnemonic\r\n1;n;256;2.0b;1;;none;;;;;;;;\"x;y\"\r\n\r\n",
         512,
         {Receive_Row({"N", "256", "2.0B (29 bits)", "1", "", "None"}, "x;y")},
         {}},
        {"check boxes: 1, 0, x and empty in any case",
         Receive_Keys + "\n" + Pad("1,1,1") + Pad("2,0,2") + Pad("3,x,3") + Pad("4,,4"),
         512,
         {Receive_Row({"Y", "1"}), Receive_Row({"N", "2"}), Receive_Row({"Y", "3"}), Receive_Row({"", "4"})},
         {}},
        {"columns in another order, N left out",
         "Mnemonic,Byte8,Byte7,Byte6,Byte5,Byte4,Byte3,Byte2,Byte1,TimeOut,Dim,CAN_Type,COBID,Enable\nm,7" +
             QByteArray(9, ',') + ",2.0A,9,Y\n",
         512,
         {{"Y", "9", "2.0A (11 bits)", "", "", "", "", "", "", "", "", "", "7", "m"}},
         {}},
        {"a header line only empties the list", Receive_Keys + "\r\n", 512, {}, {}},
        {"too many rows",
         Receive_Keys + "\n" + Pad("1,Y,1") + Pad("2,Y,2") + "\n" + Pad("3,Y,3"),
         2,
         {},
         "line 5: the list has only 2 rows"},
        {"a bad list value",
         Receive_Keys + "\n" + Pad("1,Y,1,2.0C"),
         512,
         {},
         "line 2, column 4 (CAN_Type): \"2.0C\" is not accepted"},
        {"a byte position past the list",
         Receive_Keys + "\n" + Pad("1,Y,1,,,,2000"),
         512,
         {},
         "line 2, column 7 (Byte1): \"2000\" is not accepted"},
        {"a bad check box value",
         Receive_Keys + "\n" + Pad("1,yes,1"),
         512,
         {},
         "line 2, column 2 (Enable): \"yes\" is not accepted"},
        {"an empty file", "", 512, {}, "The file is empty: its first line must name the columns."},
        {"a byte order mark only",
         "\xEF\xBB\xBF",
         512,
         {},
         "The file is empty: its first line must name the columns."},
        {"an unclosed quote",
         Receive_Keys + "\n" + Pad("1,Y,\"1"),
         512,
         {},
         "line 2: a quoted field has no closing quote"},
        {"text after a closing quote",
         Receive_Keys + "\n" + Pad("1,Y,\"1\"2"),
         512,
         {},
         "line 2: a closing quote is followed by text before the next separator"},
        {"an unknown column",
         Receive_Keys + ",Colour\n",
         512,
         {},
         "line 1: \"Colour\" is not a column of this list"},
        {"a missing column", "N,Enable,COBID\n", 512, {}, "line 1: the column \"CAN_Type\" is missing"},
        {"a column twice", Receive_Keys + ",cobid\n", 512, {}, "line 1: the column \"cobid\" is named twice"},
        {"not UTF-8",
         Receive_Keys + "\n" + Pad("1,Y,1") + "\xE9t\xE9\n",
         512,
         {},
         "The file is not UTF-8 text."},
        // A document cannot hold these: refused, not cut at the NUL or
        // written as a reference other XML readers reject.
        {"a NUL in a text",
         Receive_Keys + "\n" + Pad("1,Y,1") + QByteArray("2,Y,2,,,,,,,,,,,,ab\0cd\n", 23),
         512,
         {},
         "line 3, column 15 (Mnemonic): \"ab\\x00cd\" is not accepted"},
        {"an escape character in a text",
         Receive_Keys + "\n" + Pad("1,Y,1") + "2,Y,2,,,,,,,,,,,,\x1B[2J\n",
         512,
         {},
         "line 3, column 15 (Mnemonic): \"\\x1b[2J\" is not accepted"},
        {"a long refused value is shown cut short",
         Receive_Keys + "\n" + Pad("1,Y,1,2.0A" + QByteArray(200, 'x')),
         512,
         {},
         "line 2, column 4 (CAN_Type): \"2.0A" + QString(76, u'x') + QChar(0x2026) + "\" is not accepted"},
    };
    for (const Import_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Imports into a grid of data_rows rows. A refusal carries a failure that English() turns
        // into the expected text.
        const Result<Rule_Rows> imported = Import_Rule_Csv(table, c.csv, c.data_rows);
        if (!c.refusal.isEmpty()) {
            ASSERT_FALSE(imported.Ok());
            EXPECT_EQ(English().Message(imported.Failure()), c.refusal);
            continue;
        }
        // On success the grid always has data_rows rows, however many records the file had.
        ASSERT_TRUE(imported.Ok()) << English().Message(imported.Failure()).toStdString();
        const Rule_Rows& rows = imported.Value();
        EXPECT_EQ(rows.Row_Count(), c.data_rows);
        for (int r = 1; r <= rows.Row_Count(); ++r) {
            // Rows past those listed must equal a fresh receive row.
            if (static_cast<size_t>(r) <= c.rows.size())
                EXPECT_EQ(rows.Row_Texts(r), c.rows[static_cast<size_t>(r - 1)]) << "row " << r;
            else
                EXPECT_EQ(rows.Row_Texts(r), Receive_Row({"Y"})) << "row " << r;
        }
    }
}

// The downlink grid numbers from 0 and holds 256 rows, yet only four lines follow the header:
// export runs to the last used row, here row 4, past the list's end because row 3 has no key. A
// field holding a comma, quote, semicolon or line break is quoted with inner quotes doubled.
// Records end in CRLF, while a line break inside a field stays as it was.
TEST(Rule_Csv, ExportQuotesWhatNeedsQuotesAndNumbersFromTheGridsBase) {
    Rule_Rows rows(LoRa_Downlink_Columns(), 256);
    rows.Set_Row_Texts(1, {"Y", "0", "4", "", " a,b \"c\""});
    rows.Set_Row_Texts(2, {"N", "4", "2", "7", "x;y\nz"});
    rows.Set_Row_Texts(4, {"Y", "", "", "", "after the gap"}); // used row past the rule list's end
    EXPECT_EQ(Export_Rule_Csv(Rule_Csv_Table(Rule_Table::Downlink), rows),
              "N,Enable,StartByte,NumByte,FPort,Mnemonic\r\n"
              "0,Y,0,4,,\" a,b \"\"c\"\"\"\r\n"
              "1,N,4,2,7,\"x;y\nz\"\r\n"
              "2,Y,,,,\r\n"
              "3,Y,,,,after the gap\r\n");
}

TEST(Rule_Csv, ExportThenImportKeepsEveryCell) {
    for (const Rule_Table t :
         {Rule_Table::Uplink, Rule_Table::Downlink, Rule_Table::Receive, Rule_Table::Transmit}) {
        const Csv_Table table = Rule_Csv_Table(t);
        // Every table in turn, each with its own columns and row count.
        Rule_Rows rows(*table.columns, Rule_Table_Rows(t, false));
        for (int r = 1; r <= 3; ++r) {
            // Rows 1 to 3 get every column after N. Check boxes cycle through "", "Y" and "N" by
            // (r + c) % 3 (row 1, column 1 gives 2, so "N"), and lists take one of their own
            // items. Texts carry quotes, separators, a tab, CRLF and outer spaces that export must
            // quote and import must keep.
            for (int c = 1; c < rows.Column_Count(); ++c) {
                const QStringList& items = table.items[static_cast<size_t>(c)];
                QString text;
                if (rows.Kind(c) == Column_Kind::Check_Box)
                    text = (r + c) % 3 == 0 ? "" : (r + c) % 3 == 1 ? "Y" : "N";
                else if (rows.Kind(c) == Column_Kind::List)
                    text = items[(r * 7 + c) % items.size()];
                else
                    text = QStringLiteral(" \"%1\",;\t%2\r\n ").arg(r).arg(c);
                rows.Set_Cell(r, c, text);
            }
        }
        // Imported with the grid's own row count, so the whole Rule_Rows, fresh rows included,
        // must compare equal.
        const Result<Rule_Rows> back = Import_Rule_Csv(table, Export_Rule_Csv(table, rows), rows.Row_Count());
        ASSERT_TRUE(back.Ok()) << English().Message(back.Failure()).toStdString();
        EXPECT_EQ(back.Value(), rows) << "table " << static_cast<int>(t);
    }
}

// A text that a spreadsheet would run as a formula is exported behind a quote,
// and the quote is taken away again on import.
TEST(Rule_Csv, FormulaLikeTextsAreExportedAsTextAndReadBackAsTheyWere) {
    const Csv_Table table = Rule_Csv_Table(Rule_Table::Downlink);
    Rule_Rows rows(*table.columns, 256);
    // Texts led by =, +, -, @, a tab or CR; texts already led by apostrophes; and texts holding =
    // where it does not lead.
    const QStringList mnemonics{
        "=2*21", "=HYPERLINK(\"x\")", "+1", "-1", "@SUM(A1)", "\tx", "\rx", "'=x", "''+y", "'", "'a", "a=b",
        " =c"};
    for (int r = 1; r <= mnemonics.size(); ++r)
        rows.Set_Row_Texts(r, {"Y", "0", "1", "", mnemonics[r - 1]});
    const QByteArray csv = Export_Rule_Csv(table, rows);
    // A leading apostrophe is added when the text, past any apostrophes it already has, starts
    // with =, +, -, @, a tab or CR. So "'=x" gains a second one, while "'" and "'a" stay as they
    // are. When the field needs quoting, as with CR, the apostrophe goes inside the quotes.
    for (const char* line :
         {"0,Y,0,1,,'=2*21\r\n", "1,Y,0,1,,\"'=HYPERLINK(\"\"x\"\")\"\r\n", "2,Y,0,1,,'+1\r\n",
          "3,Y,0,1,,'-1\r\n", "4,Y,0,1,,'@SUM(A1)\r\n", "5,Y,0,1,,'\tx\r\n", "6,Y,0,1,,\"'\rx\"\r\n",
          "7,Y,0,1,,''=x\r\n", "8,Y,0,1,,'''+y\r\n", "9,Y,0,1,,'\r\n", "10,Y,0,1,,'a\r\n",
          "11,Y,0,1,,a=b\r\n", "12,Y,0,1,,\" =c\"\r\n"})
        EXPECT_TRUE(csv.contains(line)) << line << "\n" << csv.toStdString();
    // Import takes the added apostrophe away again, giving back every text.
    const Result<Rule_Rows> back = Import_Rule_Csv(table, csv, 256);
    ASSERT_TRUE(back.Ok()) << English().Message(back.Failure()).toStdString();
    EXPECT_EQ(back.Value(), rows);
    // Exporting the imported rows gives the same bytes, so the apostrophe is neither lost nor
    // doubled on a second pass.
    EXPECT_EQ(Export_Rule_Csv(table, back.Value()), csv);
}

TEST(Rule_Csv, AnyBytesGiveRowsOrARefusalAndWrittenRecordsReadBack) {
    // A fixed seed, so every run tries the same 3000 inputs.
    std::mt19937 random(15);
    // The alphabet mixes separators, quotes, line ends, whitespace, the byte order mark's bytes
    // and other bytes outside ASCII, so inputs reach both the quoting and the text-decoding
    // checks.
    const char alphabet[] = {',', ';', '"',    '\r',   '\n',   '\t',   ' ',
                             'Y', '1', '\xEF', '\xBB', '\xBF', '\xC3', 'a'};
    // A value from 0 to n - 1.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const Csv_Table table = Rule_Csv_Table(Rule_Table::Downlink);
    for (int k = 0; k < 3000; ++k) {
        // Odd k starts from a valid downlink header so the random bytes reach the data records;
        // even k feeds the header reading itself.
        QByteArray bytes = k % 2 ? QByteArray("N,Enable,StartByte,NumByte,FPort,Mnemonic\n") : QByteArray();
        for (int n = pick(60); n > 0; --n)
            bytes += alphabet[pick(sizeof alphabet)];
        // Any input must either import as four rows or be refused with a message that is not
        // empty.
        const Result<Rule_Rows> rows = Import_Rule_Csv(table, bytes, 4);
        if (rows)
            EXPECT_EQ(rows.Value().Row_Count(), 4);
        else
            EXPECT_FALSE(English().Message(rows.Failure()).isEmpty());

        // One to four records, all with the same 2 to 4 fields. Each field has up to 5 characters
        // from the first 8 of the alphabet: separators, a quote, line ends, tab, space and Y.
        std::vector<QStringList> records(static_cast<size_t>(1 + pick(4)));
        const int fields = 2 + pick(3);
        for (QStringList& record : records) {
            for (int f = 0; f < fields; ++f) {
                QString field;
                for (int n = pick(6); n > 0; --n)
                    field += QLatin1Char(alphabet[pick(8)]);
                record.append(field);
            }
        }
        // Writing the records and parsing the result must always succeed and give back the same
        // records.
        const Result<std::vector<QStringList>> back = Parse_Csv(Write_Csv(records));
        ASSERT_TRUE(back.Ok());
        EXPECT_EQ(back.Value(), records) << Write_Csv(records).toStdString();
    }
}

TEST(Rule_Csv, TabTextSplitsIntoRowsAndCells) {
    // Either line end closes a row, and a final line end adds no row, so "\n" alone gives none; a
    // trailing tab leaves an empty last cell.
    EXPECT_EQ(Split_Tab_Text("a\tb\r\nc\t\n"), (std::vector<QStringList>{{"a", "b"}, {"c", ""}}));
    EXPECT_EQ(Split_Tab_Text("\n"), (std::vector<QStringList>{}));
    EXPECT_EQ(Split_Tab_Text("x"), (std::vector<QStringList>{{"x"}}));
    // A cell quoted from its start may hold tabs and line breaks, with "" standing for a quote
    // inside.
    EXPECT_EQ(Split_Tab_Text("\"a\tb\nc\"\td\n\"\"\"q\"\n"),
              (std::vector<QStringList>{{"a\tb\nc", "d"}, {"\"q"}}));
    // A quote not at a cell's start is plain text, and an opening quote that never closes leaves
    // the cell as written.
    EXPECT_EQ(Split_Tab_Text("x \"y\"\t\"z\n"), (std::vector<QStringList>{{"x \"y\"", "\"z"}}));
    const std::vector<QStringList> cells{{"a", "b"}, {"", "c\td"}, {"\"e", "f\ng", "h \"i\""}};
    // Join quotes only cells holding a tab or line break, or starting with a quote, and doubles
    // their quotes. "h \"i\"" is written as it is, and rows end in LF.
    EXPECT_EQ(Join_Tab_Text(cells), "a\tb\n\t\"c\td\"\n\"\"\"e\"\t\"f\ng\"\th \"i\"\n");
    // The joined text splits back into the same cells.
    EXPECT_EQ(Split_Tab_Text(Join_Tab_Text(cells)), cells);
}

// The path comes from a file dialog: whatever it names, the file is read whole
// or refused at once, and a pipe without a writer must not hold the window.
TEST(Rule_Csv, ReadingAFileRefusesWhatIsNotAnOrdinaryFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString csv = dir.filePath(QStringLiteral("rules.csv"));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Receive_Keys + "\n");
    file.close();
    // An ordinary file is read whole.
    const Result<QByteArray> read = Read_Csv_File(csv);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.Value(), Receive_Keys + "\n");

    const QString fifo = dir.filePath(QStringLiteral("pipe.csv"));
    // A pipe with no writer would block an ordinary open for reading, so the read must refuse it
    // at once; a directory and a missing path are refused too.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(Read_Csv_File(fifo).Ok());
    EXPECT_FALSE(Read_Csv_File(dir.path()).Ok());
    EXPECT_FALSE(Read_Csv_File(dir.filePath(QStringLiteral("missing.csv"))).Ok());
}

} // namespace
} // namespace sw
