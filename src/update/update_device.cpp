#include "update/update_device.h"
#include "comm_params/lorawan_identity.h"
#include "comm_params/regional_payload.h"
#include "image/build_banks.h"
#include "update/boot_window.h"
#include "update/payload_check.h"

namespace sw {

namespace {

constexpr int Project_Not_Valid_Entry = 18; // "Error! Project not Valid"

constexpr int Images_Not_Saved_Entry = 10021; // "The configuration images were not saved. ... choose "%1"."
constexpr int Firmware_Option_Entry = 1016;   // "Firmware", the update window's option
// "Build the images and go on all the same?", after what is wrong with the
// identity or the data rate.
constexpr int Identity_Question_Entry = 10304;

// Set Communication saves the device address, JoinEUI and keys whatever they
// hold, and a hand-edited data rate it cannot show may give the device another
// one than the window shows. Before they are compiled, the user is told what
// the device would receive and decides; true to go on. A ParGen.xml that
// cannot be used is left to the compiler, which reports it.
bool Warnings_Accepted(const App_State& state, const Configuration_Document& par_gen, Platform& platform) {
    const std::optional<Par_Gen_Values> values = Par_Gen_Values_Of(par_gen);
    if (!values) return true;
    const std::vector<Identity_Problem> problems = Identity_Problems(*values);
    if (!problems.empty() &&
        !platform.messages.Confirm(Identity_Question(problems, Identity_Question_Entry, state.Lang)))
        return false;
    const std::optional<QString> mismatch =
        Data_Rate_Mismatch(*values, Stored_Data_Rate(par_gen), state.Lang);
    return !mismatch ||
           platform.messages.Confirm(*mismatch + QStringLiteral("\n\n") + state.Txt(Identity_Question_Entry));
}

} // namespace

void Update_Device(App_State& state, Platform& platform, TFBoot& boot) {
    // Without an active configuration there is nothing to compile, and no bin
    // folder to write into.
    if (!state.Project_Active()) {
        platform.messages.Error(state.Txt(Project_Not_Valid_Entry));
        return;
    }

    // The documents are read once, for the check and for the build.
    const Configuration_Documents documents = Load_Configuration_Documents(state);
    if (const Status checked = Check_Config_LoraWAN(documents); !checked) {
        // The check's verdict is an error of the configuration; a document it
        // could not read is told as the reader's message.
        if (checked.Failure().entry == Payload_Not_Conforming_Entry)
            platform.messages.Error(state.Lang.Message(checked.Failure()));
        else
            platform.messages.Show_Error_Text(state.Lang.Message(checked.Failure()));
        return;
    }

    if (!Warnings_Accepted(state, documents.par_gen, platform)) return;

    Bank_Images images;
    if (const Status built = Build_Banks(documents, images); !built) {
        platform.messages.Show_Error_Text(state.Lang.Message(built.Failure()));
        return;
    }
    // Images that cannot be saved are reported, and the window opens all the
    // same: an update of the firmware alone needs no image.
    if (const Status saved = Save_Banks(state, images); !saved) {
        platform.messages.Error(
            state.Lang.Message(saved.Failure()) + QStringLiteral("\n\n") +
            state.Lang.Message(Make_Error(Images_Not_Saved_Entry, state.Txt(Firmware_Option_Entry))));
    }

    boot.Form_Type = 1;
    boot.exec();
}

} // namespace sw
