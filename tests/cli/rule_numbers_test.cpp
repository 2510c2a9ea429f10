// Every message that names a rule names it by the number its window shows in
// column N: the rule windows, the data memory map and the command-line tool,
// on the fixture configuration "plant" and edits of it.
#include "cli/cli_commands.h"
#include "cli/map_command.h"
#include "image/data_memory_map.h"
#include "rules/can_receive_window.h"
#include "rules/can_transmit_window.h"
#include "rules/lora_access_window.h"
#include "rules/rule_csv.h"
#include "rules/rule_grid.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"

#include <QRegularExpression>
#include <QTextStream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace sw::test {
namespace {

using Message_Record = test::Message;

// Fresh_Plant rewrites all four of these documents from the fixture before every case.
const char* const Plant_Files[] = {"ParGen.xml", "LoRaWAN_SetAccess.xml", "CAN_Rec_Frames.xml",
                                   "CAN_Send_Frames.xml"};

// A change to a document of the plant: `from` replaced by `to`, or with no
// `from` the whole document replaced by `to`.
struct Edit {
    const char* file;
    // A null `from`, as `{}` gives, selects replacement of the whole document. An empty but
    // non-null value would instead go through the text search.
    QByteArray from;
    QByteArray to;
};

// The first number a text gives a row: "Error row 2!!", "Row number 2",
// "rows 2 to 9", "uplink rule row 2".
int Row_Named(const QString& text) {
    // The pattern matches "Row" or "row", an optional "s", an optional "number ", then digits. For
    // example, "rows 2 to 9" yields 2.
    static const QRegularExpression named(QStringLiteral("\\b[Rr]ows? (?:number )?(\\d+)"));
    const QRegularExpressionMatch m = named.match(text);
    // With no match the result is -1, so a text without a row number can match only a grid that
    // shows -1.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Returns the first line that contains `part`, or an empty string, which Row_Named turns into -1.
QString Line_With(const QString& text, const QString& part) {
    for (const QString& line : text.split(u'\n'))
        if (line.contains(part)) return line;
    return {};
}

// Rows are numbered from 1, and the one numbered `keyless` gets `keyless_row`. For example, count
// 225 and keyless 5 give four full rows, one short row, and 220 more full rows.
QByteArray Many_Rows(const QByteArray& head, int count, int keyless, const QByteArray& row,
                     const QByteArray& keyless_row, const QByteArray& tail) {
    QByteArray doc = head;
    for (int i = 1; i <= count; ++i)
        doc += i == keyless ? keyless_row : row;
    return doc + tail;
}

class Rule_Numbers : public ::testing::Test {
  protected:
    // `folder` is the project's absolute path, which the CSV paths and the command-line arguments
    // use.
    void SetUp() override { folder = ws.Make_Project(QStringLiteral("Plant1")); }

    // Restoring every document first keeps one case's edits out of the next. The edits then apply
    // in order, so a second edit of a file sees the first one.
    void Fresh_Plant(const std::vector<Edit>& edits) {
        for (const char* name : Plant_Files)
            Write(name, Test_Data(QStringLiteral("cli/plant/") + QString::fromLatin1(name)));
        for (const Edit& e : edits) {
            if (e.from.isNull()) {
                Write(e.file, e.to);
                continue;
            }
            QByteArray text = ws.Read(Relative(e.file));
            // A fatal failure here leaves only Fresh_Plant, so the case still runs on a partly
            // edited plant, but the test is already failed.
            ASSERT_TRUE(text.contains(e.from)) << e.file << ": " << e.from.constData();
            // QByteArray::replace changes every occurrence of `from`, not just the first.
            Write(e.file, text.replace(e.from, e.to));
        }
    }
    QString Relative(const char* name) const {
        return QStringLiteral("PROJECTS/Plant1/") + QLatin1String(name);
    }
    void Write(const char* name, const QByteArray& bytes) { ws.Write(Relative(name), bytes); }

    std::unique_ptr<Rule_Window> Open(Rule_Table table) {
        std::unique_ptr<Rule_Window> w;
        // Uplink and Downlink open the same window, which holds both grids. Receive opens the
        // receive window, and every other table opens the transmit window.
        if (table == Rule_Table::Uplink || table == Rule_Table::Downlink)
            w = std::make_unique<TFLoRa_Set_Access>(ws.state, tp.platform);
        else if (table == Rule_Table::Receive)
            w = std::make_unique<TFReceiveCAN>(ws.state, tp.platform);
        else
            w = std::make_unique<TFTransmitCAN>(ws.state, tp.platform);
        // Tests clear the message log just before Open, so any warning raised while the window is
        // built or shown belongs to this case.
        w->show();
        return w;
    }

    // What a command of the command-line tool writes, standard output then
    // standard error.
    QString Cli(int (*command)(const QStringList&, cli::Io&), const QStringList& args) {
        QString out, err;
        QTextStream out_stream(&out), err_stream(&err);
        // The empty third member of Io is the workspace, so no workspace is passed.
        cli::Io io{out_stream, err_stream, {}};
        (void)command(args, io);
        // Both streams are flushed so the buffered text reaches the strings before they are
        // joined.
        out_stream.flush();
        err_stream.flush();
        return out + err;
    }

    // The finding of the map of the documents about grid row `row` of `lane`.
    QString Map_Finding_Of(Map_Lane lane, int row) {
        // The map is read from the document paths held in `ws.state`. If it cannot be read, the
        // result is an empty string, and Row_Named gives -1.
        const Result<Data_Memory_Map> map =
            Read_Data_Memory_Map(ws.state.CAN_Rec_File, ws.state.CAN_Send_File, ws.state.LoRaWAN_Access_File);
        if (!map) return {};
        // The first finding whose first row lies in `lane` at `row` is taken. Findings with no
        // rows are skipped.
        for (const Map_Finding& f : map.Value().findings)
            if (!f.rows.empty() && f.rows.front().lane == lane && f.rows.front().row == row)
                return Finding_Text(f, ws.state.Lang);
        return {};
    }

    // The workspace's state names the documents and the language, and the windows open on it.
    Temp_Workspace ws;
    // The platform records every message shown and supplies queued answers to questions.
    Test_Platform tp;
    QString folder;
};

// Each case edits the plant, opens the window of its table, and obtains a text through its action.
// The row number named in that text must equal the N shown in column 0 of the case's grid row.
TEST_F(Rule_Numbers, EveryMessageNamesARuleByTheNItsRowShows) {
    using Message = std::function<QString(Rule_Window&, Rule_Grid&)>;
    struct Case {
        const char* name;
        Rule_Table table;
        // This row is 1-based; the model index used for it is `grid_row - 1`.
        int grid_row; // the row the message is about
        std::vector<Edit> edits;
        // Every action gets the open window and the grid chosen for the table, and some actions
        // use neither.
        Message message;
    };
    // The plant's uplink row 3 has an empty FPort, which its variable port
    // mode refuses; without it, the uplink grid passes.
    const Edit uplink_port{"LoRaWAN_SetAccess.xml", R"(FPort="" Mnemonic="PDO1")",
                           R"(FPort="12" Mnemonic="PDO1")"};
    // This appends a row to the downlink list; the cases that use it expect it to be grid row 2.
    // Together with uplink_port, it lets OK get past the uplink grid and report on the downlink.
    const Edit bad_downlink_row2{
        "LoRaWAN_SetAccess.xml", "</LoRaWAN_Downlink>",
        R"(<row Enable="Y" StartByte="5" NumByte="50" FPort="21"/></LoRaWAN_Downlink>)"};
    // This replaces the whole document with 225 uplink rows, where row 5 has only Enable and
    // NumByte. Its cases expect row 5 to be the row named.
    const Edit uplink_gap_doc{"LoRaWAN_SetAccess.xml",
                              {},
                              Many_Rows("<LoRaWAN_Set_Access><LoRaWAN_Uplink>", 225, 5,
                                        R"(<row Enable="Y" StartByte="1" NumByte="2" FPort="1"/>)",
                                        R"(<row Enable="Y" NumByte="2"/>)",
                                        "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>")};
    // This gives 513 disabled receive rows, where row 2 has no COBID.
    const Edit receive_gap_doc{"CAN_Rec_Frames.xml",
                               {},
                               Many_Rows("<Receive_Frames>", 513, 2, R"(<row Enable="N" COBID="1"/>)",
                                         R"(<row Enable="N"/>)", "</Receive_Frames>")};
    const QString uplink_csv = folder + QStringLiteral("/uplink.csv");
    // The third data row has an empty FPort, like the plant's uplink row 3, and it is the row the
    // import case expects named.
    ws.Write(QStringLiteral("PROJECTS/Plant1/uplink.csv"),
             "Enable,StartByte,NumByte,OnChange,OnCMD,OnTimer,Time,FPort,Mnemonic\r\n"
             "Y,0,4,Y,N,N,,10,\r\nY,4,4,Y,N,N,,11,\r\nY,8,4,Y,N,N,,,\r\n");
    // The gap files are all Enable with empty fields in data row 2, followed by a full row.
    // ws.Write returns the path that the import actions pass on.
    const QString uplink_gap_csv =
        ws.Write(QStringLiteral("PROJECTS/Plant1/uplink_gap.csv"),
                 "Enable,StartByte,NumByte,OnChange,OnCMD,OnTimer,Time,FPort,Mnemonic\r\n"
                 "Y,0,4,Y,N,N,,10,\r\nY,,,,,,,,\r\nY,8,4,Y,N,N,,12,\r\n");
    const QString downlink_gap_csv = ws.Write(QStringLiteral("PROJECTS/Plant1/downlink_gap.csv"),
                                              "Enable,StartByte,NumByte,FPort,Mnemonic\r\n"
                                              "Y,1,2,3,\r\nY,,,,\r\nY,5,2,3,\r\n");
    const QString receive_csv = folder + QStringLiteral("/receive.csv");
    // The second data row has Dim 9, which is the row the receive import case expects named.
    ws.Write(QStringLiteral("PROJECTS/Plant1/receive.csv"),
             "Enable,COBID,CAN_Type,Dim,TimeOut,Byte1,Byte2,Byte3,Byte4,Byte5,Byte6,Byte7,Byte8,Mnemonic\r\n"
             "Y,1,,1,0,,,,,,,,,\r\nY,2,,9,0,,,,,,,,,\r\n");

    // OK runs the window's check; the last message shown is the text.
    const Message ok = [this](Rule_Window& w, Rule_Grid&) {
        w.Btn_OKClick();
        return tp.messages.Last();
    };
    const auto delete_row = [this](int row) -> Message {
        return [this, row](Rule_Window&, Rule_Grid& g) {
            // This queues false as the answer to the question the delete asks, so the question is
            // shown, and the answer sent to it is false.
            tp.messages.answers = {false};
            g.Grid_Delete_Row(row);
            return tp.messages.Last();
        };
    };
    // The warning the window showed as it opened.
    const Message opening = [this](Rule_Window&, Rule_Grid&) {
        // The earliest Warning in the log is the one raised while this case's window opened.
        for (const Message_Record& m : tp.messages.log)
            if (m.kind == Message_Record::Kind::Warning) return m.text;
        return QString();
    };
    const auto cli = [this](int (*command)(const QStringList&, cli::Io&), QStringList args,
                            QString part) -> Message {
        // The window and grid go unused, but the case still opened the window, so the grid shows
        // the N the command-line line must name.
        return [this, command, args, part](Rule_Window&, Rule_Grid&) {
            return Line_With(Cli(command, args), part);
        };
    };
    // A key typed into `row`, after the empty row that ends the list, then OK.
    const auto gap_question = [this](int row) -> Message {
        return [this, row](Rule_Window& w, Rule_Grid& g) {
            // The key is typed into the key column of a row after the empty row. If the paste is
            // refused, the result is empty, so Row_Named gives -1 and the case fails.
            g.Set_Current_Cell(row, Key_Column);
            if (!g.Paste_Text(QStringLiteral("7"))) return QString();
            // The answer false is queued for the question OK raises about those rows.
            tp.messages.answers = {false};
            w.Btn_OKClick();
            return tp.messages.Last();
        };
    };
    const auto import = [this](int grid, QString csv) -> Message {
        return [this, grid, csv](Rule_Window& w, Rule_Grid&) {
            // Showing a cell of grid 1, the downlink grid, makes it the target of the import
            // before Import_Csv runs.
            w.Show_Cell_At(grid, 1, 1);
            // A refused import yields an empty string rather than a stale message.
            return w.Import_Csv(csv) ? tp.messages.Last() : QString();
        };
    };
    const auto finding = [this](Map_Lane lane, int row) -> Message {
        // The map is read from the documents alone, not from the window.
        return [this, lane, row](Rule_Window&, Rule_Grid&) { return Map_Finding_Of(lane, row); };
    };

    const std::vector<Case> cases{
        {"uplink check", Rule_Table::Uplink, 3, {}, ok},
        {"downlink check", Rule_Table::Downlink, 2, {uplink_port, bad_downlink_row2}, ok},
        {"receive check",
         Rule_Table::Receive,
         3,
         {{"CAN_Rec_Frames.xml", R"(Dim="8" TimeOut="0" Byte1="10")", R"(Dim="9" TimeOut="0" Byte1="10")"}},
         ok},
        {"transmit check",
         Rule_Table::Transmit,
         2,
         {{"CAN_Send_Frames.xml", R"(COBID="514")", R"(COBID="5140")"}},
         ok},
        {"uplink delete question", Rule_Table::Uplink, 3, {}, delete_row(3)},
        {"downlink delete question", Rule_Table::Downlink, 1, {}, delete_row(1)},
        {"receive delete question", Rule_Table::Receive, 3, {}, delete_row(3)},
        {"transmit delete question", Rule_Table::Transmit, 2, {}, delete_row(2)},
        {"dropped-rules warning, uplink", Rule_Table::Uplink, 5, {uplink_gap_doc}, opening},
        {"dropped-rules warning, receive", Rule_Table::Receive, 2, {receive_gap_doc}, opening},
        {"map finding, uplink", Rule_Table::Uplink, 3, {}, finding(Map_Lane::Uplink, 3)},
        {"map finding, downlink",
         Rule_Table::Downlink,
         1,
         {{"LoRaWAN_SetAccess.xml", R"(StartByte="100" NumByte="2")", R"(StartByte="300" NumByte="2")"}},
         finding(Map_Lane::Downlink, 1)},
        {"map finding, transmit", Rule_Table::Transmit, 2, {}, finding(Map_Lane::Transmit, 2)},
        {"cli check, uplink failure",
         Rule_Table::Uplink,
         3,
         {},
         cli(cli::Run_Check, {folder}, "LoRaWAN_SetAccess.xml: Error")},
        {"cli check, uplink payload warning",
         Rule_Table::Uplink,
         3,
         {uplink_port},
         cli(cli::Run_Check, {folder}, "warning: Uplink row")},
        {"cli check, downlink failure",
         Rule_Table::Downlink,
         2,
         {uplink_port, bad_downlink_row2},
         cli(cli::Run_Check, {folder}, "LoRaWAN_SetAccess.xml: Error")},
        {"cli check, dropped rows",
         Rule_Table::Uplink,
         5,
         {uplink_gap_doc},
         cli(cli::Run_Check, {folder}, "LoRaWAN Uplink: rows")},
        {"cli import, uplink failure",
         Rule_Table::Uplink,
         3,
         {},
         cli(cli::Run_Import, {folder, "uplink", uplink_csv}, "Error row")},
        {"cli import, receive failure",
         Rule_Table::Receive,
         2,
         {},
         cli(cli::Run_Import, {folder, "receive", receive_csv}, "Error row")},
        // Uplink row 3 reads 10-58, of which receive row 3 writes 10-17.
        {"cli map, uplink", Rule_Table::Uplink, 3, {}, cli(cli::Run_Map, {folder}, "at 18-58:")},
        {"cli map, transmit", Rule_Table::Transmit, 2, {}, cli(cli::Run_Map, {folder}, "transmit frame row")},
        {"OK question, uplink", Rule_Table::Uplink, 5, {uplink_port}, gap_question(5)},
        {"OK question, receive", Rule_Table::Receive, 5, {}, gap_question(5)},
        {"import warning, downlink", Rule_Table::Downlink, 3, {}, import(1, downlink_gap_csv)},
        {"cli import, rows after an empty row",
         Rule_Table::Uplink,
         3,
         {},
         cli(cli::Run_Import, {folder, "uplink", uplink_gap_csv}, "follow")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh_Plant(c.edits);
        // The log is cleared before Open so that `opening` sees only this window's warnings, and
        // Last gives this case's message.
        tp.messages.Clear();
        const std::unique_ptr<Rule_Window> w = Open(c.table);
        // Downlink rules sit in the window's second grid; all other tables use the first.
        Rule_Grid& grid = *w->Grids()[c.table == Rule_Table::Downlink ? 1 : 0];
        const QString text = c.message(*w, grid);
        // Column 0 holds the N the window shows. The model row is 0-based, so grid row 3 is model
        // row 2.
        const int shown = grid.Model().data(grid.Model().index(c.grid_row - 1, 0)).toInt();
        // For example, a text reading "Error row 2!!" gives 2, and that must equal the N in model
        // row `c.grid_row - 1`.
        EXPECT_EQ(Row_Named(text), shown) << text.toStdString();
    }
}

} // namespace
} // namespace sw::test
