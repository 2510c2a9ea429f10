/*
 * Shows a CAN database's messages in a checkable, filterable table and lets the user pick which to
 * import, the first position and whether only signal-carrying bytes get one. Dbc_Message_Model
 * keeps a check flag and a preview string per message, indexed by the message's place in the
 * database, and a QSortFilterProxyModel filters it for the view. Changes to the start, the byte
 * mode or any check call Update_Preview. Update_Preview recomputes positions with
 * Dbc_Import_Positions, pushes them into the Positions column and refreshes the summary and the OK
 * button. After the dialog is accepted, the caller reads Choice().
 */
#include "rules/dbc_import_dialog.h"

#include "core/app_state.h"
#include "rules/can_checks.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace sw {

namespace {

namespace Entry {
constexpr int Title = 11150;          // "Import from DBC: %1"
// Column headers are read from First_Header + column, one entry per column in order.
constexpr int First_Header = 11151;   // "ID", "Name", "Length", "Sender", "Signals", "Positions"
constexpr int Filter = 11157;         // "Filter:"
constexpr int Start = 11158;          // "First position:"
constexpr int All_Bytes = 11159;      // "All bytes"
constexpr int Signal_Bytes = 11160;   // "Only bytes that carry a signal"
constexpr int Summary = 11161;        // "%1 messages chosen: rows %2 to %3."
constexpr int None_Chosen = 11169;    // "Check the messages to add."
constexpr int Not_Importable = 11162; // "not importable (more than 8 bytes)"
constexpr int Ok = 11163;             // "OK"
constexpr int Cancel = 11164;         // "Cancel"
constexpr int Id_Bits = 11165;        // "%1 (%2-bit)"
} // namespace Entry

} // namespace

// checked_ and preview_ get one element per message, so a source row indexes both directly.
Dbc_Message_Model::Dbc_Message_Model(const App_State& state, const Dbc_Database& db, QObject* parent)
    : QAbstractTableModel(parent), state_(state), db_(db), checked_(db.messages.size(), false),
      preview_(db.messages.size()) {}

int Dbc_Message_Model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(db_.messages.size());
}

int Dbc_Message_Model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Column_Count;
}

QVariant Dbc_Message_Model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const Dbc_Message& m = db_.messages[row];
    // The check box lives only in the Id column.
    if (role == Qt::CheckStateRole && index.column() == Id)
        return checked_[row] ? Qt::Checked : Qt::Unchecked;
    // A message's comment is the tooltip of every cell in its row.
    if (role == Qt::ToolTipRole && !m.comment.isEmpty()) return m.comment;
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case Id:
        // An extended identifier is shown with 29 in the Id_Bits text, a standard one with 11.
        return state_.Txt(Entry::Id_Bits).arg(Dbc_Id_Text(m.id, m.extended)).arg(m.extended ? 29 : 11);
    case Name:
        return m.name;
    case Length:
        return m.length;
    case Sender:
        return m.sender;
    case Signal_Count:
        return static_cast<int>(m.signal_list.size());
    case Positions:
        // A message that a frame row cannot hold shows the Not_Importable text instead of a
        // preview.
        return Dbc_Importable(m) ? preview_[row] : state_.Txt(Entry::Not_Importable);
    default:
        return {};
    }
}

bool Dbc_Message_Model::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != Id || role != Qt::CheckStateRole) return false;
    const auto row = static_cast<std::size_t>(index.row());
    // A non-importable message refuses a check, so Checked() never returns one.
    if (!Dbc_Importable(db_.messages[row])) return false;
    checked_[row] = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    // Checks_Changed lets the dialog recompute the preview after each check.
    emit Checks_Changed();
    return true;
}

Qt::ItemFlags Dbc_Message_Model::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Non-importable rows are selectable but not enabled, so they show greyed out and cannot be
    // checked.
    const bool importable = Dbc_Importable(db_.messages[static_cast<std::size_t>(index.row())]);
    Qt::ItemFlags f = Qt::ItemIsSelectable;
    if (importable) f |= Qt::ItemIsEnabled;
    if (importable && index.column() == Id) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant Dbc_Message_Model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return section >= 0 && section < Column_Count ? QVariant(state_.Txt(Entry::First_Header + section))
                                                  : QVariant();
}

std::vector<int> Dbc_Message_Model::Checked() const {
    // Indexes come out in ascending database order, whatever order they were checked in, and rows
    // are added in this order.
    std::vector<int> out;
    for (std::size_t i = 0; i < checked_.size(); ++i)
        if (checked_[i]) out.push_back(static_cast<int>(i));
    return out;
}

