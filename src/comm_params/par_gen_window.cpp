#include "comm_params/par_gen_window.h"
#include "comm_params/collapsible_panel.h"
#include "comm_params/hex_edit.h"
#include "comm_params/lorawan_identity.h"
#include "comm_params/par_gen_check.h"
#include "comm_params/radio_tables.h"
#include "common/int_text.h"
#include "shell/drop_down_list.h"
#include "shell/window_util.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace sw {

namespace {

constexpr int Title_Entry = 400;                   // "Set Communication"
constexpr int Description_Entry = 401;             // "Set Communication Setting"
constexpr int OK_Entry = 402;                      // "OK"
constexpr int Cancel_Entry = 403;                  // "Cancel"
constexpr int OK_Tip_Entry = 404;                  // "Confirm and Save the current configuration"
constexpr int Cancel_Tip_Entry = 405;              // "Exit and Discard the current configuration"
constexpr int LoRaWAN_Panel_Entry = 406;           // "LoRaWAN"
constexpr int RF_Band_Entry = 407;                 // "RF Band"
constexpr int RF_Band_Tip_Entry = 408;             // "Select the RF Band of LoRaWAN"
constexpr int Network_Type_Entry = 409;            // "Network Type"
constexpr int Network_Type_Tip_Entry = 410;        // "Select the Network Type of LoRaWAN"
constexpr int Activation_Method_Entry = 411;       // "Activation Method"
constexpr int Activation_Method_Tip_Entry = 412;   // "Select the Activation Method of LoRaWAN"
constexpr int Device_Address_Entry = 413;          // "Device Address"
constexpr int Device_Address_Tip_Entry = 414;      // "Insert the Device Address of LoRaWAN (4 Byte in ..."
constexpr int JoinEUI_Entry = 415;                 // "JoinEUI"
constexpr int JoinEUI_Tip_Entry = 416;             // "Insert the JoinEUI (8 Byte in Hexadecimal) ex ..."
constexpr int Network_Session_Key_Entry = 417;     // "Network Session Key"
constexpr int Network_Session_Key_Tip_Entry = 418; // "Insert the Network Session Key of LoRaWAN (16 ..."
constexpr int Application_Session_Key_Entry = 419; // "Application Session Key"
constexpr int Application_Session_Key_Tip_Entry = 420; // "Insert the Application Session Key of ..."
constexpr int Application_Key_Entry = 421;             // "Application Key"
constexpr int Application_Key_Tip_Entry = 422;     // "Insert the Application Key of LoRaWAN (16 Byte in ..."
constexpr int Ethernet_Panel_Entry = 436;          // "Ethernet"
constexpr int IP_Label_Entry = 437;                // "IP Address"
constexpr int IP_First_Byte_Tip_Entry = 438;       // "Insert First byte of IP Address"
constexpr int Mask_Label_Entry = 442;              // "SubNet Mask"
constexpr int Mask_First_Byte_Tip_Entry = 443;     // "Insert First byte of SubNet Mask"
constexpr int Gateway_Entry = 447;                 // "Gateway"
constexpr int Gateway_Tip_Entry = 448;             // "Enable/disable the Default Gateway"
constexpr int Gateway_First_Byte_Tip_Entry = 449;  // "Insert First byte of Default Gateway"
constexpr int DNS_Entry = 453;                     // "DNS"
constexpr int DNS_Tip_Entry = 454;                 // "Enable/disable the Domain Name System"
constexpr int DNS_First_Byte_Tip_Entry = 455;      // "Insert First byte of DNS"
constexpr int Adaptive_DataRate_Entry = 483;       // "Adaptive DataRate"
constexpr int Adaptive_DataRate_Tip_Entry = 484;   // "Enable/Disable the Adaptive Datarate"
constexpr int DataRate_Entry = 485;                // "DataRate"
constexpr int DataRate_Tip_Entry = 486;            // "Select the DataRate"
constexpr int Transmission_Type_Entry = 487;       // "Transmission Type"
constexpr int Transmission_Type_Tip_Entry = 488;   // "Select the Transmission Type, Confirmed or ..."
constexpr int Payload_Size_Entry = 489;            // "Max Payload Size"
constexpr int Payload_Size_Tip_Entry = 490;        // "Dimension of Payload Size"
constexpr int FPort_Entry = 491;                   // "Port Field"
constexpr int FPort_Tip_Entry = 492;               // "FPort"
constexpr int CAN_Panel_Entry = 751;               // "CAN"
constexpr int CAN_Baudrate_Entry = 752;            // "Baudrate"
constexpr int CAN_Baudrate_Tip_Entry = 753;        // "Select Baudrate to use in CAN Port"
constexpr int Frequency_Sub_Band_Entry = 2904;     // "Frequency Sub-Band"
constexpr int Frequency_Sub_Band_Tip_Entry = 2905; // "Select the Sub-Band Frequency"

// Positions inside the panels' content areas.
constexpr int Label_X = 10;
constexpr int Label_W = 155;
constexpr int Label_H = 17;
constexpr int Control_X = 170;
constexpr int Control_W = 250;
constexpr int Control_H = 22;
constexpr int First_Control_Top = 8; // the band list and the first row of every panel
constexpr int Label_Offset = 3;      // a label sits 3 pixels below its control's top
constexpr int Bottom_Margin = 12;
constexpr int Byte_W = 44;
constexpr int Byte_Step = 56; // edit plus the "." label between neighbours

constexpr int Title_Height = 64;

// The character count right of each hexadecimal edit.
constexpr int Count_W = 44;
constexpr int Count_Gap = 4;
constexpr int Hex_W = Control_W - Count_W - Count_Gap;
// Whether the sixteen hexadecimal digits all have one advance in `font`, so
// that the digits of keys stand in columns and a key's length shows in its
// width. This is what the edits need of a font; whether the font calls itself
// fixed-pitch does not say it (Noto Sans Mono does not).
bool Hex_Digits_Even(const QFont& font) {
    const QFontMetrics m(font);
    const int advance = m.horizontalAdvance(u'0');
    for (const QChar c : QStringLiteral("123456789ABCDEF")) {
        if (m.horizontalAdvance(c) != advance) return false;
    }
    return true;
}

// The font of the hexadecimal edits: the system's fixed-width font when its
// hexadecimal digits are even, else the first font that has them so (the
// "Monospace" alias, then the installed families), else the system's.
QFont Even_Digit_Font() {
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (Hex_Digits_Even(system)) return system;
    QFont f = system;
    f.setStyleHint(QFont::Monospace);
    QStringList families{QStringLiteral("Monospace")};
    families.append(QFontDatabase::families());
    for (const QString& family : families) {
        f.setFamily(family);
        if (Hex_Digits_Even(f)) return f;
    }
    return system;
}

// The width a line edit gives its text, as it lays the text out: the style's
// contents rectangle (a theme may draw a wider frame or more padding) less the
// text margins and the edit's own 2 pixels at either side.
int Text_Room(const QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    return contents.width() - margins.left() - margins.right() - 4;
}

// `font` (the even-digit font) at the largest size (down to 6 points, in steps
// of half a point from its own size) at which `digits` digits fit `room`
// pixels. Each size measured loads a font, so the search starts where the
// width at the font's size says the answer is, and checks its neighbours:
// widths grow with the size.
QFont Hex_Font(const QFont& font, int digits, int room) {
    QFont f = font;
    const QString sample(digits, u'D');
    const qreal largest = f.pointSizeF() > 0 ? f.pointSizeF() : 10.0;
    // Size number k is largest - k / 2; the last one is the smallest not below 6.
    const int last = std::max(0, static_cast<int>(std::floor((largest - 6.0) * 2)));
    const auto size_of = [largest](int k) { return largest - 0.5 * k; };
    const auto fits = [&](int k) {
        f.setPointSizeF(size_of(k));
        return QFontMetrics(f).horizontalAdvance(sample) <= room;
    };
    f.setPointSizeF(largest);
    const int widest = QFontMetrics(f).horizontalAdvance(sample);
    if (widest <= room || last == 0) return f;
    int k = std::clamp(static_cast<int>(std::ceil((largest - largest * room / widest) * 2)), 1, last);
    if (fits(k)) {
        while (k > 1 && fits(k - 1))
            --k;
    } else {
        while (k < last && !fits(k + 1))
            ++k;
        if (k < last) ++k;
    }
    f.setPointSizeF(size_of(k));
    return f;
}

// The second paragraph of the message for a ParGen.xml that cannot be used:
// "The fields show their default values. ..." or "The fields keep the values
// they held before. ...".
constexpr int Unusable_Defaults_Entry = 10011;
constexpr int Unusable_Kept_Values_Entry = 10012;
// "The changes have not been saved. Discard them and close the window?"
constexpr int Discard_Question_Entry = 10100;
// "Max per rule: %1" beside the maximum payload, and its hint "The most bytes
// one rule may carry ...".
constexpr int Rule_Payload_Entry = 10320;
constexpr int Rule_Payload_Tip_Entry = 10321;
// The maximum payload is at most three digits; the rest of its row tells the
// maximum per rule.
constexpr int Payload_W = 60;
constexpr int Rule_Payload_Gap = 8;
// Told at a hexadecimal edit that refuses what is typed or pasted: ""%1" cannot
// be typed here: only the hexadecimal digits 0 to 9 and A to F are allowed."
// and "The field is full: it takes %1 hexadecimal digits."
constexpr int Not_Hex_Typed_Entry = 10322;
constexpr int Hex_Field_Full_Entry = 10323;
// "Save the configuration all the same?", after what is wrong with the identity.
constexpr int Identity_Save_Question_Entry = 10324;

int Bottom(const QWidget* w) {
    return w->y() + w->height();
}

QLabel* Make_Label(QWidget* parent, const char* name, int top) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(Label_X, top, Label_W, Label_H);
    return l;
}

