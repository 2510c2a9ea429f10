#include "update/boot_window.h"
#include "common/ip_address.h"
#include "shell/drop_down_list.h"
#include "shell/window_util.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>
#include <array>
#include <optional>

namespace sw {

namespace {

constexpr int Title_Entry = 1002;                      // "Update Device by Ethernet (UDP)"
constexpr int Description_Entry = 1003;                // "Update Device Using the Ethernet Port"
constexpr int IP_Label_Entry = 1006;                   // "Insert the IP Address of Device"
constexpr int Options_Label_Entry = 1014;              // "Select Update Options"
constexpr int Firmware_And_Configuration_Entry = 1015; // "Firmware + Configuration"
constexpr int Firmware_Entry = 1016;                   // "Firmware"
constexpr int Configuration_Entry = 1017;              // "Configuration"
constexpr int Read_Back_Entry = 1018;                  // "Read Back"
constexpr int Cancel_Entry = 1019;                     // "Cancel"
constexpr int Execute_Update_Entry = 1020;             // "Execute Update Firmware"
constexpr int Options_Tip_Entry = 1032;                // "Select the operation to do in update"
constexpr int Read_Back_Tip_Entry = 1033;    // "Enable or disable the possibility to read back the ..."
constexpr int Cancel_Tip_Entry = 1034;       // "Exit without to do the Update"
constexpr int Update_Tip_Entry = 1035;       // "Start the update of Device"
constexpr int Device_Not_Found_Entry = 1036; // "Device Not Found!"
constexpr int Check_IP_Address_Entry = 1037; // "Error!!! Check the Ip Address"
// The address field's hint "The device's IP address: type it, or choose ...",
// and what the address beside it is: "this configuration's address", "the last
// address used".
constexpr int Address_Tip_Entry = 10431;
constexpr int Own_Address_Entry = 10432;
constexpr int Last_Address_Entry = 10433;
// Without MASTER/Sim52L07.sim: the hint of the unavailable options "The firmware
// file "%1" does not exist: ..." and the text beside them "No firmware: %1 is
// missing."
constexpr int Firmware_Missing_Tip_Entry = 10434;
constexpr int Firmware_Missing_Entry = 10435;

// Where an offered address comes from, kept as its item's data.
enum class Address_Source { Own, Last };

// The option that sends the configuration alone.
constexpr int Configuration_Option = 2;

// How often a waiting update looks whether the other one has ended.
constexpr int Lock_Look_Ms = 200;

constexpr int Client_Width = 449;
constexpr int Title_Height = 69;
constexpr int IP_Address_Height = 49;
constexpr int Eth_Search_Height = 120;
constexpr int Options_Height = 72;
constexpr int Button_Height = 40;
constexpr int Serial_Height = 49;

QFrame* Make_Panel(QWidget* parent, const char* name, int height) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(0, 0, Client_Width, height);
    return panel;
}

QLabel* Make_Label(QWidget* parent, const char* name, const QRect& geometry) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

} // namespace

TFBoot::TFBoot(App_State& state, Platform& platform, QWidget* parent)
    : TF_Window(parent), state_(state), platform_(platform) {
    setObjectName(QStringLiteral("FBoot"));
    // Fixed single border with only a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    ping_ = new Device_Ping(platform_.echo, this);
    connect(ping_, &Device_Ping::Replied, this, &TFBoot::PingReply);
    connect(ping_, &Device_Ping::Finished, this,
            [this](Ping_Outcome outcome) { Ping_Finished(outcome == Ping_Outcome::Answered); });
}

