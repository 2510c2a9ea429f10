#include "update/update_progress_window.h"
#include "shell/window_util.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace sw {

namespace {

constexpr int Running_Entry = 10412; // "The updater is running..."
constexpr int Elapsed_Entry = 10413; // "Elapsed time: %1 s"
constexpr int Output_Entry = 10414;  // "Output of the updater:"
constexpr int Title_Entry = 10415;   // "Updating the Device"
constexpr int Close_Entry = 10416;   // "Close"

// The output kept on screen; older lines go first. A line without a break is
// one block however long it is, so the characters are bounded as well.
constexpr int Output_Block_Limit = 5000;
constexpr int Output_Char_Limit = 200000;
// A longer line is shown broken into pieces of this many characters: the text
// edit lays out a whole line again at each addition, which takes seconds for a
// line of a hundred thousand characters.
constexpr int Output_Line_Limit = 1000;

} // namespace

Update_Progress_Window::Update_Progress_Window(const App_State& state, QWidget* parent)
    : QDialog(parent), state_(state), decoder_(QStringDecoder::System) {
    setObjectName(QStringLiteral("Update_Progress"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    resize(520, 320);

    L_State = new QLabel(this);
    L_State->setObjectName(QStringLiteral("L_State"));
    L_State->setWordWrap(true);
    L_Elapsed = new QLabel(this);
    L_Elapsed->setObjectName(QStringLiteral("L_Elapsed"));
    L_Output = new QLabel(this);
    L_Output->setObjectName(QStringLiteral("L_Output"));
    M_Output = new QPlainTextEdit(this);
    M_Output->setObjectName(QStringLiteral("M_Output"));
    M_Output->setReadOnly(true);
    M_Output->setMaximumBlockCount(Output_Block_Limit);
    L_Output->setBuddy(M_Output);
    Btn_Close = new QPushButton(this);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    connect(Btn_Close, &QPushButton::clicked, this, &Update_Progress_Window::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(L_State);
    layout->addWidget(L_Elapsed);
    layout->addWidget(L_Output);
    layout->addWidget(M_Output, 1);
    layout->addWidget(Btn_Close, 0, Qt::AlignRight);

    tick_ = new QTimer(this);
    tick_->setInterval(1000);
    // A coarse timer may come a little early, and the time shown would stay a
    // second behind until the next one.
    tick_->setTimerType(Qt::PreciseTimer);
    connect(tick_, &QTimer::timeout, this, &Update_Progress_Window::Show_Elapsed);
    Set_Lang();
}

void Update_Progress_Window::Set_Lang() {
    setWindowTitle(state_.Txt(Title_Entry));
    L_Output->setText(state_.Txt(Output_Entry));
    Btn_Close->setText(state_.Txt(Close_Entry));
    if (running_) L_State->setText(state_.Txt(Running_Entry));
    Show_Elapsed();
}

void Update_Progress_Window::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) Place_On_Screen(this);
}

void Update_Progress_Window::Begin() {
    running_ = true;
    decoder_.resetState();
    line_length_ = 0;
    // The output's fixed-width font is loaded when an update first runs, not
    // at every start of the program.
    M_Output->setFont(QFont(QStringLiteral("Monospace")));
    M_Output->clear();
    L_State->setText(state_.Txt(Running_Entry));
    clock_.start();
    Show_Elapsed();
    tick_->start();
    Btn_Close->setEnabled(false);
    // Not open(), which would make it modal to the update window alone.
    setResult(0);
    show();
}

void Update_Progress_Window::Add_Output(const QByteArray& bytes) {
    QScrollBar* bar = M_Output->verticalScrollBar();
    const bool at_end = bar->value() == bar->maximum();
    QTextCursor cursor(M_Output->document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(Broken_Lines(decoder_.decode(bytes)));
    // characterCount() counts one more than the text: the last paragraph's end.
    // Positions count UTF-16 code units, as the limit does.
    int excess = M_Output->document()->characterCount() - 1 - Output_Char_Limit;
    if (excess > 0) {
        // Never half a character: a low surrogate at `excess` goes with its pair.
        if (M_Output->document()->characterAt(excess).isLowSurrogate()) ++excess;
        cursor.setPosition(0);
        cursor.setPosition(excess, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    if (at_end) bar->setValue(bar->maximum());
}

QString Update_Progress_Window::Broken_Lines(const QString& text) {
    QString broken;
    broken.reserve(text.size() + text.size() / Output_Line_Limit + 1);
    for (const QChar c : text) {
        // Never between the two halves of a character.
        if (c != u'\n' && line_length_ >= Output_Line_Limit && !c.isLowSurrogate()) {
            broken += u'\n';
            line_length_ = 0;
        }
        broken += c;
        line_length_ = c == u'\n' ? 0 : line_length_ + 1;
    }
    return broken;
}

void Update_Progress_Window::Finish(const QString& outcome) {
    running_ = false;
    tick_->stop();
    Show_Elapsed();
    L_State->setText(outcome);
    Btn_Close->setEnabled(true);
    Btn_Close->setFocus();
}

QString Update_Progress_Window::State_Text() const {
    return L_State->text();
}

QString Update_Progress_Window::Output_Text() const {
    return M_Output->toPlainText();
}

void Update_Progress_Window::reject() {
    if (running_) return; // the run decides when the window may close
    QDialog::reject();
}

void Update_Progress_Window::Show_Elapsed() {
    const qint64 seconds = clock_.isValid() ? clock_.elapsed() / 1000 : 0;
    L_Elapsed->setText(state_.Lang.Message(Make_Error(Elapsed_Entry, QString::number(seconds))));
}

} // namespace sw
