// English defaults of the added texts: the messages, questions and captions
// this program shows beyond the 6300-entry table. They are entries from 10000
// up, translated by the same language files ("STR10000=...").
//
// Each area owns a block of 100 entries so that additions never renumber
// another area's texts. Entry numbers are part of the language-file format:
// never reuse or renumber one. A text may hold %1, %2 ... for values that the
// caller fills in with QString::arg. A text is one line (a language-file line
// cannot hold a line break); a message of several paragraphs joins entries.
#include "lang/language_table.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace sw {

namespace {

// One default text: its entry number and a view of a UTF-16 string literal. The literal has static
// storage, so the view stays valid for the whole run and the table can be constexpr.
struct Added_Entry {
    // Must lie within Language_Table::Added_First to Added_Last and be greater than the entry
    // before it. The static_assert below enforces both rules.
    int number;
    // Kept as UTF-16 code units, so Added_Default_Text can wrap the text in a QStringView without
    // converting it.
    std::u16string_view text;
};

// Sorted by entry number, each number once.
// clang-format off
constexpr Added_Entry Added_Texts[] = {
    // Settings and documents that cannot be used (10000-10049)
    {10000, u"The settings file \"%1\" could not be used. %2 The default settings apply; the file is kept as \"%3\"."},
    {10002, u"It is not well-formed XML: %1 at line %2, column %3."},
    {10003, u"It does not begin with its root element: something such as an XML declaration or a comment comes first."},
    {10004, u"The settings file \"%1\" could not be used. %2 The default settings apply. %3"},
    {10005, u"\"%1\" could not be kept as \"%2\" (%3), so it is not replaced."},
    {10010, u"The general parameters file \"%1\" could not be used. %2"},
    {10011, u"The fields show their default values. OK keeps the old file beside the new one, under its name followed by \".unreadable\"."},
    {10012, u"The fields keep the values they held before. OK keeps the old file beside the new one, under its name followed by \".unreadable\"."},
    {10013, u"The rules open with the port fixed and no payload size. Save the general parameters again in \"Set Communication\"."},
    {10020, u"The folder \"%1\" could not be created (%2); bank1.bin and bank2.bin are not saved."},
    {10021, u"The configuration images were not saved. To update the firmware alone, choose \"%1\"."},
    {10022, u"The images could not be put in place in \"%1\": %2."},
    {10049, u"%1 %2"}, // two messages told at once

    // Writing and reading files (10050-10099)
    {10050, u"Cannot write \"%1\": %2."},
    {10051, u"Cannot read \"%1\": %2."},
    {10052, u"\"%1\" is not an ordinary file; it is not read."},
    {10053, u"\"%1\" is not read: it holds %2 bytes, more than the %3 bytes such a file may hold."},
    {10054, u"\"%1\" is not well-formed XML: %2 (line %3, column %4)."},
    {10055, u"\"%1\" is not a bank1.bin or bank2.bin image: it holds %2 bytes; an image holds 2048 or 40960 bytes."},
    {10056, u"\"%1\" is not an ordinary file; it is not replaced."},
    {10057, u"\"%1\" is neither a file nor a pipe or terminal; nothing is written to it."},
    {10058, u"\"%1\" is one of the configuration's own files; export to another file."},
    {10059, u"\"%1\" is not written: it would hold %2 bytes, more than the %3 bytes a document may hold."},
    {10060, u"\"%1\" is a pipe that no program reads from; nothing is written to it."},

    // Rule grids (10100-10199)
    {10100, u"The changes have not been saved. Discard them and close the window?"},
    {10101, u"%1: the document does not begin with its root element."},
    {10102, u"%1: the document has no \"%2\" section."},
    {10103, u"The document cannot be used: %1"},
    {10104, u"The list opens empty. If you save it, the old file is kept beside the new one under its name followed by \".unreadable\"."},
    {10106, u"Warning!! The document holds more rules than the list has rows. If you save, these rows of the document are lost:"},
    {10107, u"rows %1 to %2 (%3 in all): the list ends at row %1, whose %4 is empty"},
    {10108, u"rows %1 to %2 (%3 in all): the list has %4 rows"},
    {10109, u"row %1: the list has %2 rows"},
    {10110, u"Rows %1–%2 follow an empty row and will not be saved. Save the rows before it?"},
    {10111, u"Row %1 follows an empty row and will not be saved. Save the rows before it?"},
    {10112, u"Rows %1–%2 will not be saved: the rules end at row %1, whose %3 is empty. Save the rows before it?"},
    {10113, u"Row %1 will not be saved: its %2 is empty. Save the rows before it?"},
    {10140, u"!! CobID must be between %1 and %2"},
    {10141, u"\"%1\" is not in the list: a byte position is None or a number from 0 to %2. The cell keeps its value."},
    {10160, u"(the Max per rule: the Max Payload Size %1 less the 2 bytes the gateway adds)"},

    // Spreadsheets: CSV and clipboard (10200-10299)
    {10200, u"line %1: a quoted field has no closing quote"},
    {10201, u"line %1: a closing quote is followed by text before the next separator"},
    {10202, u"The file is not UTF-8 text."},
    {10203, u"The file is empty: its first line must name the columns."},
    {10204, u"line 1: \"%1\" is not a column of this list"},
    {10205, u"line 1: the column \"%1\" is named twice"},
    {10206, u"line 1: the column \"%1\" is missing"},
    {10207, u"line %1: %2 fields, but the first line names %3 columns"},
    {10208, u"line %1: the list has only %2 rows"},
    {10209, u"line %1, column %2 (%3): \"%4\" is not accepted"},
    {10210, u"The file was not imported, the list is unchanged: %1"},
    {10212, u"Nothing was pasted: line %1, column %2 (%3): \"%4\" is not accepted"},
    {10213, u"Nothing was pasted: line %1 of the text reaches past the last row or column of the list"},
    {10214, u"Export CSV..."},
    {10215, u"Import CSV..."},
    {10216, u"CSV files (*.csv)"},
    {10220, u"Rows %1–%2 follow an empty row and would not be saved; nothing was written."},
    {10221, u"Row %1 follows an empty row and would not be saved; nothing was written."},
    {10222, u"The file was imported, but rows %1–%2 follow an empty row: saving keeps only the rows before it."},
    {10223, u"The file was imported, but row %1 follows an empty row: saving keeps only the rows before it."},
    {10224, u"The file was imported, but rows %1–%2 will not be saved: the rules end at row %1, whose %3 is empty."},
    {10225, u"The file was imported, but row %1 will not be saved: its %2 is empty."},
    {10226, u"Rows %1–%2 would not be saved: the rules end at row %1, whose %3 is empty; nothing was written."},
    {10227, u"Row %1 would not be saved: its %2 is empty; nothing was written."},

    // LoRaWAN identities and radio limits (10300-10399)
    {10300, u"%1 is empty (%2 hexadecimal digits expected)."},
    {10301, u"%1 holds a character that is not a hexadecimal digit (%2 characters, %3 hexadecimal digits expected)."},
    {10302, u"%1 holds %2 hexadecimal digits instead of %3."},
    {10303, u"The LoRaWAN identity of the selected activation method is not complete; the device will receive it as it stands:"},
    {10304, u"Build the images and go on all the same?"},
    {10305, u"warning: %1"},
    {10310, u"Uplink row %1: Number Byte %2 exceeds the %3 application bytes that band %4 allows at data rate %5."},
    {10311, u"Uplink row %1: Number Byte %2 exceeds the %3 application bytes that band %4 allows at data rate %5, the lowest, which the network may impose while adaptive data rate is on."},
    {10320, u"Max per rule: %1"},
    {10321, u"The most bytes one rule may carry (its Number Byte): the Max Payload Size less the 2 bytes the gateway adds."},
    {10322, u"\"%1\" cannot be typed here: only the hexadecimal digits 0 to 9 and A to F are allowed."},
    {10323, u"The field is full: it takes %1 hexadecimal digits."},
    {10324, u"Save the configuration all the same?"},

    // Device update (10400-10499)
    {10400, u"The updater program \"%1\" does not exist. Choose it in Software Options, or place Ethernet_Update.exe beside the configurator."},
    {10401, u"The updater program \"%1\" cannot be started: it is not an executable program."},
    {10402, u"The firmware file \"%1\" does not exist; the chosen update option sends the firmware."},
    {10403, u"The configuration image \"%1\" does not exist; the chosen update option sends the configuration."},
    {10404, u"The configuration image \"%1\" holds %2 bytes instead of %3; build the images again."},
    {10405, u"The updater \"%1\" is a Windows program and needs Wine, which was not found (Debian package \"wine\")."},
    {10406, u"The Windows form of the update files could not be obtained from winepath: %1"},
    {10407, u"The updater \"%1\" could not be started: %2"},
    {10408, u"The updater finished (exit status 0)."},
    {10409, u"The updater ended with exit status %1; the device may not be updated."},
    {10410, u"The updater was ended by signal %1; the device may not be updated."},
    {10411, u"The updater is still running after %1 s; the configurator no longer waits for it."},
    {10412, u"The updater is running..."},
    {10413, u"Elapsed time: %1 s"},
    {10414, u"Output of the updater:"},
    {10415, u"Updating the Device"},
    {10416, u"Close"},
    {10417, u"Updater program (empty: Ethernet_Update.exe beside the configurator):"},
    {10418, u"Browse..."},
    {10419, u"Choose the updater program"},
    {10420, u"The program that sends the images to the device; a Windows program is run through Wine"},
    {10421, u"The Windows form of the update files could not be obtained: winepath ended with exit status %1."},
    {10422, u"The Windows form of the update files could not be obtained: winepath gave %1 paths for %2 files."},
    {10423, u"The Windows form of the update files could not be obtained: winepath did not end within %1 s."},
    {10424, u"The Windows form of the update files could not be obtained: winepath was ended by signal %1."},
    {10425, u"Another update from this workspace is running (%1); waiting for it to end."},
    {10426, u"Another update from this workspace is running (%1); this update is not started."},
    {10430, u"%5: uplink rule N %1, Number Byte \"%2\", is not between 0 and %3, the Max per rule (the Max Payload Size %4 less the 2 bytes the gateway adds)."},
    {10431, u"The device's IP address: type it, or choose this configuration's address or the last one used."},
    {10432, u"this configuration's address"},
    {10433, u"the last address used"},
    {10434, u"The firmware file \"%1\" does not exist: only the configuration can be sent."},
    {10435, u"No firmware: %1 is missing."},

    // Data memory map (10500-10599)
    {10500, u"The data memory map cannot be made: %1"},
    {10501, u"receive frame row %1, Byte%2"},
    {10502, u"transmit frame row %1, Byte%2"},
    {10503, u"uplink rule row %1"},
    {10504, u"downlink rule row %1"},
    {10505, u"Written by more than one rule at %1: %2"},
    {10506, u"Read but never written at %1: %2"},
    {10507, u"Written but never read at %1: %2"},
    {10508, u"Overlapping LoRaWAN ranges at %1: %2"},
    {10509, u"No findings."},
    {10510, u"CAN Receive"},
    {10511, u"LoRaWAN Downlink"},
    {10512, u"LoRaWAN Uplink"},
    {10513, u"CAN Transmit"},
    {10514, u"receive frame row %1"},
    {10515, u"transmit frame row %1"},
    {10516, u"Data Memory Map"},
    {10517, u"Refresh"},
    {10518, u"Export PNG..."},
    {10519, u"Export SVG..."},
    {10520, u"Position %1: %2"},
    {10521, u"Position %1: no rule uses it."},
    {10522, u"Findings (double-click one to open its rule):"},
    {10523, u"The picture could not be saved: %1"},
    {10524, u"Shows which rules write and read each data memory position, and where they clash"},
    {10525, u"Close"},
    {10526, u"Point at a position to see which rules use it."},
    {10540, u"Data Memory Map: %1"},
    {10541, u"%1: positions its rules write"},
    {10542, u"%1: positions its rules read"},
    {10543, u"Clash: written by more than one rule, or overlapping LoRaWAN ranges"},
    {10544, u"Notice: read but never written, or written but never read"},
    {10545, u"Findings:"},

    // Desktop integration and workspace (10600-10699)
    {10600, u"The workspace folder \"%1\" cannot be used: %2. Configurations and settings cannot be saved there; start the configurator with --workspace FOLDER to use another folder."},
    {10601, u"Workspace :"},
    {10602, u"The name is too long: a configuration name may take %1 bytes as a file name (%1 letters A to Z, fewer for other letters); this one takes %2."},
    {10603, u"Another configurator is using this workspace (%1). You may go on; settings and configurations saved in one can overwrite those saved in the other."},
    {10620, u"No configuration is open: create or open one in step 1."},
    {10621, u"A configuration name cannot be \".\" or \"..\", nor hold a control character or any of these characters: %1"},
    {10640, u"No language files"},

    // Images, echo and other messages of the core (10700-10799)
    {10700, u"%1: the document does not begin with its root element (something such as an XML declaration or a comment comes first); the image is not built from it"},
    {10701, u"%1: the document has no %2 element"},
    {10702, u"%1: %2 holds %3 characters; the field takes at most %4 hexadecimal digits"},
    {10703, u"%1: %2 enabled frames; the image holds at most %3 CAN frames"},
    {10704, u"%1: %2 enabled frames, after %3 receive frames; the image holds at most %4 CAN frames"},
    {10705, u"%1: %2 enabled uplink rules; the image holds at most %3"},
    {10706, u"%1: %2 enabled downlink rules; the image holds at most %3"},
    {10707, u"Internal error: the images have the wrong size; nothing is saved"},
    {10708, u"No configuration is active; the images are not saved"},
    {10709, u"The images are incomplete; nothing is saved"},
    {10710, u"%1: the element \"%2\" is missing"},
    {10711, u"Error"},
    {10712, u"Warning"},
    {10713, u"Confirm"},
    {10714, u"\"%1\" is not an IPv4 address"},
    {10715, u"The echo data is too long"},
    {10716, u"ICMP echo is not available on this system (%1)"},
    {10717, u"ICMP echo is not available on this system (%1; %2)"},
    {10718, u"ICMP datagram socket: %1"},
    {10719, u"raw ICMP socket: %1"},
    {10720, u"Cannot send an echo request to %1: %2"},
    {10722, u"Receiving the echo reply failed: %1"},
    {10723, u"%1 bytes: neither a bank1.bin (2048 bytes) nor a bank2.bin (40960 bytes)"},
    {10724, u"%1, process %2 on %3"},
    {10725, u"a program that could not be identified"},
    {10726, u"The lock file \"%1\" could not be made; check that its folder can be written."},
    {10727, u"The configuration \"%1\" is being changed by another program (%2); nothing was changed."},

    // Documents changed by another program while a window holds them (10800-10899)
    {10800, u"\"%1\" was changed by another program since this window opened it."},
    {10801, u"Overwrite replaces it with this window's values. Reload shows what the file holds now and drops this window's changes. Cancel goes back to the window."},
    {10802, u"Overwrite"},
    {10803, u"Reload"},
    {10804, u"Cancel"},

    // Airtime and radio budget (10900-10999)
    {10900, u"Band %1 has no data rate %2: the time on air of its uplinks is not known."},
    {10901, u"Uplink rule %1: data rate %2 of band %3 is for downlinks only; the device cannot send the rule's frames."},
    {10902, u"Uplink rule %1: its frame takes %2 ms on air at data rate %3, more than the %4 ms dwell time of band %5; the device cannot send it."},
    {10903, u"Uplink rule %1: its frame takes %2 ms on air at data rate %3, more than the %4 ms dwell time; band %5 leaves the dwell time to the network, and where the network sets it (as many do) the device cannot send the frame."},
    {10904, u"Uplink rule %1: its timer period of %2 s is shorter than the %3 s that %4 makes the device wait after each of its frames (%5 ms on air at data rate %6)."},
    {10905, u"The timer uplinks take %2 s of airtime a day (%1), more than the %3 s a day that %4 allows."},
    {10906, u"Uplink rule %1: with adaptive data rate on, the network may impose data rate %2, where the frame takes %3 ms on air, more than the %4 ms dwell time of band %5."},
    {10907, u"Uplink rule %1: with adaptive data rate on, the network may impose data rate %2, where the frame takes %3 ms on air; its timer period of %4 s is then shorter than the %5 s that %6 makes the device wait after each frame."},
    {10908, u"With adaptive data rate on, the network may impose data rate %2, where the timer uplinks would take %3 s of airtime a day (%1), more than the %4 s a day that %5 allows."},
    {10909, u"the %1 % duty cycle of band %2"},
    {10910, u"the fair-use policy of The Things Network"},
    {10911, u"rule %1"},
    {10912, u"rules %1"},
    {10920, u"Rule"},
    {10921, u"Bytes"},
    {10922, u"FRMPayload"},
    {10923, u"PHY"},
    {10924, u"ToA ms"},
    {10925, u"DR%1 ms"},
    {10926, u"Sent on"},
    {10927, u"Uplinks/day"},
    {10928, u"Airtime/day s"},
    {10929, u"Events/hour"},
    {10930, u"Events/day"},
    {10931, u"timer %1 s"},
    {10932, u"change"},
    {10933, u"command"},
    {10940, u"Band %1, data rate %2 (%3)"},
    {10941, u"LoRa SF%1/%2 kHz"},
    {10942, u"FSK 50 kbit/s"},
    {10943, u"modulation not known"},
    {10944, u"Adaptive data rate on: worst case at data rate %1 (%2), which the network may impose."},
    {10945, u"Timer airtime a day: %1 s of the %2 s that %3 allows."},
    {10946, u"Timer airtime a day: %1 s; band %2 sets no duty cycle for it."},
    {10947, u"No enabled uplink rules."},
    {10948, u"No findings."},
    {10950, u"cannot be sent: %1"},
    {10951, u"over budget: %1"},
    {10953, u"advice: %1"},
    {10954, u"Band %1: the uplink dwell time and the duty cycle are set by the network and the country, not by the band; the dwell time is shown where it would apply."},
    {10955, u"Band %1 listens before it talks: each frame waits for a free channel, which no budget here accounts for."},
    {10960, u"Uplink rule %1: %2 bytes of data in a frame of %3 bytes."},
    {10961, u"%1 ms on air at data rate %2."},
    {10962, u"Every %1 s: %2 uplinks and %3 s of airtime a day"},
    {10963, u"%1 % of the %2 s a day that %3 allows"},
    {10964, u"On a change or a command it may send at most %1 frames an hour and %2 a day within the budget."},
    {10965, u"On a change or a command: no budget limits how often it sends."},
    {10966, u"Not enabled: costed as if it were."},
    {10967, u"Past the end of the rule list (this row or one above it has no Start Byte): not saved; costed as if it were."},
    {10968, u"Uplink rule %1: its Number Byte is not a whole number, so its time on air is not known."},
    {10969, u"Uplink rule %1: type its Number Byte to see its time on air."},
    {10970, u"Airtime"},
    {10971, u"Time on air, duty cycle, dwell time and fair use of the uplink rules"},
    {10972, u"Count The Things Network's fair use (30 s of uplink airtime a day)"},
    {10973, u"Airtime a day of the timer rules"},
    {10974, u"All timer rules"},
    {10975, u"Rule %1"},
    {10976, u"No timer rules: nothing is sent on a schedule."},
    {10977, u"%1 s"},
    {10978, u"%1 s a day: %2"},
    {10979, u"Change and command rules send per event and are not drawn; the table gives the events the budget allows."},
    {10980, u"%1: airtime"},
    {10981, u"Findings:"},
    {10982, u"The time on air is not known: nothing is drawn."},
    // CAN databases (11100-11199)
    {11100, u"\"%1\", line %2: %3"},
    {11101, u"a message reads \"BO_ <id> <name>: <length> <sender>\""},
    {11102, u"a signal reads \"SG_ <name> [M|m<n>] : <start>|<length>@<0|1><+|-> (<factor>,<offset>) [<min>|<max>] \"<unit>\" <receivers>\""},
    {11103, u"signal %1 stands before any message"},
    {11104, u"identifier %1 is out of range for a %2-bit frame"},
    {11105, u"signal %1 does not fit in the %2 bytes of its message"},
    {11106, u"the statement that begins here never ends with \";\""},
    {11107, u"the message length %1 is not between 0 and 64"},
    {11108, u"signal %1 has %2 bits: a signal has 1 to 64"},
    {11109, u"this %1 statement cannot be read"},
    {11110, u"message %1 is defined twice"},
    {11111, u"the frame holds %1 bytes; signal %2 needs %3"},
    {11112, u"more than %1 messages and signals"},
    {11120, u"The %1 frames do not fit: the rule list ends at row %2 of %3."},
    {11121, u"The bytes do not fit: position %1 is past the last position %2."},
    {11122, u"Message %1 (%2) has %3 bytes: a frame row holds 1 to 8, so it is not imported."},
    {11123, u"No message is chosen."},
    {11124, u"The CAN database could not be kept in the configuration: %1"},
    {11125, u"The start position %1 is not between 0 and %2."},
    {11130, u"%1 %2-bit %3: %4 bytes, sender %5"},
    {11131, u", every %1 ms"},
    {11132, u" (not importable: a frame row holds 1 to 8 bytes)"},
    {11133, u"  %1: %2; %3, %4, factor %5, offset %6, unit \"%7\""},
    {11134, u"Intel"},
    {11135, u"Motorola"},
    {11136, u"signed"},
    {11137, u"unsigned"},
    {11138, u"Byte%1 bits %2–%3 (signal bits %4–%5)"},
    {11139, u", multiplexer"},
    {11140, u", when the multiplexer is %1"},
    {11141, u"Added %1 frames to \"%2\" from row %3; the database is kept as \"%4\"."},
    {11142, u"No message of the database has the identifier %1."},
    {11143, u"Would add %1 frames from row %2, positions from %3:"},
    {11150, u"Import from DBC: %1"},
    {11151, u"ID"},
    {11152, u"Name"},
    {11153, u"Length"},
    {11154, u"Sender"},
    {11155, u"Signals"},
    {11156, u"Positions"},
    {11157, u"Filter:"},
    {11158, u"First position:"},
    {11159, u"All bytes"},
    {11160, u"Only bytes that carry a signal"},
    {11161, u"%1 messages chosen: rows %2 to %3."},
    {11162, u"not importable (a frame row holds 1 to 8 bytes)"},
    {11163, u"OK"},
    {11164, u"Cancel"},
    {11165, u"%1 (%2-bit)"},
    {11166, u"Import from DBC…"},
    {11167, u"Add frames from a CAN database (DBC file) after the end of the list"},
    {11168, u"CAN databases (*.dbc);;All files (*)"},
    {11170, u"%1, bits %2–%3 of %4"},
    {11171, u"%1, bit %2 of %3"},
    {11172, u"%1, %2 %3/bit"},
    {11173, u"%1, %2/bit"},
    {11174, u"%1 — %2"},
    {11175, u"The CAN database of the configuration is not used: %1"},
};
// clang-format on

constexpr bool Is_Strictly_Sorted() {
    // Starting one below Added_First lets the first entry equal Added_First while still rejecting
    // anything lower.
    int previous = Language_Table::Added_First - 1;
    for (const Added_Entry& e : Added_Texts) {
        // Less-than-or-equal rejects both a duplicate and an entry out of order: 10049 followed by
        // 10049, or 10050 followed by 10022, ends the check with false.
        if (e.number <= previous || e.number > Language_Table::Added_Last) return false;
        previous = e.number;
    }
    // Reaching the end means every number rose strictly and none went past Added_Last.
    return true;
}
// Checked at compile time: the binary search in Added_Default_Text depends on this order, so a
// misplaced or repeated entry stops the build instead of turning up at run time.
static_assert(Is_Strictly_Sorted(), "added texts must be sorted by entry number, within the added block");

} // namespace

// Gives the span of entry numbers from Added_First through the last entry, gaps included, not the
// number of entries in the table.
int Added_Text_Count() {
    // For example, if Added_First is 10000, the last entry 11175 gives 11175 - 10000 + 1 = 1176,
    // although the table holds fewer entries. An empty table gives 0.
    return std::size(Added_Texts) == 0 ? 0
                                       : std::end(Added_Texts)[-1].number - Language_Table::Added_First + 1;
}

// Finds the text for entry n by binary search over the sorted table.
QString Added_Default_Text(int n) {
    // lower_bound gives the first entry whose number is not below n. For 10001, which the table
    // skips, that is 10002, which the check below then rejects.
    const auto it = std::lower_bound(std::begin(Added_Texts), std::end(Added_Texts), n,
                                     [](const Added_Entry& e, int key) { return e.number < key; });
    // A number in a gap, such as 10001, or one past the last entry, gets a single space rather
    // than an empty text.
    if (it == std::end(Added_Texts) || it->number != n) return QStringLiteral(" ");
    // The view spans exactly the literal's code units and needs no terminator. toString copies
    // them into a QString the caller owns.
    return QStringView(it->text.data(), static_cast<qsizetype>(it->text.size())).toString();
}

} // namespace sw
