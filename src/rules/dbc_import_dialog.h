#pragma once
// The dialog of "Import from DBC..." in the CAN frame windows: the messages of
// a CAN database with a check box each, a filter, the first data-memory
// position, all bytes or only those that carry a signal, and the positions
// each chosen message's bytes would get.
#include "dbc/dbc_database.h"
#include "rules/dbc_import.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSortFilterProxyModel;
class QSpinBox;
class QTableView;

namespace sw {

struct App_State;

// The database's messages as rows: a check box with the identifier, name,
// length, sender, number of signals, and the positions previewed.
class Dbc_Message_Model : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { Id, Name, Length, Sender, Signal_Count, Positions, Column_Count };

    Dbc_Message_Model(const App_State& state, const Dbc_Database& db, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The checked messages, in file order.
    std::vector<int> Checked() const;
    // Shows these positions (one entry per checked message, as Checked gives them).
    void Set_Preview(const std::vector<Dbc_Import_Row>& rows);

  signals:
    void Checks_Changed();

  private:
    const App_State& state_;
    const Dbc_Database& db_;
    std::vector<bool> checked_;
    std::vector<QString> preview_;
};

class Dbc_Import_Dialog : public QDialog {
    Q_OBJECT
  public:
    // `file` names the database in the title; `start` is the position offered
    // first, `first_row` the grid row the first message goes to; the
    // positions go from 0 to `max_byte` - 1.
    Dbc_Import_Dialog(const App_State& state, const Dbc_Database& db, const QString& file, int start,
                      int first_row, int max_byte, QWidget* parent);

    Dbc_Import_Choice Choice() const;

  private:
    void Update_Preview();

    const App_State& state_;
    const Dbc_Database& db_;
    int first_row_;
    Dbc_Message_Model* model_;
    QSortFilterProxyModel* proxy_;
    QLineEdit* E_Filter;
    QSpinBox* E_Start;
    QRadioButton* RB_All_Bytes;
    QRadioButton* RB_Signal_Bytes;
    QTableView* TV_Messages;
    QLabel* L_Summary;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
};

} // namespace sw