QComboBox* Make_List(QWidget* parent, const char* name, const QStringList& items, int top) {
    auto* c = new Drop_Down_List(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setGeometry(Control_X, top, Control_W, Control_H);
    return c;
}

Hex_Edit* Make_Hex(QWidget* parent, const char* name, int max_chars) {
    auto* e = new Hex_Edit(max_chars, parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(Control_X, 0, Hex_W, Control_H);
    return e;
}

} // namespace

TFParGen::TFParGen(App_State& state, Platform& platform, QWidget* parent)
    : TF_Window(parent), state_(state), platform_(platform) {
    setObjectName(QStringLiteral("FParGen"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
}

void TFParGen::Build_Controls() {
    Create_Title_Area();
    L_SW_Code->setText(state_.SW_Code);

    CPG = new QScrollArea(this);
    CPG->setObjectName(QStringLiteral("CPG"));
    CPG->setWidgetResizable(true);
    CPG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CPG->verticalScrollBar()->setSingleStep(20);
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    CP_LoRa = new Collapsible_Panel(column);
    CP_LoRa->setObjectName(QStringLiteral("CP_LoRa"));
    CP_CAN = new Collapsible_Panel(column);
    CP_CAN->setObjectName(QStringLiteral("CP_CAN"));
    CP_Ethernet = new Collapsible_Panel(column);
    CP_Ethernet->setObjectName(QStringLiteral("CP_Ethernet"));
    CPG->setWidget(column);

    Create_LoRa_Panel();
    Create_CAN_Panel();
    Create_Ethernet_Panel();

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    for (QPushButton* b : {Btn_OK, Btn_Cancel}) {
        b->setAutoDefault(false);
        b->setFixedSize(100, 30);
    }
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    auto* title = L_SW_Code->parentWidget();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addWidget(title);
    outer->addWidget(CPG, 1);
    outer->addLayout(buttons);

    // Every panel of the column starts hidden until it is ordered in.
    for (Collapsible_Panel* p : {CP_LoRa, CP_CAN, CP_Ethernet})
        p->hide();
    Order_TAB_Panels();
    Set_Values(Par_Gen_Defaults());
    Move_GroupBoxs();
    Set_Max_Payload_Size();
    Set_Tab_Order();
    Watch_Column(CPG->viewport());
    Set_Lang();

    // Only the height can change; resizeEvent restores the width should a
    // window manager ignore the limits.
    setMinimumWidth(Client_Width);
    setMaximumWidth(Client_Width);
    resize(Client_Width, Client_Height);
}

void TFParGen::Create_Title_Area() {
    auto* title = new QWidget(this);
    title->setFixedHeight(Title_Height);
    L_SW_Code = new QLabel(title);
    L_SW_Code->setObjectName(QStringLiteral("L_SW_Code"));
    L_SW_Code->setGeometry(8, 2, 300, 34);
    Style_Code_Title(L_SW_Code);
    L_SW_Desc = new QLabel(title);
    L_SW_Desc->setObjectName(QStringLiteral("L_SW_Desc"));
    L_SW_Desc->setGeometry(8, 40, 400, 20);
    Style_Bold_Grey(L_SW_Desc);
}

void TFParGen::Create_LoRa_Panel() {
    QWidget* c = CP_LoRa->Content();
    // Rows below the band are placed by RePosition_Object_LoRa.
    L_LoRa_RF_Band = Make_Label(c, "L_LoRa_RF_Band", First_Control_Top + Label_Offset);
    CB_LoRa_RF_Band = Make_List(c, "CB_LoRa_RF_Band", Band_Names(), First_Control_Top);
    L_LoRa_FrequencySubBand = Make_Label(c, "L_LoRa_FrequencySubBand", 0);
    CB_LoRa_FrequencySubBand = Make_List(c, "CB_LoRa_FrequencySubBand", Frequency_SubBands(), 0);
    L_LoRa_Network_Type = Make_Label(c, "L_LoRa_Network_Type", 0);
    CB_LoRa_Network_Type = Make_List(c, "CB_LoRa_Network_Type", Network_Types(), 0);
    CB_LoRa_Adaptive_DataRate = new QCheckBox(c);
    CB_LoRa_Adaptive_DataRate->setObjectName(QStringLiteral("CB_LoRa_Adaptive_DataRate"));
    CB_LoRa_Adaptive_DataRate->setGeometry(Label_X, 0, Label_W + Control_W / 2, Label_H + 2);
    L_LoRa_DataRate = Make_Label(c, "L_LoRa_DataRate", 0);
    CB_LoRa_DataRate = Make_List(c, "CB_LoRa_DataRate", {}, 0);
    CB_LoRa_DataRate->setMaxVisibleItems(9);
    L_LoRa_Transmission_Type = Make_Label(c, "L_LoRa_Transmission_Type", 0);
    CB_LoRa_Transmission_Type = Make_List(c, "CB_LoRa_Transmission_Type", Transmission_Types(), 0);
    L_LoRa_Payload_Size = Make_Label(c, "L_LoRa_Payload_Size", 0);
    E_LoRa_Payload_Size = new QLineEdit(c);
    E_LoRa_Payload_Size->setObjectName(QStringLiteral("E_LoRa_Payload_Size"));
    Show_Read_Only(E_LoRa_Payload_Size); // computed from band and data rate
    E_LoRa_Payload_Size->setGeometry(Control_X, 0, Payload_W, Control_H);
    L_LoRa_Rule_Payload = new QLabel(c);
    L_LoRa_Rule_Payload->setObjectName(QStringLiteral("L_LoRa_Rule_Payload"));
    L_LoRa_Rule_Payload->setGeometry(Control_X + Payload_W + Rule_Payload_Gap, 0,
                                     Control_W - Payload_W - Rule_Payload_Gap, Control_H);
    connect(E_LoRa_Payload_Size, &QLineEdit::textChanged, this, &TFParGen::Show_Rule_Payload);
    L_LoRa_JoinEUI = Make_Label(c, "L_LoRa_JoinEUI", 0);
    E_LoRa_JoinEUI = Make_Hex(c, "E_LoRa_JoinEUI", 16);
    L_LoRa_Activation_Method = Make_Label(c, "L_LoRa_Activation_Method", 0);
    CB_LoRa_Activation_Method = Make_List(c, "CB_LoRa_Activation_Method", Activation_Methods(), 0);
    L_LoRa_Device_Address = Make_Label(c, "L_LoRa_Device_Address", 0);
    E_LoRa_Device_Address = Make_Hex(c, "E_LoRa_Device_Address", 8);
    L_LoRa_Network_Session_Key = Make_Label(c, "L_LoRa_Network_Session_Key", 0);
    E_LoRa_Network_Session_Key = Make_Hex(c, "E_LoRa_Network_Session_Key", 32);
    L_LoRa_Application_Session_Key = Make_Label(c, "L_LoRa_Application_Session_Key", 0);
    E_LoRa_Application_Session_Key = Make_Hex(c, "E_LoRa_Application_Session_Key", 32);
    L_LoRa_Application_Key = Make_Label(c, "L_LoRa_Application_Key", 0);
    E_LoRa_Application_Key = Make_Hex(c, "E_LoRa_Application_Key", 32);
    L_LoRa_FPort = Make_Label(c, "L_LoRa_FPort", 0);
    CB_LoRa_FPort = Make_List(c, "CB_LoRa_FPort", FPort_Modes(), 0);
    Create_Hex_Counts();

    connect(CB_LoRa_RF_Band, &QComboBox::currentIndexChanged, this, [this] {
        if (loading_) return;
        Change_LoRa_DataRate();
        Set_Max_Payload_Size();
        Move_GroupBoxs();
    });
    connect(CB_LoRa_DataRate, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_) Set_Max_Payload_Size();
    });
    connect(CB_LoRa_Activation_Method, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_) Move_GroupBoxs();
    });
}

