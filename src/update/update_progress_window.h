#pragma once
// The window shown over the update window while the updater runs: the time
// that has passed, what the updater writes, and how it ended.
#include "core/app_state.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QStringDecoder>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace sw {

// Modal to the whole application while the updater runs, so the other windows
// go on painting but take no input; it can be closed only once the run is over.
class Update_Progress_Window : public QDialog {
    Q_OBJECT
  public:
    Update_Progress_Window(const App_State& state, QWidget* parent);

    void Set_Lang();
    // Opens the window for a new run: no output, the running state, 0 s.
    void Begin();
    void Add_Output(const QByteArray& bytes);
    // The run is over: `outcome` becomes the state and the window can be closed.
    void Finish(const QString& outcome);

    bool Running() const { return running_; }
    QString State_Text() const;
    QString Output_Text() const;

  public slots:
    void reject() override;

  protected:
    // Opens inside the available area of its screen, as every window does.
    void showEvent(QShowEvent* event) override;

  private:
    void Show_Elapsed();
    // `text` with a break in every line longer than the shown lines may be.
    QString Broken_Lines(const QString& text);

    const App_State& state_;
    bool running_ = false;
    QElapsedTimer clock_;
    QStringDecoder decoder_;
    int line_length_ = 0; // characters shown since the last line break
    QTimer* tick_;
    QLabel* L_State;
    QLabel* L_Elapsed;
    QLabel* L_Output;
    QPlainTextEdit* M_Output;
    QPushButton* Btn_Close;
};

} // namespace sw
