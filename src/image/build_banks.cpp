#include "image/build_banks.h"
#include "common/atomic_file.h"
#include "common/input_limits.h"
#include "common/read_file.h"
#include "common/xml_io.h"
#include "image/bank_builder.h"
#include "image/image_documents.h"
#include "image/image_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <memory>
#include <system_error>

namespace sw {

namespace {

// A document is read when anything stands at its path: what is not an
// ordinary file is refused by the reader, naming it.
void Load(Configuration_Document& document, const QString& path) {
    document.path = path;
    document.present = !path.isEmpty() && QFileInfo::exists(path);
    if (document.present) document.loaded = Load_Xml_File(document.doc, path);
}

} // namespace

Configuration_Documents Load_Configuration_Documents(const App_State& state) {
    Configuration_Documents documents;
    Load(documents.par_gen, state.ParGen_File);
    Load(documents.lorawan_access, state.LoRaWAN_Access_File);
    Load(documents.can_rec, state.CAN_Rec_File);
    Load(documents.can_send, state.CAN_Send_File);
    return documents;
}

Status Bank_Builder::Build(const Configuration_Documents& documents, Bank_Images& images) {
    images = {};
    // The order matters: the checksum sealed in the last steps covers the
    // addresses and the frame count stored before it.
    Reset_General_Bank(general_);
    Reset_LoRaWAN_Block(lorawan_);
    Reset_CAN_Frame_Table(can_);
    if (Status s = Read_Par_Gen(documents.par_gen, general_, lorawan_.header); !s) return s;
    general_.Put_U32(General_Bank_Layout::Can_Table_Addr, CAN_Table_Address);
    general_.Put_U32(General_Bank_Layout::LoRaWAN_Block_Addr, LoRaWAN_Block_Address);
    int count = 0;
    if (Status s = Read_CAN_Frames(documents.can_rec, documents.can_send, can_, count); !s) return s;
    general_.Put_U32(General_Bank_Layout::Can_Entry_Count, static_cast<std::uint32_t>(count));
    if (Status s = Read_LoRaWAN_Rules(documents.lorawan_access, LoRaWAN_Block_Address, lorawan_); !s)
        return s;

    Bank_Images out;
    Seal_General_Bank(general_, out.bank1, 0);
    // Both images are written in place into buffers of their final size.
    out.bank2 = QByteArray(Bank2_Size, Qt::Uninitialized);
    Write_CAN_Frame_Table(can_, out.bank2.data());
    Write_LoRaWAN_Block(lorawan_, out.bank2.data() + CAN_Frame_Capacity * CAN_Frame_Entry::Size);
    if (out.bank1.size() != Bank1_Size || out.bank2.size() != Bank2_Size)
        return Make_Error(Image_Entry::Wrong_Size);
    images = std::move(out);
    return {};
}

Status Build_Banks(const Configuration_Documents& documents, Bank_Images& images) {
    // About 43 kB of records: kept off the stack.
    auto builder = std::make_unique<Bank_Builder>();
    return builder->Build(documents, images);
}

Status Build_Banks(const App_State& state, Bank_Images& images) {
    return Build_Banks(Load_Configuration_Documents(state), images);
}

namespace {

constexpr int Bin_Folder_Not_Made_Entry = 10020; // "The folder "%1" could not be created (%2); ..."
constexpr int Both_Told_Entry = 10049;           // "%1 %2": two failures told at once

// A configuration folder is expected to hold its "bin" folder: one that is
// missing is made again (one level; a configuration folder that has gone is
// not).
Status Make_Bin_Folder(const QString& bin) {
    const std::filesystem::path path(QFile::encodeName(bin).toStdString());
    std::error_code error;
    // Like a new configuration's, a folder made here is for its owner only:
    // the images hold the keys.
    std::error_code unused;
    if (std::filesystem::create_directory(path, error))
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, unused);
    if (!error && !std::filesystem::is_directory(path, unused))
        error = std::make_error_code(std::errc::not_a_directory);
    if (error)
        return Make_Error(Bin_Folder_Not_Made_Entry, QDir::toNativeSeparators(bin),
                          QString::fromLocal8Bit(error.message()));
    return {};
}

} // namespace

Status Save_Banks(const App_State& state, const Bank_Images& images) {
    if (state.Project_Dir.isEmpty()) return Make_Error(Image_Entry::No_Configuration);
    if (images.bank1.size() != Bank1_Size || images.bank2.size() != Bank2_Size)
        return Make_Error(Image_Entry::Incomplete_Images);
    const QString bin_path = QDir(state.Project_Dir).filePath(QStringLiteral("bin"));
    if (Status made = Make_Bin_Folder(bin_path); !made) return made;
    const QDir bin(bin_path);

    // Each file is replaced whole or left as it was. The two files must stay a
    // pair: when bank2.bin cannot be written after bank1.bin was, the previous
    // bank1.bin is put back.
    const QString path1 = bin.filePath(QStringLiteral("bank1.bin"));
    const QString path2 = bin.filePath(QStringLiteral("bank2.bin"));
    // A link in place of bank1.bin is put back as that link: what it points to
    // is never read, nor copied into the folder.
    const QFileInfo old_info(path1);
    const QString old_link = old_info.isSymLink() ? old_info.symLinkTarget() : QString();
    // Only an ordinary file of a sane size can be put back; reading it never
    // waits on a pipe in its place.
    QByteArray old_bank1;
    bool had_bank1 = false;
    if (old_link.isEmpty()) {
        Result<QByteArray> old = Read_File_Bounded(path1, Max_Document_Bytes);
        had_bank1 = old.Ok();
        if (had_bank1) old_bank1 = std::move(old).Value();
    }

    if (Status s = Write_File_Atomic(path1, images.bank1, File_Access::Owner_Only); !s) return s;
    if (Status s = Write_File_Atomic(path2, images.bank2, File_Access::Owner_Only); !s) {
        if (had_bank1) {
            if (const Status back = Write_File_Atomic(path1, old_bank1, File_Access::Owner_Only); !back)
                return Error{Both_Told_Entry, {}, {s.Failure(), back.Failure()}};
        } else {
            QFile::remove(path1);
            if (!old_link.isEmpty()) QFile::link(old_link, path1);
        }
        return s;
    }
    return {};
}

} // namespace sw
