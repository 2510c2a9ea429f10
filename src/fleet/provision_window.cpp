/*
 * The provisioning dialog reads a template's parameters, loads a device-list CSV, checks its rows
 * against the template and the existing configurations, and previews each row with its findings in
 * a table. Make then runs the provisioning on a worker thread behind a progress dialog.
 * Set_Template resets everything. Load_List parses and checks the list. Show_Rows rebuilds the
 * table from problems_, or from builds_ once a run has finished, and ends in Show_Summary, which
 * decides whether Make is enabled. A run's results lock the options until a new list or template
 * clears them.
 */
#include "fleet/provision_window.h"
#include "lang/language_table.h"
#include "rules/rule_csv.h"
#include "shell/window_util.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <thread>

namespace sw {

using namespace Provision_Window_Entry;

namespace {

constexpr int Warning_Entry = 10305; // "warning: %1"
// Text colours for refused and warned rows, passed to Text_On together with the palette's base
// colour.
constexpr QRgb Refused_Colour = 0xB71C1C;
constexpr QRgb Warning_Colour = 0x5D4037;

// The columns whose cells Show_Rows masks in the table.
bool Is_Key(Device_Column column) {
    return column == Device_Column::App_Key || column == Device_Column::Nwk_S_Key ||
           column == Device_Column::App_S_Key;
}

} // namespace

// model_ is parented to the window, so Qt deletes it with the window.
TFProvision::TFProvision(App_State& state, Platform& platform, QWidget* parent)
    : TF_Window(parent), state_(state), platform_(platform), model_(new QStandardItemModel(this)) {
    setObjectName(QStringLiteral("FProvision"));
}

// Creates every widget and the layout, then calls Set_Lang so that texts, mnemonics and the first
// summary are in place.
void TFProvision::Build_Controls() {
    L_SW_Code = new QLabel(this);
    L_SW_Code->setObjectName(QStringLiteral("L_SW_Code"));
    Style_Code_Title(L_SW_Code);
    L_Template = new QLabel(this);
    L_Template->setObjectName(QStringLiteral("L_Template"));
    L_List = new QLabel(this);
    L_List->setObjectName(QStringLiteral("L_List"));
    E_List = new QLineEdit(this);
    E_List->setObjectName(QStringLiteral("E_List"));
    Show_Read_Only(E_List);
    Btn_Choose = new QPushButton(this);
    Btn_Choose->setObjectName(QStringLiteral("Btn_Choose"));
    Btn_Choose->setAutoDefault(false);
    CB_Build = new QCheckBox(this);
    CB_Build->setObjectName(QStringLiteral("CB_Build"));
    CB_Build->setChecked(true);
    CB_Strict = new QCheckBox(this);
    CB_Strict->setObjectName(QStringLiteral("CB_Strict"));
    L_Summary = new QLabel(this);
    L_Summary->setObjectName(QStringLiteral("L_Summary"));
    L_Summary->setWordWrap(true);
    L_Summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    TV_Rows = new QTableView(this);
    TV_Rows->setObjectName(QStringLiteral("TV_Rows"));
    TV_Rows->setModel(model_);
    TV_Rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV_Rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_Rows->setWordWrap(false);
    TV_Rows->verticalHeader()->hide();
    TV_Rows->horizontalHeader()->setStretchLastSection(true);
    L_Detail = new QLabel(this);
    L_Detail->setObjectName(QStringLiteral("L_Detail"));
    L_Detail->setWordWrap(true);
    L_Detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    L_Detail->setTextFormat(Qt::PlainText);
    Btn_Make = new QPushButton(this);
    Btn_Make->setObjectName(QStringLiteral("Btn_Make"));
    Btn_Make->setDefault(true);
    Btn_Close = new QPushButton(this);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Close->setAutoDefault(false);

    auto* list_row = new QHBoxLayout;
    list_row->addWidget(L_List);
    list_row->addWidget(E_List, 1);
    list_row->addWidget(Btn_Choose);
    auto* options = new QHBoxLayout;
    options->addWidget(CB_Build);
    options->addWidget(CB_Strict);
    options->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_Make);
    buttons->addWidget(Btn_Close);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 12);
    column->addWidget(L_SW_Code);
    column->addWidget(L_Template);
    column->addLayout(list_row);
    column->addLayout(options);
    column->addWidget(L_Summary);
    column->addWidget(TV_Rows, 1);
    column->addWidget(L_Detail);
    column->addLayout(buttons);
    resize(820, 480);

    connect(Btn_Choose, &QPushButton::clicked, this, [this] { Btn_ChooseClick(); });
    connect(Btn_Make, &QPushButton::clicked, this, [this] { Btn_MakeClick(); });
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    // The table shows a row's findings on one line; below it they are whole.
    connect(
        TV_Rows->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) {
            // The last column's tooltip holds the row's findings joined by line ends, as Show_Rows
            // sets them.
            L_Detail->setText(
                current.isValid()
                    ? model_->index(current.row(), model_->columnCount() - 1).data(Qt::ToolTipRole).toString()
                    : QString());
        });
    // A warning refuses its row or not: the preview and Make follow.
    connect(CB_Strict, &QCheckBox::toggled, this, [this] { Show_Rows(); });
    Set_Lang();
}

