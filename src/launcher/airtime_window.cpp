/*
 * Shows the airtime report of the current project's uplink rules and exports its chart. Refresh
 * reads the inputs from the project's files, computes the report under the chosen policy, and
 * fills the summary, the rules table, the budget text, the painted chart and the findings list
 * from that one report. Chart_View only points at the window's chart_ member, so every refresh
 * replaces chart_ and then points the view at it again. Activating a finding opens the rules
 * window at that rule. Export redraws the chart with a caption and writes it as PNG or SVG.
 */
#include "launcher/airtime_window.h"
#include "airtime/airtime_texts.h"
#include "core/export_names.h"
#include "launcher/data_memory_map_window.h"
#include "launcher/picture_export.h"
#include "rules/lora_access_document.h"
#include "rules/rule_csv.h"
#include "rules/rule_window.h"
#include "shell/window_util.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <functional>

namespace sw {

namespace {

constexpr int No_Rules_Entry = 10947; // "No enabled uplink rules."
constexpr int No_Findings_Entry = 10948;

} // namespace

// The painted chart; pointing at a bar tells its rule and value.
class Chart_View : public QWidget {
  public:
    explicit Chart_View(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("Chart_View")); }

    // Only the pointer is kept, so the chart must outlive the view or be replaced here. The view
    // takes the chart's pixel size, and with no chart it shrinks to one pixel.
    void Set_Chart(const Airtime_Chart* chart) {
        chart_ = chart;
        setFixedSize(chart ? chart->width : 1, chart ? chart->height : 1);
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!chart_) return;
        QPainter p(this);
        // On screen the background, the text and the axis follow the style.
        const QPalette& pal = palette();
        Paint_Airtime_Chart(p, *chart_, [&pal](Chart_Colour c) {
            switch (c) {
            case Chart_Colour::Background:
                return pal.color(QPalette::Base);
            case Chart_Colour::Text:
                return pal.color(QPalette::Text);
            case Chart_Colour::Axis:
                return pal.color(QPalette::Mid);
            // Colours other than these three keep the fixed hex value that the chart gives them.
            default:
                return QColor(QLatin1String(Chart_Colour_Hex(c)));
            }
        });
    }
    bool event(QEvent* e) override {
        // The first shape with a tip that contains the pointer supplies the text, so where shapes
        // overlap the earlier one in the list wins.
        if (e->type() == QEvent::ToolTip && chart_) {
            auto* help = static_cast<QHelpEvent*>(e);
            for (const Chart_Shape& s : chart_->shapes)
                if (!s.tip.isEmpty() && s.rect.contains(help->pos())) {
                    QToolTip::showText(help->globalPos(), s.tip, this);
                    return true;
                }
            // Pointing away from every bar hides any tip left over from before. The event counts
            // as handled either way.
            QToolTip::hideText();
            e->ignore();
            return true;
        }
        return QWidget::event(e);
    }

  private:
    const Airtime_Chart* chart_ = nullptr;
};

TFAirtime::TFAirtime(App_State& state, Platform& platform, QWidget* parent)
    : TF_Window(parent), state_(state), platform_(platform) {
    setObjectName(QStringLiteral("FAirtime"));
}

