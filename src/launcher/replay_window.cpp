/*
 * The Replay window runs a CAN log, with an optional downlink file, against the configuration's
 * rules and shows the outcome. It shows a timeline with one lane per rule, a summary text, a table
 * of identifiers no rule takes, and the memory bytes before and after a chosen event. Run loads
 * the documents, rules, airtime data, downlinks and log, replays with a cancellable progress
 * dialog, keeps run_, log_ and rules_, and then calls Show_Run to fill the views. Timeline_View
 * only points at run_, and a timeline click leads to Choose_Event, which asks Replay_Memory_At for
 * the bytes at that event's time using the kept log and rules. Clear resets the run and the
 * timeline together.
 */
#include "launcher/replay_window.h"
#include "common/input_limits.h"
#include "common/read_file.h"
#include "image/build_banks.h"
#include "image/map_signals.h"
#include "replay/replay_texts.h"
#include "shell/window_util.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace sw {

namespace {

namespace Entry {
constexpr int Log = 11062;             // "CAN log:"
constexpr int Open_Log = 11063;        // "Open Log..."
constexpr int Downlinks = 11064;       // "Downlinks (optional):"
constexpr int Open_Downlinks = 11065;  // "Open Downlinks..."
constexpr int Run = 11066;             // "Run"
constexpr int Progress = 11067;        // "Replaying %1..."
constexpr int Summary = 11069;         // "Summary"
constexpr int Not_Taken = 11070;       // "Frames no rule takes"
constexpr int Moment = 11071;          // "Bytes at a moment"
constexpr int Identifier = 11074;      // "Identifier"
constexpr int Bits = 11075;            // "Bits"
constexpr int Frames = 11076;          // "Frames"
constexpr int Moment_Hint = 11077;     // "Click the timeline to see the bytes ..."
constexpr int Moment_At = 11078;       // "At %1 s: %2"
constexpr int Range = 11079;           // "Range"
constexpr int Positions = 11080;       // "Positions"
constexpr int Before = 11081;          // "Before"
constexpr int After = 11082;           // "After"
constexpr int Uplink_Lane = 11083;     // "Uplink %1"
constexpr int Transmit_Lane = 11084;   // "CAN frame %1"
constexpr int Timeout_Lane = 11085;    // "Timeout %1"
constexpr int Not_All_Kept = 11086;    // "%1 events; the timeline shows the first %2."
constexpr int No_Log = 11087;          // "Choose a CAN log first."
constexpr int Log_Filter = 11088;      // "CAN logs (*.log *.txt);;All files (*)"
constexpr int Receive_Range = 11089;   // "Receive rule %1"
constexpr int Transmit_Range = 11090;  // "Transmit rule %1"
constexpr int Uplink_Range = 11091;    // "Uplink rule %1"
constexpr int Downlink_Range = 11092;  // "Downlink rule %1"
constexpr int Uplink_Event = 11093;    // "uplink rule %1, port %2: %3"
constexpr int Transmit_Event = 11094;  // "CAN frame %1 of transmit rule %2"
constexpr int Timeout_Event = 11095;   // "timeout of receive rule %1"
constexpr int Counts = 11096;          // "%1 events from %2 frames."
constexpr int Downlink_Filter = 11097; // "Downlink files (*.txt *.downlinks);;All files (*)"
constexpr int Signals = 11213;         // "Signals that changed (CAN.dbc)"
constexpr int Unusable = 11015;        // "The configuration cannot be replayed: %1"
constexpr int Seconds = 10977;         // "%1 s"
constexpr int Close = 10525;           // "Close"
constexpr int Cancel = 104;            // "Cancel"
} // namespace Entry

// A lane of the timeline: the events of one rule of one kind.
struct Lane {
    // Together, kind and rule are the key the timeline uses to find the lane of an event.
    Replay_Event_Kind kind;
    int rule;
    QString label;
};

} // namespace

// The timeline: a lane per rule, a mark per event, the chosen event drawn
// across every lane; a click chooses the event nearest in time.
class Timeline_View : public QWidget {
  public:
    // The left strip of this width holds the lane labels; event marks start at this x.
    static constexpr int Label_Width = 120;
    static constexpr int Lane_Height = 18;
    // The strip below the lanes holds the axis line with the start and end time texts.
    static constexpr int Axis_Height = 18;

