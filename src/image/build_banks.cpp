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

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace sw {

void Load_Configuration_Document(const QString& path, Configuration_Document& document) {
    document.path = path;
    // A document is read when anything stands at its path: what is not an
    // ordinary file is refused by the reader, naming it.
    document.present = !path.isEmpty() && QFileInfo::exists(path);
    document.loaded = {};
    document.doc.reset();
    if (document.present) document.loaded = Load_Xml_File(document.doc, path);
}

Configuration_Documents Load_Configuration_Documents(const App_State& state) {
    Configuration_Documents documents;
    Load_Configuration_Document(state.ParGen_File, documents.par_gen);
    Load_Configuration_Document(state.LoRaWAN_Access_File, documents.lorawan_access);
    Load_Configuration_Document(state.CAN_Rec_File, documents.can_rec);
    Load_Configuration_Document(state.CAN_Send_File, documents.can_send);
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

constexpr int Not_Exchanged_Entry = 10022; // "The images could not be put in place in "%1": %2."

// Staging folders are named ".sw52l07-bin-<process>-XXXXXX" beside the folder
// they replace; the process number tells one left by a killed save.
const QString Staging_Prefix = QStringLiteral(".sw52l07-bin-");

// The images, and the temporaries a write of them left: what a save does not
// carry from the old folder to the new one.
bool Image_Or_Its_Temporary(const QString& name) {
    for (const QString& image : {QStringLiteral("bank1.bin"), QStringLiteral("bank2.bin")}) {
        if (name == image || Is_Temporary_Of(name, image)) return true;
    }
    return false;
}

// Puts into `staging` what `bin` holds besides the images (files by a second
// link, links as links). False when something cannot be carried so.
bool Carry_Other_Entries(const QString& bin, const QString& staging) {
    const QStringList names =
        QDir(bin).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (Image_Or_Its_Temporary(name)) continue;
        const QByteArray from = QFile::encodeName(QDir(bin).filePath(name));
        const QByteArray to = QFile::encodeName(QDir(staging).filePath(name));
        struct stat st {};
        if (::lstat(from.constData(), &st) != 0) return false;
        if (S_ISREG(st.st_mode)) {
            if (::link(from.constData(), to.constData()) != 0) return false;
        } else if (S_ISLNK(st.st_mode)) {
            std::vector<char> buffer(static_cast<size_t>(st.st_size) + 1);
            const ssize_t n = ::readlink(from.constData(), buffer.data(), buffer.size());
            if (n < 0 || static_cast<size_t>(n) >= buffer.size()) return false;
            buffer[static_cast<size_t>(n)] = '\0';
            if (::symlink(buffer.data(), to.constData()) != 0) return false;
        } else {
            return false;
        }
    }
    return true;
}

void Sync_Folder(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The two images written into a new folder beside `bin`, which then takes
// the place of `bin` in one step (renameat2 with RENAME_EXCHANGE, Linux 3.15
// and the common local file systems), so that after any interruption `bin`
// holds both old images or both new ones. False, with nothing changed, when
// this cannot be done here (the file system cannot exchange, or `bin` holds
// something other than files and links); a failure when writing fails.
Result<bool> Save_Pair_By_Exchange(const QString& bin, const Bank_Images& images) {
    const QString real = QFileInfo(bin).canonicalFilePath();
    if (real.isEmpty()) return false;
    // What stands in an image's place and is not a file or a link is not the
    // save's to drop: refused as the writer refuses it.
    for (const char* name : {"bank1.bin", "bank2.bin"}) {
        if (Status replaceable = Replaceable(QDir(bin).filePath(QLatin1String(name))); !replaceable)
            return replaceable.Failure();
    }
    const QString parent = QFileInfo(real).absolutePath();
    Remove_Left_By_Gone_Processes(parent, Staging_Prefix);
    QByteArray staging_name = QFile::encodeName(
        QDir(parent).filePath(Staging_Prefix + QStringLiteral("%1-XXXXXX").arg(::getpid())));
    if (!::mkdtemp(staging_name.data())) return false;
    const QString staging = QFile::decodeName(staging_name);
    const auto drop = [&staging] { QDir(staging).removeRecursively(); };
    if (!Carry_Other_Entries(real, staging)) {
        drop();
        return false;
    }
    const QDir to(staging);
    for (const auto& [name, bytes] :
         {std::pair{"bank1.bin", &images.bank1}, std::pair{"bank2.bin", &images.bank2}}) {
        if (Status s = Write_File_Atomic(to.filePath(QLatin1String(name)), *bytes, File_Access::Owner_Only);
            !s) {
            drop();
            // The failure names the file the user knows, not the staging one.
            Error failure = s.Failure();
            if (failure.entry == Write_Failed_Entry && failure.args.size() == 2)
                failure.args[0] = QDir::toNativeSeparators(QDir(bin).filePath(QLatin1String(name)));
            return failure;
        }
    }
    Sync_Folder(staging_name);
    const QByteArray real_name = QFile::encodeName(real);
    if (::renameat2(AT_FDCWD, staging_name.constData(), AT_FDCWD, real_name.constData(), RENAME_EXCHANGE) !=
        0) {
        const int code = errno;
        drop();
        if (code == EINVAL || code == ENOSYS || code == ENOTSUP || code == EXDEV) return false;
        return Make_Error(Not_Exchanged_Entry, QDir::toNativeSeparators(bin), qt_error_string(code));
    }
    Sync_Folder(QFile::encodeName(parent));
    // The old folder is at the staging name now. Whatever came into it after
    // the carrying (another program saving a file there meanwhile) is moved
    // on, not dropped with it.
    const QDir old_folder(staging);
    for (const QString& name :
         old_folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QDir(real).filePath(name);
        if (Image_Or_Its_Temporary(name) || QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        ::rename(QFile::encodeName(old_folder.filePath(name)).constData(),
                 QFile::encodeName(target).constData());
    }
    drop();
    return true;
}

} // namespace

Status Save_Banks(const App_State& state, const Bank_Images& images) {
    if (state.Project_Dir.isEmpty()) return Make_Error(Image_Entry::No_Configuration);
    if (images.bank1.size() != Bank1_Size || images.bank2.size() != Bank2_Size)
        return Make_Error(Image_Entry::Incomplete_Images);
    const QString bin_path = QDir(state.Project_Dir).filePath(QStringLiteral("bin"));
    if (Status made = Make_Bin_Folder(bin_path); !made) return made;
    const QDir bin(bin_path);

    Result<bool> exchanged = Save_Pair_By_Exchange(bin_path, images);
    if (!exchanged) return exchanged.To_Status();
    if (exchanged.Value()) return {};

    // Where the folder cannot be exchanged, each file is replaced whole or
    // left as it was. The two files must stay a pair: when bank2.bin cannot be
    // written after bank1.bin was, the previous bank1.bin is put back.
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