void TFProvision::Set_Lang() {
    Ensure_Built();
    setWindowTitle(state_.Txt(Title));
    L_SW_Code->setText(state_.SW_Code);
    // The template label is a message entry filled with the template's name, so it follows the
    // language like the other texts.
    L_Template->setText(state_.Lang.Message(Make_Error(Template, template_name_)));
    L_List->setText(state_.Txt(List_Label));
    Btn_Choose->setText(state_.Txt(Choose));
    CB_Build->setText(state_.Txt(Build));
    CB_Strict->setText(state_.Txt(Strict));
    Btn_Make->setText(state_.Txt(Make));
    Btn_Close->setText(state_.Txt(Close));
    Add_Mnemonics({Btn_Choose, CB_Build, CB_Strict, Btn_Make, Btn_Close});
    // The table headers and check texts also come from the language table, so the preview is
    // rebuilt.
    Show_Rows();
}

// A template that cannot be read leaves template_values_ empty and its failure text set;
// Show_Summary shows that text before anything else and keeps Make disabled.
void TFProvision::Set_Template(const QString& name) {
    Ensure_Built();
    template_name_ = name;
    template_values_.reset();
    template_failure_.clear();
    const Result<Par_Gen_Values> values =
        Read_Template_Values(QDir(state_.Projects_Dir).filePath(name), name, state_.Lang);
    if (values)
        template_values_ = values.Value();
    else
        template_failure_ = state_.Lang.Message(values.Failure());
    // The list's findings were made against the former template, so the list is dropped and must
    // be chosen again.
    list_path_.clear();
    list_.reset();
    list_failure_.clear();
    problems_.clear();
    builds_.reset();
    E_List->clear();
    Set_Lang();
    // The first thing to do is to choose the list.
    Btn_Choose->setFocus();
}

void TFProvision::Btn_ChooseClick() {
    Ensure_Built();
    if (running_) return;
    // The file dialog opens in the folder of the list chosen last, or in the home folder the first
    // time.
    const QString start = list_path_.isEmpty() ? QDir::homePath() : QFileInfo(list_path_).absolutePath();
    // When Choose_List_File is set, it replaces the file dialog. An empty path means nothing was
    // chosen, and the current list stays.
    const QString path =
        Choose_List_File ? Choose_List_File()
                         : QFileDialog::getOpenFileName(this, state_.Txt(Title), start, state_.Txt(Filter));
    if (!path.isEmpty()) Load_List(path);
}

void TFProvision::Load_List(const QString& path) {
    Ensure_Built();
    list_path_ = path;
    E_List->setText(QDir::toNativeSeparators(path));
    list_.reset();
    list_failure_.clear();
    problems_.clear();
    builds_.reset();
    // A parse failure already names the file and line, while a read failure gets the native path
    // put before it.
    const Result<QByteArray> bytes = Read_Csv_File(path);
    const Result<Device_List> list = bytes ? Parse_Device_List(bytes.Value(), QDir::toNativeSeparators(path))
                                           : Result<Device_List>(bytes.Failure());
    if (!list) {
        list_failure_ = bytes ? state_.Lang.Message(list.Failure())
                              : QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                                    state_.Lang.Message(bytes.Failure());
    } else {
        list_ = list.Value();
        // Without template values the rows are not checked; problems_ stays empty and the summary
        // shows the template failure. The false means DevEUIs are not required here.
        if (template_values_)
            problems_ =
                Check_Device_Rows(*list_, *template_values_, {state_.Projects_Dir, false}, state_.Lang);
    }
    Show_Rows();
}

