#pragma once
// What the two CAN frame documents (CAN_Rec_Frames.xml, CAN_Send_Frames.xml)
// share: one description of such a table (its document, its grid, the texts
// of its editor and its checks), and the reader, the writer and the checks
// that every table runs from its description.
#include "rules/can_checks.h"
#include "rules/row_document.h"
#include "rules/row_operations.h"
#include "rules/rule_csv.h"
#include "rules/rule_rows.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace sw {

class Language_Table;
struct App_State;

// One CAN frame table.
struct CAN_Frame_Format {
    // The document and the rows of its grid.
    Flat_Rule_Document document;
    int max_byte; // memory positions offered in the byte lists

    // The editor: its objectName and its grid's, its CSV table, the document
    // it edits, its width.
    const char* window_name;
    const char* grid_name;
    Rule_Table csv_table;
    QString App_State::*file;
    int width;
    // Its texts: title, description, the six button captions and the six
    // button hints (consecutive entries each, from the first), and the
    // question before Delete Row.
    int title_entry;
    int desc_entry;
    int first_caption_entry;
    int first_hint_entry;
    int delete_entry;

    // The checks: the prefix of every message ("Error row "), the shared CAN
    // fields, and the time column checked from 0 to 100000000 with its reason.
    int prefix_entry;
    CAN_Check_Layout layout;
    int time_column;
    int time_entry;
    // When not 0: the time is checked only on a row whose cell of this column
    // is "Y" (after trimming, either case).
    int time_only_if_y = 0;
};

// The table's reset rows.
Rule_Rows New_CAN_Frame_Rows(const CAN_Frame_Format& table);

// Resets `rows` to the table's reset rows and fills them from the document at
// `path`. On a failure (`failure` set) the rows stay reset.
Rule_Document_Load Read_CAN_Frames(const CAN_Frame_Format& table, const QString& path, Rule_Rows& rows);

// The document for the rules of `rows` (rows 1 to the end of the rule list).
QByteArray CAN_Frames_Bytes(const CAN_Frame_Format& table, const Rule_Rows& rows);
// Writes it through the atomic writer.
Status Write_CAN_Frames(const CAN_Frame_Format& table, const QString& path, const Rule_Rows& rows);

// The checks of the editor's OK: the first failing rule, with its message and
// its cell, or nothing. The byte positions go from 0 to `table.max_byte` - 1.
std::optional<Rule_Failure> Find_CAN_Frame_Failure(const CAN_Frame_Format& table, const Rule_Rows& rows,
                                                   const Language_Table& lang);

} // namespace sw