void TFParGen::Create_Hex_Counts() {
    const std::array<std::pair<Hex_Edit*, Identity_Field>, 5> fields = {{
        {E_LoRa_Device_Address, Identity_Field::Device_Address},
        {E_LoRa_JoinEUI, Identity_Field::JoinEUI},
        {E_LoRa_Network_Session_Key, Identity_Field::Network_Session_Key},
        {E_LoRa_Application_Session_Key, Identity_Field::Application_Session_Key},
        {E_LoRa_Application_Key, Identity_Field::Application_Key},
    }};
    for (size_t i = 0; i < fields.size(); ++i) {
        Hex_Field& f = hex_fields_[i];
        f.edit = fields[i].first;
        f.field = fields[i].second;
        f.digits = Identity_Digits(fields[i].second);
        f.count = new QLabel(f.edit->parentWidget());
        // "E_LoRa_JoinEUI" counts in "LoRa_JoinEUI_Count".
        f.count->setObjectName(f.edit->objectName().mid(2) + QStringLiteral("_Count"));
        f.count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(f.edit, &QLineEdit::textChanged, this, [this, i] { Update_Hex_Count(i); });
        connect(f.edit, &Hex_Edit::Refused, this,
                [this, edit = f.edit](QChar c, bool full) { Tell_Refused(edit, c, full); });
        Update_Hex_Count(i);
    }
}