void TFBoot::Build_Controls() {
    P_Title = Make_Panel(this, "P_Title", Title_Height);
    L_SW_Code = Make_Label(P_Title, "L_SW_Code", QRect(12, 6, 425, 30));
    Style_Code_Title(L_SW_Code);
    L_SW_Desc = Make_Label(P_Title, "L_SW_Desc", QRect(12, 40, 425, 20));
    Style_Bold_Grey(L_SW_Desc);

    P_IP_Address = Make_Panel(this, "P_IP_Address", IP_Address_Height);
    L_IP_Address = Make_Label(P_IP_Address, "L_IP_Address", QRect(12, 3, 425, 18));
    CB_IP_Address = new QComboBox(P_IP_Address);
    CB_IP_Address->setObjectName(QStringLiteral("CB_IP_Address"));
    CB_IP_Address->setEditable(true);
    // A typed address is used as it stands, never added to the offers.
    CB_IP_Address->setInsertPolicy(QComboBox::NoInsert);
    CB_IP_Address->setGeometry(12, 22, 212, 22);
    CB_IP_Address->setEditText(QStringLiteral("0.0.0.0")); // until an address is offered
    L_IP_Address->setBuddy(CB_IP_Address);
    L_IP_Source = Make_Label(P_IP_Address, "L_IP_Source", QRect(232, 22, 205, 22));
    Style_Bold_Grey(L_IP_Source);
    connect(CB_IP_Address, &QComboBox::editTextChanged, this, &TFBoot::Show_Address_Source);

    // Device search of other models of the family; never shown by this model.
    P_Eth_Search = Make_Panel(this, "P_Eth_Search", Eth_Search_Height);
    P_Eth_Search->hide();

    P_Options = Make_Panel(this, "P_Options", Options_Height);
    L_Update_Option = Make_Label(P_Options, "L_Update_Option", QRect(12, 3, 425, 18));
    CB_Update_Options = new Drop_Down_List(P_Options);
    CB_Update_Options->setObjectName(QStringLiteral("CB_Update_Options"));
    CB_Update_Options->setGeometry(12, 22, 260, 22);
    CB_Update_Option_Read_Back = new QCheckBox(P_Options);
    CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
    CB_Update_Option_Read_Back->setGeometry(12, 48, 260, 20);
    L_Firmware_Missing = Make_Label(P_Options, "L_Firmware_Missing", QRect(280, 20, 157, 48));
    L_Firmware_Missing->setWordWrap(true);
    L_Firmware_Missing->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    L_Firmware_Missing->hide();

    P_Button = Make_Panel(this, "P_Button", Button_Height);
    Btn_Cancel = new QPushButton(P_Button);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(12, 7, 150, 26);
    Btn_Cancel->setAutoDefault(false);
    Btn_Update = new QPushButton(P_Button);
    Btn_Update->setObjectName(QStringLiteral("Btn_Update"));
    Btn_Update->setGeometry(Client_Width - 12 - 200, 7, 200, 26);
    Btn_Update->setAutoDefault(false);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFBoot::reject);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);

    progress_ = new Update_Progress_Window(state_, this);

    // Serial-port layout of other models of the family; never shown by this model.
    P_Serial = Make_Panel(this, "P_Serial", Serial_Height);
    P_Serial->hide();

    Set_Lang();
    L_SW_Code->setText(state_.SW_Code);
    Place_Panels();
}

void TFBoot::Set_Lang() {
    Ensure_Built();
    setWindowTitle(state_.Txt(Title_Entry));
    L_SW_Desc->setText(state_.Txt(Description_Entry));
    L_IP_Address->setText(state_.Txt(IP_Label_Entry));
    CB_IP_Address->setToolTip(state_.Lang.Message(Make_Error(Address_Tip_Entry)));
    Show_Address_Source();
    L_Update_Option->setText(state_.Txt(Options_Label_Entry));
    CB_Update_Options->clear();
    CB_Update_Options->addItems({state_.Txt(Firmware_And_Configuration_Entry), state_.Txt(Firmware_Entry),
                                 state_.Txt(Configuration_Entry)});
    CB_Update_Options->setCurrentIndex(0);
    CB_Update_Options->setToolTip(state_.Txt(Options_Tip_Entry));
    CB_Update_Option_Read_Back->setText(state_.Txt(Read_Back_Entry));
    CB_Update_Option_Read_Back->setToolTip(state_.Txt(Read_Back_Tip_Entry));
    Btn_Cancel->setText(state_.Txt(Cancel_Entry));
    Btn_Cancel->setToolTip(state_.Txt(Cancel_Tip_Entry));
    Btn_Update->setText(state_.Txt(Execute_Update_Entry));
    Btn_Update->setToolTip(state_.Txt(Update_Tip_Entry));
    Show_Firmware_State();
    progress_->Set_Lang();
}