void TFAirtime::Build_Controls() {
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);

    // The picture buttons either recompute the whole window or export the chart, with the flag
    // choosing SVG over PNG.
    buttons_ = Make_Picture_Buttons(
        this, [this] { Refresh(); }, [this](bool svg) { Export(svg); });

    L_Summary = new QLabel(this);
    L_Summary->setObjectName(QStringLiteral("L_Summary"));
    L_Summary->setWordWrap(true);
    L_Summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // On a line of its own: beside the buttons it would widen the window
    // beyond a small screen.
    CB_Fair_Use = new QCheckBox(this);
    CB_Fair_Use->setObjectName(QStringLiteral("CB_Fair_Use"));
    connect(CB_Fair_Use, &QCheckBox::toggled, this,
            [this](bool on) { Set_Policy(on ? Airtime_Policy::TTN : Airtime_Policy::None); });

    rules_model_ = new QStandardItemModel(this);
    TV_Rules = new QTableView(this);
    TV_Rules->setObjectName(QStringLiteral("TV_Rules"));
    TV_Rules->setModel(rules_model_);
    TV_Rules->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_Rules->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV_Rules->verticalHeader()->hide();
    // With Tab navigation off, Tab moves focus out of the table instead of from cell to cell.
    TV_Rules->setTabKeyNavigation(false);

    L_Budget = new QLabel(this);
    L_Budget->setObjectName(QStringLiteral("L_Budget"));
    L_Budget->setWordWrap(true);
    L_Budget->setTextInteractionFlags(Qt::TextSelectableByMouse);

    chart_view_ = new Chart_View(this);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(chart_view_);
    // The chart keeps its own painted size, and the scroll area scrolls instead of stretching it.
    scroll_->setWidgetResizable(false);

    L_Findings = new QLabel(this);
    L_Findings->setObjectName(QStringLiteral("L_Findings"));
    LB_Findings = new QListWidget(this);
    LB_Findings->setObjectName(QStringLiteral("LB_Findings"));
    LB_Findings->setWordWrap(true);
    L_Findings->setBuddy(LB_Findings);
    // The list row is passed as the index into report_.findings, and Open_Finding rejects any row
    // beyond them.
    connect(LB_Findings, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { Open_Finding(LB_Findings->row(item)); });

    // The table, the chart and the findings share the height as the user
    // drags their borders.
    auto* table_pane = new QWidget(this);
    auto* table_layout = new QVBoxLayout(table_pane);
    table_layout->setContentsMargins(0, 0, 0, 0);
    table_layout->addWidget(TV_Rules, 1);
    table_layout->addWidget(L_Budget);
    auto* findings_pane = new QWidget(this);
    auto* findings_layout = new QVBoxLayout(findings_pane);
    findings_layout->setContentsMargins(0, 0, 0, 0);
    findings_layout->addWidget(L_Findings);
    findings_layout->addWidget(LB_Findings, 1);
    auto* panes = new QSplitter(Qt::Vertical, this);
    panes->setObjectName(QStringLiteral("Panes"));
    panes->setChildrenCollapsible(false);
    panes->addWidget(table_pane);
    panes->addWidget(scroll_);
    panes->addWidget(findings_pane);
    // The chart takes the most; the splitter shares any other height in the
    // same proportions.
    panes->setSizes({170, 260, 130});
    panes->setStretchFactor(0, 2);
    panes->setStretchFactor(1, 3);
    panes->setStretchFactor(2, 1);

    layout->addLayout(buttons_.row);
    layout->addWidget(L_Summary);
    layout->addWidget(CB_Fair_Use);
    layout->addWidget(panes, 1);
    Set_Lang();
}

void TFAirtime::Set_Lang() {
    Ensure_Built();
    setWindowTitle(state_.Txt(Airtime_Window_Entry::Title));
    Set_Picture_Button_Texts(buttons_, state_);
    CB_Fair_Use->setText(state_.Txt(Airtime_Window_Entry::Fair_Use));
    L_Findings->setText(state_.Txt(Map_Window_Entry::Findings));
    // A hidden window is not recomputed here, because showing it runs Refresh and picks up the new
    // texts then.
    if (isVisible()) Refresh();
}

void TFAirtime::Set_Policy(Airtime_Policy policy) {
    policy_ = policy;
    // The showing refreshes, and the box follows the policy then.
    if (isVisible()) Refresh();
}

void TFAirtime::showEvent(QShowEvent* event) {
    TF_Window::showEvent(event);
    // A show that comes from the window system, such as restoring a minimised window, keeps the
    // current report, and only a show made by the program recomputes it.
    if (event->spontaneous()) return;
    Refresh();
}

