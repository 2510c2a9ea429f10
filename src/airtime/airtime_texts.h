#pragma once
// The radio budget in words, as the command-line tool prints it and the
// windows show it: the per-rule table, the lines above and below it, each
// finding with its severity, and the one line the LoRaWAN rules window shows
// for the uplink rule being edited.
#include "airtime/airtime_budget.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace sw {

// The per-rule table: one header, one row per rule of the report, every cell
// a text ("-" where a figure does not apply).
struct Airtime_Table {
    QStringList header;
    std::vector<QStringList> rows;
    int trigger_column = 0; // the one text column after the rule's number
};
Airtime_Table Make_Airtime_Table(const Airtime_Report& report, const Language_Table& lang);

// The lines above the table: the band and its data rate, the worst case under
// adaptive data rate, and what the band leaves to the network.
QStringList Airtime_Header_Lines(const Airtime_Report& report, const Language_Table& lang);
// The lines below it: the timer rules' airtime a day against each budget.
QStringList Airtime_Budget_Lines(const Airtime_Report& report, const Language_Table& lang);
// A finding with its severity ("cannot be sent: ...").
QString Airtime_Finding_Line(const Airtime_Finding& finding, const Airtime_Report& report,
                             const Language_Table& lang);

// What the uplink rule in grid row `row` of `rules` costs on the radio, for the
// rules window: its frame and time on air, what a timer sends a day and its
// share of each budget, or how many events the budget leaves a change or
// command rule, and the findings that name it but the advice. The budget is that of the
// enabled rules; a rule that is not enabled is costed as if it were, and says
// so.
QString Uplink_Row_Airtime(const Airtime_Inputs& inputs, int row, Airtime_Policy policy,
                           const Language_Table& lang);

} // namespace sw
