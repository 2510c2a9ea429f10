/*
 * The dialog turns a CAN log into proposed receive rules. Load reads the saved configuration rules
 * and the log, collects the identifiers the log's frames carry, and fills a checkable table
 * through Propose. A change to the start spin box runs Propose again and keeps each identifier's
 * check state. Add_Chosen first commits any open edit in the receive grid. It then appends the
 * checked proposals to a copy of the grid's rows and hands the whole copy back to the grid model
 * in one Change_Rows call. Open_Log_Rules picks the file, runs Load and shows the dialog modally
 * only when Load succeeds.
 */
#include "launcher/log_rules_window.h"
#include "image/build_banks.h"
#include "replay/can_log.h"
#include "rules/can_rec_document.h"
#include "rules/rule_grid.h"
#include "rules/rule_rows.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace sw {

namespace {

namespace Entry {
constexpr int Title = 11200;      // "Rules from CAN Log"
constexpr int Intro = 11201;      // "Receive rules for the identifiers of %1 that no rule takes. ..."
constexpr int Start = 11202;      // "Start position:"
constexpr int Start_Auto = 11203; // "after the highest position in use"
constexpr int Add_Column = 11204; // "Add"
constexpr int CobID = 11205;
constexpr int Type = 11206;
constexpr int Dimension = 11207;
constexpr int Positions = 11208;
constexpr int Mnemonic = 11209;
constexpr int Note = 11210;       // "The proposals are made from the saved rules; ..."
constexpr int Add = 11211;        // "Add Rules"
constexpr int Open_Log = 11212;   // "Open CAN Log"
constexpr int Log_Filter = 11088; // "CAN logs (*.log *.txt);;All files (*)"
constexpr int Unusable = 11015;   // "The configuration cannot be replayed: %1"
constexpr int Nothing = 11054;    // "Every identifier of the log has its receive rule: nothing to add."
constexpr int Cancel = 104;       // "Cancel"
} // namespace Entry

} // namespace

// The widgets are not made here but in Build_Controls. Set_Lang, Load and Set_Start each call
// Ensure_Built before they touch a widget.
TFLog_Rules::TFLog_Rules(App_State& state, Platform& platform, Rule_Grid& receive, QWidget* parent)
    : TF_Window(parent), state_(state), platform_(platform), receive_(receive) {
    setObjectName(QStringLiteral("FLog_Rules"));
}