void TFAirtime::Refresh() {
    Ensure_Built();
    // Everything from the last run is cleared first, so a failure below leaves no stale rows,
    // findings or budget on screen.
    report_ = {};
    chart_ = {};
    rules_model_->clear();
    LB_Findings->clear();
    L_Budget->clear();
    {
        // Blocking signals stops the toggled connection from calling Set_Policy, which would start
        // Refresh again from inside this one.
        const QSignalBlocker quiet(CB_Fair_Use);
        CB_Fair_Use->setChecked(policy_ == Airtime_Policy::TTN);
    }
    const Airtime_Inputs inputs =
        Read_Airtime_Inputs(state_.ParGen_File, state_.LoRaWAN_Access_File, state_.Lang);
    if (!inputs.failure.isEmpty()) {
        // chart_ was just reset, so the view is detached and paints nothing, and only the failure
        // text shows.
        chart_view_->Set_Chart(nullptr);
        L_Summary->setText(inputs.failure);
        return;
    }
    report_ = Compute_Airtime(inputs, policy_);

    QStringList summary = Airtime_Header_Lines(report_, state_.Lang);
    // The notice is added after the header lines, so the summary still shows them when no uplink
    // rule is enabled.
    if (report_.rules.empty()) summary << state_.Txt(No_Rules_Entry);
    L_Summary->setText(summary.join(u'\n'));

    const Airtime_Table table = Make_Airtime_Table(report_, state_.Lang);
    rules_model_->setHorizontalHeaderLabels(table.header);
    for (const QStringList& row : table.rows) {
        QList<QStandardItem*> items;
        for (qsizetype i = 0; i < row.size(); ++i) {
            auto* item = new QStandardItem(row[i]);
            // The first column and the trigger column hold text and align left, and all other
            // columns hold numbers and align right.
            const bool text = i == 0 || i == table.trigger_column;
            item->setTextAlignment((text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            items << item;
        }
        rules_model_->appendRow(items);
    }
    TV_Rules->resizeColumnsToContents();
    L_Budget->setText(Airtime_Budget_Lines(report_, state_.Lang).join(u'\n'));

    chart_ = Draw_Airtime_Chart(report_, state_.Lang);
    // The view points at the member chart_, which lives as long as this window, never at a local
    // copy.
    chart_view_->Set_Chart(&chart_);

    const QColor base = LB_Findings->palette().color(QPalette::Base);
    for (const Airtime_Finding& f : report_.findings) {
        auto* item = new QListWidgetItem(Airtime_Finding_Line(f, report_, state_.Lang), LB_Findings);
        // Cannot_Send and Over_Budget share one colour and Warning has another, each adjusted to
        // the list's base colour by Text_On, while Advice keeps the default text colour.
        switch (Severity_Of(f.kind)) {
        case Airtime_Severity::Cannot_Send:
        case Airtime_Severity::Over_Budget:
            item->setForeground(Text_On(base, 0xB71C1C));
            break;
        case Airtime_Severity::Warning:
            item->setForeground(Text_On(base, 0x5D4037));
            break;
        case Airtime_Severity::Advice:
            break;
        }
    }
    if (report_.findings.empty()) {
        auto* item = new QListWidgetItem(state_.Txt(No_Findings_Entry), LB_Findings);
        // With no flags the placeholder cannot be selected or activated, so it never reaches
        // Open_Finding.
        item->setFlags(Qt::NoItemFlags);
    }
}

void TFAirtime::Open_Finding(int index) {
    // The index must name a finding of the current report, and a finding can be opened only when a
    // rules window is attached.
    if (index < 0 || index >= static_cast<int>(report_.findings.size()) || !lora_access_) return;
    const Airtime_Finding& f = report_.findings[static_cast<std::size_t>(index)];
    if (f.rows.empty()) return;
    // The rule's number back to its grid row.
    const int row = f.rows.front() - Rule_Number(Rule_Table::Uplink, 1) + 1;
    const int column = LoRa_Access::Up::NumByte;
    // Opened from the rules window: back to it, at the rule.
    if (lora_access_->isVisible()) {
        lora_access_->Show_Cell_At(0, row, column);
        reject();
        return;
    }
    lora_access_->Show_Cell_On_Open(0, row, column);
    // The rules window runs modally, and the report is recomputed when it closes, so the window
    // shows the rules as they now stand.
    lora_access_->exec();
    Refresh();
}

Airtime_Chart TFAirtime::Export_Chart() const {
    // Only the exported chart carries a caption with the project name; the chart on screen is
    // drawn without one.
    const Airtime_Chart_Caption caption = Airtime_Export_Caption(report_, state_.Project_Name, state_.Lang);
    return Draw_Airtime_Chart(report_, state_.Lang, &caption);
}

Status TFAirtime::Export_Png(const QString& path) const {
    // A PNG that cannot be encoded is reported before any file is written.
    const Result<QByteArray> png = Png_Bytes(Airtime_Chart_Image(Export_Chart()), path);
    if (!png) return png.To_Status();
    return Write_Export_File(state_, path, png.Value(), Pipe_Wait::Refuse);
}

Status TFAirtime::Export_Svg(const QString& path) const {
    return Write_Export_File(state_, path, Airtime_Chart_Svg(Export_Chart()), Pipe_Wait::Refuse);
}

QString TFAirtime::Suggested_Picture_Path(const QString& extension) const {
    return Suggested_Export_Path(state_.Project_Dir, state_.Project_Name, QStringLiteral("airtime"),
                                 extension);
}

void TFAirtime::Export(bool svg) {
    // The title and the writer both follow the chosen format, and the suggested name uses the
    // project folder, the project name and "airtime".
    Export_Picture(this, state_, platform_, svg,
                   state_.Txt(svg ? Map_Window_Entry::Export_Svg : Map_Window_Entry::Export_Png),
                   Suggested_Picture_Path(svg ? QStringLiteral("svg") : QStringLiteral("png")),
                   [this, svg](const QString& path) { return svg ? Export_Svg(path) : Export_Png(path); });
}

} // namespace sw