void TFParGen::Tell_Refused(Hex_Edit* edit, QChar c, bool full) {
    const QString text =
        full ? state_.Lang.Message(Make_Error(Hex_Field_Full_Entry, QString::number(edit->Max_Chars())))
             : state_.Lang.Message(Make_Error(Not_Hex_Typed_Entry, QString(c)));
    // Just below the field, where the eyes are while typing.
    QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), text, edit);
}

void TFParGen::Choose_Hex_Fonts() {
    if (hex_fonts_chosen_) return;
    hex_fonts_chosen_ = true;
    // The hexadecimal edits share one font size, that of the longest; finding
    // it loads the fixed-width font at several sizes, so it waits until the
    // window is first shown.
    const QFont even_digits = Even_Digit_Font();
    const QFont hex_font = Hex_Font(even_digits, 32, Text_Room(E_LoRa_Network_Session_Key));
    const QFont count_font = Hex_Font(even_digits, 5, Count_W - 10);
    for (const Hex_Field& f : hex_fields_) {
        f.edit->setFont(hex_font);
        QFont font = count_font;
        font.setBold(f.count->font().bold()); // a marked count stays bold
        f.count->setFont(font);
    }
}

void TFParGen::Update_Hex_Count(size_t field) {
    const Hex_Field& f = hex_fields_[field];
    const QString text = f.edit->text();
    // Empty is no mark: a configuration being prepared may leave a key empty.
    const bool marked = !text.isEmpty() && Identity_Text_Fault(text, f.digits) != Identity_Fault::None;
    f.count->setText(QStringLiteral("%1/%2").arg(text.size()).arg(f.digits));
    f.edit->setProperty("marked", marked);

    QPalette edit_palette = f.count->parentWidget()->palette();
    QPalette count_palette = edit_palette;
    if (marked) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            edit_palette.setColor(group, QPalette::Base,
                                  Tint(edit_palette.color(group, QPalette::Base), 0xFFD7D7));
            count_palette.setColor(group, QPalette::WindowText,
                                   Text_On(count_palette.color(group, QPalette::Window), 0xBE0000));
        }
    }
    f.edit->setPalette(edit_palette);
    f.count->setPalette(count_palette);
    QFont font = f.count->font();
    font.setBold(marked);
    f.count->setFont(font);
}

void TFParGen::Place_Hex_Counts() {
    for (const Hex_Field& f : hex_fields_) {
        f.count->setGeometry(f.edit->x() + f.edit->width() + Count_Gap, f.edit->y(), Count_W,
                             f.edit->height());
        f.count->setVisible(!f.edit->isHidden());
    }
}

void TFParGen::Create_CAN_Panel() {
    QWidget* c = CP_CAN->Content();
    L_CAN_Baudrate = Make_Label(c, "L_CAN_Baudrate", First_Control_Top + Label_Offset);
    CB_CAN_Baudrate = Make_List(c, "CB_CAN_Baudrate", CAN_Baudrates(), First_Control_Top);
    CB_CAN_Baudrate->setFixedWidth(120);
}

