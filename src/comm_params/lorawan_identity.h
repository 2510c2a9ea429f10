#pragma once
// The LoRaWAN identity of the gateway (device address, JoinEUI and the three
// keys) as the device will receive it: which fields the selected activation
// method uses, and what is wrong with their texts. Set Communication asks before
// it saves a field of the wrong length or not hexadecimal, and saves it if the
// user says so; the problems are told again before the images are built.
#include "comm_params/par_gen_document.h"

#include <QString>
#include <vector>

namespace sw {

class Language_Table;

enum class Identity_Field {
    Device_Address,
    JoinEUI,
    Network_Session_Key,
    Application_Session_Key,
    Application_Key
};

enum class Identity_Fault {
    None,
    Empty,        // no character at all
    Not_Hex,      // a character other than "0"-"9", "A"-"F", "a"-"f" (a space included)
    Wrong_Length, // hexadecimal digits only, but not exactly as many as the field takes
};

struct Identity_Problem {
    Identity_Field field = Identity_Field::Device_Address;
    Identity_Fault fault = Identity_Fault::None;
    int length = 0; // characters of the text
    bool operator==(const Identity_Problem&) const = default;
};

// Hexadecimal digits the field takes: 8 for the device address, 16 for the
// JoinEUI, 32 for each key.
int Identity_Digits(Identity_Field field);

// What is wrong with `text` for a field of `digits` hexadecimal digits; None
// when it is exactly that many hexadecimal digits (either letter case).
Identity_Fault Identity_Text_Fault(const QString& text, int digits);

// The fields the device uses under the selected activation method: OTAA the
// JoinEUI and the application key; otherwise (ABP, or no method, which the
// image compiler also treats as ABP) the device address and both session keys.
std::vector<Identity_Field> Identity_Fields(const Par_Gen_Values& values);

// The text of `field` in `values`.
const QString& Identity_Text(const Par_Gen_Values& values, Identity_Field field);

// The problems of the fields the selected activation method uses, in the
// order of Identity_Fields; empty when all of them are well-formed.
std::vector<Identity_Problem> Identity_Problems(const Par_Gen_Values& values);

// One problem in a sentence that names the field, in the language of `lang`.
QString Identity_Problem_Text(const Identity_Problem& problem, const Language_Table& lang);

// The question asked before an identity with `problems` is used: that it is
// not complete, one line per problem, then the question of entry
// `question_entry` (whether to save, or to build the images, all the same).
QString Identity_Question(const std::vector<Identity_Problem>& problems, int question_entry,
                          const Language_Table& lang);

} // namespace sw