void Dbc_Message_Model::Set_Preview(const std::vector<Dbc_Import_Row>& rows) {
    // Every preview is cleared first, so unchecked messages show nothing under Positions.
    for (QString& p : preview_)
        p.clear();
    for (const Dbc_Import_Row& r : rows) {
        QStringList bytes;
        const int length = db_.messages[static_cast<std::size_t>(r.message)].length;
        // Only the message's own bytes are shown: with signal-only placement, a 3-byte message
        // whose middle byte carries no signal reads 100 None 101.
        for (int k = 0; k < length && k < 8; ++k) {
            const int p = r.positions[static_cast<std::size_t>(k)];
            bytes << (p < 0 ? Byte_None : QString::number(p));
        }
        preview_[static_cast<std::size_t>(r.message)] = bytes.join(u' ');
    }
    // The whole Positions column is reported as changed, since one check can shift the positions
    // of every later message.
    if (rowCount() > 0)
        emit dataChanged(index(0, Positions), index(rowCount() - 1, Positions), {Qt::DisplayRole});
}

Dbc_Import_Dialog::Dbc_Import_Dialog(const App_State& state, const Dbc_Database& db, const QString& file,
                                     int start, int first_row, int max_byte, QWidget* parent)
    : QDialog(parent), state_(state), db_(db), first_row_(first_row) {
    setObjectName(QStringLiteral("FImport_Dbc"));
    model_ = new Dbc_Message_Model(state, db, this);
    // The view shows the proxy, so its rows differ from the model's rows while filtered; the model
    // keeps its state by source row.
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model_);
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // Column -1 makes the filter match text in any column, ignoring case.
    proxy_->setFilterKeyColumn(-1);

    E_Filter = new QLineEdit(this);
    E_Filter->setObjectName(QStringLiteral("E_Filter"));
    E_Filter->setClearButtonEnabled(true);
    E_Start = new QSpinBox(this);
    E_Start->setObjectName(QStringLiteral("E_Start"));
    // Start is held to 0..max_byte-1; taking the max with 0 keeps the range valid when max_byte is
    // 0.
    E_Start->setRange(0, std::max(max_byte - 1, 0));
    E_Start->setValue(std::clamp(start, 0, std::max(max_byte - 1, 0)));
    RB_All_Bytes = new QRadioButton(state.Txt(Entry::All_Bytes), this);
    RB_All_Bytes->setObjectName(QStringLiteral("RB_All_Bytes"));
    RB_All_Bytes->setChecked(true);
    RB_Signal_Bytes = new QRadioButton(state.Txt(Entry::Signal_Bytes), this);
    RB_Signal_Bytes->setObjectName(QStringLiteral("RB_Signal_Bytes"));
    TV_Messages = new QTableView(this);
    TV_Messages->setObjectName(QStringLiteral("TV_Messages"));
    TV_Messages->setModel(proxy_);
    TV_Messages->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV_Messages->horizontalHeader()->setStretchLastSection(true);
    TV_Messages->verticalHeader()->setVisible(false);
    L_Summary = new QLabel(this);
    L_Summary->setObjectName(QStringLiteral("L_Summary"));
    Btn_OK = new QPushButton(state.Txt(Entry::Ok), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setDefault(true);
    Btn_Cancel = new QPushButton(state.Txt(Entry::Cancel), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));

    auto* form = new QFormLayout;
    form->addRow(state.Txt(Entry::Filter), E_Filter);
    form->addRow(state.Txt(Entry::Start), E_Start);
    auto* bytes = new QHBoxLayout;
    bytes->addWidget(RB_All_Bytes);
    bytes->addWidget(RB_Signal_Bytes);
    bytes->addStretch(1);
    form->addRow(bytes);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(L_Summary, 1);
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(TV_Messages, 1);
    layout->addLayout(buttons);

    // Filtering changes only what is shown, not the choice, so it does not update the preview.
    connect(E_Filter, &QLineEdit::textChanged, proxy_, &QSortFilterProxyModel::setFilterFixedString);
    connect(E_Start, &QSpinBox::valueChanged, this, [this] { Update_Preview(); });
    // The two radio buttons share a parent and are exclusive, so one button's toggled signal sees
    // every switch.
    connect(RB_Signal_Bytes, &QRadioButton::toggled, this, [this] { Update_Preview(); });
    connect(model_, &Dbc_Message_Model::Checks_Changed, this, [this] { Update_Preview(); });
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    setWindowTitle(state.Txt(Entry::Title).arg(file));
    resize(760, 420);
    TV_Messages->resizeColumnsToContents();
    // Runs once here so the summary and the disabled OK button are right before any input.
    Update_Preview();
}

Dbc_Import_Choice Dbc_Import_Dialog::Choice() const {
    return {model_->Checked(), E_Start->value(), RB_Signal_Bytes->isChecked()};
}

void Dbc_Import_Dialog::Update_Preview() {
    const Dbc_Import_Choice choice = Choice();
    // The preview may show positions at or past max_byte; Plan_Dbc_Import rejects those when the
    // import is planned.
    model_->Set_Preview(Dbc_Import_Positions(db_, choice, first_row_));
    const int count = static_cast<int>(choice.messages.size());
    L_Summary->setText(
        count == 0 ? state_.Txt(Entry::None_Chosen)
                   : state_.Txt(Entry::Summary).arg(count).arg(first_row_).arg(first_row_ + count - 1));
    // OK stays disabled until at least one message is checked.
    Btn_OK->setEnabled(count > 0);
}

} // namespace sw