void TFParGen::Create_Ethernet_Panel() {
    QWidget* c = CP_Ethernet->Content();
    L_Ethernet_IP = Make_Label(c, "L_Ethernet_IP", First_Control_Top + Label_Offset);
    L_Ethernet_SM = Make_Label(c, "L_Ethernet_SM", First_Control_Top + Label_Offset + Row_Pitch);
    CB_Ethernet_En_GAT = new QCheckBox(c);
    CB_Ethernet_En_GAT->setObjectName(QStringLiteral("CB_Ethernet_En_GAT"));
    CB_Ethernet_En_GAT->setGeometry(Label_X, First_Control_Top + 2 * Row_Pitch + 1, Label_W, Label_H + 2);
    CB_Ethernet_DNS = new QCheckBox(c);
    CB_Ethernet_DNS->setObjectName(QStringLiteral("CB_Ethernet_DNS"));
    CB_Ethernet_DNS->setGeometry(Label_X, First_Control_Top + 3 * Row_Pitch + 1, Label_W, Label_H + 2);

    const std::array<std::pair<const char*, std::array<QLineEdit*, 4>*>, 4> rows = {{
        {"E_Ethernet_IP", &E_Ethernet_IP},
        {"E_Ethernet_SM", &E_Ethernet_SM},
        {"E_Ethernet_GAT", &E_Ethernet_GAT},
        {"E_Ethernet_DNS", &E_Ethernet_DNS},
    }};
    for (size_t r = 0; r < rows.size(); ++r) {
        const int top = First_Control_Top + static_cast<int>(r) * Row_Pitch;
        for (size_t i = 0; i < 4; ++i) {
            auto* e = new QLineEdit(c);
            e->setObjectName(QLatin1String(rows[r].first) + QString::number(i + 1));
            e->setGeometry(Control_X + static_cast<int>(i) * Byte_Step, top, Byte_W, Control_H);
            e->setAlignment(Qt::AlignRight);
            e->installEventFilter(this);
            (*rows[r].second)[i] = e;
            byte_edits_[r * 4 + i] = e;
            if (i < 3) {
                auto* dot = new QLabel(QStringLiteral("."), c);
                dot->setGeometry(Control_X + static_cast<int>(i) * Byte_Step + Byte_W + 4, top + Label_Offset,
                                 Byte_Step - Byte_W - 8, Label_H);
                dot->setAlignment(Qt::AlignCenter);
            }
        }
    }
}

void TFParGen::Set_Tab_Order() {
    // LoRaWAN rows in their order, the sub-band last; then CAN; then Ethernet
    // row by row, each check box before its bytes; then the buttons.
    std::vector<QWidget*> order = {CB_LoRa_RF_Band,
                                   CB_LoRa_Network_Type,
                                   CB_LoRa_Adaptive_DataRate,
                                   CB_LoRa_DataRate,
                                   CB_LoRa_Transmission_Type,
                                   E_LoRa_Payload_Size,
                                   E_LoRa_JoinEUI,
                                   CB_LoRa_Activation_Method,
                                   E_LoRa_Device_Address,
                                   E_LoRa_Network_Session_Key,
                                   E_LoRa_Application_Session_Key,
                                   E_LoRa_Application_Key,
                                   CB_LoRa_FPort,
                                   CB_LoRa_FrequencySubBand,
                                   CB_CAN_Baudrate};
    order.insert(order.end(), E_Ethernet_IP.begin(), E_Ethernet_IP.end());
    order.insert(order.end(), E_Ethernet_SM.begin(), E_Ethernet_SM.end());
    order.push_back(CB_Ethernet_En_GAT);
    order.insert(order.end(), E_Ethernet_GAT.begin(), E_Ethernet_GAT.end());
    order.push_back(CB_Ethernet_DNS);
    order.insert(order.end(), E_Ethernet_DNS.begin(), E_Ethernet_DNS.end());
    order.push_back(Btn_OK);
    order.push_back(Btn_Cancel);
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TFParGen::Watch_Column(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* child : CPG->widget()->findChildren<QWidget*>())
        child->installEventFilter(this);
    CPG->widget()->installEventFilter(this);
}