void TFProvision::Show_Rows() {
    // clear() also drops the headers, so every call rebuilds the whole table.
    model_->clear();
    L_Detail->clear();
    if (list_) {
        QStringList headers{state_.Txt(Line_Header)};
        std::vector<Device_Column> columns;
        // Only the columns the header names are shown, in the enum's order rather than the file's.
        for (int c = 0; c < Device_Column_Count; ++c) {
            const auto column = static_cast<Device_Column>(c);
            if (!list_->Has(column)) continue;
            columns.push_back(column);
            headers << Device_Column_Name(column);
        }
        headers << state_.Txt(Check_Header);
        model_->setHorizontalHeaderLabels(headers);
        // Findings are grouped by the row's first file line, which Row_Problem and Device_Row both
        // carry.
        QHash<int, std::vector<const Row_Problem*>> found;
        for (const Row_Problem& p : problems_)
            found[p.line].push_back(&p);
        const bool strict = CB_Strict->isChecked();
        const QColor base = QApplication::palette().color(QPalette::Base);
        const std::vector<Device_Row>& rows = list_->rows;
        int first_finding = -1;
        for (size_t r = 0; r < rows.size(); ++r) {
            const Device_Row& row = rows[r];
            QList<QStandardItem*> items{new QStandardItem(QString::number(row.line))};
            for (const Device_Column column : columns) {
                // Keys are not shown: whether the row gives one is.
                const QString& cell = row.Cell(column);
                // A key is shown as eight bullets whatever its length; an empty key cell stays
                // empty.
                items << new QStandardItem(Is_Key(column) && !cell.isEmpty() ? QString(8, QChar(0x2022))
                                                                             : cell);
            }
            QStringList check;
            bool refused = false;
            bool warned = false;
            // After a run, each row shows its build result and messages instead of the check
            // findings; the size guard keeps r within builds_.
            if (builds_ && r < builds_->size()) {
                const Fleet_Build& b = (*builds_)[r];
                check << Build_Result_Text(b.result, state_.Lang) << b.messages;
                refused = b.result != Build_Result::Built;
                warned = b.warnings > 0;
            } else {
                for (const Row_Problem* p : found.value(row.line)) {
                    check << (p->warning ? state_.Lang.Message(Make_Error(Warning_Entry, p->message))
                                         : p->message);
                    (p->warning && !strict ? warned : refused) = true;
                }
                if (check.isEmpty()) check << state_.Txt(Row_Ok);
            }
            // The cell shows the findings on one line; the tooltip keeps one per line for
            // L_Detail.
            auto* result = new QStandardItem(check.join(u' '));
            result->setToolTip(check.join(u'\n'));
            if (refused || warned) {
                result->setForeground(Text_On(base, refused ? Refused_Colour : Warning_Colour));
                if (first_finding < 0) first_finding = static_cast<int>(r);
            }
            items << result;
            model_->appendRow(items);
        }
        TV_Rows->resizeColumnsToContents();
        // The first row with a finding is current, its findings shown whole.
        if (first_finding >= 0) {
            // Making the row current fires currentRowChanged, which fills L_Detail with that row's
            // findings.
            TV_Rows->setCurrentIndex(model_->index(first_finding, 0));
            TV_Rows->scrollTo(model_->index(first_finding, 0));
        }
    }
    Show_Summary();
}

// The cases are tried in order: template failure, list failure, no list, run results, refused
// rows, ready. Make is enabled only in the last case.
void TFProvision::Show_Summary() {
    const Language_Table& lang = state_.Lang;
    bool can_make = false;
    QString text;
    if (!template_failure_.isEmpty()) {
        text = template_failure_;
    } else if (!list_failure_.isEmpty()) {
        text = list_failure_;
    } else if (!list_) {
        text = state_.Txt(No_List);
    } else if (builds_) {
        text = lang.Message(
            Make_Error(Fleet_Entry::Provisioned, QString::number(list_->rows.size()), template_name_));
        const auto not_built = std::count_if(builds_->begin(), builds_->end(), [](const Fleet_Build& b) {
            return b.result != Build_Result::Built;
        });
        if (not_built > 0)
            text += u' ' + lang.Message(Make_Error(Fleet_Entry::Some_Not_Built, QString::number(not_built),
                                                   QString::number(builds_->size())));
    } else if (const std::vector<int> refused = Refused_Lines(problems_, CB_Strict->isChecked());
               !refused.empty()) {
        text = lang.Message(Make_Error(Fleet_Entry::List_Refused, QString::number(refused.size()),
                                       QString::number(list_->rows.size())));
    } else {
        text = lang.Message(Make_Error(Ready, QString::number(list_->rows.size()), template_name_));
        can_make = true;
    }
    L_Summary->setText(text);
    Btn_Make->setEnabled(can_make);
    // Once results are shown the options are locked; a new list or template clears builds_ and
    // unlocks them.
    CB_Build->setEnabled(!builds_);
    CB_Strict->setEnabled(!builds_);
}

