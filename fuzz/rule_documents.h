#pragma once
// The round trip every rule-document target checks.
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

} // namespace sw::fuzz
