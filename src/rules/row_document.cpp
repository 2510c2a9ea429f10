#include "rules/row_document.h"

#include "common/atomic_file.h"
#include "common/xml_io.h"
#include "lang/language_table.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace sw {

namespace {

// The text of `numbers` (item n + 1 the decimal text of n) that `value` is,
// or null.
const QString* Shared_Number(const QStringList* numbers, const char* value) {
    if (!numbers || value[0] < '0' || value[0] > '9' || (value[0] == '0' && value[1] != '\0')) return nullptr;
    qsizetype n = 0;
    qsizetype digits = 0;
    for (const char* c = value; *c != '\0'; ++c, ++digits) {
        if (*c < '0' || *c > '9' || n >= numbers->size()) return nullptr;
        n = n * 10 + (*c - '0');
    }
    if (n + 1 >= numbers->size()) return nullptr;
    // The item is checked against the value, digit by digit (a call to the
    // general comparison costs more than reading the row).
    const QString& text = (*numbers)[n + 1];
    if (text.size() != digits) return nullptr;
    for (qsizetype k = 0; k < digits; ++k) {
        if (text[k].unicode() != static_cast<char16_t>(value[k])) return nullptr;
    }
    return &text;
}

// The rows of a document as a grid's cells: a row's attributes are read, and
// its texts decoded, when one of its cells is first read. The document is kept
// until every row has been read.
class Row_Node_Cells final : public Cell_Source {
  public:
    Row_Node_Cells(std::shared_ptr<const pugi::xml_document> doc, std::vector<pugi::xml_node> nodes,
                   std::span<const Row_Attribute> attributes, const QStringList* numbers)
        : attributes_(attributes.begin(), attributes.end()), rows_(static_cast<int>(nodes.size())),
          numbers_(numbers ? *numbers : QStringList()), doc_(std::move(doc)), nodes_(std::move(nodes)),
          ready_(std::make_unique<std::atomic<bool>[]>(nodes_.size())) {}

    int Row_Count() const override { return rows_; }
    int Column_Count() const override { return static_cast<int>(attributes_.size()); }

    const QString& Text(qsizetype index) const override {
        const size_t row = static_cast<size_t>(index / Column_Count());
        if (!ready_[row].load(std::memory_order_acquire)) Read_Row(row);
        return texts_[static_cast<size_t>(index)];
    }

  private:
    void Read_Row(size_t row) const {
        const std::lock_guard<std::mutex> guard(lock_);
        if (ready_[row].load(std::memory_order_relaxed)) return;
        const size_t columns = attributes_.size();
        if (!texts_) {
            // The first row read: what every row needs.
            texts_ = std::make_unique<QString[]>(static_cast<size_t>(rows_) * columns);
            names_.reserve(columns);
            missing_.reserve(columns);
            values_.resize(columns);
            previous_.resize(columns);
            for (const Row_Attribute& a : attributes_) {
                names_.push_back(a.name);
                missing_.push_back(QString::fromUtf8(a.missing));
            }
        }
        Attribute_Values(nodes_[row], names_, values_);
        // A column's value is often that of the row before (type, length,
        // flags): when that row was the last one read, its text is shared.
        const bool follows = row > 0 && row - 1 == last_row_;
        QString* cells = &texts_[row * columns];
        const QString* cells_before = follows ? &texts_[(row - 1) * columns] : nullptr;
        for (size_t i = 0; i < columns; ++i) {
            const Row_Attribute& a = attributes_[i];
            if (values_[i]) {
                if (cells_before && previous_[i] && std::strcmp(previous_[i], values_[i]) == 0)
                    cells[i] = cells_before[i];
                else
                    cells[i] = Decoded(i, values_[i]);
            } else if (a.missing_only_if_y == 0 ||
                       cells[static_cast<size_t>(a.missing_only_if_y - 1)] == QLatin1String("Y")) {
                // (The column named is one before this one, read already.)
                cells[i] = missing_[i];
            }
        }
        values_.swap(previous_);
        last_row_ = row;
        ready_[row].store(true, std::memory_order_release);
        if (++rows_read_ == rows_) {
            // Every row is decoded: the document is no longer needed.
            nodes_.clear();
            doc_.reset();
        }
    }

    // A value's text; the texts many cells hold are shared.
    QString Decoded(size_t column, const char* value) const {
        if (value[0] == '\0') return {};
        if (std::strcmp(value, attributes_[column].missing) == 0) return missing_[column];
        if (const QString* shared = Shared_Number(numbers_.isEmpty() ? nullptr : &numbers_, value))
            return *shared;
        return To_QString(value);
    }

    const std::vector<Row_Attribute> attributes_;
    const int rows_;
    const QStringList numbers_;
    mutable std::mutex lock_;
    // Below: changed under lock_ only.
    mutable std::vector<const char*> names_;
    mutable std::vector<QString> missing_; // each attribute's text when it is missing
    mutable std::vector<const char*> values_;
    mutable std::vector<const char*> previous_; // the values of row last_row_
    mutable size_t last_row_ = SIZE_MAX;
    mutable std::shared_ptr<const pugi::xml_document> doc_;
    mutable std::vector<pugi::xml_node> nodes_;
    mutable int rows_read_ = 0;
    // A row's texts are set before its flag, and read only once it is set.
    const std::unique_ptr<std::atomic<bool>[]> ready_;
    mutable std::unique_ptr<QString[]> texts_;
};

} // namespace