    explicit Timeline_View(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Timeline"));
        // The widget is at least one lane high, even with no lanes.
        setMinimumHeight(Axis_Height + Lane_Height);
        setFocusPolicy(Qt::ClickFocus);
    }

    // The run is kept by pointer, so the caller must keep that Replay_Run alive and unchanged
    // while it is shown.
    void Set(std::vector<Lane> lanes, const Replay_Run* run, QString start_text, QString end_text) {
        lanes_ = std::move(lanes);
        run_ = run;
        start_text_ = std::move(start_text);
        end_text_ = std::move(end_text);
        // The chosen index is dropped because it may not exist in the new run.
        chosen_ = -1;
        lane_of_.clear();
        for (std::size_t i = 0; i < lanes_.size(); ++i)
            lane_of_[{static_cast<int>(lanes_[i].kind), lanes_[i].rule}] = static_cast<int>(i);
        // The height grows with the lanes so the scroll area scrolls; 10 lanes need at least 18 +
        // 10 × 18 = 198 px.
        setMinimumHeight(Axis_Height + Lane_Height * std::max<int>(1, static_cast<int>(lanes_.size())));
        update();
    }
    void Set_Chosen(int index) {
        chosen_ = index;
        update();
    }

    // The window sets this callback. While it is empty, clicks are ignored.
    std::function<void(int index)> chosen;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPalette& pal = palette();
        p.fillRect(rect(), pal.color(QPalette::Base));
        for (std::size_t i = 0; i < lanes_.size(); ++i) {
            const int top = static_cast<int>(i) * Lane_Height;
            // Odd lanes get the alternate background so adjacent lanes can be told apart.
            if (i % 2 == 1)
                p.fillRect(QRect(0, top, width(), Lane_Height), pal.color(QPalette::AlternateBase));
            p.setPen(pal.color(QPalette::Text));
            p.drawText(QRect(4, top, Label_Width - 8, Lane_Height), Qt::AlignVCenter | Qt::AlignLeft,
                       lanes_[i].label);
        }
        // The axis line sits just below the last lane.
        const int bottom = static_cast<int>(lanes_.size()) * Lane_Height;
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(Label_Width, bottom, width() - 4, bottom);
        p.setPen(pal.color(QPalette::Text));
        p.drawText(QRect(Label_Width, bottom, 200, Axis_Height), Qt::AlignLeft | Qt::AlignVCenter,
                   start_text_);
        p.drawText(QRect(width() - 204, bottom, 200, Axis_Height), Qt::AlignRight | Qt::AlignVCenter,
                   end_text_);
        // Without a run, only the labels and the axis are drawn.
        if (!run_) return;
        // One mark per pixel column a lane has events in: the events come in
        // time order, so a lane's marks only move right.
        const QColor mark = Text_On(pal.color(QPalette::Base), 0x1565C0);
        std::vector<int> last_x(lanes_.size(), -1);
        for (const Replay_Event& e : run_->events) {
            const int lane = Lane_Of(e);
            // Events whose kind and rule have no lane are not drawn.
            if (lane < 0) continue;
            const int x = X_Of(e.time_us);
            if (x == last_x[static_cast<std::size_t>(lane)]) continue;
            last_x[static_cast<std::size_t>(lane)] = x;
            p.fillRect(QRect(x, lane * Lane_Height + 3, 2, Lane_Height - 6), mark);
        }
        // The chosen line is drawn only when the index is valid for the current run.
        if (chosen_ >= 0 && chosen_ < static_cast<int>(run_->events.size())) {
            p.setPen(QPen(Text_On(pal.color(QPalette::Base), 0xC62828), 2));
            const int x = X_Of(run_->events[static_cast<std::size_t>(chosen_)].time_us);
            p.drawLine(x, 0, x, bottom);
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (!run_ || run_->events.empty() || !chosen) return;
        // Time_At clamps the position, so a click on the label strip maps to the first time.
        const double at = Time_At(e->position().x());
        // The events come in time order: the nearest is beside the first one after `at`.
        const auto after = std::lower_bound(
            run_->events.begin(), run_->events.end(), at,
            [](const Replay_Event& ev, double t) { return static_cast<double>(ev.time_us) < t; });
        // Suppose the events are at 100 and 300 µs and the click is at 180. `after` points to 300,
        // and 80 < 120, so 100 is chosen. A tie goes to the later event. A click past the last
        // event takes the last one, and a click before the first keeps begin.
        auto nearest = after;
        if (after == run_->events.end() ||
            (after != run_->events.begin() &&
             at - static_cast<double>((after - 1)->time_us) < static_cast<double>(after->time_us) - at))
            nearest = after - 1;
        chosen(static_cast<int>(nearest - run_->events.begin()));
    }

