/*
 * Presents a list of Difference_Row values as a flat four-column table for a Qt view. Set_Rows
 * replaces the rows and headers in one model reset, and the data and header methods read from
 * those two members.
 */
#include "compare/diff_table_model.h"

namespace sw {

void Diff_Table_Model::Set_Rows(std::vector<Difference_Row> rows, const QStringList& headers) {
    beginResetModel();
    rows_ = std::move(rows);
    headers_ = headers;
    endResetModel();
}

int Diff_Table_Model::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has children, which keeps the model flat.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int Diff_Table_Model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Column_Count;
}

QVariant Diff_Table_Model::data(const QModelIndex& index, int role) const {
    // Tool tips repeat the display text, so a cut-off cell can be read in full.
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const Difference_Row& r = rows_[static_cast<size_t>(index.row())];
    switch (index.column()) {
    case Item_Column:
        return r.item;
    case Change_Column:
        return r.change;
    case Old_Column:
        return r.old_value;
    case New_Column:
        return r.new_value;
    default:
        return {};
    }
}

QVariant Diff_Table_Model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return section >= 0 && section < headers_.size() ? QVariant(headers_[section]) : QVariant();
}

} // namespace sw
