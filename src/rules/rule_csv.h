#pragma once
// Rule tables as text for spreadsheets: CSV files (RFC 4180, UTF-8) that hold
// one rule per line under a line of column keys, and the tab-separated text of
// the clipboard. A value enters a cell only as typing would enter it.
#include "common/error.h"
#include "common/input_limits.h"
#include "rules/row_document.h"
#include "rules/rule_columns.h"
#include "rules/rule_rows.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <vector>

namespace sw {

// Entries of the messages about CSV files and pasted text.
namespace Csv_Entry {
inline constexpr int Open_Quote = 10200;    // "line %1: a quoted field has no closing quote"
inline constexpr int After_Quote = 10201;   // "line %1: a closing quote is followed by ..."
inline constexpr int Not_Utf8 = 10202;      // "The file is not UTF-8 text."
inline constexpr int Empty_File = 10203;    // "The file is empty: its first line must name the columns."
inline constexpr int Unknown_Key = 10204;   // "line 1: \"%1\" is not a column of this list"
inline constexpr int Twice_Key = 10205;     // "line 1: the column \"%1\" is named twice"
inline constexpr int Missing_Key = 10206;   // "line 1: the column \"%1\" is missing"
inline constexpr int Field_Count = 10207;   // "line %1: %2 fields, but the first line names %3 columns"
inline constexpr int Too_Many_Rows = 10208; // "line %1: the list has only %2 rows"
inline constexpr int Bad_Value = 10209;     // "line %1, column %2 (%3): \"%4\" is not accepted"
inline constexpr int Not_Imported = 10210;  // "The file was not imported, the list is unchanged: %1"
} // namespace Csv_Entry

// Splits CSV text into records of fields. The text is UTF-8, with or without a
// byte order mark; fields are separated by commas, or by semicolons when the
// first line holds a semicolon before any comma (outside quotes); a field in
// double quotes may hold separators, line breaks and doubled quotes; lines end
// with CRLF or LF. `first_lines` (when given) receives the line of the file on
// which each record begins, from 1. A `separator` given is used instead.
Result<std::vector<QStringList>> Parse_Csv(const QByteArray& bytes, std::vector<int>* first_lines = nullptr,
                                           QChar separator = {});

// CSV text of `records`: comma-separated, CRLF line ends, UTF-8 without a byte
// order mark; a field is quoted when it holds a comma, a semicolon, a quote, a
// line break or blanks at either end.
QByteArray Write_Csv(const std::vector<QStringList>& records);

// The text a cell takes when `text` is typed or pasted into a cell of `kind`,
// or nothing when the cell refuses it:
// - a text cell takes the text as it is, unless it holds a character an XML
//   document cannot hold (a control character other than tab, line feed and
//   carriage return, U+FFFE, U+FFFF);
// - a list cell takes the item the text picks as typing picks it
//   (Typed_List_Item), and an empty text stays empty;
// - a check box takes "Y" for "Y", "1" or "X", "N" for "N" or "0", and an empty
//   text stays empty, the case ignored.
std::optional<QString> Accepted_Cell_Text(Column_Kind kind, const QStringList& items, const QString& text);

// What a CSV file of one rule grid holds: its key line is "N" followed by the
// document's attribute names, which stay the same in every language.
struct Csv_Table {
    const Column_Table* columns = nullptr;
    std::span<const Row_Attribute> attributes; // columns 1 to last, in order
    std::vector<QStringList> items;            // by grid column; the list items of list columns
    int number_base = 1;                       // the N of grid row 1
};

// The four tables, their lists as the editors fill them.
enum class Rule_Table { Uplink, Downlink, Receive, Transmit };
Csv_Table Rule_Csv_Table(Rule_Table table);
// The table's name for files and the command line: "uplink", "downlink",
// "receive" or "transmit", the same in every language.
QString Rule_Table_Name(Rule_Table table);
// The number of data rows the table's grid has (the LoRaWAN grids by port mode).
int Rule_Table_Rows(Rule_Table table, bool fport_fixed);
// The number column N of grid row 1: 0 in the LoRaWAN grids, 1 in the CAN grids.
int Rule_Number_Base(Rule_Table table);
// The number a rule in grid row `grid_row` shows in its N column: the number
// every message, question and finding uses for it.
int Rule_Number(Rule_Table table, int grid_row);

// The CSV file of the rows of `rows` that matter: row 1 to the end of the rule
// list, or to the last used row when that is further. A cell that begins as a
// spreadsheet formula would (with "=", "+", "-", "@", a tab or a carriage
// return, after any quotes) is written behind one more "'", so that a
// spreadsheet shows it as text; import takes exactly that quote away again.
QByteArray Export_Rule_Csv(const Csv_Table& table, const Rule_Rows& rows);

// Reads a CSV file into `data_rows` reset rows, record after record from row 1.
// The first line names the columns by key ("N" may be missing; the order is
// free; every other key must be there once). Blank lines are skipped. Every
// value must be accepted by its cell (a text cell refuses the characters an
// XML document cannot hold); the first refusal is the failure. The file is
// read one record at a time: the rows kept bound the memory taken.
Result<Rule_Rows> Import_Rule_Csv(const Csv_Table& table, const QByteArray& bytes, int data_rows);

// The bytes of the CSV file at `path`: an ordinary file of at most
// Max_Csv_Bytes; anything else is refused without being read.
Result<QByteArray> Read_Csv_File(const QString& path);

// Tab-separated text as spreadsheets put it on the clipboard: one line per row,
// cells separated by tabs, LF or CRLF line ends, a final line break ending the
// last row; a cell holding a tab, a line break or a leading quote is quoted as
// in CSV. Text that is not well quoted splits at every tab and line break.
std::vector<QStringList> Split_Tab_Text(const QString& text);
QString Join_Tab_Text(const std::vector<QStringList>& rows);

} // namespace sw