void TFBoot::Place_Panels() {
    // Ethernet layout: address, (device search) and options stacked below the
    // title, the buttons at the bottom.
    P_IP_Address->show();
    P_Options->show();
    P_Serial->hide();
    P_Eth_Search->hide();
    int y = 0;
    for (QFrame* panel : {P_Title, P_IP_Address, P_Eth_Search, P_Options}) {
        if (panel->isHidden()) continue;
        panel->move(0, y);
        y += panel->height();
    }
    const int height = P_Title->height() + P_IP_Address->height() + P_Options->height() + P_Button->height();
    P_Button->move(0, height - P_Button->height());
    setFixedSize(Client_Width, height);

    // Tab order: title, address, device search, options, buttons, serial port.
    QWidget* chain[] = {CB_IP_Address, CB_Update_Options, CB_Update_Option_Read_Back, Btn_Cancel, Btn_Update};
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
        setTabOrder(chain[i], chain[i + 1]);
}

void TFBoot::FormShow() {
    Ensure_Built();
    Set_Lang();
    L_SW_Code->setText(state_.SW_Code);
    Place_Panels();

    Offer_Addresses();
    const int option = state_.Update_Option_Index;
    CB_Update_Options->setCurrentIndex(option >= 0 && option < CB_Update_Options->count() ? option : 0);
    Show_Firmware_State();
    CB_Update_Option_Read_Back->setChecked(state_.Update_Read_Back);
    Btn_Update->setEnabled(!Busy());
    CB_IP_Address->setFocus();
}

void TFBoot::Offer_Addresses() {
    // The configuration's own address first: after a configuration update the
    // device answers there, and it is the device this configuration is for.
    const std::optional<QString> own = Configuration_IP_Address(state_);
    const std::optional<QString> last = Normal_IP_Address(state_.Last_IP_Address);
    const QString typed = CB_IP_Address->currentText();
    CB_IP_Address->clear();
    if (own) CB_IP_Address->addItem(*own, static_cast<int>(Address_Source::Own));
    if (last && last != own) CB_IP_Address->addItem(*last, static_cast<int>(Address_Source::Last));
    // Neither is an address: what the field held stays.
    CB_IP_Address->setEditText(own ? *own : last ? *last : typed);
    Show_Address_Source();
}

void TFBoot::Show_Address_Source() {
    const int offered = CB_IP_Address->findText(Address_Text(), Qt::MatchExactly);
    if (offered < 0) {
        L_IP_Source->clear();
        return;
    }
    const auto source = static_cast<Address_Source>(CB_IP_Address->itemData(offered).toInt());
    L_IP_Source->setText(state_.Lang.Message(
        Make_Error(source == Address_Source::Own ? Own_Address_Entry : Last_Address_Entry)));
}

void TFBoot::Show_Firmware_State() {
    const QString firmware = Firmware_File(state_);
    const bool missing = !QFileInfo(firmware).isFile();
    const QString reason =
        missing
            ? state_.Lang.Message(Make_Error(Firmware_Missing_Tip_Entry, QDir::toNativeSeparators(firmware)))
            : QString();
    if (auto* model = qobject_cast<QStandardItemModel*>(CB_Update_Options->model())) {
        for (int option = 0; option < Configuration_Option && option < model->rowCount(); ++option) {
            QStandardItem* item = model->item(option);
            item->setEnabled(!missing);
            item->setToolTip(reason);
        }
    }
    L_Firmware_Missing->setText(
        missing ? state_.Lang.Message(
                      Make_Error(Firmware_Missing_Entry,
                                 QDir::toNativeSeparators(QDir(state_.Exe_Dir).relativeFilePath(firmware))))
                : QString());
    L_Firmware_Missing->setToolTip(reason);
    L_Firmware_Missing->setVisible(missing);
    if (missing && CB_Update_Options->currentIndex() != Configuration_Option)
        CB_Update_Options->setCurrentIndex(Configuration_Option);
}