  private:
    int Lane_Of(const Replay_Event& e) const {
        const auto it = lane_of_.find({static_cast<int>(e.kind), e.rule});
        return it == lane_of_.end() ? -1 : it->second;
    }
    // The span is at least 1 µs, which avoids a division by zero when every event shares one time.
    double Span() const {
        return static_cast<double>(std::max<std::int64_t>(run_->summary.end_us - run_->summary.first_us, 1));
    }
    // The mapping is linear, from first_us at Label_Width to end_us at 8 px before the right edge.
    // With width 1000, first 0 and end 1,000,000, the time 500,000 lands at 120 + 0.5 × 872 = 556.
    int X_Of(std::int64_t time_us) const {
        const double share = static_cast<double>(time_us - run_->summary.first_us) / Span();
        return Label_Width + static_cast<int>(share * (width() - Label_Width - 8));
    }
    double Time_At(double x) const {
        // This is the inverse of X_Of. The max(1, …) keeps a very narrow widget from dividing by
        // zero, and the share is clamped to 0..1.
        const double share = (x - Label_Width) / std::max(1, width() - Label_Width - 8);
        return static_cast<double>(run_->summary.first_us) + std::clamp(share, 0.0, 1.0) * Span();
    }

    std::vector<Lane> lanes_;
    std::map<std::pair<int, int>, int> lane_of_;
    const Replay_Run* run_ = nullptr;
    QString start_text_, end_text_;
    int chosen_ = -1;
};

// The widgets are made later in Build_Controls; Set_Lang, Set_Log, Set_Downlinks, Run and
// Choose_Event call Ensure_Built first.
TFReplay::TFReplay(App_State& state, Platform& platform, QWidget* parent)
    : TF_Window(parent), state_(state), platform_(platform) {
    setObjectName(QStringLiteral("FReplay"));
}

