/*
 * Builds a commissioning report as one HTML string and can turn that HTML into a PDF.
 * Commissioning_Report_Html opens the configuration first and fails if it cannot. Each section
 * then appends to a shared Html builder in a fixed order: title, parameters, rules, data-memory
 * map, airtime, checks, bank images. Sections take the language table and file paths from
 * App_State, and the map and airtime sections write a paragraph with the reason when their input
 * cannot be read. Write_Commissioning_Report chooses HTML or PDF and writes the bytes, owner-only
 * when keys are shown in full.
 */
#include "report/commissioning_report.h"
#include "airtime/airtime_chart.h"
#include "airtime/airtime_texts.h"
#include "compare/config_diff.h"
#include "core/app_state.h"
#include "image/bank_listing.h"
#include "image/data_memory_map.h"
#include "image/data_memory_picture.h"
#include "report/configuration_check.h"
#include "rules/rule_columns.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

// The report is one QTextDocument (QtGui, which the program already links):
// written out as HTML, or printed to a QPdfWriter, which keeps the text as
// text, breaks the pages, numbers them and repeats a table's header rows.
// A separate PDF or HTML library would add a dependency and a second layout of
// the same content.

namespace sw {

namespace {

// Plain text goes through here before it enters the HTML, so characters such as < and & show as
// text rather than markup.
QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The HTML being built, a few helpers for what every section repeats.
class Html {
  public:
    // Level 1 is used once, for the report's title; sections default to level 2 and their
    // sub-headings use 3.
    void Heading(const QString& text, int level = 2) {
        html_ += QStringLiteral("<h%1>%2</h%1>\n").arg(level).arg(Escaped(text));
    }
    void Paragraph(const QString& text) { html_ += QStringLiteral("<p>%1</p>\n").arg(Escaped(text)); }
    // Items are escaped here, unlike table cells.
    void List(const QStringList& items) {
        html_ += QStringLiteral("<ul>\n");
        for (const QString& i : items)
            html_ += QStringLiteral("<li>%1</li>\n").arg(Escaped(i));
        html_ += QStringLiteral("</ul>\n");
    }
    // A table whose header row repeats on every page (QTextDocument takes
    // <thead> as the table's header rows). Cells are HTML already escaped.
    void Table(const QStringList& header, const std::vector<QStringList>& rows) {
        // Header captions are escaped here, but row cells are inserted as given. Callers therefore
        // pass rows through Escaped_Row, and Parameters_Section and Images_Section use this to put
        // <code> markup in a cell.
        html_ += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n"
                                "<thead><tr>");
        for (const QString& h : header)
            html_ += QStringLiteral("<th align=\"left\">%1</th>").arg(Escaped(h));
        html_ += QStringLiteral("</tr></thead>\n<tbody>\n");
        for (const QStringList& row : rows) {
            html_ += QStringLiteral("<tr>");
            for (const QString& cell : row)
                html_ += QStringLiteral("<td>%1</td>").arg(cell);
            html_ += QStringLiteral("</tr>\n");
        }
        html_ += QStringLiteral("</tbody></table>\n");
    }
    // Appends markup unescaped; used for the document head, the images and the closing tags.
    void Raw(const QString& html) { html_ += html; }
    const QString& Text() const { return html_; }

