#pragma once
// The windows the launcher opens. They are created after the launcher, once
// each, hidden and not yet built (see TF_Window), and handed to it; a window that does not exist is null and
// its step does nothing.
#include <functional>

namespace sw {

class TF_Window;
class TFNew_Project;
class TFOpenConf;
class TFAbout;
class TFSoftOptions;

struct Window_Set {
    TFNew_Project* New_Project = nullptr;
    TFOpenConf* OpenConf = nullptr;
    TFAbout* About = nullptr;
    TFSoftOptions* SoftOptions = nullptr;
    TF_Window* ParGen = nullptr;
    TF_Window* Boot = nullptr;
    TF_Window* LoRa_Set_Access = nullptr;
    TF_Window* ReceiveCAN = nullptr;
    TF_Window* TransmitCAN = nullptr;
    TF_Window* Memory_Map = nullptr;
    TF_Window* Airtime = nullptr;
    TF_Window* Replay = nullptr;
    std::function<void()> Update_Device; // step 6: payload check, images, update window
};

} // namespace sw
