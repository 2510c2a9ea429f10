#pragma once
// The commissioning report of a configuration: what an installer hands over
// once a gateway is set up. One HTML document holds the communication
// parameters by the labels of Set Communication, the enabled rules of the four
// tables, the data memory map, the airtime table and chart, the checks and
// warnings, and the state of the built images; the PDF is that document
// printed, so both hold the same. No widgets: QTextDocument and QPdfWriter
// are QtGui.
#include "common/atomic_file.h"
#include "common/error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace sw {

struct App_State;

// Entries of the report's texts.
namespace Report_Entry {
inline constexpr int Title = 11500;            // "Commissioning report: %1"
inline constexpr int Version = 11501;          // "Program version"
inline constexpr int Made = 11502;             // "Made on"
inline constexpr int Workspace = 11503;        // "Workspace"
inline constexpr int Folder = 11504;           // "Configuration folder"
inline constexpr int Parameters = 11505;       // "Communication parameters"
inline constexpr int Parameter = 11506;        // "Parameter"
inline constexpr int Value = 11507;            // "Value"
inline constexpr int Key_Set = 11508;          // "set, %1 digits"
inline constexpr int Key_Not_Set = 11509;      // "not set"
inline constexpr int Uplink = 11510;           // "Uplink rules"
inline constexpr int Downlink = 11511;         // "Downlink rules"
inline constexpr int Receive = 11512;          // "Receive frames"
inline constexpr int Transmit = 11513;         // "Transmit frames"
inline constexpr int No_Rules = 11514;         // "No enabled rules."
inline constexpr int Map = 11515;              // "Data memory map"
inline constexpr int Findings = 11516;         // "Findings"
inline constexpr int Map_As_Table = 11517;     // "The map's picture is drawn as SVG, ..."
inline constexpr int Position = 11518;         // "Position"
inline constexpr int Written_By = 11519;       // "Written by"
inline constexpr int Read_By = 11520;          // "Read by"
inline constexpr int Airtime = 11521;          // "Airtime"
inline constexpr int Checks = 11522;           // "Checks and warnings"
inline constexpr int Document = 11523;         // "Document"
inline constexpr int Result = 11524;           // "Result"
inline constexpr int Ok = 11525;               // "ok"
inline constexpr int Not_Present = 11526;      // "not present"
inline constexpr int Warning = 10305;          // "warning: %1", as check and build warn
inline constexpr int Failed = 11528;           // "failed: %1"
inline constexpr int Images = 11529;           // "Images"
inline constexpr int File = 11530;             // "File"
inline constexpr int Size = 11531;             // "Size"
inline constexpr int Modified = 11532;         // "Modified"
inline constexpr int Checksum = 11533;         // "Checksum"
inline constexpr int Sha256 = 11534;           // "SHA-256"
inline constexpr int Not_Built = 11535;        // "not built"
inline constexpr int Stale = 11536;            // "older than the documents"
inline constexpr int Bytes = 11537;            // "%1 bytes"
inline constexpr int Checksum_Right = 11538;   // "%1 (correct)"
inline constexpr int Checksum_Wrong = 11539;   // "%1 (wrong: the bytes sum to %2)"
inline constexpr int No_Checksum = 11540;      // "none"
inline constexpr int Not_Made = 11541;         // "The report cannot be made: %1"
inline constexpr int Pdf_Failed = 11542;       // "The PDF could not be drawn."
inline constexpr int No_Workspace = 11543;     // "(none)"
inline constexpr int Button = 11544;           // "Report…"
inline constexpr int Hint = 11545;             // "Write a commissioning report ..."
inline constexpr int Save_Title = 11546;       // "Save Commissioning Report"
inline constexpr int State = 11547;            // "State"
inline constexpr int Current = 11548;          // "current"
inline constexpr int Unreadable_Image = 11549; // "cannot be read: %1"
inline constexpr int Chart_Caption = 11550;    // "Airtime a day of the timer rules against the budgets"
inline constexpr int No_Chart = 11551;         // "No timer rule: there is no chart to draw."
inline constexpr int Keys_Question = 11552;    // "Put the LoRaWAN keys themselves into the report? ..."
} // namespace Report_Entry

enum class Report_Page { A4, Letter };
enum class Report_Format { Pdf, Html };

struct Report_Options {
    bool show_keys = false; // the LoRaWAN keys themselves, in a fixed-width font
    Report_Page page = Report_Page::A4;
    QDateTime made = QDateTime::currentDateTime();
};

// The report of `state`'s configuration (its folder and document paths set),
// texts in `state.Lang`, as one HTML document. A document that cannot be
// read is the failure.
Result<QString> Commissioning_Report_Html(const App_State& state, const Report_Options& options);

// The HTML printed on pages of `page`'s size with page numbers, its tables'
// header rows repeated on every page, its text kept as text.
Result<QByteArray> Report_Pdf(const QString& html, Report_Page page);

// The report written to `path` (see Write_Export_File) as PDF or HTML; with
// the keys shown, readable by its owner only.
Status Write_Commissioning_Report(const App_State& state, const QString& path, Report_Format format,
                                  const Report_Options& options, Pipe_Wait wait = Pipe_Wait::Wait);

} // namespace sw
