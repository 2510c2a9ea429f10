// The settings reader: any Tessera.xml gives usable settings, and the settings
// as written read back to the same values.
#include "core/settings_file.h"
#include "fuzz_support.h"

using namespace sw;

namespace {

// Compares only the seven settings fields. Exe_Dir is excluded because the round trip sets it by
// hand on both states.
bool Same(const App_State& a, const App_State& b) {
    return a.Project_Name == b.Project_Name && a.Last_IP_Address == b.Last_IP_Address &&
           a.Language_Name == b.Language_Name && a.Internet_Enabled == b.Internet_Enabled &&
           a.Update_Check_Enabled == b.Update_Check_Enabled && a.Jump_Field_Enabled == b.Jump_Field_Enabled &&
           a.Auto_Size_Enabled == b.Auto_Size_Enabled;
}

} // namespace

// Only inputs that Read_Settings accepts go on. The written bytes must read back to equal fields
// and write again to the same bytes, so one write reaches a fixed point.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    App_State state;
    // The process folder is where the Tessera.xml written next is placed for Read_Settings.
    state.Exe_Dir = fuzz::Folder();
    const QByteArray input = fuzz::Bytes(data, size);
    fuzz::Write_File(QStringLiteral("Tessera.xml"), input);
    if (!Read_Settings(state)) return 0;

    const QByteArray written = Settings_Bytes(state);
    // Overwrites the fuzzed file, so the second read sees only the written settings.
    fuzz::Write_File(QStringLiteral("Tessera.xml"), written);
    App_State back;
    back.Exe_Dir = state.Exe_Dir;
    FUZZ_CHECK(Read_Settings(back).Ok(), QString::fromUtf8(written));
    FUZZ_CHECK(Same(state, back), QString::fromUtf8(written));
    FUZZ_CHECK(Settings_Bytes(back) == written, QString::fromUtf8(written));
    return 0;
}