void TFBoot::showEvent(QShowEvent* event) {
    FormShow();
    TF_Window::showEvent(event);
}

QString TFBoot::Address_Text() const {
    const QString text = CB_IP_Address->currentText();
    return Normal_IP_Address(text).value_or(text.trimmed());
}

void TFBoot::PingReply(const Echo_Result& reply) {
    ping_res = reply.kind == Echo_Result::Kind::Reply && reply.bytes_received > 0 ? Ping_Reply::With_Data
                                                                                  : Ping_Reply::Without_Data;
}

bool TFBoot::Ping_Running() const {
    return ping_->Running();
}

// Each request's result comes to PingReply; a failure ends the ping at once
// and leaves ping_res as it was.
void TFBoot::Send_Ping() {
    ping_res = Ping_Reply::None;
    ping_->Start(Address_Text(), timing);
}

Update_Request TFBoot::Request() const {
    Update_Request request;
    // The address was checked before the ping.
    Split_IP_Address(CB_IP_Address->currentText(), request.ip);
    request.option_index = CB_Update_Options->currentIndex();
    request.read_back = CB_Update_Option_Read_Back->isChecked();
    return request;
}

void TFBoot::reject() {
    // Once the update is under way (the paths being converted for Wine, the
    // updater running) the window stays until it is over.
    if (update_running_) return;
    if (Update_Waiting()) wait_->reject();
    // Closing the window while the ping waits abandons the update.
    if (Ping_Running()) {
        ping_->Stop();
        Btn_Update->setEnabled(!Busy());
    }
    TF_Window::reject();
}

void TFBoot::Btn_UpdateClick() {
    Ensure_Built();
    if (Busy()) return; // one ping and one update at a time
    // An address of other than four parts from 0 to 255 cannot be pinged.
    std::array<QString, 4> parts;
    if (!Split_IP_Address(CB_IP_Address->currentText(), parts)) {
        platform_.messages.Error(state_.Txt(Check_IP_Address_Entry));
        CB_IP_Address->setFocus();
        return;
    }
    Btn_Update->setEnabled(false);
    Send_Ping();
}

// The outcome of the ping: a reply with data as the latest reply lets the update
// go on; otherwise the message tells what the latest reply was.
void TFBoot::Ping_Finished(bool answered) {
    if (answered) {
        state_.Last_IP_Address = Address_Text();
        state_.Update_Option_Index = CB_Update_Options->currentIndex();
        state_.Update_Read_Back = CB_Update_Option_Read_Back->isChecked();
        Run_Update();
    } else if (ping_res == Ping_Reply::Without_Data) {
        platform_.messages.Warning(state_.Txt(Device_Not_Found_Entry));
    } else {
        platform_.messages.Error(state_.Txt(Check_IP_Address_Entry));
    }
    Btn_Update->setEnabled(!Busy());
}

// The updater reads the one operations file of the workspace: an update takes
// the workspace's update lock first, and while another update holds it, waits
// for it to end.
void TFBoot::Run_Update() {
    update_lock_ = std::make_unique<Lock_File>(Update_Lock_Path(state_));
    Look_At_Update_Lock();
}

bool TFBoot::Update_Waiting() const {
    return lock_look_ && lock_look_->isActive();
}