  private:
    QString html_;
};

// Escapes each cell of a row of plain text before it goes to Table.
QStringList Escaped_Row(const QStringList& cells) {
    QStringList out;
    for (const QString& c : cells)
        out << Escaped(c);
    return out;
}

// The widest a picture is shown in the report, in pixels: about the width of
// an A4 page's text.
constexpr int Max_Picture_Width = 680;

// Encodes the image as PNG in memory and embeds it as a base64 data URL, so the HTML needs no
// separate picture file.
QString Png_Data_Url(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// The title heading uses the same message as the page's <title>.
void Title_Section(Html& html, const App_State& state, const Report_Options& options) {
    const Language_Table& lang = state.Lang;
    html.Heading(lang.Message(Make_Error(Report_Entry::Title, state.Project_Name)), 1);
    // Without a workspace given, the one whose PROJECTS folder holds the
    // configuration.
    QString workspace = state.Exe_Dir;
    // For a configuration in C:/W/PROJECTS/Site, projects is C:/W/PROJECTS, and the workspace
    // becomes C:/W when Exe_Dir is empty.
    const QDir projects = QFileInfo(state.Project_Dir).dir();
    if (workspace.isEmpty() && projects.dirName() == QLatin1String("PROJECTS"))
        workspace = QFileInfo(projects.absolutePath()).path();
    // When there is neither, the cell names no workspace; paths are shown with the platform's
    // separators.
    workspace =
        workspace.isEmpty() ? lang.Text(Report_Entry::No_Workspace) : QDir::toNativeSeparators(workspace);
    // The time the report was made is printed in ISO 8601 form.
    html.Table({lang.Text(Report_Entry::Parameter), lang.Text(Report_Entry::Value)},
               {Escaped_Row({lang.Text(Report_Entry::Version), state.Local_Version}),
                Escaped_Row({lang.Text(Report_Entry::Made), options.made.toString(Qt::ISODate)}),
                Escaped_Row({lang.Text(Report_Entry::Workspace), workspace}),
                Escaped_Row({lang.Text(Report_Entry::Folder), QDir::toNativeSeparators(state.Project_Dir)})});
}

// A key parameter appears in full, inside <code>, only when show_keys is set. Otherwise an unset
// key says so and a set key shows only its length. Other parameters show their new value as text.
void Parameters_Section(Html& html, const Opened_Configuration& config, const Language_Table& lang,
                        bool show_keys) {
    html.Heading(lang.Text(Report_Entry::Parameters));
    std::vector<QStringList> rows;
    for (const Parameter_Difference& p : Configuration_Parameters(config.par)) {
        QString value;
        if (!p.is_key)
            value = Escaped(Parameter_Text(p, p.new_value, lang));
        else if (p.new_value.isEmpty())
            value = Escaped(lang.Text(Report_Entry::Key_Not_Set));
        else if (show_keys)
            value = QStringLiteral("<code>%1</code>").arg(Escaped(p.new_value));
        else
            value =
                Escaped(lang.Message(Make_Error(Report_Entry::Key_Set, QString::number(p.new_value.size()))));
        // simplified() turns any line breaks or runs of spaces in a caption into single spaces.
        rows.push_back({Escaped(lang.Text(p.label_entry).simplified()), value});
    }
    html.Table({lang.Text(Report_Entry::Parameter), lang.Text(Report_Entry::Value)}, rows);
}

// Lists the enabled rules of the four tables. Uplink and downlink test the Enable cell with
// Enable_Case::Any, receive and transmit with Exact, as the field's comment gives.
void Rules_Section(Html& html, const Opened_Configuration& config, const Language_Table& lang) {
    const struct {
        Rule_Table table;
        int heading;
        Enable_Case match; // as the image compiler takes the Enable cell
    } tables[] = {
        {Rule_Table::Uplink, Report_Entry::Uplink, Enable_Case::Any},
        {Rule_Table::Downlink, Report_Entry::Downlink, Enable_Case::Any},
        {Rule_Table::Receive, Report_Entry::Receive, Enable_Case::Exact},
        {Rule_Table::Transmit, Report_Entry::Transmit, Enable_Case::Exact},
    };
    for (const auto& t : tables) {
        html.Heading(lang.Text(t.heading));
        const Csv_Table csv = Rule_Csv_Table(t.table);
        const Column_Table& columns = *csv.columns;
        const Rule_Rows& rows = config.Rows(t.table);
        // Column N, then every column the window shows but Enable (each rule
        // listed is enabled).
        std::vector<int> shown;
        // Column 0 (N) always leads. The loop starts at Key_Column and stops at the shorter of the
        // column table and the rows' column count, so no column past either is read.
        QStringList header{lang.Text(columns[0].header_entry).simplified()};
        for (int c = Key_Column; c < std::min<int>(static_cast<int>(columns.size()), rows.Column_Count());
             ++c) {
            const Rule_Column& column = columns[static_cast<size_t>(c)];
            if (column.hidden) continue;
            shown.push_back(c);
            // A column with no entry, or whose entry text is empty, falls back to the CSV
            // attribute name at index c - 1.
            const QString caption =
                column.header_entry >= 0 ? lang.Text(column.header_entry).simplified() : QString();
            header << (caption.isEmpty()
                           ? QString::fromLatin1(csv.attributes[static_cast<size_t>(c) - 1].name)
                           : caption);
        }
        std::vector<QStringList> table_rows;
        // Rows run from 1 to Rule_List_End inclusive.
        for (int row = 1; row <= Rule_List_End(rows); ++row) {
            if (!Rule_Enabled(rows.Cell(row, Enable_Column), t.match)) continue;
            // The N value is computed from the table and row rather than read from a cell.
            QStringList cells{QString::number(Rule_Number(t.table, row))};
            for (const int c : shown) {
                const QString& cell = rows.Cell(row, c);
                // Check-box cells become the localized checked or unchecked word, tested with the
                // exact case whatever the table's Enable case is.
                if (columns[static_cast<size_t>(c)].kind == Column_Kind::Check_Box)
                    cells << lang.Text(Rule_Enabled(cell, Enable_Case::Exact) ? Diff_Entry::Checked
                                                                              : Diff_Entry::Unchecked);
                else
                    cells << cell;
            }
            table_rows.push_back(Escaped_Row(cells));
        }
        // A table with no enabled rule is replaced by a paragraph, so each of the four headings is
        // followed by something.
        if (table_rows.empty())
            html.Paragraph(lang.Text(Report_Entry::No_Rules));
        else
            html.Table(header, table_rows);
    }
}

void Map_Section(Html& html, const App_State& state) {
    const Language_Table& lang = state.Lang;
    html.Heading(lang.Text(Report_Entry::Map));
    // Read from the receive, send and access documents. If the map cannot be read, its failure is
    // wrapped in a paragraph and the section ends with no findings, picture or table.
    const Result<Data_Memory_Map> map =
        Read_Data_Memory_Map(state.CAN_Rec_File, state.CAN_Send_File, state.LoRaWAN_Access_File);
    if (!map) {
        html.Paragraph(lang.Message(Wrap_Error(Map_Entry::Unusable, map.Failure())));
        return;
    }
    html.Heading(lang.Text(Report_Entry::Findings), 3);
    QStringList findings;
    for (const Map_Finding& f : map.Value().findings)
        findings << Finding_Text(f, lang);
    // An empty findings list still shows one item saying there are none.
    if (findings.isEmpty()) findings << lang.Text(Map_Entry::No_Findings);
    html.List(findings);
    // The picture as the window exports it, then the positions it draws in
    // words.
    // A wide map is scaled to the page's width.
    const QImage picture = Map_Image(map.Value(), nullptr, lang);
    // The height keeps the aspect ratio through integer division: a 1360 by 500 picture is shown
    // at 680 by 250. max(width, 1) keeps a zero-width picture from dividing by zero, and the PNG
    // itself stays at full size.
    const int width = std::min(picture.width(), Max_Picture_Width);
    html.Raw(QStringLiteral("<p><img src=\"%1\" width=\"%2\" height=\"%3\"/></p>\n")
                 .arg(Png_Data_Url(picture))
                 .arg(width)
                 .arg(picture.height() * width / std::max(picture.width(), 1)));
    html.Paragraph(lang.Text(Report_Entry::Map_As_Table));
    std::vector<QStringList> rows;
    for (const Map_Position& p : map.Value().positions) {
        QStringList writers;
        QStringList readers;
        // Each touch goes to the writers or readers column by its lane, several joined by
        // semicolons.
        for (const Map_Touch& t : p.touches)
            (Is_Writer(t.lane) ? writers : readers) << Touch_Text(t, lang);
        rows.push_back(Escaped_Row({QString::number(p.position), writers.join(QStringLiteral("; ")),
                                    readers.join(QStringLiteral("; "))}));
    }
    // No table when the map has no positions.
    if (!rows.empty())
        html.Table({lang.Text(Report_Entry::Position), lang.Text(Report_Entry::Written_By),
                    lang.Text(Report_Entry::Read_By)},
                   rows);
}

// A failure reading the ParGen or access document ends the section with its message. Otherwise the
// section shows header lines, the table when it has rows, the budget lines, findings under their
// own heading only when there are any, and the chart.
void Airtime_Section(Html& html, const App_State& state) {
    const Language_Table& lang = state.Lang;
    html.Heading(lang.Text(Report_Entry::Airtime));
    const Airtime_Inputs inputs = Read_Airtime_Inputs(state.ParGen_File, state.LoRaWAN_Access_File, lang);
    if (!inputs.failure.isEmpty()) {
        html.Paragraph(inputs.failure);
        return;
    }
    const Airtime_Report report = Compute_Airtime(inputs, Airtime_Policy::None);
    for (const QString& line : Airtime_Header_Lines(report, lang))
        html.Paragraph(line);
    const Airtime_Table table = Make_Airtime_Table(report, lang);
    if (!table.rows.empty()) {
        std::vector<QStringList> rows;
        for (const QStringList& r : table.rows)
            rows.push_back(Escaped_Row(r));
        html.Table(table.header, rows);
    }
    for (const QString& line : Airtime_Budget_Lines(report, lang))
        html.Paragraph(line);
    QStringList findings;
    for (const Airtime_Finding& f : report.findings)
        findings << Airtime_Finding_Line(f, report, lang);
    if (!findings.isEmpty()) {
        html.Heading(lang.Text(Report_Entry::Findings), 3);
        html.List(findings);
    }
    const Airtime_Chart chart = Draw_Airtime_Chart(report, lang);
    // A chart drawn with no area gets a paragraph in its place instead of an empty image.
    if (chart.width <= 0 || chart.height <= 0) {
        html.Paragraph(lang.Text(Report_Entry::No_Chart));
        return;
    }
    html.Paragraph(lang.Text(Report_Entry::Chart_Caption));
    // The chart as a PNG inside the document, so that the HTML file stands
    // alone, at the size it is drawn.
    html.Raw(QStringLiteral("<p><img src=\"%1\" width=\"%2\" height=\"%3\"/></p>\n")
                 .arg(Png_Data_Url(Airtime_Chart_Image(chart)))
                 .arg(chart.width)
                 .arg(chart.height));
}

// Each checked document becomes one row; failures and warnings carry the check's own text inside
// the localized message.
void Checks_Section(Html& html, const App_State& state) {
    const Language_Table& lang = state.Lang;
    html.Heading(lang.Text(Report_Entry::Checks));
    std::vector<QStringList> rows;
    for (const Check_Line& line : Check_Configuration(state).lines) {
        QString result;
        switch (line.kind) {
        case Check_Kind::Passed:
            result = lang.Text(Report_Entry::Ok);
            break;
        case Check_Kind::Absent:
            result = lang.Text(Report_Entry::Not_Present);
            break;
        case Check_Kind::Failed:
            result = lang.Message(Make_Error(Report_Entry::Failed, line.text));
            break;
        case Check_Kind::Warning:
            result = lang.Message(Make_Error(Report_Entry::Warning, line.text));
            break;
        }
        rows.push_back(Escaped_Row({line.document, result}));
    }
    html.Table({lang.Text(Report_Entry::Document), lang.Text(Report_Entry::Result)}, rows);
}

// A bank image counts as stale when it was modified before the newest of the four documents. When
// none of them is a file, each built image counts as current.
void Images_Section(Html& html, const App_State& state) {
    const Language_Table& lang = state.Lang;
    html.Heading(lang.Text(Report_Entry::Images));
    // The newest document: an image older than it no longer holds what the
    // documents say.
    QDateTime newest;
    for (const QString& path :
         {state.ParGen_File, state.LoRaWAN_Access_File, state.CAN_Rec_File, state.CAN_Send_File}) {
        const QFileInfo info(path);
        if (info.isFile() && (!newest.isValid() || info.lastModified() > newest))
            newest = info.lastModified();
    }
    const QDir bin(QDir(state.Project_Dir).filePath(QStringLiteral("bin")));
    std::vector<QStringList> rows;
    // Exactly the two bank files in the project's bin folder are listed. A missing one gets a row
    // with its name and a not-built state, with the other four cells blank.
    for (const char* name : {"bank1.bin", "bank2.bin"}) {
        const QString file = QString::fromLatin1(name);
        const QFileInfo info(bin.filePath(file));
        if (!info.isFile()) {
            rows.push_back(Escaped_Row({file, lang.Text(Report_Entry::Not_Built), {}, {}, {}, {}}));
            continue;
        }
        const Result<QByteArray> bytes = Read_Bank_File(info.filePath());
        QString state_text = newest.isValid() && info.lastModified() < newest
                                 ? lang.Text(Report_Entry::Stale)
                                 : lang.Text(Report_Entry::Current);
        QString checksum;
        QString sha;
        // An unreadable image shows the read failure in place of stale or current and leaves
        // checksum and SHA-256 blank. Its size and date still come from the file information.
        if (!bytes) {
            state_text = lang.Message(Wrap_Error(Report_Entry::Unreadable_Image, bytes.Failure()));
        } else {
            // The checksum cell reports no checksum, the stored value when it matches, or the
            // stored and computed values when they differ.
            const std::optional<Bank_Checksum> sum = Read_Bank_Checksum(bytes.Value());
            if (!sum)
                checksum = lang.Text(Report_Entry::No_Checksum);
            else if (sum->Correct())
                checksum =
                    lang.Message(Make_Error(Report_Entry::Checksum_Right, QString::number(sum->stored)));
            else
                checksum = lang.Message(Make_Error(Report_Entry::Checksum_Wrong, QString::number(sum->stored),
                                                   QString::number(sum->sum)));
            sha = QString::fromLatin1(
                QCryptographicHash::hash(bytes.Value(), QCryptographicHash::Sha256).toHex());
        }
        QStringList row = Escaped_Row(
            {file, state_text, lang.Message(Make_Error(Report_Entry::Bytes, QString::number(info.size()))),
             info.lastModified().toString(Qt::ISODate), checksum});
        // The hash is hexadecimal only, so it is added as <code> markup after Escaped_Row.
        row << QStringLiteral("<code>%1</code>").arg(sha);
        rows.push_back(row);
    }
    html.Table({lang.Text(Report_Entry::File), lang.Text(Report_Entry::State), lang.Text(Report_Entry::Size),
                lang.Text(Report_Entry::Modified), lang.Text(Report_Entry::Checksum),
                lang.Text(Report_Entry::Sha256)},
               rows);
}

} // namespace

// Fails only when the configuration cannot be opened, wrapping that failure; no section after that
// can fail the report. The inline style sets small table text and a grey header background, and
// the PDF is laid out from this same HTML.
Result<QString> Commissioning_Report_Html(const App_State& state, const Report_Options& options) {
    const Result<Opened_Configuration> config = Open_Configuration(state.Project_Dir);
    if (!config) return Wrap_Error(Report_Entry::Not_Made, config.Failure());
    const Language_Table& lang = state.Lang;
    Html html;
    html.Raw(QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>%1</title>\n"
                            "<style>body { font-family: sans-serif; } code { font-family: monospace; } "
                            "td, th { font-size: 7pt; } th { background-color: #e8e8e8; }</style>\n"
                            "</head>\n<body>\n")
                 .arg(Escaped(lang.Message(Make_Error(Report_Entry::Title, state.Project_Name)))));
    Title_Section(html, state, options);
    Parameters_Section(html, config.Value(), lang, options.show_keys);
    Rules_Section(html, config.Value(), lang);
    Map_Section(html, state);
    Airtime_Section(html, state);
    Checks_Section(html, state);
    Images_Section(html, state);
    html.Raw(QStringLiteral("</body>\n</html>\n"));
    return html.Text();
}