int Read_Row_Nodes(std::shared_ptr<const pugi::xml_document> doc, const pugi::xml_node& parent,
                   std::span<const Row_Attribute> attributes, Rule_Rows& rows, const QStringList* numbers) {
    std::vector<pugi::xml_node> nodes;
    nodes.reserve(static_cast<size_t>(rows.Row_Count()));
    int row = 0;
    for (const pugi::xml_node node : parent.children()) {
        // Only elements are rules, as for the image compiler: a comment, a
        // processing instruction or text between rows of a hand-edited document
        // is no row, and so cannot end the rule list early.
        if (node.type() != pugi::node_element) continue;
        ++row;
        if (row <= rows.Row_Count()) nodes.push_back(node);
    }
    if (!nodes.empty())
        rows.Use_Source(
            std::make_shared<Row_Node_Cells>(std::move(doc), std::move(nodes), attributes, numbers));
    return row;
}

void Append_Row_Nodes(pugi::xml_node parent, std::span<const Row_Attribute> attributes, const Rule_Rows& rows,
                      int rule_count) {
    for (int r = 1; r <= rule_count && r <= rows.Row_Count(); ++r) {
        pugi::xml_node node = parent.append_child("row");
        int column = 1;
        for (const Row_Attribute& a : attributes) {
            node.append_attribute(a.name).set_value(To_Utf8(rows.Cell(r, column)).c_str());
            ++column;
        }
    }
}

pugi::xml_node Start_Rule_Document(pugi::xml_document& doc, const char* root_name) {
    doc.reset();
    pugi::xml_node root = doc.append_child(root_name);
    doc.append_child(pugi::node_comment).set_value(Version_Comment);
    return root;
}

Dropped_Rows Find_Dropped_Rows(const Rule_Rows& rows, int document_rows, const Column_Table& columns,
                               int section_entry) {
    Dropped_Rows dropped;
    if (document_rows <= rows.Row_Count()) return dropped;
    dropped.first = Rule_List_End(rows) + 1;
    dropped.last = document_rows;
    dropped.grid_rows = rows.Row_Count();
    if (Key_Column < static_cast<int>(columns.size()))
        dropped.key_entry = columns[static_cast<size_t>(Key_Column)].header_entry;
    dropped.section_entry = section_entry;
    return dropped;
}

int Rule_Document_Load::Dropped_Count() const {
    int count = 0;
    for (const Dropped_Rows& d : dropped)
        count += d.Count();
    return count;
}

Rule_Document_Load Open_Rule_Document(const QString& path, pugi::xml_document& doc, pugi::xml_node& root) {
    Rule_Document_Load load;
    root = pugi::xml_node();
    doc.reset();
    // Something that is not a file in the document's place (a folder) counts as
    // no document; writing over it fails later with its own message.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return load;
    load.exists = true;
    if (const Status loaded = Load_Xml_File(doc, path); !loaded) {
        load.failure = loaded.Failure();
        return load;
    }
    const pugi::xml_node first = First_Node(doc);
    if (first.type() != pugi::node_element) {
        load.failure = Make_Error(Document_Entry::Not_Root, QDir::toNativeSeparators(path));
        doc.reset();
        return load;
    }
    root = first;
    return load;
}

QString Unreadable_Document_Message(const Rule_Document_Load& load, const Language_Table& lang) {
    if (!load.failure) return {};
    return lang.Message(*load.failure) + QStringLiteral("\n\n") + lang.Text(Document_Entry::Opens_Empty);
}

QString Dropped_Rules_Warning(const Rule_Document_Load& load, const Language_Table& lang) {
    QString text = lang.Text(Document_Entry::Dropped_Header);
    for (const Dropped_Rows& d : load.dropped) {
        if (d.Count() == 0) continue;
        const QString first = QString::number(d.first);
        const QString last = QString::number(d.last);
        const QString count = QString::number(d.Count());
        const QString grid_rows = QString::number(d.grid_rows);
        Error line;
        if (d.first <= d.grid_rows)
            line = Make_Error(Document_Entry::Dropped_At_Gap, first, last, count, lang.Text(d.key_entry));
        else if (d.Count() == 1)
            line = Make_Error(Document_Entry::Dropped_One_Past_End, first, grid_rows);
        else
            line = Make_Error(Document_Entry::Dropped_Past_End, first, last, count, grid_rows);
        text += QLatin1Char('\n');
        if (d.section_entry >= 0) text += lang.Text(d.section_entry) + QStringLiteral(": ");
        text += lang.Message(line);
    }
    return text;
}

Rule_Document_Load Read_Flat_Rule_Document(const Flat_Rule_Document& format, const QString& path,
                                           Rule_Rows& rows) {
    rows = Rule_Rows(format.columns(), format.data_rows);
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_node root;
    Rule_Document_Load load = Open_Rule_Document(path, *doc, root);
    if (!root) return load;
    const QStringList numbers = format.numbers ? format.numbers() : QStringList();
    const int document_rows =
        Read_Row_Nodes(std::move(doc), root, format.attributes, rows, format.numbers ? &numbers : nullptr);
    if (const Dropped_Rows d = Find_Dropped_Rows(rows, document_rows, format.columns()); d.Count() > 0)
        load.dropped.push_back(d);
    return load;
}

QByteArray Flat_Rule_Document_Bytes(const Flat_Rule_Document& format, const Rule_Rows& rows) {
    pugi::xml_document doc;
    const pugi::xml_node root = Start_Rule_Document(doc, format.root_name);
    Append_Row_Nodes(root, format.attributes, rows, Rule_List_End(rows));
    return Xml_Raw_Bytes(doc);
}

Status Write_Flat_Rule_Document(const Flat_Rule_Document& format, const QString& path,
                                const Rule_Rows& rows) {
    return Write_File_Atomic(path, Flat_Rule_Document_Bytes(format, rows));
}

} // namespace sw
