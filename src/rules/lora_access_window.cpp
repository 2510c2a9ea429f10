/*
 * Builds the LoRaWAN access window on the shared rule window. It holds a tab widget with an uplink
 * and a downlink rule grid, and under it a status line shown only while a status maker is set and
 * the uplink tab is current. FormShow reads the payload size and port mode from ParGen.xml, sizes
 * both grids, hides or shows their FPort columns, then loads LoRaWAN_SetAccess.xml into them. OK
 * commits open editors, runs the checks with the values FormShow read, and writes both grids.
 * Set_Lang, FormShow, Controllo_dati and Btn_OKClick each call Ensure_Built before touching the
 * controls.
 */
#include "rules/lora_access_window.h"

#include "core/app_state.h"
#include "core/platform.h"
#include "rules/lora_access_checks.h"
#include "rules/lora_access_document.h"
#include "rules/rule_grid.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sw {

namespace LoRa_Access {
namespace {
constexpr int Title_Entry = 1200;             // "Set LoRaWAN Access"
constexpr int Description_Entry = 1201;       // "Set LoRaWAN Access"
constexpr int First_Button_Entry = 1202;      // "OK", then the other buttons' captions
constexpr int First_Button_Hint_Entry = 1208; // "Confirm and save the LoRaWAN Access List", ...
} // namespace
} // namespace LoRa_Access

namespace {

namespace Up = LoRa_Access::Up;
namespace Down = LoRa_Access::Down;

// Makes a rule grid that fills `page` with no margins. Every grid starts at the fixed-port row
// count, which FormShow replaces with the count for the port mode read from ParGen.xml.
Rule_Grid* Make_Grid(App_State& state, Platform& platform, const Column_Table& columns, QWidget* page,
                     const char* name) {
    Rule_Grid_Setup setup;
    setup.columns = columns;
    setup.data_rows = LoRa_Access::Fixed_Port_Rows;
    setup.number_base = Rule_Number_Base(Rule_Table::Uplink);
    setup.delete_entry = LoRa_Access::Delete_Entry;
    setup.select_row_on_number_click = true;
    auto* grid = new Rule_Grid(state, platform.messages, setup, page);
    grid->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    return grid;
}

} // namespace

TFLoRa_Set_Access::TFLoRa_Set_Access(App_State& state, Platform& platform, QWidget* parent)
    : Rule_Window(state, platform, parent) {
    setObjectName(QStringLiteral("FLoRa_Set_Access"));
}

// The tabs get empty captions here; Set_Lang, called at the end, fills them once the widgets
// exist.
void TFLoRa_Set_Access::Build_Controls() {
    Rule_Window::Build_Controls();
    PC_LoRa = new QTabWidget(this);
    PC_LoRa->setObjectName(QStringLiteral("PC_LoRa"));
    TS_LoRa_Uplink = new QWidget;
    TS_LoRa_Uplink->setObjectName(QStringLiteral("TS_LoRa_Uplink"));
    TS_LoRa_Downlink = new QWidget;
    TS_LoRa_Downlink->setObjectName(QStringLiteral("TS_LoRa_Downlink"));
    ACG_LoRa_Uplink = Make_Grid(state_, platform_, LoRa_Uplink_Columns(), TS_LoRa_Uplink, "ACG_LoRa_Uplink");
    ACG_LoRa_Downlink =
        Make_Grid(state_, platform_, LoRa_Downlink_Columns(), TS_LoRa_Downlink, "ACG_LoRa_Downlink");
    // Each grid is tied to the rule table that the checks and the reader also name for its kind of
    // rows.
    Set_Csv_Table(ACG_LoRa_Uplink, Rule_Table::Uplink);
    Set_Csv_Table(ACG_LoRa_Downlink, Rule_Table::Downlink);
    PC_LoRa->addTab(TS_LoRa_Uplink, QString());
    PC_LoRa->addTab(TS_LoRa_Downlink, QString());

    L_Airtime = new QLabel(this);
    L_Airtime->setObjectName(QStringLiteral("L_Airtime"));
    L_Airtime->setWordWrap(true);
    L_Airtime->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Starts hidden; Update_Airtime shows it only while a status maker is set and the uplink tab
    // is current.
    L_Airtime->setVisible(false);
    auto* area = new QWidget(this);
    auto* area_layout = new QVBoxLayout(area);
    area_layout->setContentsMargins(0, 0, 0, 0);
    area_layout->addWidget(PC_LoRa, 1);
    area_layout->addWidget(L_Airtime);
    Set_Grid_Area(area);

    // The line follows the focus row, every change of the cells and each key
    // typed into an open editor.
    Rule_Table_Model& model = ACG_LoRa_Uplink->Model();
    // Only the uplink grid's model and selection are followed, besides the tab change that can
    // hide or show the line.
    const auto update = [this] { Update_Airtime(); };
    connect(&model, &QAbstractItemModel::dataChanged, this, update);
    connect(&model, &QAbstractItemModel::modelReset, this, update);
    connect(ACG_LoRa_Uplink->selectionModel(), &QItemSelectionModel::currentChanged, this, update);
    connect(PC_LoRa, &QTabWidget::currentChanged, this, update);
    connect(ACG_LoRa_Uplink, &Rule_Grid::Cell_Typed, this, [this](int row, int column, const QString& text) {
        Update_Airtime(Typed_Cell{row, column, text});
    });
    resize(900, 420);
    Set_Lang();
}