void TFLog_Rules::Build_Controls() {
    resize(760, 420);
    auto* layout = new QVBoxLayout(this);
    L_Intro = new QLabel(this);
    L_Intro->setWordWrap(true);
    auto* start_row = new QHBoxLayout;
    L_Start = new QLabel(this);
    SE_Start = new QSpinBox(this);
    SE_Start->setObjectName(QStringLiteral("SE_Start"));
    // -1 stands for the position after the highest one in use; the others
    // are those the receive grid offers.
    SE_Start->setRange(-1, CAN_Rec::MAX_Byte - 1);
    SE_Start->setValue(-1);
    L_Start->setBuddy(SE_Start);
    start_row->addWidget(L_Start);
    start_row->addWidget(SE_Start);
    start_row->addStretch(1);
    // A user edit goes through Set_Start, which writes the same value back under a signal blocker,
    // so this connection cannot loop.
    connect(SE_Start, &QSpinBox::valueChanged, this,
            [this](int v) { Set_Start(v < 0 ? std::nullopt : std::optional<int>(v)); });

    model_ = new QStandardItemModel(this);
    TV_Proposals = new QTableView(this);
    TV_Proposals->setObjectName(QStringLiteral("TV_Proposals"));
    TV_Proposals->setModel(model_);
    // The text cells stay read only; only the check box in column 0 changes, through its check
    // state.
    TV_Proposals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_Proposals->verticalHeader()->hide();
    TV_Proposals->setTabKeyNavigation(false);
    L_Note = new QLabel(this);
    L_Note->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    Btn_Add = new QPushButton(this);
    Btn_Add->setObjectName(QStringLiteral("Btn_Add"));
    // Enter adds the rules, and Cancel never takes the default, so Enter cannot cancel by focus.
    Btn_Add->setDefault(true);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(Btn_Add);
    buttons->addWidget(Btn_Cancel);
    connect(Btn_Add, &QPushButton::clicked, this, [this] { Add_Chosen(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    layout->addWidget(L_Intro);
    layout->addLayout(start_row);
    layout->addWidget(TV_Proposals, 1);
    layout->addWidget(L_Note);
    layout->addLayout(buttons);
    // The texts are applied once, after every control exists, because Set_Lang dereferences all of
    // them.
    Set_Lang();
}

void TFLog_Rules::Set_Lang() {
    Ensure_Built();
    setWindowTitle(state_.Txt(Entry::Title));
    // The log name is empty until Load runs; Load sets the intro again with the real name.
    L_Intro->setText(state_.Txt(Entry::Intro).arg(log_name_));
    L_Start->setText(state_.Txt(Entry::Start));
    SE_Start->setSpecialValueText(state_.Txt(Entry::Start_Auto));
    L_Note->setText(state_.Txt(Entry::Note));
    Btn_Add->setText(state_.Txt(Entry::Add));
    Btn_Cancel->setText(state_.Txt(Entry::Cancel));
    // The six labels follow the column order Propose appends: check, CobID, Type, Dimension,
    // Positions, Mnemonic.
    model_->setHorizontalHeaderLabels({state_.Txt(Entry::Add_Column), state_.Txt(Entry::CobID),
                                       state_.Txt(Entry::Type), state_.Txt(Entry::Dimension),
                                       state_.Txt(Entry::Positions), state_.Txt(Entry::Mnemonic)});
}

bool TFLog_Rules::Load(const QString& log_path) {
    Ensure_Built();
    // The name is shown with native separators, so "C:/logs/a.log" appears as "C:\logs\a.log" on
    // Windows.
    log_name_ = QDir::toNativeSeparators(log_path);
    L_Intro->setText(state_.Txt(Entry::Intro).arg(log_name_));
    // The proposals are built from the configuration documents as loaded from state, not from the
    // grid rows being edited.
    Result<Replay_Rules> rules = Read_Replay_Rules(Load_Configuration_Documents(state_));
    if (!rules) {
        platform_.messages.Error(state_.Lang.Message(Wrap_Error(Entry::Unusable, rules.Failure())));
        return false;
    }
    rules_ = std::move(rules).Value();
    const Result<QByteArray> log = Read_Can_Log_File(log_path);
    // The identifiers are reset so that a repeated Load starts from an empty set.
    identifiers_ = {};
    // When the file could not be read, its status stands in for the parse status, so one error
    // branch reports both failures. The callback adds each frame and returns a default Status.
    const Status read = log ? Read_Can_Log(log.Value(), log_name_,
                                           [this](const Can_Frame& f) {
                                               identifiers_.Add(f);
                                               return Status();
                                           })
                            : log.To_Status();
    if (!read) {
        platform_.messages.Error(state_.Lang.Message(read.Failure()));
        return false;
    }
    // The first proposal uses the spin box value, which starts at -1, so the bytes go after the
    // highest position in use.
    Propose();
    // With nothing to propose, the warning is shown and false is returned, so Open_Log_Rules never
    // shows an empty dialog.
    if (proposals_.empty()) {
        platform_.messages.Warning(state_.Txt(Entry::Nothing));
        return false;
    }
    return true;
}

void TFLog_Rules::Set_Start(std::optional<int> start) {
    Ensure_Built();
    {
        // The blocker keeps setValue from emitting valueChanged, which would call Set_Start again.
        // Propose is then called once, explicitly.
        const QSignalBlocker quiet(SE_Start);
        SE_Start->setValue(start.value_or(-1));
    }
    Propose();
}

// The table is rebuilt from scratch on every call, and proposals_ and the model rows are kept
// index for index.
void TFLog_Rules::Propose() {
    const std::optional<int> start =
        SE_Start->value() < 0 ? std::nullopt : std::optional<int>(SE_Start->value());
    // The check boxes stay as the user left them, by identifier.
    std::vector<std::pair<QString, bool>> kept;
    // The check states are remembered by the CobID text in column 1 before the rows are removed.
    for (int r = 0; r < model_->rowCount(); ++r)
        kept.emplace_back(model_->item(r, 1)->text(), model_->item(r, 0)->checkState() == Qt::Checked);
    model_->removeRows(0, model_->rowCount());
    proposals_.clear();
    Result<std::vector<Proposed_Receive_Rule>> proposed =
        Propose_Receive_Rules(identifiers_, rules_, start, state_.Lang);
    // Add is enabled only when the proposer succeeds. On failure its message replaces the note and
    // the table stays empty.
    Btn_Add->setEnabled(proposed.Ok());
    if (!proposed) {
        L_Note->setText(state_.Lang.Message(proposed.Failure()));
        return;
    }
    L_Note->setText(state_.Txt(Entry::Note));
    proposals_ = std::move(proposed).Value();
    for (const Proposed_Receive_Rule& p : proposals_) {
        const QStringList cells = p.Row_Texts(); // Enable, CobID, Type, Dimension, TimeOut, Byte1.., Mnemonic
        QStringList positions;
        for (const int position : p.positions)
            positions << QString::number(position);
        auto* check = new QStandardItem;
        check->setCheckable(true);
        // A new identifier starts checked. An identifier seen before gets its old state back; if
        // it appears twice in kept, the last entry wins.
        Qt::CheckState state = Qt::Checked;
        for (const auto& [id, chosen] : kept)
            if (id == p.CobID_Text()) state = chosen ? Qt::Checked : Qt::Unchecked;
        check->setCheckState(state);
        // The Type cell is cells.value(2), which yields an empty string if Row_Texts returns fewer
        // entries.
        model_->appendRow({check, new QStandardItem(p.CobID_Text()), new QStandardItem(cells.value(2)),
                           new QStandardItem(QString::number(p.dimension)),
                           new QStandardItem(positions.join(u' ')), new QStandardItem(p.mnemonic)});
    }
    TV_Proposals->resizeColumnsToContents();
}

// An index out of range counts as not chosen instead of failing.
bool TFLog_Rules::Chosen(int index) const {
    return index >= 0 && index < model_->rowCount() && model_->item(index, 0)->checkState() == Qt::Checked;
}

void TFLog_Rules::Choose(int index, bool chosen) {
    if (index >= 0 && index < model_->rowCount())
        model_->item(index, 0)->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
}

// Rows are matched to proposals_ by index, which holds because Propose appends the rows in
// proposals_ order.
bool TFLog_Rules::Add_Chosen() {
    std::vector<Proposed_Receive_Rule> chosen;
    for (std::size_t i = 0; i < proposals_.size(); ++i)
        if (Chosen(static_cast<int>(i))) chosen.push_back(proposals_[i]);
    // With nothing checked, the dialog closes as cancelled but reports success, because there was
    // nothing to add.
    if (chosen.empty()) {
        reject();
        return true;
    }
    // Any cell still being edited is committed first, so its value is part of the rows copied next
    // and is not lost when the rows are replaced.
    receive_.Commit_Editing();
    Rule_Rows rows = receive_.Rows();
    // The end index is taken before the append, so end + 1 is the row after the old end, where the
    // first added rule goes.
    const int end = Rule_List_End(rows);
    // On failure the copy is dropped, the grid keeps its rows, and the dialog stays open so the
    // user can change the start or the choice.
    if (const Status added = Append_Proposals(chosen, rows); !added) {
        platform_.messages.Error(state_.Lang.Message(added.Failure()));
        return false;
    }
    receive_.Model().Change_Rows(rows);
    receive_.Show_Row(end + 1);
    accept();
    return true;
}

void Open_Log_Rules(App_State& state, Platform& platform, Rule_Grid& receive, QWidget* parent,
                    const QString& log_path) {
    // An empty log_path makes the user pick a file in the project folder. A cancelled file dialog
    // also leaves the path empty and returns.
    QString path = log_path;
    if (path.isEmpty())
        path = QFileDialog::getOpenFileName(parent, state.Txt(Entry::Open_Log), state.Project_Dir,
                                            state.Txt(Entry::Log_Filter));
    if (path.isEmpty()) return;
    // The dialog lives on the stack, so it is destroyed when the function ends.
    TFLog_Rules dialog(state, platform, receive, parent);
    if (dialog.Load(path)) dialog.exec();
}

} // namespace sw
