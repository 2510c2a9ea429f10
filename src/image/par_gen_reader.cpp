// Reading ParGen.xml into General_Bank and LoRaWAN_Header.
#include "comm_params/par_gen_schema.h"
#include "comm_params/regional_payload.h"
#include "common/int_text.h"
#include "common/xml_io.h"
#include "image/image_conversions.h"
#include "image/image_documents.h"
#include "image/image_texts.h"

namespace sw {

namespace {

namespace E = Par_Gen_Schema;

// The image's fallback for a missing DNS byte; a new document holds 8.8.8.8.
constexpr std::array<int, 4> Image_DNS_Fallback{192, 168, 0, 1};

// One parameter: the text of the root's first child element of that name.
struct Par_Gen_Source {
    // Set by Document_Root in Read_Par_Gen; every lookup below searches only its direct children.
    pugi::xml_node root;

    std::optional<QString> Text(const char* name) const { return Child_Text(root, name); }

    // Whole-number text of the element, `fallback` when absent or not a number.
    std::int32_t Number(const char* name, std::int32_t fallback) const {
        const std::optional<QString> t = Text(name);
        return t ? Str_To_Int_Def(*t, fallback) : fallback;
    }
    std::uint8_t Low_8(const char* name, std::int32_t fallback) const {
        // Keeps the low 8 bits of the number: "300" stores 44 and "-1" stores 255.
        return static_cast<std::uint8_t>(Number(name, fallback) & 0xFF);
    }
};

// A hexadecimal key or address into its header field; a text longer than the
// field is refused, never cut.
Status Read_Hex(const Par_Gen_Source& src, const char* name, std::size_t offset, int digits,
                LoRaWAN_Header& header) {
    // A missing element gives an empty text. Bytes(offset, digits / 2) is the header field itself:
    // 8 bytes for the 16 digits of JoinEUI, and 16 bytes for a 32-digit key.
    const QString text = src.Text(name).value_or(QString());
    if (!Hex_To_Bytes(text, digits, header.Bytes(offset, static_cast<std::size_t>(digits / 2)))) {
        // The message names the element, the text's length and the digit limit, for example an
        // 18-character JoinEUI against 16 digits.
        return Make_Error(Image_Entry::Hex_Too_Long, QStringLiteral("ParGen.xml"), QString::fromLatin1(name),
                          QString::number(text.size()), QString::number(digits));
    }
    return {};
}

void Read_Octets(const Par_Gen_Source& src, const char* const (&names)[4], const std::array<int, 4>& fallback,
                 std::size_t offset, General_Bank& bank) {
    // Each octet is its own element. One that is missing or not a number takes its fallback octet,
    // and any number keeps only its low 8 bits.
    for (std::size_t i = 0; i < 4; ++i)
        bank.Put_U8(offset + i, src.Low_8(names[i], fallback[i]));
}

// The octets stay as read only when the enable element's text is exactly "1".
void Apply_Enable_Rule(const Par_Gen_Source& src, const char* enable, std::size_t offset,
                       General_Bank& bank) {
    // An absent enable element never equals "1", and neither does " 1", so both blank the address
    // to 255.255.255.255. This overwrites the octets just read.
    if (src.Text(enable) == QStringLiteral("1")) return;
    for (std::size_t i = 0; i < 4; ++i)
        bank.Put_U8(offset + i, 255);
}

} // namespace

// Fills the header's radio and identity fields, then the bank's fixed, network and CAN fields. A
// failing status is passed on; a success without a root returns with nothing written.
Status Read_Par_Gen(const Configuration_Document& par_gen, General_Bank& bank, LoRaWAN_Header& header) {
    Par_Gen_Source src;
    if (Status s = Document_Root(par_gen, src.root); !s || !src.root) return s;

    header.Put_U8(LoRaWAN_Header_Layout::Band, Band_Code(src.Text(E::RF_Band).value_or(QString())));
    header.Put_U8(LoRaWAN_Header_Layout::Network,
                  Network_Code(src.Text(E::Network_Type).value_or(QString())));
    header.Put_U8(LoRaWAN_Header_Layout::Adaptive_Data_Rate, src.Low_8(E::Adaptive_DataRate, 0));
    header.Put_U8(LoRaWAN_Header_Layout::Data_Rate,
                  static_cast<std::uint8_t>(Data_Rate_Number_Of(src.Text(E::DataRate).value_or(QString()))));
    header.Put_U8(LoRaWAN_Header_Layout::Confirmed,
                  Confirm_Code(src.Text(E::Transmission_Type).value_or(QString())));
    header.Put_U8(LoRaWAN_Header_Layout::Payload_Size, src.Low_8(E::Payload_Size, 1));
    // A refused key returns at once, so the header fields after it and every bank field stay as
    // they were.
    if (Status s = Read_Hex(src, E::JoinEUI, LoRaWAN_Header_Layout::Join_Eui, 16, header); !s) return s;
    header.Put_U32(LoRaWAN_Header_Layout::Transmit_Interval,
                   static_cast<std::uint32_t>(src.Number(E::Transmit_Interval, 1)));

    const std::uint8_t activation = Activation_Code(src.Text(E::Activation_Method).value_or(QString()));
    header.Put_U8(LoRaWAN_Header_Layout::Activation, activation);
    // Activation code 1 reads only the application key. Any other code takes the ABP path and
    // reads the device address and both session keys. The fields of the method not chosen are left
    // untouched.
    if (activation == 1) {
        if (Status s = Read_Hex(src, E::Application_Key, LoRaWAN_Header_Layout::App_Key, 32, header); !s)
            return s;
    } else {
        if (Status s = Read_Hex(src, E::Device_Address, LoRaWAN_Header_Layout::Device_Address, 8, header); !s)
            return s;
        if (Status s =
                Read_Hex(src, E::Network_Session_Key, LoRaWAN_Header_Layout::Network_Session_Key, 32, header);
            !s)
            return s;
        if (Status s =
                Read_Hex(src, E::Application_Session_Key, LoRaWAN_Header_Layout::App_Session_Key, 32, header);
            !s)
            return s;
    }
    // Case and surrounding blanks are ignored, so " variable " sets port mode 1.
    // Read_LoRaWAN_Rules later reads that mode to decide each rule's FPort.
    const bool variable_port =
        Trim_Upper(src.Text(E::FPort).value_or(QString())) == QLatin1String("VARIABLE");
    header.Put_U8(LoRaWAN_Header_Layout::Port_Mode, variable_port ? 1 : 0);
    header.Put_U8(LoRaWAN_Header_Layout::Sub_Band, src.Low_8(E::Frequency_SubBand, 1));

    // Values no document supplies, written whenever ParGen.xml exists.
    bank.Put_U32(General_Bank_Layout::Fixed_19200, 19200);
    bank.Put_U8(General_Bank_Layout::Fixed_0, 0);
    bank.Put_U8(General_Bank_Layout::Fixed_1, 1);
    // Eight_Again, at offset 441, lies inside the eight bytes from 436, so that byte is set to 8
    // once more here.
    bank.Put_U8(General_Bank_Layout::Eight_Again, 8);

    // IP, mask and gateway fall back to the schema's defaults; DNS below uses the image's own
    // fallback instead.
    Read_Octets(src, E::IP, E::Default_IP, General_Bank_Layout::Ip, bank);
    Read_Octets(src, E::SM, E::Default_SM, General_Bank_Layout::Mask, bank);
    Read_Octets(src, E::GAT, E::Default_GAT, General_Bank_Layout::Gateway, bank);
    // The enable rule runs after the octets are read, so a disabled gateway or DNS ends as 255 x 4
    // whatever its octets say.
    Apply_Enable_Rule(src, E::EN_GAT, General_Bank_Layout::Gateway, bank);
    Read_Octets(src, E::DNS, Image_DNS_Fallback, General_Bank_Layout::Dns, bank);
    Apply_Enable_Rule(src, E::EN_DNS, General_Bank_Layout::Dns, bank);

    // A missing or non-numeric baud rate takes the schema default before CAN_Bitrate converts it.
    // The same value goes to both bit-rate fields, which the layout keeps equal.
    const std::uint32_t bitrate = CAN_Bitrate(src.Number(E::CAN_Baudrate, E::Default_CAN_Baudrate));
    bank.Put_U32(General_Bank_Layout::Can_Bitrate, bitrate);
    bank.Put_U32(General_Bank_Layout::Can_Bitrate_2, bitrate);
    return {};
}

} // namespace sw
