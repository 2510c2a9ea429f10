#pragma once
// The round trip every rule-document target checks.
#include "lang/language_table.h"
#include "rules/row_document.h"
#include "rules/rule_rows.h"

namespace sw::fuzz {

// The rows as the editor saves them: the rules up to the end of the rule list;
// every row after it as a reset row.
inline Rule_Rows Saved_Rules(Rule_Rows rows) {
    for (int r = Rule_List_End(rows) + 1; r <= rows.Row_Count(); ++r)
        rows.Reset_Row(r);
    return rows;
}

// The text of a document's failure, for the message of a failed check.
inline QString Failure_Text(const Rule_Document_Load& load) {
    return load.failure ? Default_Language_Table().Message(*load.failure) : QString();
}

} // namespace sw::fuzz