// While a run is going, Escape or closing the window is ignored, so the run's stack-held state
// outlives it.
void TFProvision::reject() {
    if (!running_) TF_Window::reject();
}

void TFProvision::Btn_MakeClick() {
    Ensure_Built();
    // If builds_ is set, this list has already been provisioned; loading the list again clears it.
    if (running_ || !list_ || !template_values_ || builds_) return;
    // Configurations may have come since the list was checked.
    problems_ = Check_Device_Rows(*list_, *template_values_, {state_.Projects_Dir, false}, state_.Lang);
    const bool strict = CB_Strict->isChecked();
    // If any row is refused, the refreshed preview shows why, and nothing is made.
    if (!Refused_Lines(problems_, strict).empty()) {
        Show_Rows();
        return;
    }
    const Result<Template_Files> files =
        Read_Template_Files(QDir(state_.Projects_Dir).filePath(template_name_));
    if (!files) {
        platform_.messages.Error(state_.Lang.Message(files.Failure()));
        return;
    }

    // The run goes on another thread with its own copy of the state; this
    // one shows its progress and passes a cancel on.
    const int count = static_cast<int>(list_->rows.size());
    // done and cancel reach the worker through options. They live on this stack frame, which stays
    // valid because worker.join() runs before the method returns.
    std::atomic<int> done{0};
    std::atomic<bool> cancel{false};
    std::optional<Result<std::vector<Fleet_Build>>> run;
    QEventLoop loop;
    const Provision_Options options{CB_Build->isChecked(), strict, std::max(1, QThread::idealThreadCount()),
                                    &done, &cancel};
    // The worker takes copies of the state, the list and the template files; only run, loop and
    // the atomics are shared. The quit is queued to the loop's thread, so even if the worker
    // finishes before exec starts, the quit waits in the queue and still ends the loop.
    std::thread worker([&, workspace = state_, list = *list_, files = files.Value()] {
        run.emplace(Provision(workspace, files, list, options));
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The dialog appears only if the run lasts longer than 300 ms. The timer polls done every 100
    // ms, because the worker never touches widgets.
    QProgressDialog progress(state_.Lang.Message(Make_Error(Making, QString::number(count))),
                             state_.Txt(Cancel), 0, count, this);
    progress.setObjectName(QStringLiteral("Provision_Progress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // Cancel only sets the flag, and the run decides when to stop.
    connect(&progress, &QProgressDialog::canceled, &progress, [&cancel] { cancel = true; });
    QTimer tick;
    connect(&tick, &QTimer::timeout, &progress, [&] { progress.setValue(done.load()); });
    tick.start(100);
    // loop.exec() runs a nested event loop, so running_ and the disabled controls keep Choose,
    // Make and closing from re-entering during the run.
    running_ = true;
    for (QWidget* control :
         std::initializer_list<QWidget*>{Btn_Choose, Btn_Make, Btn_Close, CB_Build, CB_Strict})
        control->setEnabled(false);
    loop.exec();
    worker.join();
    tick.stop();
    progress.reset();
    running_ = false;
    // Make, Build and Strict stay disabled here; Show_Rows, through Show_Summary, enables them
    // again as the new state allows.
    for (QWidget* control : std::initializer_list<QWidget*>{Btn_Choose, Btn_Close})
        control->setEnabled(true);

    // Show_Rows runs before setText because Show_Summary would overwrite the summary. A cancel is
    // reported only there, while any other failure also gets an error message.
    if (!*run) {
        const Error& failure = run->Failure();
        const QString text = state_.Lang.Message(failure) + u' ' + state_.Txt(Fleet_Entry::Removed_Again);
        // A cancel was asked for: the summary says it; anything else is an error.
        if (failure.entry != Fleet_Entry::Cancelled) platform_.messages.Error(text);
        Show_Rows();
        L_Summary->setText(text);
        return;
    }
    // The per-row results replace the findings in the table, and the summary counts rows that were
    // not built.
    builds_ = run->Value();
    Show_Rows();
}

} // namespace sw
