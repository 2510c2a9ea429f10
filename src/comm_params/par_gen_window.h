#pragma once
// The Set Communication window: LoRaWAN, CAN and Ethernet parameters of the
// active configuration, kept in ParGen.xml.
#include "comm_params/lorawan_identity.h"
#include "comm_params/par_gen_document.h"
#include "common/file_snapshot.h"
#include "core/app_state.h"
#include "core/platform.h"
#include "shell/tf_window.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWheelEvent;

namespace sw {

class Collapsible_Panel;
class Hex_Edit;

class TFParGen : public TF_Window {
    Q_OBJECT
  public:
    TFParGen(App_State& state, Platform& platform, QWidget* parent = nullptr);

    static constexpr int Client_Width = 460;
    static constexpr int Client_Height = 700;
    static constexpr int Row_Pitch = 28;

    void Set_Lang() override;

    // Reloads every field from ParGen.xml (or the defaults), lays the panels out
    // and recomputes the maximum payload. Runs on every showing.
    void FormShow();

    // True when every check passes; otherwise shows the first failure's message
    // and puts the focus on its field.
    bool Controllo_Dati();

    // Cancel, Escape and the close box: after a change the window asks whether
    // to drop it (No keeps it open); without one it closes at once.
    void reject() override;

    // Checks, writes ParGen.xml and closes with the OK result; stays open on a
    // failed check or a failed write. A file that could not be used when the
    // window opened is kept under another name first. When another program
    // changed the file since the window opened, asks first: Overwrite writes,
    // Reload shows the file's values instead (writing nothing), Cancel goes
    // back to the window.
    void Btn_OKClick();

    // Refills the data-rate list for the selected band, first entry selected.
    void Change_LoRa_DataRate();
    // Shows the maximum payload of the selected band and data rate.
    void Set_Max_Payload_Size();
    // Shows beside it the most one rule may carry, the maximum payload less the
    // bytes the gateway adds; nothing while the maximum payload is unknown.
    void Show_Rule_Payload();

    void Order_TAB_Panels();
    void Move_GroupBoxs();
    void RePosition_Object_LoRa();
    void RePosition_Object_CAN();
    void RePosition_Object_Ethernet();

    // The fields as values, and back.
    Par_Gen_Values Values() const;
    void Set_Values(const Par_Gen_Values& values);

  protected:
    void Build_Controls() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Create_Title_Area();
    void Create_LoRa_Panel();
    void Create_CAN_Panel();
    void Create_Ethernet_Panel();
    void Set_Tab_Order();
    void Watch_Column(QWidget* widget);
    void Show_Field(QWidget* field);
    void Scroll_Column(QWheelEvent* event);
    bool Byte_Edit_Dot(QObject* watched);
    void Create_Hex_Counts();
    // Tells at `edit` why the character `c` it refused was not taken.
    void Tell_Refused(Hex_Edit* edit, QChar c, bool full);
    // With a device address, JoinEUI or key of the selected activation method
    // of the wrong length or not hexadecimal, asks whether to save all the
    // same (No by default); No puts the focus on the first such field. An
    // empty field asks nothing: a configuration being prepared may leave it so.
    bool Identity_Accepted();
    void Update_Hex_Count(size_t field);
    // Gives the hexadecimal edits and their counts their fixed-width fonts;
    // done once, at the first showing.
    void Choose_Hex_Fonts();
    void Place_Hex_Counts();

    App_State& state_;
    Platform& platform_;
    bool loading_ = false;
    // ParGen.xml could not be used when the window opened: keep it before OK
    // writes the new one.
    bool keep_unreadable_ = false;
    int wheel_rest_ = 0;
    Par_Gen_Values opened_values_; // the fields as the window opened
    File_Snapshot opened_file_;    // ParGen.xml as the window read it on its last showing

    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
    QScrollArea* CPG;
    Collapsible_Panel* CP_LoRa;
    Collapsible_Panel* CP_CAN;
    Collapsible_Panel* CP_Ethernet;

    QLabel* L_LoRa_RF_Band;
    QComboBox* CB_LoRa_RF_Band;
    QLabel* L_LoRa_FrequencySubBand;
    QComboBox* CB_LoRa_FrequencySubBand;
    QLabel* L_LoRa_Network_Type;
    QComboBox* CB_LoRa_Network_Type;
    QCheckBox* CB_LoRa_Adaptive_DataRate;
    QLabel* L_LoRa_DataRate;
    QComboBox* CB_LoRa_DataRate;
    QLabel* L_LoRa_Transmission_Type;
    QComboBox* CB_LoRa_Transmission_Type;
    QLabel* L_LoRa_Payload_Size;
    QLineEdit* E_LoRa_Payload_Size;
    QLabel* L_LoRa_Rule_Payload;
    QLabel* L_LoRa_JoinEUI;
    Hex_Edit* E_LoRa_JoinEUI;
    QLabel* L_LoRa_Activation_Method;
    QComboBox* CB_LoRa_Activation_Method;
    QLabel* L_LoRa_Device_Address;
    Hex_Edit* E_LoRa_Device_Address;
    QLabel* L_LoRa_Network_Session_Key;
    Hex_Edit* E_LoRa_Network_Session_Key;
    QLabel* L_LoRa_Application_Session_Key;
    Hex_Edit* E_LoRa_Application_Session_Key;
    QLabel* L_LoRa_Application_Key;
    Hex_Edit* E_LoRa_Application_Key;
    QLabel* L_LoRa_FPort;
    QComboBox* CB_LoRa_FPort;

    QLabel* L_CAN_Baudrate;
    QComboBox* CB_CAN_Baudrate;

    QLabel* L_Ethernet_IP;
    QLabel* L_Ethernet_SM;
    QCheckBox* CB_Ethernet_En_GAT;
    QCheckBox* CB_Ethernet_DNS;
    std::array<QLineEdit*, 4> E_Ethernet_IP{};
    std::array<QLineEdit*, 4> E_Ethernet_SM{};
    std::array<QLineEdit*, 4> E_Ethernet_GAT{};
    std::array<QLineEdit*, 4> E_Ethernet_DNS{};
    // The sixteen byte edits in the order "." moves through them.
    std::array<QLineEdit*, 16> byte_edits_{};

    // The device address, JoinEUI and the three keys, each with the label to
    // its right that counts its characters against the digits the device takes
    // ("31/32") and is marked while the text is not exactly that many
    // hexadecimal digits.
    struct Hex_Field {
        Hex_Edit* edit = nullptr;
        QLabel* count = nullptr;
        int digits = 0;
        Identity_Field field = Identity_Field::Device_Address;
    };
    std::array<Hex_Field, 5> hex_fields_{};
    bool hex_fonts_chosen_ = false;
};

} // namespace sw
