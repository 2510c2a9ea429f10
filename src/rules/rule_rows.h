#pragma once
// The cells of one rule grid as plain data. Rows are numbered as the grid
// numbers them: data row 1 is the first rule, row 0 is the header and holds no
// data here. Column 0 (the row number) holds no data either; cells are
// addressed with the grid's column numbers, hidden columns included.
//
// Cells read from a document are not turned into texts while reading: the
// rows refer to the parsed document (shared with every copy, and never
// changed) and a cell's row is decoded the first time one of its cells is
// read. Reading a grid of 512 rules thus costs little more than parsing its
// document, and an editor decodes only the rows it shows. The decoded texts
// are kept with the document and shared by all copies, since the same row
// always gives the same texts. A cell that is set holds its own text.
#include "rules/rule_columns.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace sw {

// Texts of the cells of a document's rows, decoded when first asked for. Rows
// and columns count from 1, as the grid's data rows and columns do. Once made
// a source gives the same texts for ever, from any thread.
class Cell_Source {
  public:
    virtual ~Cell_Source() = default;
    virtual int Row_Count() const = 0;
    virtual int Column_Count() const = 0; // columns 1 to Column_Count
    // The text of cell `index`, (row - 1) * Column_Count() + column - 1.
    virtual const QString& Text(qsizetype index) const = 0;
};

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
    // (Defined here: painting, the checks and saving read every cell.)
    const QString& Cell(int row, int column) const {
        if (!Valid(row, column)) return Empty_Cell();
        const qsizetype i = Index(row, column);
        return Text_Of(refs_[i], i);
    }
    void Set_Cell(int row, int column, const QString& text) {
        if (Valid(row, column)) Set_Text(Index(row, column), QString(text));
    }
    void Set_Cell(int row, int column, QString&& text) {
        if (Valid(row, column)) Set_Text(Index(row, column), std::move(text));
    }

    // Rows 1 to the source's last (or to the last row) take the cells of the
    // source's rows in order, in columns 1 to the source's last; other cells
    // keep their texts.
    void Use_Source(std::shared_ptr<const Cell_Source> source);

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

    // Row `from` takes the place of row `to`; the rows between move one up or
    // down to make room.
    void Move_Row(int from, int to);

    // Whether every row from `first` to the last holds exactly `texts`
    // (columns 1 to last).
    bool Rows_Hold(int first, const QStringList& texts) const;

    // A row is used when a cell that is not a check box holds text after blanks
    // are trimmed.
    bool Row_Used(int row) const;

    // Whether the two hold the same columns, rows and texts.
    bool operator==(const Rule_Rows&) const;

  private:
    bool Valid(int row, int column) const {
        return row >= 1 && row <= rows_ && column >= 1 && column < Column_Count();
    }
    static const QString& Empty_Cell();
    static const QString& Checked_Cell();
    qsizetype Index(int row, int column) const {
        return static_cast<qsizetype>(row - 1) * Column_Count() + column;
    }

    // What a cell holds: no text, "Y" (a reset row's Enable), its own text in
    // own_, or from Source_Ref on the text of a cell of source_.
    enum Ref : quint32 { Empty_Ref, Checked_Ref, Own_Ref, Source_Ref };
    const QString& Text_Of(quint32 ref, qsizetype i) const {
        switch (ref) {
        case Empty_Ref:
            return Empty_Cell();
        case Checked_Ref:
            return Checked_Cell();
        case Own_Ref:
            return own_[i];
        default:
            return source_->Text(static_cast<qsizetype>(ref - Source_Ref));
        }
    }
    void Set_Text(qsizetype i, QString&& text);
    // Cells that refer to source_ take their texts as their own.
    void Drop_Source();

    std::vector<Column_Kind> kinds_;
    int rows_ = 0;
    // Row-major, column 0 unused. Shared between copies until one of them
    // changes, so that a copy of a whole grid (the rows a window opened with,
    // the rows an edit starts from) costs nothing until it is edited.
    QList<quint32> refs_;
    // The texts of Own_Ref cells, at the cells' places; empty until a cell
    // takes a text of its own.
    QList<QString> own_;
    std::shared_ptr<const Cell_Source> source_;
};

// Number of rules: the rows before the first row, counting from 1, whose key
// cell is empty after blanks are trimmed. Those rows are validated and saved;
// the rest are not, whatever they hold.
int Rule_List_End(const Rule_Rows& rows, int key_column = Key_Column);

// Whether an Enable cell enables its rule: "Y" after trimming, in exact case or
// in any case as the window says.
enum class Enable_Case { Exact, Any };
bool Rule_Enabled(const QString& enable_cell, Enable_Case match);

} // namespace sw
