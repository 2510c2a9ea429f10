/*
 * Checks the Set Communication values in a fixed order and stops at the first failure, turning it
 * into a message from the language table plus the field, and for an address the byte, that the
 * window should show. The four list fields are checked first, then the payload size, the
 * activation method, the IP and subnet bytes, and the gateway and DNS bytes only while their check
 * boxes are on. Check_Par_Gen keeps only the message.
 */
#include "comm_params/par_gen_check.h"
#include "common/int_text.h"
#include "lang/language_table.h"

namespace sw {

namespace {

// Language entries of the messages.
constexpr int Msg_Band_Empty = 493;
constexpr int Msg_Network_Empty = 494;
constexpr int Msg_DataRate_Empty = 495;
constexpr int Msg_Transmission_Empty = 496;
constexpr int Msg_Payload_Range = 497;
constexpr int Msg_Activation_Empty = 499;
// Each address byte has its own entry, so a bad third IP byte (i = 2) gives entry 467 and byte 2.
constexpr int Msg_IP_Byte = 465;  // 465 to 468
constexpr int Msg_SM_Byte = 469;  // 469 to 472
constexpr int Msg_GAT_Byte = 473; // 473 to 476
constexpr int Msg_DNS_Byte = 477; // 477 to 480

bool Blank(const QString& text) {
    return Trim_Ctl(text).isEmpty();
}

// Index of the first byte text that is not a whole number from 0 to 255, or -1.
int First_Bad_Byte(const std::array<QString, 4>& bytes) {
    for (int i = 0; i < 4; ++i) {
        // The fallback -1 lies outside 0 to 255, so a text that yields it counts as a bad byte.
        const std::int32_t v = Str_To_Int_Def(bytes[static_cast<size_t>(i)], -1);
        if (v < 0 || v > 255) return i;
    }
    return -1;
}

} // namespace

std::optional<Par_Gen_Failure> Find_Par_Gen_Failure(const Par_Gen_Values& v, const Language_Table& lang) {
    using F = Par_Gen_Field;
    auto fail = [&lang](int entry, F field, int byte = 0) {
        return Par_Gen_Failure{lang.Text(entry), field, byte};
    };
    if (Blank(v.RF_Band_Text())) return fail(Msg_Band_Empty, F::RF_Band);
    if (Blank(v.Network_Type_Text())) return fail(Msg_Network_Empty, F::Network_Type);
    if (Blank(v.DataRate_Text())) return fail(Msg_DataRate_Empty, F::DataRate);
    if (Blank(v.Transmission_Type_Text())) return fail(Msg_Transmission_Empty, F::Transmission_Type);

    // A payload text that yields the fallback -1 fails the lower bound just as 0 does.
    const std::int32_t payload = Str_To_Int_Def(v.Payload_Size, -1);
    const int max_payload = Find_Max_PayLoad(v);
    if (payload < 1 || payload > max_payload) {
        Par_Gen_Failure failure = fail(Msg_Payload_Range, F::Payload_Size);
        // The message carries the band's maximum: with a maximum of 230 and a payload of "250",
        // "%d" becomes "230".
        failure.message.replace(QStringLiteral("%d"), QString::number(max_payload));
        return failure;
    }

    if (Blank(v.Activation_Method_Text())) return fail(Msg_Activation_Empty, F::Activation_Method);

    if (const int i = First_Bad_Byte(v.IP); i >= 0) return fail(Msg_IP_Byte + i, F::IP, i);
    if (const int i = First_Bad_Byte(v.SM); i >= 0) return fail(Msg_SM_Byte + i, F::SM, i);
    // A disabled gateway or DNS is not checked, so its bytes may hold anything.
    if (v.EN_GAT)
        if (const int i = First_Bad_Byte(v.GAT); i >= 0) return fail(Msg_GAT_Byte + i, F::GAT, i);
    if (v.EN_DNS)
        if (const int i = First_Bad_Byte(v.DNS); i >= 0) return fail(Msg_DNS_Byte + i, F::DNS, i);
    return std::nullopt;
}

std::optional<QString> Check_Par_Gen(const Par_Gen_Values& v, const Language_Table& lang) {
    if (const std::optional<Par_Gen_Failure> failure = Find_Par_Gen_Failure(v, lang)) return failure->message;
    return std::nullopt;
}

} // namespace sw
