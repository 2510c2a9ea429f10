/*
 * Checks the LoRaWAN identity that the chosen activation method uses: OTAA needs the JoinEUI and
 * application key, and any other method needs the device address and both session keys. Each
 * field's text is tested for being empty, holding a non-hexadecimal character or having the wrong
 * number of digits. Each fault becomes a problem that carries the text's length. The problems are
 * then turned into translated messages naming the field's Set Communication label and joined into
 * one question.
 */
#include "comm_params/lorawan_identity.h"
#include "lang/language_table.h"

namespace sw {

namespace {

// Names of the fields: the labels of Set Communication.
constexpr int Device_Address_Name = 413;
constexpr int JoinEUI_Name = 415;
constexpr int Network_Session_Key_Name = 417;
constexpr int Application_Session_Key_Name = 419;
constexpr int Application_Key_Name = 421;

// "%1 is empty (%2 hexadecimal digits expected).", "%1 holds a character that
// is not a hexadecimal digit (%2 characters, %3 ...).", "%1 holds %2
// hexadecimal digits instead of %3."
constexpr int Empty_Entry = 10300;
constexpr int Not_Hex_Entry = 10301;
constexpr int Wrong_Length_Entry = 10302;
// "The LoRaWAN identity of the selected activation method is not complete; the
// device will receive it as it stands:"
constexpr int Identity_Intro_Entry = 10303;

// Stricter than Hex_Edit::Accepts_Key: spaces and control characters fail here.
bool Is_Hex_Digit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}

int Field_Name_Entry(Identity_Field field) {
    switch (field) {
    case Identity_Field::Device_Address:
        return Device_Address_Name;
    case Identity_Field::JoinEUI:
        return JoinEUI_Name;
    case Identity_Field::Network_Session_Key:
        return Network_Session_Key_Name;
    case Identity_Field::Application_Session_Key:
        return Application_Session_Key_Name;
    case Identity_Field::Application_Key:
        return Application_Key_Name;
    }
    // Reached only for a value outside the enumerators; the same holds for the fallbacks of the
    // other switches.
    return Device_Address_Name;
}

} // namespace

// Digit counts of the hexadecimal text: 8 for the 4-byte address, 16 for the 8-byte JoinEUI, and
// 32 for each 16-byte key.
int Identity_Digits(Identity_Field field) {
    switch (field) {
    case Identity_Field::Device_Address:
        return 8;
    case Identity_Field::JoinEUI:
        return 16;
    case Identity_Field::Network_Session_Key:
    case Identity_Field::Application_Session_Key:
    case Identity_Field::Application_Key:
        return 32;
    }
    return 32;
}

// The checks come in the order empty, non-hex, length. With 8 digits expected, "12 34" is Not_Hex
// because of the space, while "ABCD" is Wrong_Length.
Identity_Fault Identity_Text_Fault(const QString& text, int digits) {
    if (text.isEmpty()) return Identity_Fault::Empty;
    for (QChar c : text)
        if (!Is_Hex_Digit(c)) return Identity_Fault::Not_Hex;
    return text.size() == digits ? Identity_Fault::None : Identity_Fault::Wrong_Length;
}

std::vector<Identity_Field> Identity_Fields(const Par_Gen_Values& values) {
    if (values.Activation_Method == Activation_OTAA)
        return {Identity_Field::JoinEUI, Identity_Field::Application_Key};
    return {Identity_Field::Device_Address, Identity_Field::Network_Session_Key,
            Identity_Field::Application_Session_Key};
}

const QString& Identity_Text(const Par_Gen_Values& values, Identity_Field field) {
    switch (field) {
    case Identity_Field::Device_Address:
        return values.Device_Address;
    case Identity_Field::JoinEUI:
        return values.JoinEUI;
    case Identity_Field::Network_Session_Key:
        return values.Network_Session_Key;
    case Identity_Field::Application_Session_Key:
        return values.Application_Session_Key;
    case Identity_Field::Application_Key:
        return values.Application_Key;
    }
    return values.Application_Key;
}

std::vector<Identity_Problem> Identity_Problems(const Par_Gen_Values& values) {
    std::vector<Identity_Problem> problems;
    for (Identity_Field field : Identity_Fields(values)) {
        const QString& text = Identity_Text(values, field);
        const Identity_Fault fault = Identity_Text_Fault(text, Identity_Digits(field));
        // The length is counted in characters of the text as stored, whatever its fault.
        if (fault != Identity_Fault::None) problems.push_back({field, fault, static_cast<int>(text.size())});
    }
    return problems;
}

QString Identity_Problem_Text(const Identity_Problem& problem, const Language_Table& lang) {
    const QString name = lang.Text(Field_Name_Entry(problem.field));
    const QString digits = QString::number(Identity_Digits(problem.field));
    const QString length = QString::number(problem.length);
    // Identity_Problems never makes a problem with None; here None shares the wrong-length text.
    switch (problem.fault) {
    case Identity_Fault::Empty:
        // The empty text needs only the name and the expected digit count. The other two texts put
        // the found length before the expected one, matching their placeholders.
        return lang.Message(Make_Error(Empty_Entry, name, digits));
    case Identity_Fault::Not_Hex:
        return lang.Message(Make_Error(Not_Hex_Entry, name, length, digits));
    case Identity_Fault::Wrong_Length:
    case Identity_Fault::None:
        break;
    }
    return lang.Message(Make_Error(Wrong_Length_Entry, name, length, digits));
}

QString Identity_Question(const std::vector<Identity_Problem>& problems, int question_entry,
                          const Language_Table& lang) {
    // The text is the intro, a blank line, one "- " line per problem, another blank line, then the
    // caller's question. With two problems that gives intro, blank, two problem lines, blank,
    // question.
    QString text = lang.Message(Make_Error(Identity_Intro_Entry)) + u'\n';
    for (const Identity_Problem& p : problems)
        text += QStringLiteral("\n- ") + Identity_Problem_Text(p, lang);
    return text + QStringLiteral("\n\n") + lang.Message(Make_Error(question_entry));
}

} // namespace sw
