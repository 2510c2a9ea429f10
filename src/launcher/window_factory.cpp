/*
 * Builds each window the launcher opens, once, parented to the launcher and not yet shown, then
 * wires the windows that open one another and hands the set to the launcher. The rule windows are
 * made first, since the memory map, Airtime and Replay windows are connected to them.
 * Connect_Airtime and Connect_Replay add buttons and callbacks that hold the windows, state and
 * platform by reference, so all of these must outlive the windows. Compare and Provision are made
 * on demand inside Open Configuration's openers.
 */
#include "launcher/window_factory.h"
#include "airtime/airtime_texts.h"
#include "comm_params/par_gen_window.h"
#include "compare/compare_window.h"
#include "fleet/provision_window.h"
#include "launcher/airtime_window.h"
#include "launcher/data_memory_map_window.h"
#include "launcher/launcher_window.h"
#include "launcher/log_rules_window.h"
#include "launcher/replay_window.h"
#include "projects/new_project_window.h"
#include "projects/open_conf_window.h"
#include "rules/can_receive_window.h"
#include "rules/can_transmit_window.h"
#include "rules/lora_access_window.h"
#include "shell/about_window.h"
#include "shell/soft_options_window.h"
#include "shell/window_util.h"
#include "update/boot_window.h"
#include "update/update_device.h"