void TFLoRa_Set_Access::Set_Uplink_Status(std::function<Uplink_Status()> make) {
    make_uplink_status_ = std::move(make);
    // The maker runs only while the window is visible; a hidden window keeps a null status, and
    // FormShow makes it on the next show.
    uplink_status_ = isVisible() && make_uplink_status_ ? make_uplink_status_() : nullptr;
    if (Built()) Update_Airtime();
}

void TFLoRa_Set_Access::Update_Airtime(const std::optional<Typed_Cell>& typed) {
    // With no status, or with the downlink tab current, the line is hidden and the status is not
    // called.
    const bool shown = uplink_status_ && PC_LoRa->currentWidget() == TS_LoRa_Uplink;
    L_Airtime->setVisible(shown);
    if (!shown) return;
    const int row = ACG_LoRa_Uplink->Current_Row();
    // The committed cells serve when nothing is typed, or when text is typed in a row other than
    // the focus row. Typing into focus row 5 instead passes a copy with the typed text in its
    // cell, so the line follows each key before the editor commits.
    if (!typed || typed->row != row) {
        L_Airtime->setText(uplink_status_(ACG_LoRa_Uplink->Rows(), row));
        return;
    }
    // A copy, so the grid's own cells stay unchanged until the editor commits.
    Rule_Rows rows = ACG_LoRa_Uplink->Rows();
    rows.Set_Cell(typed->row, typed->column, typed->text);
    L_Airtime->setText(uplink_status_(rows, row));
}

// Tab 0 is the uplink and tab 1 the downlink, in the order Build_Controls added them.
void TFLoRa_Set_Access::Set_Lang() {
    Ensure_Built();
    Apply_Frame_Texts(LoRa_Access::Title_Entry, LoRa_Access::Description_Entry,
                      LoRa_Access::First_Button_Entry, LoRa_Access::First_Button_Hint_Entry);
    PC_LoRa->setTabText(0, state_.Txt(LoRa_Access::Uplink_Tab_Entry));
    PC_LoRa->setTabText(1, state_.Txt(LoRa_Access::Downlink_Tab_Entry));
    ACG_LoRa_Uplink->Apply_Texts();
    ACG_LoRa_Downlink->Apply_Texts();
    Update_Airtime();
}

// The downlink grid only while its tab is current; anything else gives the uplink grid.
Rule_Grid* TFLoRa_Set_Access::Active_Grid() {
    return PC_LoRa->currentWidget() == TS_LoRa_Downlink ? ACG_LoRa_Downlink : ACG_LoRa_Uplink;
}

QList<Rule_Grid*> TFLoRa_Set_Access::Grids() {
    return {ACG_LoRa_Uplink, ACG_LoRa_Downlink};
}

void TFLoRa_Set_Access::Show_Grid(Rule_Grid* grid) {
    PC_LoRa->setCurrentWidget(grid == ACG_LoRa_Downlink ? TS_LoRa_Downlink : TS_LoRa_Uplink);
}