void TFReplay::Build_Controls() {
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);
    // No button made here takes the default, so Enter always means Run.
    const auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    auto* files = new QGridLayout;
    L_Log = new QLabel(this);
    E_Log = new QLineEdit(this);
    E_Log->setObjectName(QStringLiteral("E_Log"));
    L_Log->setBuddy(E_Log);
    Btn_Log = button("Btn_Log");
    L_Downlinks = new QLabel(this);
    E_Downlinks = new QLineEdit(this);
    E_Downlinks->setObjectName(QStringLiteral("E_Downlinks"));
    L_Downlinks->setBuddy(E_Downlinks);
    Btn_Downlinks = button("Btn_Downlinks");
    files->addWidget(L_Log, 0, 0);
    files->addWidget(E_Log, 0, 1);
    files->addWidget(Btn_Log, 0, 2);
    files->addWidget(L_Downlinks, 1, 0);
    files->addWidget(E_Downlinks, 1, 1);
    files->addWidget(Btn_Downlinks, 1, 2);
    // Browsing only fills the path field; nothing is replayed until Run.
    connect(Btn_Log, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, Btn_Log->text(), state_.Project_Dir,
                                                          state_.Txt(Entry::Log_Filter));
        if (!path.isEmpty()) Set_Log(path);
    });
    connect(Btn_Downlinks, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, Btn_Downlinks->text(), state_.Project_Dir,
                                                          state_.Txt(Entry::Downlink_Filter));
        if (!path.isEmpty()) Set_Downlinks(path);
    });

    auto* run_row = new QHBoxLayout;
    Btn_Run = button("Btn_Run");
    Btn_Run->setDefault(true);
    L_Status = new QLabel(this);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setWordWrap(true);
    L_Status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Btn_Close = button("Btn_Close");
    run_row->addWidget(Btn_Run);
    run_row->addWidget(L_Status, 1);
    run_row->addWidget(Btn_Close);
    connect(Btn_Run, &QPushButton::clicked, this, [this] { Run(); });
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::reject);

    // The timeline's minimum height grows with its lanes, so the scroll area shows a vertical
    // scroll bar once many lanes no longer fit.
    timeline_ = new Timeline_View(this);
    timeline_->chosen = [this](int index) { Choose_Event(index); };
    auto* timeline_scroll = new QScrollArea(this);
    timeline_scroll->setWidget(timeline_);
    timeline_scroll->setWidgetResizable(true);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("Tabs"));
    M_Summary = new QPlainTextEdit(this);
    M_Summary->setObjectName(QStringLiteral("M_Summary"));
    M_Summary->setReadOnly(true);
    M_Summary->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* not_taken_page = new QWidget(this);
    auto* not_taken_layout = new QVBoxLayout(not_taken_page);
    not_taken_ = new QStandardItemModel(this);
    TV_Not_Taken = new QTableView(not_taken_page);
    TV_Not_Taken->setObjectName(QStringLiteral("TV_Not_Taken"));
    TV_Not_Taken->setModel(not_taken_);
    TV_Not_Taken->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_Not_Taken->verticalHeader()->hide();
    TV_Not_Taken->setTabKeyNavigation(false);
    Btn_Rules_From_Log = button("Btn_Rules_From_Log");
    // The button does nothing unless the callback is set and a successful run has left log_path_.
    connect(Btn_Rules_From_Log, &QPushButton::clicked, this, [this] {
        if (open_log_rules_ && !log_path_.isEmpty()) open_log_rules_(log_path_);
    });
    not_taken_layout->addWidget(TV_Not_Taken, 1);
    not_taken_layout->addWidget(Btn_Rules_From_Log, 0, Qt::AlignLeft);

    auto* moment_page = new QWidget(this);
    auto* moment_layout = new QVBoxLayout(moment_page);
    L_Moment = new QLabel(moment_page);
    L_Moment->setObjectName(QStringLiteral("L_Moment"));
    L_Moment->setWordWrap(true);
    moment_ = new QStandardItemModel(this);
    TV_Moment = new QTableView(moment_page);
    TV_Moment->setObjectName(QStringLiteral("TV_Moment"));
    TV_Moment->setModel(moment_);
    TV_Moment->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_Moment->verticalHeader()->hide();
    TV_Moment->setTabKeyNavigation(false);
    moment_layout->addWidget(L_Moment);
    moment_layout->addWidget(TV_Moment, 1);

    // The tab indexes 0 Summary, 1 Not taken and 2 Moment are relied on by Set_Lang and
    // Choose_Event.
    tabs_->addTab(M_Summary, QString());
    tabs_->addTab(not_taken_page, QString());
    tabs_->addTab(moment_page, QString());

    auto* panes = new QSplitter(Qt::Vertical, this);
    panes->setChildrenCollapsible(false);
    panes->addWidget(timeline_scroll);
    panes->addWidget(tabs_);
    panes->setSizes({150, 350});

    layout->addLayout(files);
    layout->addLayout(run_row);
    layout->addWidget(panes, 1);
    Set_Lang();
}

void TFReplay::Set_Lang() {
    Ensure_Built();
    setWindowTitle(state_.Txt(Replay_Window_Entry::Title));
    L_Log->setText(state_.Txt(Entry::Log));
    Btn_Log->setText(state_.Txt(Entry::Open_Log));
    L_Downlinks->setText(state_.Txt(Entry::Downlinks));
    Btn_Downlinks->setText(state_.Txt(Entry::Open_Downlinks));
    Btn_Run->setText(state_.Txt(Entry::Run));
    Btn_Close->setText(state_.Txt(Entry::Close));
    tabs_->setTabText(0, state_.Txt(Entry::Summary));
    tabs_->setTabText(1, state_.Txt(Entry::Not_Taken));
    tabs_->setTabText(2, state_.Txt(Entry::Moment));
    Btn_Rules_From_Log->setText(state_.Txt(Replay_Window_Entry::Rules_From_Log));
    Btn_Rules_From_Log->setToolTip(state_.Txt(Replay_Window_Entry::Rules_From_Log_Hint));
    // After a language change, the results are redrawn in the new texts, but only when a run read
    // at least one frame.
    if (run_.summary.any_frame) Show_Run();
}

void TFReplay::showEvent(QShowEvent* event) {
    TF_Window::showEvent(event);
    // A show that comes from the window system, such as restoring a minimized window, keeps the
    // results; only a show requested by the program clears them.
    if (event->spontaneous()) return;
    // The rules may have changed since the last run: its results are gone.
    Clear();
}

void TFReplay::Set_Log(const QString& path) {
    Ensure_Built();
    // Only the field changes; Run reads it again.
    E_Log->setText(QDir::toNativeSeparators(path));
}