void TFParGen::Set_Lang() {
    Ensure_Built();
    setWindowTitle(state_.Txt(Title_Entry));
    L_SW_Desc->setText(state_.Txt(Description_Entry));
    Btn_OK->setText(state_.Txt(OK_Entry));
    Btn_OK->setToolTip(state_.Txt(OK_Tip_Entry));
    Btn_Cancel->setText(state_.Txt(Cancel_Entry));
    Btn_Cancel->setToolTip(state_.Txt(Cancel_Tip_Entry));
    CP_LoRa->Set_Caption(QStringLiteral("1. ") + state_.Txt(LoRaWAN_Panel_Entry));
    CP_CAN->Set_Caption(QStringLiteral("2. ") + state_.Txt(CAN_Panel_Entry));
    CP_Ethernet->Set_Caption(QStringLiteral("3. ") + state_.Txt(Ethernet_Panel_Entry));

    auto row = [this](QLabel* label, int text, QWidget* control, int hint) {
        if (label) label->setText(state_.Txt(text));
        if (label) label->setBuddy(control); // the name a screen reader gives the control
        control->setToolTip(state_.Txt(hint));
    };
    row(L_LoRa_RF_Band, RF_Band_Entry, CB_LoRa_RF_Band, RF_Band_Tip_Entry);
    row(L_LoRa_FrequencySubBand, Frequency_Sub_Band_Entry, CB_LoRa_FrequencySubBand,
        Frequency_Sub_Band_Tip_Entry);
    row(L_LoRa_Network_Type, Network_Type_Entry, CB_LoRa_Network_Type, Network_Type_Tip_Entry);
    CB_LoRa_Adaptive_DataRate->setText(state_.Txt(Adaptive_DataRate_Entry));
    CB_LoRa_Adaptive_DataRate->setToolTip(state_.Txt(Adaptive_DataRate_Tip_Entry));
    row(L_LoRa_DataRate, DataRate_Entry, CB_LoRa_DataRate, DataRate_Tip_Entry);
    row(L_LoRa_Transmission_Type, Transmission_Type_Entry, CB_LoRa_Transmission_Type,
        Transmission_Type_Tip_Entry);
    row(L_LoRa_Payload_Size, Payload_Size_Entry, E_LoRa_Payload_Size, Payload_Size_Tip_Entry);
    L_LoRa_Rule_Payload->setToolTip(state_.Txt(Rule_Payload_Tip_Entry));
    Show_Rule_Payload();
    row(L_LoRa_JoinEUI, JoinEUI_Entry, E_LoRa_JoinEUI, JoinEUI_Tip_Entry);
    row(L_LoRa_Activation_Method, Activation_Method_Entry, CB_LoRa_Activation_Method,
        Activation_Method_Tip_Entry);
    row(L_LoRa_Device_Address, Device_Address_Entry, E_LoRa_Device_Address, Device_Address_Tip_Entry);
    row(L_LoRa_Network_Session_Key, Network_Session_Key_Entry, E_LoRa_Network_Session_Key,
        Network_Session_Key_Tip_Entry);
    row(L_LoRa_Application_Session_Key, Application_Session_Key_Entry, E_LoRa_Application_Session_Key,
        Application_Session_Key_Tip_Entry);
    row(L_LoRa_Application_Key, Application_Key_Entry, E_LoRa_Application_Key, Application_Key_Tip_Entry);
    row(L_LoRa_FPort, FPort_Entry, CB_LoRa_FPort, FPort_Tip_Entry);
    row(L_CAN_Baudrate, CAN_Baudrate_Entry, CB_CAN_Baudrate, CAN_Baudrate_Tip_Entry);

    L_Ethernet_IP->setText(state_.Txt(IP_Label_Entry));
    L_Ethernet_SM->setText(state_.Txt(Mask_Label_Entry));
    CB_Ethernet_En_GAT->setText(state_.Txt(Gateway_Entry));
    CB_Ethernet_En_GAT->setToolTip(state_.Txt(Gateway_Tip_Entry));
    CB_Ethernet_DNS->setText(state_.Txt(DNS_Entry));
    CB_Ethernet_DNS->setToolTip(state_.Txt(DNS_Tip_Entry));
    for (size_t i = 0; i < 4; ++i) {
        const int n = static_cast<int>(i);
        E_Ethernet_IP[i]->setToolTip(state_.Txt(IP_First_Byte_Tip_Entry + n));
        E_Ethernet_SM[i]->setToolTip(state_.Txt(Mask_First_Byte_Tip_Entry + n));
        E_Ethernet_GAT[i]->setToolTip(state_.Txt(Gateway_First_Byte_Tip_Entry + n));
        E_Ethernet_DNS[i]->setToolTip(state_.Txt(DNS_First_Byte_Tip_Entry + n));
    }
}

void TFParGen::Order_TAB_Panels() {
    auto* stack = static_cast<QVBoxLayout*>(CPG->widget()->layout());
    while (QLayoutItem* item = stack->takeAt(0))
        delete item; // the panels stay
    // The column's order is the panels' tab order: LoRaWAN, CAN, Ethernet.
    for (Collapsible_Panel* p : {CP_LoRa, CP_CAN, CP_Ethernet}) {
        stack->addWidget(p);
        p->show();
    }
    stack->addStretch(1);
    CP_LoRa->Set_Caption(QStringLiteral("1. ") + state_.Txt(LoRaWAN_Panel_Entry));
    CP_CAN->Set_Caption(QStringLiteral("2. ") + state_.Txt(CAN_Panel_Entry));
    CP_Ethernet->Set_Caption(QStringLiteral("3. ") + state_.Txt(Ethernet_Panel_Entry));
}

void TFParGen::Move_GroupBoxs() {
    RePosition_Object_LoRa();
    RePosition_Object_CAN();
    RePosition_Object_Ethernet();
}

void TFParGen::RePosition_Object_LoRa() {
    int y = CB_LoRa_RF_Band->y() + Row_Pitch;
    auto place = [&y](QWidget* label, QWidget* control) {
        label->move(label->x(), y);
        control->move(control->x(), y - Label_Offset);
        label->show();
        control->show();
        y += Row_Pitch;
    };
    auto hide = [](QWidget* label, QWidget* control) {
        label->hide();
        control->hide();
    };

    if (Band_Has_SubBand(CB_LoRa_RF_Band->currentIndex()))
        place(L_LoRa_FrequencySubBand, CB_LoRa_FrequencySubBand);
    else
        hide(L_LoRa_FrequencySubBand, CB_LoRa_FrequencySubBand);
    place(L_LoRa_Network_Type, CB_LoRa_Network_Type);
    CB_LoRa_Adaptive_DataRate->move(CB_LoRa_Adaptive_DataRate->x(), y);
    y += Row_Pitch;
    place(L_LoRa_DataRate, CB_LoRa_DataRate);
    place(L_LoRa_Transmission_Type, CB_LoRa_Transmission_Type);
    place(L_LoRa_Payload_Size, E_LoRa_Payload_Size);
    L_LoRa_Rule_Payload->move(L_LoRa_Rule_Payload->x(), E_LoRa_Payload_Size->y());
    place(L_LoRa_JoinEUI, E_LoRa_JoinEUI);
    place(L_LoRa_Activation_Method, CB_LoRa_Activation_Method);
    if (CB_LoRa_Activation_Method->currentIndex() == Activation_ABP) {
        place(L_LoRa_Device_Address, E_LoRa_Device_Address);
        place(L_LoRa_Network_Session_Key, E_LoRa_Network_Session_Key);
        place(L_LoRa_Application_Session_Key, E_LoRa_Application_Session_Key);
        hide(L_LoRa_Application_Key, E_LoRa_Application_Key);
    } else {
        hide(L_LoRa_Device_Address, E_LoRa_Device_Address);
        hide(L_LoRa_Network_Session_Key, E_LoRa_Network_Session_Key);
        hide(L_LoRa_Application_Session_Key, E_LoRa_Application_Session_Key);
        place(L_LoRa_Application_Key, E_LoRa_Application_Key);
    }
    place(L_LoRa_FPort, CB_LoRa_FPort);
    Place_Hex_Counts();
    CP_LoRa->Set_Content_Height(Bottom(CB_LoRa_FPort) + Bottom_Margin);
}

