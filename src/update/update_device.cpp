#include "update/update_device.h"
#include "image/build_banks.h"
#include "update/boot_window.h"
#include "update/payload_check.h"

namespace sw {

namespace {

constexpr int Images_Not_Saved_Entry = 10021; // "The configuration images were not saved. ... choose "%1"."
constexpr int Firmware_Option_Entry = 1016;   // "Firmware", the update window's option

} // namespace

void Update_Device(App_State& state, Platform& platform, TFBoot& boot) {
    // Without an active configuration there is nothing to compile, and no bin
    // folder to write into.
    if (!state.Project_Active()) {
        platform.messages.Error(state.Txt(18));
        return;
    }

    QString error;
    if (!Check_Config_LoraWAN(state, &error)) {
        if (error.isEmpty()) {
            platform.messages.Error(state.Txt(30));
        } else {
            platform.messages.Show_Error_Text(error);
        }
        return;
    }

    Bank_Images images;
    error = Build_Banks(state, images);
    if (!error.isEmpty()) {
        platform.messages.Show_Error_Text(error);
        return;
    }
    // Images that cannot be saved are reported, and the window opens all the
    // same: an update of the firmware alone needs no image.
    error = Save_Banks(state, images);
    if (!error.isEmpty()) {
        platform.messages.Error(
            error + QStringLiteral("\n\n") +
            state.Lang.Message(Make_Error(Images_Not_Saved_Entry, state.Txt(Firmware_Option_Entry))));
    }

    boot.Form_Type = 1;
    boot.exec();
}

} // namespace sw
