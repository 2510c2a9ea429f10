#pragma once
// The cells of one rule grid as plain data. Rows are numbered as the grid
// numbers them: data row 1 is the first rule, row 0 is the header and holds no
// data here. Column 0 (the row number) holds no data either; cells are
// addressed with the grid's column numbers, hidden columns included.
#include "rules/rule_columns.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace sw {

class Rule_Rows {
  public:
    Rule_Rows() = default;
    // `data_rows` reset rows (Enable "Y", every other cell empty).
    Rule_Rows(const Column_Table& columns, int data_rows);

    int Column_Count() const { return static_cast<int>(kinds_.size()); } // column 0 included
    int Row_Count() const { return rows_; }                              // data rows
    Column_Kind Kind(int column) const;

    // Cell of data row `row` (1 to Row_Count) and column `column` (1 to last).
    // Outside that range reading gives an empty text and writing does nothing.
    const QString& Cell(int row, int column) const;
    void Set_Cell(int row, int column, QString text);

    // Texts of columns 1 to last of a row, in column order.
    QStringList Row_Texts(int row) const;
    // Columns 1 to last take `texts` in order; missing texts leave cells empty.
    void Set_Row_Texts(int row, const QStringList& texts);

    void Clear_Row(int row); // columns 1 to last empty, Enable included
    void Reset_Row(int row); // Enable "Y", every other cell empty
    void Reset();            // every row reset

    // Changes the number of data rows: rows that come into being are reset,
    // rows beyond the new count are dropped.
    void Set_Row_Count(int data_rows);

    // A row is used when a cell that is not a check box holds text after blanks
    // are trimmed.
    bool Row_Used(int row) const;

    // Whether the two hold the same columns, rows and texts.
    bool operator==(const Rule_Rows&) const = default;

  private:
    bool Valid(int row, int column) const {
        return row >= 1 && row <= rows_ && column >= 1 && column < Column_Count();
    }
    qsizetype Index(int row, int column) const {
        return static_cast<qsizetype>(row - 1) * (Column_Count() - 1) + column - 1;
    }

    std::vector<Column_Kind> kinds_;
    int rows_ = 0;
    QList<QString> cells_; // row by row, columns 1 to last
};

// Number of rules: the rows before the first row, counting from 1, whose key
// cell is empty after blanks are trimmed. Those rows are validated and saved;
// the rest are not, whatever they hold.
int Rule_List_End(const Rule_Rows& rows, int key_column = Key_Column);

// The used rows (Row_Used) that saving leaves out: the row that ends the rule
// list when it holds something but its key (`keyless`), and the used rows after
// it. From `first` to `last`, grid rows; rows between them may be unused.
// `first` is 0 when there are none.
struct Rows_After_Gap {
    int first = 0;
    int last = 0;
    bool keyless = false; // `first` is the row that ends the list
    bool operator==(const Rows_After_Gap&) const = default;
};
Rows_After_Gap Find_Rows_After_Gap(const Rule_Rows& rows, int key_column = Key_Column);

// Whether an Enable cell enables its rule: "Y" after trimming, in exact case or
// in any case as the window says.
enum class Enable_Case { Exact, Any };
bool Rule_Enabled(const QString& enable_cell, Enable_Case match);

} // namespace sw