void TFParGen::RePosition_Object_CAN() {
    CP_CAN->Set_Content_Height(Bottom(CB_CAN_Baudrate) + Bottom_Margin);
}

void TFParGen::RePosition_Object_Ethernet() {
    CP_Ethernet->Set_Content_Height(Bottom(E_Ethernet_DNS[3]) + Bottom_Margin);
}

void TFParGen::Change_LoRa_DataRate() {
    const bool was_loading = loading_;
    loading_ = true;
    CB_LoRa_DataRate->clear();
    CB_LoRa_DataRate->addItems(Data_Rate_List(CB_LoRa_RF_Band->currentText()));
    CB_LoRa_DataRate->setCurrentIndex(CB_LoRa_DataRate->count() > 0 ? 0 : -1);
    loading_ = was_loading;
}

void TFParGen::Set_Max_Payload_Size() {
    E_LoRa_Payload_Size->setText(
        QString::number(Find_Max_PayLoad(CB_LoRa_RF_Band->currentText(), CB_LoRa_DataRate->currentText())));
}

void TFParGen::Show_Rule_Payload() {
    const int payload = Str_To_Int_Def(E_LoRa_Payload_Size->text(), 0);
    L_LoRa_Rule_Payload->setText(
        payload > Gateway_Added_Bytes
            ? state_.Lang.Message(Make_Error(Rule_Payload_Entry, QString::number(Max_Rule_Payload(payload))))
            : QString());
}

Par_Gen_Values TFParGen::Values() const {
    Par_Gen_Values v;
    v.RF_Band = CB_LoRa_RF_Band->currentIndex();
    v.Network_Type = CB_LoRa_Network_Type->currentIndex();
    v.Adaptive_DataRate = CB_LoRa_Adaptive_DataRate->isChecked();
    v.DataRate = CB_LoRa_DataRate->currentIndex();
    v.Transmission_Type = CB_LoRa_Transmission_Type->currentIndex();
    v.Payload_Size = E_LoRa_Payload_Size->text();
    v.Activation_Method = CB_LoRa_Activation_Method->currentIndex();
    v.Device_Address = E_LoRa_Device_Address->text();
    v.JoinEUI = E_LoRa_JoinEUI->text();
    v.Network_Session_Key = E_LoRa_Network_Session_Key->text();
    v.Application_Session_Key = E_LoRa_Application_Session_Key->text();
    v.Application_Key = E_LoRa_Application_Key->text();
    v.FPort = CB_LoRa_FPort->currentIndex();
    v.Frequency_SubBand = CB_LoRa_FrequencySubBand->currentIndex();
    for (size_t i = 0; i < 4; ++i) {
        v.IP[i] = E_Ethernet_IP[i]->text();
        v.SM[i] = E_Ethernet_SM[i]->text();
        v.GAT[i] = E_Ethernet_GAT[i]->text();
        v.DNS[i] = E_Ethernet_DNS[i]->text();
    }
    v.EN_GAT = CB_Ethernet_En_GAT->isChecked();
    v.EN_DNS = CB_Ethernet_DNS->isChecked();
    v.CAN_Baudrate = CB_CAN_Baudrate->currentIndex();
    return v;
}

void TFParGen::Set_Values(const Par_Gen_Values& v) {
    Ensure_Built();
    loading_ = true;
    CB_LoRa_RF_Band->setCurrentIndex(v.RF_Band);
    Change_LoRa_DataRate();
    CB_LoRa_DataRate->setCurrentIndex(v.DataRate);
    CB_LoRa_Network_Type->setCurrentIndex(v.Network_Type);
    CB_LoRa_Adaptive_DataRate->setChecked(v.Adaptive_DataRate);
    CB_LoRa_Transmission_Type->setCurrentIndex(v.Transmission_Type);
    E_LoRa_Payload_Size->setText(v.Payload_Size);
    CB_LoRa_Activation_Method->setCurrentIndex(v.Activation_Method);
    E_LoRa_Device_Address->setText(v.Device_Address);
    E_LoRa_JoinEUI->setText(v.JoinEUI);
    E_LoRa_Network_Session_Key->setText(v.Network_Session_Key);
    E_LoRa_Application_Session_Key->setText(v.Application_Session_Key);
    E_LoRa_Application_Key->setText(v.Application_Key);
    CB_LoRa_FPort->setCurrentIndex(v.FPort);
    CB_LoRa_FrequencySubBand->setCurrentIndex(v.Frequency_SubBand);
    for (size_t i = 0; i < 4; ++i) {
        E_Ethernet_IP[i]->setText(v.IP[i]);
        E_Ethernet_SM[i]->setText(v.SM[i]);
        E_Ethernet_GAT[i]->setText(v.GAT[i]);
        E_Ethernet_DNS[i]->setText(v.DNS[i]);
    }
    CB_Ethernet_En_GAT->setChecked(v.EN_GAT);
    CB_Ethernet_DNS->setChecked(v.EN_DNS);
    CB_CAN_Baudrate->setCurrentIndex(v.CAN_Baudrate);
    loading_ = false;
}