// A window tells which update runs, while a timer looks at the lock now and
// then, so the event loop goes on; closing the window gives this update up.
// While waiting, only the text follows the holder (another update may have
// come first meanwhile).
void TFBoot::Wait_For_Update(const Error& holder) {
    if (!wait_) {
        wait_ = new QDialog(this);
        wait_->setObjectName(QStringLiteral("Update_Wait"));
        wait_->setWindowModality(Qt::WindowModal);
        wait_text_ = new QLabel(wait_);
        wait_text_->setObjectName(QStringLiteral("L_Wait"));
        wait_text_->setWordWrap(true);
        wait_cancel_ = new QPushButton(wait_);
        wait_cancel_->setObjectName(QStringLiteral("Btn_Wait_Cancel"));
        auto* layout = new QVBoxLayout(wait_);
        layout->addWidget(wait_text_);
        layout->addWidget(wait_cancel_, 0, Qt::AlignRight);
        connect(wait_cancel_, &QPushButton::clicked, wait_, &QDialog::reject);
        connect(wait_, &QDialog::rejected, this, &TFBoot::Stop_Waiting);
        lock_look_ = new QTimer(this);
        lock_look_->setInterval(Lock_Look_Ms);
        connect(lock_look_, &QTimer::timeout, this, &TFBoot::Look_At_Update_Lock);
    }
    wait_text_->setText(state_.Lang.Message(Wrap_Error(Update_Entry::Waiting, holder)));
    if (Update_Waiting()) return;
    wait_->setWindowTitle(state_.Txt(Title_Entry));
    wait_cancel_->setText(state_.Txt(Cancel_Entry));
    lock_look_->start();
    wait_->open();
}

// Takes the update lock and starts the update, or waits while another update
// holds the lock; the lock goes when the update cannot start.
void TFBoot::Look_At_Update_Lock() {
    const Status taken = update_lock_->Take();
    if (!taken && Lock_File::Is_Held_Elsewhere(taken.Failure())) return Wait_For_Update(taken.Failure());
    if (Update_Waiting()) {
        lock_look_->stop();
        wait_->accept();
    }
    if (!taken) platform_.messages.Error(state_.Lang.Message(taken.Failure()));
    if (!taken || !Start_Update()) update_lock_.reset();
    Btn_Update->setEnabled(!Busy());
}

void TFBoot::Stop_Waiting() {
    lock_look_->stop();
    update_lock_.reset();
    Btn_Update->setEnabled(!Busy());
}

// With the update lock held. Nothing is written or started while a piece of
// the update is missing; the paths go into the operations file in the form the
// updater reads. False when the updater was not started (the failure shown).
bool TFBoot::Start_Update() {
    Update_Request request = Request();
    const Result<Updater_Launch> launch = Prepare_Update(state_, request.option_index);
    if (!launch) {
        platform_.messages.Error(state_.Lang.Message(launch.Failure()));
        return false;
    }
    // winepath runs in a local event loop, during which the window must not go.
    update_running_ = true;
    const Result<QMap<QString, QString>> names =
        Updater_File_Names(platform_.runner, launch.Value(), Update_Files(state_, request.option_index));
    update_running_ = false;
    if (!names) {
        platform_.messages.Error(state_.Lang.Message(names.Failure()));
        return false;
    }
    request.file_names = names.Value();
    if (const Status written = sw::Compile_XML_Parameter_New_Boot(state_, request); !written) {
        platform_.messages.Show_Error_Text(state_.Lang.Message(written.Failure()));
        return false;
    }

    update_running_ = true;
    progress_->Begin();
    const QPointer<TFBoot> self(this);
    Program_Runner::Watch watch;
    watch.output = [self](const QByteArray& bytes) {
        if (self) self->progress_->Add_Output(bytes);
    };
    watch.ended = [self, l = launch.Value()](const Program_End& end) {
        if (self) self->Updater_Ended(end, l);
    };
    watch.folder = launch.Value().folder;
    platform_.runner.Start(launch.Value().program, launch.Value().arguments, timing.updater_limit_ms,
                           std::move(watch));
    return true;
}

// The progress window tells how the updater ended and stays until closed; a
// failure, and a run that outlived the limit, are also said in a message.
void TFBoot::Updater_Ended(const Program_End& end, const Updater_Launch& launch) {
    update_running_ = false;
    update_lock_.reset(); // the next update may write the operations file
    const QString text = state_.Lang.Message(Updater_End_Message(end, launch, timing.updater_limit_ms));
    progress_->Finish(text);
    Btn_Update->setEnabled(!Busy());
    if (end.kind == Program_End::Kind::Still_Running)
        platform_.messages.Warning(text);
    else if (end.kind != Program_End::Kind::Exited || end.code != 0)
        platform_.messages.Error(text);
}

} // namespace sw
