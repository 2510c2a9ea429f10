#pragma once
// The frame that every rule window shares: the title band, the grid area and
// the row of six buttons, the row operations, undo and redo on the active grid,
// the question before unsaved changes are dropped, a failed check shown at its
// cell, what happens to a document that could not be used, and the question
// before OK overwrites a document that another program changed.
#include "common/file_snapshot.h"
#include "rules/row_document.h"
#include "rules/row_operations.h"
#include "rules/rule_csv.h"
#include "shell/tf_window.h"

#include <QList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace sw {

struct App_State;
struct Platform;
class Flow_Layout;
class Rule_Grid;

class Rule_Window : public TF_Window {
    Q_OBJECT
  public:
    // Reset and reload from the document; runs on every showing.
    virtual void FormShow() = 0;
    // The window's checks; true when every enabled rule passes.
    virtual bool Controllo_dati() = 0;
    // Check, write the document, close with the OK result. When rows follow
    // an empty row, asks first whether to save the rows before it
    // (Confirm_Rows_After_Gap). When another program changed the document
    // since the window opened it, asks first: Overwrite writes, Reload shows
    // the file as it is now (writing nothing), Cancel goes back to the window.
    virtual void Btn_OKClick() = 0;

    // The grid the row buttons, undo and redo act on.
    virtual Rule_Grid* Active_Grid() = 0;
    // Every grid of the window, in the order the checks number them.
    virtual QList<Rule_Grid*> Grids() = 0;

    // Whether a grid differs from what the window opened with.
    bool Changed();

    // Turns to grid `grid` (numbered as Grids()) and selects the cell at grid
    // row `row`, column `column`; now, or on the next showing once loaded.
    void Show_Cell_At(int grid, int row, int column);
    void Show_Cell_On_Open(int grid, int row, int column);

    // Opens the data memory map; while set, the window shows a button for it
    // at the right end of its button row. Kept until the window is built.
    void Set_Memory_Map_Opener(std::function<void()> open);
    // A button at the right end of the button row, captioned by entry
    // `caption_entry` with the hint `hint_entry`, that runs `open`: for what
    // other parts of the program offer from this window (the Replay window).
    // Kept until the window is built.
    void Add_Opener(const char* name, int caption_entry, int hint_entry, std::function<void()> open);
    // Runs `step` once, just after the next showing has loaded the document.
    void Run_When_Shown(std::function<void()> step);

    // Cancel, Escape and the close box: after a change the window asks whether
    // to drop it (No keeps it open); without one it closes at once.
    void reject() override;

    // The active grid's rules as a CSV file at `path`; false (with the error
    // shown) when it could not be written.
    bool Export_Csv(const QString& path);
    // What Export CSV proposes: `<configuration>-<table>.csv` in the
    // configuration's folder, the table of the active grid named as the
    // command-line tool names it ("uplink", "receive" ...).
    QString Suggested_Csv_Path();
    // The active grid's rows replaced by those of the CSV file at `path`, as
    // one step of its undo history; when the file cannot be read or a value is
    // refused, one message says why and the grid is unchanged. Rows of the file
    // that follow an empty row are shown selected, with a warning that saving
    // leaves them out.
    bool Import_Csv(const QString& path);

  protected:
    Rule_Window(App_State& state, Platform& platform, QWidget* parent);

    // The title band and the row of buttons, the undo and redo keys; each
    // window adds its grid area and applies its texts.
    void Build_Controls() override;

    // Puts the grid area between the title band and the buttons.
    void Set_Grid_Area(QWidget* area);
    // A button of the window's own at the right end of the button row.
    QPushButton* Add_Bar_Button(const char* name);
    // Title, description, button captions and button hints; the captions and
    // the hints are six consecutive entries each, in button order.
    void Apply_Frame_Texts(int title_entry, int desc_entry, int first_caption_entry, int first_hint_entry);

    // The table a grid of the window holds, for its CSV files.
    void Set_Csv_Table(Rule_Grid* grid, Rule_Table table);

    // After Copy Row in `grid` (the LoRaWAN window clears its other grid's flag).
    virtual void Row_Copied(Rule_Grid* grid);
    // Makes `grid` visible (the LoRaWAN window turns to its tab).
    virtual void Show_Grid(Rule_Grid* grid);

    // A failed check: its message box, then the failing cell selected and in view.
    void Show_Failure(const Rule_Failure& failure);

    // Before saving: for each grid, in order, that holds used rows after the
    // row that ends its rule list, turns to it and asks whether to save the
    // rows before that row; No selects the first of the rows left out. True
    // when saving may go on.
    bool Confirm_Rows_After_Gap();

    // After the window's document was opened: remembers the file as it was
    // read, for the question on OK, and shows what went wrong: the reason when
    // it could not be used (and remembers to keep the file before the next
    // save), the warning when rules did not fit the grid.
    void Report_Document(const Rule_Document_Load& load);
    // Before writing the document at `path`: when another program changed the
    // file since it was remembered, asks whether to overwrite it, to reload the
    // window from it (FormShow) or to go back to the window; then moves a file
    // that could not be used out of the way. False (with the error shown when
    // that failed) when nothing may be written.
    bool Prepare_Save(const QString& path);
    // After writing the document: shows the writer's error and keeps the window
    // open, or closes the window with the OK result.
    void Finish_Save(const Status& saved);

    void showEvent(QShowEvent* event) override;

    App_State& state_;
    Platform& platform_;

    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_DelRow = nullptr;
    QPushButton* Btn_InsRow = nullptr;
    QPushButton* Btn_CopyRow = nullptr;
    QPushButton* Btn_PasteRow = nullptr;
    QPushButton* Btn_ExportCsv = nullptr;
    QPushButton* Btn_ImportCsv = nullptr;
    QPushButton* Btn_Memory_Map = nullptr;

  private:
    // The CSV table of `grid` with the lists the grid offers; nothing for a
    // grid without one.
    std::optional<Csv_Table> Csv_Table_Of(Rule_Grid* grid) const;
    // The table `grid` holds, as Set_Csv_Table gave it.
    std::optional<Rule_Table> Table_Of(Rule_Grid* grid) const;

    QVBoxLayout* layout_;
    QWidget* bar_ = nullptr;
    Flow_Layout* buttons_ = nullptr;
    bool keep_unreadable_ = false;
    File_Snapshot opened_file_; // the document as the window read it on its last showing
    std::vector<std::pair<Rule_Grid*, Rule_Table>> csv_tables_;
    std::optional<Rule_Failure> open_at_; // the cell to show on the next showing
    bool sized_ = false;                  // given the screen's height at the first showing
    std::function<void()> open_memory_map_;
    struct Opener {
        const char* name;
        int caption_entry;
        int hint_entry;
        std::function<void()> open;
        QPushButton* button = nullptr;
    };
    std::vector<Opener> openers_;
    void Make_Opener_Button(Opener& opener);
    std::function<void()> when_shown_;
};

} // namespace sw