// Lays out the HTML on A4 or Letter pages in memory. The inner block ends the writer and the
// document before the byte array is checked, and an empty result is reported as Pdf_Failed.
Result<QByteArray> Report_Pdf(const QString& html, Report_Page page) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(page == Report_Page::Letter ? QPageSize::Letter : QPageSize::A4));
        // QTextDocument::print keeps a 2 cm margin of its own.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        writer.setCreator(QStringLiteral("SW52L07"));
        QTextDocument document;
        document.setHtml(html);
        // The PDF's title metadata is the HTML's <title>, read back from the parsed document.
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        // <thead> makes a header row; set it on every table in case the HTML
        // reader leaves it out, so that it repeats on each page.
        for (QTextFrame* frame : document.rootFrame()->childFrames()) {
            if (auto* table = qobject_cast<QTextTable*>(frame)) {
                QTextTableFormat format = table->format();
                format.setHeaderRowCount(1);
                table->setFormat(format);
            }
        }
        // A document without a page size of its own is laid out on the
        // writer's pages, and each page gets its number at the bottom.
        document.print(&writer);
    }
    if (pdf.isEmpty()) return Make_Error(Report_Entry::Pdf_Failed);
    return pdf;
}

// Builds the HTML first, so a configuration that cannot be opened fails before any file is
// written. With show_keys the file is written owner-only, since it may hold keys in full. The wait
// argument is passed to Write_Export_File unchanged.
Status Write_Commissioning_Report(const App_State& state, const QString& path, Report_Format format,
                                  const Report_Options& options, Pipe_Wait wait) {
    const Result<QString> html = Commissioning_Report_Html(state, options);
    if (!html) return html.Failure();
    QByteArray data;
    if (format == Report_Format::Html) {
        data = html.Value().toUtf8();
    } else {
        Result<QByteArray> pdf = Report_Pdf(html.Value(), options.page);
        if (!pdf) return pdf.Failure();
        data = std::move(pdf).Value();
    }
    return Write_Export_File(state, path, data, wait,
                             options.show_keys ? File_Access::Owner_Only : File_Access::Usual);
}

} // namespace sw
