#include "compare/config_diff.h"
#include "image/build_banks.h"
#include "report/commissioning_report.h"
#include "support/qt_printers.h"
#include "support/temp_workspace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace sw {
namespace {

using test::Temp_Workspace;
using test::Test_Data_Path;

// The plant configuration of the command-line tests, active in `ws`.
void Make_Plant(Temp_Workspace& ws) {
    const QString folder = ws.Make_Project(QStringLiteral("plant"));
    for (const char* name :
         {"ParGen.xml", "LoRaWAN_SetAccess.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml"})
        ASSERT_TRUE(QFile::copy(Test_Data_Path(QStringLiteral("cli/plant/") + QLatin1String(name)),
                                QDir(folder).filePath(QLatin1String(name))));
}

// Text compared without its blanks and with ligatures unfolded: a narrow
// table cell breaks a word over lines, and a PDF may set "fi" as one glyph.
QString Squeezed(const QString& text) {
    QString out = text.normalized(QString::NormalizationForm_KC);
    out.remove(QRegularExpression(QStringLiteral("\\s")));
    return out;
}

// The text of pages `first` to `last` (0: to the end) of a PDF, as
// pdftotext extracts it in the order it is drawn (a table cell's lines stay
// together); empty when it cannot run.
QString Pdf_Text(const QString& pdf, int first = 1, int last = 0) {
    QProcess p;
    QStringList args{QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(first)};
    if (last > 0) args << QStringLiteral("-l") << QString::number(last);
    p.start(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// What pdfinfo says of a PDF.
QString Pdf_Info(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

int Pdf_Pages(const QString& info) {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

bool Have_Poppler() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

// The text of an HTML report, read as XML: it must be well formed.
QString Html_Text(const QByteArray& html) {
    QXmlStreamReader xml(html);
    QString text;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::Characters) {
            text += xml.text();
            text += u' ';
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
    return text;
}

// What the plant's report must hold: every parameter's value, and each
// enabled rule's number and mnemonic.
struct Expected {
    QStringList present;
    QStringList absent;
};

Expected Plant_Expectations(const App_State& state, bool show_keys) {
    const Result<Opened_Configuration> config = Open_Configuration(state.Project_Dir);
    EXPECT_TRUE(config);
    Expected e;
    for (const Parameter_Difference& p : Configuration_Parameters(config.Value().par)) {
        e.present << state.Lang.Text(p.label_entry).simplified();
        if (p.is_key) {
            (show_keys ? e.present : e.absent) << p.new_value;
        } else {
            e.present << Parameter_Text(p, p.new_value, state.Lang);
        }
    }
    if (!show_keys) e.present << QStringLiteral("set, 32 digits");
    // The plant's enabled rules (tests/data/cli/plant) by their mnemonics;
    // its two disabled rules, both "Spare", are left out.
    e.present << QStringLiteral("Engine") << QStringLiteral("PDO1") << QStringLiteral("Setpoint")
              << QStringLiteral("Command");
    e.absent << QStringLiteral("Spare");
    return e;
}

void Expect_Holds(const QString& text, const Expected& e) {
    const QString squeezed = Squeezed(text);
    for (const QString& s : e.present)
        EXPECT_TRUE(squeezed.contains(Squeezed(s))) << "missing: " << s.toStdString();
    for (const QString& s : e.absent)
        EXPECT_FALSE(squeezed.contains(Squeezed(s))) << "shown: " << s.toStdString();
}

TEST(Commissioning_Report, PdfAndHtmlHoldEveryParameterAndRuleAndMaskKeysUnlessAsked) {
    for (const bool show_keys : {false, true}) {
        SCOPED_TRACE(show_keys ? "keys shown" : "keys masked");
        Temp_Workspace ws;
        Make_Plant(ws);
        Report_Options options;
        options.show_keys = show_keys;
        const QString html_path = ws.File(QStringLiteral("report.html"));
        const QString pdf_path = ws.File(QStringLiteral("report.pdf"));
        ASSERT_TRUE(Write_Commissioning_Report(ws.state, html_path, Report_Format::Html, options));
        ASSERT_TRUE(Write_Commissioning_Report(ws.state, pdf_path, Report_Format::Pdf, options));
        const Expected expected = Plant_Expectations(ws.state, show_keys);

        QFile html(html_path);
        ASSERT_TRUE(html.open(QIODevice::ReadOnly));
        const QByteArray html_bytes = html.readAll();
        Expect_Holds(Html_Text(html_bytes), expected);
        // Two pictures stand inside the file: the data memory map and the airtime chart.
        EXPECT_EQ(html_bytes.count("<img src=\"data:image/png;base64,"), 2);

        // A report with the keys is readable by its owner only.
        for (const QString& path : {html_path, pdf_path}) {
            const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
            EXPECT_EQ((QFile::permissions(path) & others) == 0, show_keys) << path.toStdString();
        }

        // Without poppler-utils the PDF's text cannot be read; the HTML and
        // the permissions above are still checked for both cases.
        if (Have_Poppler()) Expect_Holds(Pdf_Text(pdf_path), expected);
    }
    if (!Have_Poppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
}

TEST(Commissioning_Report, TellsImagesMissingStaleOrCurrent) {
    Temp_Workspace ws;
    Make_Plant(ws);
    Report_Options options;
    const auto text = [&] {
        const Result<QString> html = Commissioning_Report_Html(ws.state, options);
        EXPECT_TRUE(html);
        return html ? Html_Text(html.Value().toUtf8()) : QString();
    };
    EXPECT_EQ(text().count(QStringLiteral("not built")), 2);

    Bank_Images images;
    ASSERT_TRUE(Build_Banks(ws.state, images));
    ASSERT_TRUE(Save_Banks(ws.state, images));
    const QDir bin(QDir(ws.state.Project_Dir).filePath(QStringLiteral("bin")));
    // Both images an hour older than the documents: stale.
    for (const char* name : {"bank1.bin", "bank2.bin"}) {
        QFile f(bin.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    QString told = text();
    EXPECT_EQ(told.count(QStringLiteral("older than the documents")), 2);
    EXPECT_FALSE(told.contains(QStringLiteral("not built")));

    // Made again: current, with the checksum the device reads and the hash.
    ASSERT_TRUE(Save_Banks(ws.state, images));
    told = text();
    EXPECT_FALSE(told.contains(QStringLiteral("older than the documents")));
    EXPECT_EQ(told.count(QStringLiteral("current")), 2);
    EXPECT_EQ(told.count(QStringLiteral("(correct)")), 1); // bank2.bin has no checksum field
    for (const QByteArray& bytes : {images.bank1, images.bank2})
        EXPECT_TRUE(told.contains(
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())));
    EXPECT_TRUE(told.contains(QString::number(images.bank2.size()) + QStringLiteral(" bytes")));
}

TEST(Commissioning_Report, LongTableGrowsThePagesAndRepeatsItsHeaderOnEitherPaper) {
    if (!Have_Poppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const auto table = [](int rows) {
        QString html =
            QStringLiteral("<html><body><table><thead><tr><th>Kolumn Heading</th><th>Other</th></tr>"
                           "</thead><tbody>");
        for (int i = 0; i < rows; ++i)
            html += QStringLiteral("<tr><td>row %1</td><td>value</td></tr>").arg(i);
        return html + QStringLiteral("</tbody></table></body></html>");
    };
    QTemporaryDir dir;
    int pages[2] = {};
    const int rows[2] = {8, 512};
    const Report_Page paper[2] = {Report_Page::A4, Report_Page::Letter};
    const char* paper_name[2] = {"(A4)", "(letter)"};
    for (int i = 0; i < 2; ++i) {
        const Result<QByteArray> pdf = Report_Pdf(table(rows[i]), paper[i]);
        ASSERT_TRUE(pdf);
        const QString path = dir.filePath(QStringLiteral("t%1.pdf").arg(i));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf.Value());
        f.close();
        const QString info = Pdf_Info(path);
        EXPECT_TRUE(info.contains(QLatin1String(paper_name[i]))) << info.toStdString();
        pages[i] = Pdf_Pages(info);
        if (i == 1) {
            const QString second = Pdf_Text(path, 2, 2);
            EXPECT_TRUE(second.contains(QStringLiteral("Kolumn Heading"))) << second.left(300).toStdString();
            EXPECT_FALSE(second.contains(QStringLiteral("row 0\n")));
            EXPECT_TRUE(Pdf_Text(path).contains(QStringLiteral("row 511")));
        }
    }
    EXPECT_EQ(pages[0], 1);
    EXPECT_GT(pages[1], 5);
}

} // namespace
} // namespace sw