void TFParGen::FormShow() {
    Ensure_Built();
    Par_Gen_Values v = Values();
    const Par_Gen_Read read = Load_Par_Gen_File(state_.ParGen_File, v);
    opened_file_ = read.snapshot;    // the bytes read, for the question on OK
    if (read.applied) Set_Values(v); // else the fields keep what they held
    // A file that cannot be used is said once per opening, and kept when OK
    // writes the new one.
    keep_unreadable_ = read.unusable.has_value();
    if (read.unusable) {
        platform_.messages.Show_Error_Text(
            Par_Gen_Unusable_Message(state_.Lang, state_.ParGen_File, *read.unusable) +
            QStringLiteral("\n\n") +
            state_.Txt(read.applied ? Unusable_Defaults_Entry : Unusable_Kept_Values_Entry));
    }
    Move_GroupBoxs();
    Set_Max_Payload_Size();
    opened_values_ = Values();
}

bool TFParGen::Controllo_Dati() {
    Ensure_Built();
    const std::optional<Par_Gen_Failure> failure = Find_Par_Gen_Failure(Values(), state_.Lang);
    if (!failure) return true;
    platform_.messages.Error(failure->message);
    const auto byte = static_cast<size_t>(failure->byte);
    switch (failure->field) {
    case Par_Gen_Field::RF_Band:
        Show_Field(CB_LoRa_RF_Band);
        break;
    case Par_Gen_Field::Network_Type:
        Show_Field(CB_LoRa_Network_Type);
        break;
    case Par_Gen_Field::DataRate:
        Show_Field(CB_LoRa_DataRate);
        break;
    case Par_Gen_Field::Transmission_Type:
        Show_Field(CB_LoRa_Transmission_Type);
        break;
    case Par_Gen_Field::Payload_Size:
        Show_Field(E_LoRa_Payload_Size);
        break;
    case Par_Gen_Field::Activation_Method:
        Show_Field(CB_LoRa_Activation_Method);
        break;
    case Par_Gen_Field::IP:
        Show_Field(E_Ethernet_IP[byte]);
        break;
    case Par_Gen_Field::SM:
        Show_Field(E_Ethernet_SM[byte]);
        break;
    case Par_Gen_Field::GAT:
        Show_Field(E_Ethernet_GAT[byte]);
        break;
    case Par_Gen_Field::DNS:
        Show_Field(E_Ethernet_DNS[byte]);
        break;
    }
    return false;
}

void TFParGen::Show_Field(QWidget* field) {
    // An item of a collapsed panel is shown first.
    for (Collapsible_Panel* p : {CP_LoRa, CP_CAN, CP_Ethernet}) {
        if (p->isAncestorOf(field) && p->Collapsed()) p->Set_Collapsed(false);
    }
    CPG->ensureWidgetVisible(field);
    field->setFocus(Qt::OtherFocusReason);
}

void TFParGen::reject() {
    if (isVisible() && Values() != opened_values_ &&
        !platform_.messages.Confirm(state_.Txt(Discard_Question_Entry)))
        return;
    TF_Window::reject();
}

bool TFParGen::Identity_Accepted() {
    std::vector<Identity_Problem> problems = Identity_Problems(Values());
    std::erase_if(problems, [](const Identity_Problem& p) { return p.fault == Identity_Fault::Empty; });
    if (problems.empty()) return true;
    if (platform_.messages.Confirm(Identity_Question(problems, Identity_Save_Question_Entry, state_.Lang)))
        return true;
    for (const Hex_Field& f : hex_fields_) {
        if (f.field == problems.front().field) Show_Field(f.edit);
    }
    return false;
}

void TFParGen::Btn_OKClick() {
    Ensure_Built();
    if (!Controllo_Dati()) return;
    if (!Identity_Accepted()) return;
    if (!Prepare_Document_Save(state_, platform_.messages, state_.ParGen_File, opened_file_, keep_unreadable_,
                               [this] { FormShow(); }))
        return;
    if (const Status saved = Save_Par_Gen_File(state_.ParGen_File, Values()); !saved) {
        platform_.messages.Error(state_.Lang.Message(saved.Failure()));
        return;
    }
    accept();
}

void TFParGen::showEvent(QShowEvent* event) {
    Choose_Hex_Fonts();
    if (!event->spontaneous()) FormShow();
    // The client height stays where the user left it (700 at first) while the
    // screen holds it; else the window takes the height there is, and the
    // panel column scrolls between title and buttons.
    TF_Window::showEvent(event);
}

void TFParGen::resizeEvent(QResizeEvent* event) {
    TF_Window::resizeEvent(event);
    // Only the height follows the user.
    if (width() != Client_Width) resize(Client_Width, height());
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        Scroll_Column(static_cast<QWheelEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QLatin1String("."))
        return Byte_Edit_Dot(watched);
    return TF_Window::eventFilter(watched, event);
}

bool TFParGen::Byte_Edit_Dot(QObject* watched) {
    const auto it = std::find(byte_edits_.begin(), byte_edits_.end(), watched);
    if (it == byte_edits_.end()) return false;
    if (const auto next = it + 1; next != byte_edits_.end()) {
        QLineEdit* target = *next;
        if (target->isEnabled() && target->isVisible() && target->focusPolicy() != Qt::NoFocus)
            target->setFocus(Qt::TabFocusReason);
    }
    return true; // the "." itself is never typed
}

void TFParGen::Scroll_Column(QWheelEvent* event) {
    // Whole notches of 120; finer wheels accumulate until a notch is complete.
    wheel_rest_ += event->angleDelta().y();
    const int notches = wheel_rest_ / 120;
    wheel_rest_ -= notches * 120;
    const int lines = QApplication::wheelScrollLines();
    QScrollBar* bar = CPG->verticalScrollBar();
    const auto action =
        notches > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    for (int n = 0; n < std::abs(notches); ++n)
        for (int l = 0; l < lines; ++l)
            bar->triggerAction(action);
    event->accept();
}

} // namespace sw