namespace sw {

void Connect_Airtime(TFAirtime& airtime, TFLoRa_Set_Access& lora_access, const App_State& state) {
    // The LoRaWAN rules window gets a button that opens Airtime modally.
    airtime.Set_Rule_Window(&lora_access);
    lora_access.Add_Opener("Btn_Airtime", Airtime_Window_Entry::Title, Airtime_Window_Entry::Hint,
                           [&airtime] { airtime.exec(); });
    // The line for the edited row reads the saved radio settings once a
    // showing and counts the policy the Airtime window counts.
    lora_access.Set_Uplink_Status([&airtime, &state] {
        // The radio read is copied into the returned row function, so every row reuses it; a
        // non-empty failure text is returned for each row instead of a count.
        const Airtime_Inputs radio = Read_Airtime_Radio(state.ParGen_File, state.Lang);
        return [radio, &airtime, &state](const Rule_Rows& uplink, int row) {
            if (!radio.failure.isEmpty()) return radio.failure;
            Airtime_Inputs inputs = radio;
            // Only the uplink rules are swapped for the edited rows, so unsaved edits are counted
            // against the saved radio settings.
            inputs.rules.uplink = uplink;
            return Uplink_Row_Airtime(inputs, row, airtime.Policy(), state.Lang);
        };
    });
}

void Connect_Replay(TFReplay& replay, TFReceiveCAN& receive, TFTransmitCAN& transmit, App_State& state,
                    Platform& platform) {
    for (Rule_Window* w : std::initializer_list<Rule_Window*>{&receive, &transmit})
        w->Add_Opener("Btn_Replay", Replay_Window_Entry::Title, Replay_Window_Entry::Hint,
                      [&replay] { replay.exec(); });
    // Passes an empty log ({}), unlike the Replay window's opener below, which passes the replayed
    // log.
    receive.Add_Opener("Btn_Rules_From_Log", Replay_Window_Entry::Rules_From_Log,
                       Replay_Window_Entry::Rules_From_Log_Hint, [&receive, &state, &platform] {
                           Open_Log_Rules(state, platform, *receive.ACG_CAN_Receive, &receive, {});
                       });
    // From the Replay window: in the receive window, which opens for it
    // unless the Replay window was opened from there.
    replay.Set_Log_Rules_Opener([&replay, &receive, &state, &platform](const QString& log) {
        if (receive.isVisible()) {
            // The modal Replay window is closed first, so Log Rules opens over the receive window
            // already on screen.
            replay.reject();
            Open_Log_Rules(state, platform, *receive.ACG_CAN_Receive, &receive, log);
            return;
        }
        // Run_When_Shown keeps this callback until the window shows, so the log path is copied
        // into it.
        receive.Run_When_Shown([&receive, &state, &platform, log] {
            Open_Log_Rules(state, platform, *receive.ACG_CAN_Receive, &receive, log);
        });
        // Blocks until the receive window closes; Log Rules runs inside this modal loop.
        receive.exec();
    });
}

void Create_Windows(TFTesseraFirmWare& launcher, App_State& state, Platform& platform) {
    Window_Set set;
    set.New_Project = new TFNew_Project(state, platform, &launcher);
    set.OpenConf = new TFOpenConf(state, platform, &launcher);
    // Compare with… opens over Open Configuration, which stays open; the
    // window is made at its first use, as a child made now would count as
    // built with Open Configuration.
    set.OpenConf->Set_Compare_Opener(
        [&state, &platform, open_conf = set.OpenConf,
         compare = static_cast<TFCompare_Conf*>(nullptr)](const QString& name) mutable {
            // The mutable lambda keeps the pointer between calls: the first call creates the
            // window, later calls reuse it.
            if (!compare) compare = new TFCompare_Conf(state, platform, open_conf);
            compare->Set_Configuration(name);
            compare->exec();
        });
    set.OpenConf->Set_Provision_Opener(
        [&state, &platform, open_conf = set.OpenConf,
         provision = static_cast<TFProvision*>(nullptr)](const QString& name) mutable {
            if (!provision) {
                provision = new TFProvision(state, platform, open_conf);
                // Provision is not in the loop that names controls further down, so it connects
                // its own naming when it is created.
                QObject::connect(provision, &TF_Window::Controls_Built, provision,
                                 [provision] { Name_Input_Controls(provision); });
            }
            provision->Set_Template(name);
            provision->exec();
        });
    set.About = new TFAbout(state, platform, &launcher);
    set.SoftOptions = new TFSoftOptions(state, platform, &launcher);
    set.ParGen = new TFParGen(state, platform, &launcher);
    // Kept under its own type because Update_Device below needs a TFBoot.
    auto* boot = new TFBoot(state, platform, &launcher);
    set.Boot = boot;
    auto* lora_access = new TFLoRa_Set_Access(state, platform, &launcher);
    auto* receive = new TFReceiveCAN(state, platform, &launcher);
    auto* transmit = new TFTransmitCAN(state, platform, &launcher);
    set.LoRa_Set_Access = lora_access;
    set.ReceiveCAN = receive;
    set.TransmitCAN = transmit;
    auto* memory_map = new TFData_Memory_Map(state, platform, &launcher);
    // The memory map needs all three rule windows, so they are created before it.
    memory_map->Set_Rule_Windows(lora_access, receive, transmit);
    for (Rule_Window* w : std::initializer_list<Rule_Window*>{lora_access, receive, transmit})
        w->Set_Memory_Map_Opener([memory_map] { memory_map->exec(); });
    set.Memory_Map = memory_map;
    auto* airtime = new TFAirtime(state, platform, &launcher);
    Connect_Airtime(*airtime, *lora_access, state);
    set.Airtime = airtime;
    // The receive and transmit windows must already exist, since Connect_Replay wires them to
    // Replay.
    auto* replay = new TFReplay(state, platform, &launcher);
    Connect_Replay(*replay, *receive, *transmit, state, platform);
    set.Replay = replay;
    set.Update_Device = [&state, &platform, boot] { Update_Device(state, platform, *boot); };
    // Each window builds its controls at its first showing; its input
    // controls are named then.
    for (TF_Window* w : std::initializer_list<TF_Window*>{
             set.New_Project, set.OpenConf, set.About, set.SoftOptions, set.ParGen, set.Boot,
             set.LoRa_Set_Access, set.ReceiveCAN, set.TransmitCAN, set.Memory_Map, set.Airtime, set.Replay})
        QObject::connect(w, &TF_Window::Controls_Built, w, [w] { Name_Input_Controls(w); });
    // Called after every window is made and wired, so the set the launcher gets is complete.
    launcher.Set_Windows(set);
}

} // namespace sw
