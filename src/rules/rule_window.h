#pragma once
// The frame that every rule window shares: the title band, the grid area and
// the row of six buttons, the row operations on the active grid, and what
// happens to a document that could not be used.
#include "rules/row_document.h"
#include "shell/tf_window.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace sw {

struct App_State;
struct Platform;
class Rule_Grid;

class Rule_Window : public TF_Window {
    Q_OBJECT
  public:
    // Reset and reload from the document; runs on every showing.
    virtual void FormShow() = 0;
    // The window's checks; true when every enabled rule passes.
    virtual bool Controllo_dati() = 0;
    // Check, write the document, close with the OK result.
    virtual void Btn_OKClick() = 0;

    // The grid the row buttons act on.
    virtual Rule_Grid* Active_Grid() = 0;

  protected:
    Rule_Window(App_State& state, Platform& platform, QWidget* parent);

    // Puts the grid area between the title band and the buttons.
    void Set_Grid_Area(QWidget* area);
    // Title, description, button captions and button hints; the captions and
    // the hints are six consecutive entries each, in button order.
    void Apply_Frame_Texts(int title_entry, int desc_entry, int first_caption_entry, int first_hint_entry);

    // After Copy Row in `grid` (the LoRaWAN window clears its other grid's flag).
    virtual void Row_Copied(Rule_Grid* grid);

    // Shows what went wrong while the window's document was opened: the reason
    // when it could not be used (and remembers to keep the file before the next
    // save), the warning when rules did not fit the grid.
    void Report_Document(const Rule_Document_Load& load);
    // Before writing the document at `path`: moves a file that could not be used
    // out of the way. False (with the error shown) when that failed; nothing may
    // be written then.
    bool Prepare_Save(const QString& path);
    // After writing: shows the writer's error and keeps the window open, or
    // closes it with the OK result.
    void Finish_Save(const Status& saved);

    void showEvent(QShowEvent* event) override;

    App_State& state_;
    Platform& platform_;

    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
    QPushButton* Btn_DelRow;
    QPushButton* Btn_InsRow;
    QPushButton* Btn_CopyRow;
    QPushButton* Btn_PasteRow;

  private:
    QVBoxLayout* layout_;
    bool keep_unreadable_ = false;
};

} // namespace sw