void TFReplay::Set_Downlinks(const QString& path) {
    Ensure_Built();
    E_Downlinks->setText(QDir::toNativeSeparators(path));
}

// run_ and the timeline's pointer to it are reset together, so the timeline never points at a
// stale run.
void TFReplay::Clear() {
    run_ = {};
    log_.clear();
    log_path_.clear();
    timeline_->Set({}, nullptr, {}, {});
    M_Summary->clear();
    not_taken_->clear();
    moment_->clear();
    L_Moment->setText(state_.Txt(Entry::Moment_Hint));
    L_Status->clear();
    // The button stays disabled until a successful Show_Run enables it.
    Btn_Rules_From_Log->setEnabled(false);
}

bool TFReplay::Run() {
    Ensure_Built();
    // Clearing first means a failing run leaves no old results behind, only its message in the
    // status label.
    Clear();
    const QString log_path = QDir::fromNativeSeparators(E_Log->text().trimmed());
    const QString downlinks_path = QDir::fromNativeSeparators(E_Downlinks->text().trimmed());
    // Each failure ends Run through this helper, which puts the reason in the status label and
    // returns false.
    const auto fail = [this](const QString& why) {
        L_Status->setText(why);
        return false;
    };
    if (log_path.isEmpty()) return fail(state_.Txt(Entry::No_Log));

    // The documents are read once: the rules and the radio settings come from them.
    const Configuration_Documents documents = Load_Configuration_Documents(state_);
    Result<Replay_Rules> rules = Read_Replay_Rules(documents);
    if (!rules) return fail(state_.Lang.Message(Wrap_Error(Entry::Unusable, rules.Failure())));
    rules_ = std::move(rules).Value();
    air_ = Replay_Airtime_Of(documents);
    // The downlinks are optional; with no path, the replay runs with none.
    downlinks_.clear();
    if (!downlinks_path.isEmpty()) {
        // The downlink file is read only up to Max_Document_Bytes.
        const Result<QByteArray> bytes = Read_File_Bounded(downlinks_path, Max_Document_Bytes);
        if (!bytes) return fail(state_.Lang.Message(bytes.Failure()));
        Result<std::vector<Replay_Downlink>> read =
            Read_Downlinks(bytes.Value(), QDir::toNativeSeparators(downlinks_path), rules_);
        if (!read) return fail(state_.Lang.Message(read.Failure()));
        downlinks_ = std::move(read).Value();
    }
    Result<QByteArray> log = Read_Can_Log_File(log_path);
    if (!log) return fail(state_.Lang.Message(log.Failure()));

    // A long log shows its progress and can be stopped.
    QProgressDialog progress(
        state_.Txt(Entry::Progress).arg(QDir::toNativeSeparators(log_path)), state_.Txt(Entry::Cancel), 0,
        static_cast<int>(std::min<qsizetype>(log.Value().count('\n') + 1, INT_MAX)), this);
    progress.setWindowModality(Qt::WindowModal);
    // A replay that ends within 500 ms shows no progress dialog.
    progress.setMinimumDuration(500);
    Result<Replay_Run> run = Run_Replay_Log(
        log.Value(), QDir::toNativeSeparators(log_path), rules_, downlinks_, Max_Events,
        [&progress](std::int64_t frames) {
            progress.setValue(static_cast<int>(std::min<std::int64_t>(frames, progress.maximum())));
            return !progress.wasCanceled();
        });
    // The progress dialog is closed before any failure text is shown.
    progress.reset();
    if (!run) return fail(state_.Lang.Message(run.Failure()));
    // Results are kept only after success; log_ is kept because Choose_Event needs the raw log
    // again.
    run_ = std::move(run).Value();
    log_ = std::move(log).Value();
    log_path_ = log_path;
    // The signals of the configuration's CAN database name what changed.
    can_ = Read_Map_Can_Database(state_.Project_Dir);
    Show_Run();
    return true;
}

