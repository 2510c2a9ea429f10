#pragma once
// The rows of a comparison (Difference_Rows) as a table for a view: what,
// the change, the value in the first configuration, the value in the other.
#include "compare/config_diff.h"

#include <QAbstractTableModel>

namespace sw {

class Diff_Table_Model : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { Item_Column, Change_Column, Old_Column, New_Column, Column_Count };

    using QAbstractTableModel::QAbstractTableModel;

    // The rows, and the four header texts.
    void Set_Rows(std::vector<Difference_Row> rows, const QStringList& headers);
    const std::vector<Difference_Row>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    std::vector<Difference_Row> rows_;
    QStringList headers_;
};

} // namespace sw