// Clears the copy flag of the grid that did not copy, leaving it set only in the grid named by
// `grid`.
void TFLoRa_Set_Access::Row_Copied(Rule_Grid* grid) {
    (grid == ACG_LoRa_Uplink ? ACG_LoRa_Downlink : ACG_LoRa_Uplink)->Set_Do_Copy(false);
}

void TFLoRa_Set_Access::FormShow() {
    Ensure_Built();
    // Both grids are reset, and the uplink tab is brought forward on every show.
    ACG_LoRa_Uplink->Reset();
    ACG_LoRa_Downlink->Reset();
    PC_LoRa->setCurrentWidget(TS_LoRa_Uplink);

    const LoRa_Access_Limits limits = Read_LoRa_Access_Limits(state_.ParGen_File);
    MaxPayloadSize = limits.MaxPayloadSize;
    FPortFixed = limits.FPortFixed;
    // A ParGen.xml that cannot be used is reported, and the fallback values read above still
    // apply: payload size 0 and port fixed.
    if (limits.error)
        platform_.messages.Show_Error_Text(
            LoRa_Limits_Error_Message(limits, state_.ParGen_File, state_.Lang));

    // The port mode decides the FPort columns and the number of rows.
    const int data_rows = LoRa_Data_Rows(FPortFixed);
    // Example: LoRa_FPort "variable" in any case gives 223 rows with FPort shown; a missing or any
    // other value gives 256 rows with FPort hidden.
    ACG_LoRa_Uplink->Set_Row_Count(data_rows);
    ACG_LoRa_Downlink->Set_Row_Count(data_rows);
    ACG_LoRa_Uplink->Set_Column_Hidden(Up::FPort, FPortFixed);
    ACG_LoRa_Downlink->Set_Column_Hidden(Down::FPort, FPortFixed);

    // The fallback size is 0, so this warning also follows the error shown above.
    if (MaxPayloadSize == 0) platform_.messages.Warning(state_.Txt(LoRa_Access::Payload_Missing_Entry));

    LoRa_Access_Rules rules;
    // The reader resets the rules to data_rows rows first, so a failed read still loads reset
    // grids; Report_Document then shows the failure or the rows that saving would drop.
    const Rule_Document_Load load = Read_LoRaWAN_Set_Access(state_.LoRaWAN_Access_File, data_rows, rules);
    ACG_LoRa_Uplink->Load(rules.uplink);
    ACG_LoRa_Downlink->Load(rules.downlink);
    Report_Document(load);
    // Made here without the visibility test of Set_Uplink_Status, so the line starts from this
    // show's loaded cells.
    uplink_status_ = make_uplink_status_ ? make_uplink_status_() : nullptr;
    Update_Airtime();
}

bool TFLoRa_Set_Access::Controllo_dati() {
    Ensure_Built();
    const LoRa_Access_Rules rules{ACG_LoRa_Uplink->Rows(), ACG_LoRa_Downlink->Rows()};
    const std::optional<Rule_Failure> failure =
        Find_LoRa_Access_Failure(rules, MaxPayloadSize, !FPortFixed, state_.Lang);
    if (!failure) return true;
    Show_Failure(*failure);
    return false;
}

void TFLoRa_Set_Access::Btn_OKClick() {
    Ensure_Built();
    // Open editors commit first, so the checks and the file see text still being typed.
    ACG_LoRa_Uplink->Commit_Editing();
    ACG_LoRa_Downlink->Commit_Editing();
    // A failed check, or a false return from Confirm_Rows_After_Gap or Prepare_Save, stops before
    // anything is written.
    if (!Controllo_dati() || !Confirm_Rows_After_Gap()) return;
    if (!Prepare_Save(state_.LoRaWAN_Access_File)) return;
    const LoRa_Access_Rules rules{ACG_LoRa_Uplink->Rows(), ACG_LoRa_Downlink->Rows()};
    // The rows are read again after the checks, so the file gets the committed cells, and
    // Finish_Save receives the write status.
    Finish_Save(Write_LoRaWAN_Set_Access(state_.LoRaWAN_Access_File, rules));
}

} // namespace sw