void TFReplay::Show_Run() {
    const Replay_Summary& s = run_.summary;
    // The count includes the events dropped beyond Max_Events; 3 kept and 2 not kept report 5.
    const std::int64_t events = static_cast<std::int64_t>(run_.events.size()) + run_.events_not_kept;
    QString status = state_.Txt(Entry::Counts).arg(events).arg(s.frames);
    if (run_.events_not_kept > 0)
        status += u' ' + state_.Txt(Entry::Not_All_Kept).arg(events).arg(Max_Events);
    L_Status->setText(status);

    std::vector<Lane> lanes;
    // The lanes come in this order: uplink, transmit, then receive rules with a timeout above 0. A
    // timeout event of any other receive rule finds no lane and is not drawn.
    for (const Replay_Lora_Rule& r : rules_.uplink)
        lanes.push_back({Replay_Event_Kind::Uplink, r.number, state_.Txt(Entry::Uplink_Lane).arg(r.number)});
    for (const Replay_Transmit_Rule& r : rules_.transmit)
        lanes.push_back(
            {Replay_Event_Kind::Transmit, r.number, state_.Txt(Entry::Transmit_Lane).arg(r.number)});
    for (const Replay_Receive_Rule& r : rules_.receive)
        if (r.timeout_ms > 0)
            lanes.push_back(
                {Replay_Event_Kind::Timeout, r.number, state_.Txt(Entry::Timeout_Lane).arg(r.number)});
    // The axis runs from 0 s to the span between the first and the last time.
    timeline_->Set(std::move(lanes), &run_, state_.Txt(Entry::Seconds).arg(0),
                   state_.Txt(Entry::Seconds).arg(Replay_Time_Text(s.end_us - s.first_us)));

    M_Summary->setPlainText(
        Replay_Summary_Lines(QDir::toNativeSeparators(log_path_), rules_, s, air_, state_.Lang).join(u'\n'));

    not_taken_->clear();
    not_taken_->setHorizontalHeaderLabels(
        {state_.Txt(Entry::Identifier), state_.Txt(Entry::Bits), state_.Txt(Entry::Frames)});
    for (const auto& [key, count] : s.not_taken) {
        // A key with nonzero upper 32 bits is an extended identifier. For example, (1 << 32) |
        // 0x123 shows identifier 0x123 with 29 bits.
        const bool extended = (key >> 32) != 0;
        auto* frames = new QStandardItem(QString::number(count));
        frames->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        not_taken_->appendRow({new QStandardItem(Dbc_Id_Text(static_cast<std::uint32_t>(key), extended)),
                               new QStandardItem(QString::number(extended ? 29 : 11)), frames});
    }
    TV_Not_Taken->resizeColumnsToContents();
    // The button is enabled only when some identifier is not taken and the window can open the log
    // rules dialog.
    Btn_Rules_From_Log->setEnabled(!s.not_taken.empty() && static_cast<bool>(open_log_rules_));
}

QString TFReplay::Event_Text(const Replay_Event& e) const {
    switch (e.kind) {
    case Replay_Event_Kind::Uplink:
        return state_.Txt(Entry::Uplink_Event).arg(e.rule).arg(e.port).arg(Replay_Hex_Text(e.bytes));
    case Replay_Event_Kind::Transmit:
        // A transmit event shows the frame as identifier#bytes, followed by its rule number.
        return state_.Txt(Entry::Transmit_Event)
            .arg(Dbc_Id_Text(e.id, e.extended) + u'#' + Replay_Hex_Text(e.bytes))
            .arg(e.rule);
    case Replay_Event_Kind::Timeout:
        return state_.Txt(Entry::Timeout_Event).arg(e.rule);
    }
    // A kind not handled above yields an empty text.
    return {};
}

void TFReplay::Choose_Event(int index) {
    Ensure_Built();
    // An index outside the run is ignored, so a stale click does nothing.
    if (index < 0 || index >= static_cast<int>(run_.events.size())) return;
    const Replay_Event& e = run_.events[static_cast<std::size_t>(index)];
    timeline_->Set_Chosen(index);
    // The Moment tab is opened so the user sees the result of the click.
    tabs_->setCurrentIndex(2);
    const Result<Replay_Moment> moment =
        Replay_Memory_At(log_, QDir::toNativeSeparators(log_path_), rules_, downlinks_, e.time_us);
    moment_->clear();
    if (!moment) {
        L_Moment->setText(state_.Lang.Message(moment.Failure()));
        return;
    }
    L_Moment->setText(
        state_.Txt(Entry::Moment_At).arg(Replay_Time_Text(e.time_us - run_.summary.first_us), Event_Text(e)));
    moment_->setHorizontalHeaderLabels({state_.Txt(Entry::Range), state_.Txt(Entry::Positions),
                                        state_.Txt(Entry::Before), state_.Txt(Entry::After),
                                        state_.Txt(Entry::Signals)});
    const std::vector<std::uint8_t>& before = moment.Value().before;
    const std::vector<std::uint8_t>& after = moment.Value().after;
    const QColor changed_background = Tint(TV_Moment->palette().color(QPalette::Base), 0xFFF59D);
    // The frame a receive or transmit rule's bytes make, before or after the
    // moment: a byte without a position is 00.
    const auto frame = [](const std::vector<std::uint8_t>& memory,
                          const std::array<std::uint16_t, 8>& positions, int dimension) {
        // The dimension is clamped to 0..8. A byte with no position, or with a position past the
        // memory, stays 00.
        QByteArray bytes(std::clamp(dimension, 0, 8), '\0');
        for (qsizetype k = 0; k < bytes.size(); ++k) {
            const std::uint16_t p = positions[static_cast<std::size_t>(k)];
            if (p != No_Position && p < memory.size()) bytes[k] = static_cast<char>(memory[p]);
        }
        return bytes;
    };
    const auto signal_texts = [&](std::uint32_t id, bool extended,
                                  const std::array<std::uint16_t, 8>& positions, int dimension) {
        // Without a CAN database, no signals are decoded.
        if (!can_.database) return QString();
        // The before-frame is passed as well, so Decoded_Signals can compare the two frames.
        const QByteArray from = frame(before, positions, dimension);
        return Decoded_Signals(*can_.database, id, extended, frame(after, positions, dimension), &from,
                               state_.Lang)
            .join(QStringLiteral("; "));
    };
    const auto add = [&](const QString& name, const std::vector<int>& positions,
                         const QString& signal_text = {}) {
        QStringList from, to, where;
        bool changed = false;
        for (const int p : positions) {
            const auto at = static_cast<std::size_t>(p);
            // A position past either memory image reads as 00.
            const std::uint8_t b = at < before.size() ? before[at] : 0;
            const std::uint8_t a = at < after.size() ? after[at] : 0;
            const QString hex_b = QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
            const QString hex_a = QStringLiteral("%1").arg(a, 2, 16, QLatin1Char('0')).toUpper();
            from << hex_b;
            // A byte that changed stands in brackets.
            to << (a != b ? u'[' + hex_a + u']' : hex_a);
            // A row with any changed byte is tinted across all its cells.
            changed = changed || a != b;
            where << QString::number(p);
        }
        QList<QStandardItem*> row{new QStandardItem(name), new QStandardItem(where.join(u' ')),
                                  new QStandardItem(from.join(u' ')), new QStandardItem(to.join(u' ')),
                                  new QStandardItem(signal_text)};
        if (changed) {
            for (QStandardItem* item : row)
                item->setBackground(changed_background);
        }
        moment_->appendRow(row);
    };
    // Only the assigned positions are listed, up to a dimension of 8. Positions {5, none, 7} with
    // dimension 3 give 5 7.
    const auto mapped = [](const std::array<std::uint16_t, 8>& positions, int dimension) {
        std::vector<int> out;
        for (int k = 0; k < std::min(dimension, 8); ++k)
            if (positions[static_cast<std::size_t>(k)] != No_Position)
                out.push_back(positions[static_cast<std::size_t>(k)]);
        return out;
    };
    // LoRa rules cover one contiguous block; start 10 and count 3 give 10 11 12.
    const auto range = [](int start, int count) {
        std::vector<int> out;
        for (int k = 0; k < count; ++k)
            out.push_back(start + k);
        return out;
    };
    // The rows go receive, transmit, uplink, then downlink. Only the CAN rules get signal texts.
    for (const Replay_Receive_Rule& r : rules_.receive)
        add(state_.Txt(Entry::Receive_Range).arg(r.number), mapped(r.positions, r.dimension),
            signal_texts(r.id, r.extended, r.positions, r.dimension));
    for (const Replay_Transmit_Rule& r : rules_.transmit)
        add(state_.Txt(Entry::Transmit_Range).arg(r.number), mapped(r.positions, r.dimension),
            signal_texts(r.id, r.extended, r.positions, r.dimension));
    for (const Replay_Lora_Rule& r : rules_.uplink)
        add(state_.Txt(Entry::Uplink_Range).arg(r.number), range(r.start, r.count));
    for (const Replay_Lora_Rule& r : rules_.downlink)
        add(state_.Txt(Entry::Downlink_Range).arg(r.number), range(r.start, r.count));
    TV_Moment->resizeColumnsToContents();
}

} // namespace sw
