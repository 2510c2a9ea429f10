#include "projects/project_archive.h"
#include "common/atomic_file.h"
#include "common/read_file.h"
#include "core/lock_file.h"
#include "projects/project_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace sw {

namespace {

// The prefix of the temporary folders an extraction makes inside PROJECTS;
// hidden, so that no list of configurations shows one.
const QString Staging_Prefix = QStringLiteral(".sw52l07-unarchive-");

constexpr const char* Image_Names[] = {"bin/bank1.bin", "bin/bank2.bin"};
const QString Bin_Folder = QStringLiteral("bin");

// The block libarchive reads the file in, and the chunk a member's content
// is taken in.
constexpr size_t Read_Block_Bytes = size_t{64} * 1024;

struct Archive_Deleter {
    void operator()(archive* a) const {
        if (a) archive_write_free(a);
    }
};
struct Read_Archive_Deleter {
    void operator()(archive* a) const {
        if (a) archive_read_free(a);
    }
};
struct Entry_Deleter {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

QString Library_Reason(archive* a) {
    const char* text = archive_error_string(a);
    return text ? QString::fromLocal8Bit(text)
                : QString::fromLatin1(archive_errno(a) ? strerror(archive_errno(a)) : "");
}

// libarchive's write callback: the archive grows in memory and is written as
// a whole once complete.
la_ssize_t Append_To(archive* /*a*/, void* client, const void* buffer, size_t length) {
    static_cast<QByteArray*>(client)->append(static_cast<const char*>(buffer),
                                             static_cast<qsizetype>(length));
    return static_cast<la_ssize_t>(length);
}

bool Add_Entry(archive* a, const QString& path, mode_t type, const QByteArray& data, const QDateTime& time) {
    const std::unique_ptr<archive_entry, Entry_Deleter> e(archive_entry_new());
    const QByteArray name = path.toUtf8();
    archive_entry_set_pathname_utf8(e.get(), name.constData());
    archive_entry_set_filetype(e.get(), type);
    archive_entry_set_perm(e.get(), type == AE_IFDIR ? 0700 : 0600);
    archive_entry_set_size(e.get(), type == AE_IFDIR ? 0 : data.size());
    archive_entry_set_mtime(e.get(), time.isValid() ? time.toSecsSinceEpoch() : 0, 0);
    if (archive_write_header(a, e.get()) != ARCHIVE_OK) return false;
    if (!data.isEmpty() &&
        archive_write_data(a, data.constData(), static_cast<size_t>(data.size())) != data.size())
        return false;
    return archive_write_finish_entry(a) == ARCHIVE_OK;
}

// The failure an archive member gets, naming the archive and the member.
Error Member_Error(int entry, const QString& file, const QString& member) {
    return Make_Error(entry, QDir::toNativeSeparators(file), member);
}

// What a member's path says, before its content is read.
struct Member_Path {
    QString top;  // its first part: the configuration's folder
    QString name; // the rest; empty for the folder itself
};

Result<Member_Path> Check_Member_Path(const QString& file, const QString& path) {
    if (path.startsWith(u'/')) return Member_Error(Archive_Entry::Absolute, file, path);
    QString trimmed = path;
    if (trimmed.endsWith(u'/')) trimmed.chop(1);
    const QStringList parts = trimmed.split(u'/');
    if (parts.contains(QStringLiteral(".."))) return Member_Error(Archive_Entry::Leaves_Folder, file, path);
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QStringLiteral(".") || part.contains(u'\\'))
            return Member_Error(Archive_Entry::Unusable_Name, file, path);
    }
    return Member_Path{parts.first(), parts.mid(1).join(u'/')};
}

Status Name_Usable(const QString& name) {
    Error reason;
    switch (Check_Project_Name(name)) {
    case Create_Result::Created:
        return {};
    case Create_Result::Empty_Name:
        reason = Make_Error(Archive_Entry::Empty_Name);
        break;
    case Create_Result::Too_Long:
        reason = Make_Error(Name_Too_Long_Entry, QString::number(Max_Name_Bytes),
                            QString::number(QFile::encodeName(name).size()));
        break;
    default:
        reason = Make_Error(Unsafe_Name_Entry, Refused_Name_List());
        break;
    }
    return Wrap_Error(Archive_Entry::Bad_Name, reason, name);
}

// Writes the checked members into the new folder `staging`.
Status Write_Members(const QString& staging, const Configuration_Archive& contents, const QString& name) {
    const QDir to(staging);
    if (!to.exists(Bin_Folder) &&
        !to.mkdir(Bin_Folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return Make_Error(Archive_Entry::Not_Made, name, QString::fromLocal8Bit(strerror(errno)));
    for (const Archive_Member& m : contents.members) {
        // ParGen.xml holds the keys, and the images hold them compiled.
        const bool keys = m.name == QStringLiteral("ParGen.xml") || m.name.startsWith(Bin_Folder + u'/');
        if (Status s = Write_File_Atomic(to.filePath(m.name), m.data,
                                         keys ? File_Access::Owner_Only : File_Access::Usual);
            !s)
            return Wrap_Error(Archive_Entry::Not_Made, s.Failure(), name);
    }
    return {};
}

bool Exists_Or_Link(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

std::optional<Archive_Format> Archive_Format_Of(const QString& file) {
    const QString name = QFileInfo(file).fileName().toLower();
    if (name.endsWith(QStringLiteral(".tar.gz")) || name.endsWith(QStringLiteral(".tgz")))
        return Archive_Format::Tar_Gz;
    if (name.endsWith(QStringLiteral(".zip"))) return Archive_Format::Zip;
    return std::nullopt;
}

const std::vector<QString>& Archive_Member_Names() {
    // The files a copy of the configuration takes, then its images.
    static const std::vector<QString> names = [] {
        std::vector<QString> all(Copied_Configuration_Files().begin(), Copied_Configuration_Files().end());
        for (const char* image : Image_Names)
            all.emplace_back(QLatin1String(image));
        return all;
    }();
    return names;
}

Status Archive_Configuration(const QString& folder, const QString& file, bool with_images) {
    const std::optional<Archive_Format> format = Archive_Format_Of(file);
    if (!format) return Make_Error(Archive_Entry::Unknown_Format, QDir::toNativeSeparators(file));
    const QFileInfo info(folder);
    if (!info.isDir()) return Make_Error(Archive_Entry::Not_Folder, QDir::toNativeSeparators(folder));
    const QDir dir(info.absoluteFilePath());
    const QString top = QDir(dir.absolutePath()).dirName();

    // Every member read first: a document that cannot be read writes no archive.
    std::vector<std::pair<QString, QByteArray>> members;
    for (const QString& name : Archive_Member_Names()) {
        const QString path = dir.filePath(name);
        const bool image = name.startsWith(Bin_Folder + u'/');
        if (image && !with_images) continue;
        if (!image && !Exists_Or_Link(path)) continue;
        Result<QByteArray> bytes = Read_File_Bounded(path, Max_Archive_Member_Bytes);
        if (!bytes) return bytes.Failure();
        members.emplace_back(name, std::move(bytes).Value());
    }
    if (members.empty()) return Make_Error(Archive_Entry::No_Documents, QDir::toNativeSeparators(folder));

    QByteArray out;
    const std::unique_ptr<archive, Archive_Deleter> a(archive_write_new());
    // pax (POSIX.1-2001) tar keeps UTF-8 names of any length; gzip as tar.gz
    // means. Zip as its readers expect: deflate, UTF-8 names.
    const bool set = *format == Archive_Format::Tar_Gz
                         ? archive_write_set_format_pax_restricted(a.get()) == ARCHIVE_OK &&
                               archive_write_add_filter_gzip(a.get()) == ARCHIVE_OK
                         : archive_write_set_format_zip(a.get()) == ARCHIVE_OK;
    const auto failed = [&] {
        return Make_Error(Archive_Entry::Write_Failed, QDir::toNativeSeparators(file),
                          Library_Reason(a.get()));
    };
    if (!set || archive_write_set_bytes_in_last_block(a.get(), 1) != ARCHIVE_OK ||
        archive_write_open(a.get(), &out, nullptr, Append_To, nullptr) != ARCHIVE_OK)
        return failed();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    bool ok = Add_Entry(a.get(), top + u'/', AE_IFDIR, {}, now);
    bool bin_added = false;
    for (const auto& [name, data] : members) {
        if (!ok) break;
        if (name.startsWith(Bin_Folder + u'/') && !bin_added) {
            ok = Add_Entry(a.get(), top + u'/' + Bin_Folder + u'/', AE_IFDIR, {}, now);
            bin_added = true;
        }
        ok = ok && Add_Entry(a.get(), top + u'/' + name, AE_IFREG, data,
                             QFileInfo(dir.filePath(name)).lastModified().toUTC());
    }
    if (!ok || archive_write_close(a.get()) != ARCHIVE_OK) return failed();
    // The archive holds the LoRaWAN keys: for its owner only.
    return Write_File_Atomic(file, out, File_Access::Owner_Only);
}

Result<Configuration_Archive> Read_Configuration_Archive(const QString& file) {
    const std::optional<Archive_Format> format = Archive_Format_Of(file);
    if (!format) return Make_Error(Archive_Entry::Unknown_Format, QDir::toNativeSeparators(file));
    const QFileInfo info(file);
    if (!info.isFile()) return Make_Error(Not_A_File_Entry, QDir::toNativeSeparators(file));

    const std::unique_ptr<archive, Read_Archive_Deleter> a(archive_read_new());
    if (*format == Archive_Format::Tar_Gz) {
        archive_read_support_filter_gzip(a.get());
        archive_read_support_format_tar(a.get());
    } else {
        archive_read_support_format_zip(a.get());
    }
    const auto failed = [&] {
        return Make_Error(Archive_Entry::Read_Failed, QDir::toNativeSeparators(file),
                          Library_Reason(a.get()));
    };
    if (archive_read_open_filename(a.get(), QFile::encodeName(file).constData(), Read_Block_Bytes) !=
        ARCHIVE_OK)
        return failed();

    Configuration_Archive contents;
    QSet<QString> seen;
    const std::vector<QString>& known = Archive_Member_Names();
    for (;;) {
        archive_entry* e = nullptr;
        const int r = archive_read_next_header(a.get(), &e);
        if (r == ARCHIVE_EOF) break;
        if (r < ARCHIVE_WARN) return failed();
        const char* utf8 = archive_entry_pathname_utf8(e);
        const char* raw = utf8 ? utf8 : archive_entry_pathname(e);
        const QString path = utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(raw ? raw : "");
        if (path.isEmpty()) return Member_Error(Archive_Entry::Unusable_Name, file, path);
        Result<Member_Path> where = Check_Member_Path(file, path);
        if (!where) return where.Failure();
        // A hard link is a regular file in tar's eyes: its link target tells.
        if (archive_entry_hardlink(e)) return Member_Error(Archive_Entry::Hard_Link, file, path);
        const mode_t type = archive_entry_filetype(e);
        if (type == AE_IFLNK) return Member_Error(Archive_Entry::Symbolic_Link, file, path);
        if (type != AE_IFREG && type != AE_IFDIR) return Member_Error(Archive_Entry::Not_Regular, file, path);
        const Member_Path& m = where.Value();
        if (contents.folder.isEmpty()) contents.folder = m.top;
        if (m.top != contents.folder)
            return Member_Error(Archive_Entry::Not_One_Folder, file, contents.folder);
        if (type == AE_IFDIR) {
            if (!m.name.isEmpty() && m.name != Bin_Folder)
                return Member_Error(Archive_Entry::Unknown_Member, file, path);
            continue;
        }
        if (std::find(known.begin(), known.end(), m.name) == known.end())
            return Member_Error(Archive_Entry::Unknown_Member, file, path);
        if (seen.contains(m.name)) return Member_Error(Archive_Entry::Twice, file, path);
        seen.insert(m.name);
        const auto too_large = [&] {
            return Make_Error(Archive_Entry::Too_Large, QDir::toNativeSeparators(file), path,
                              QString::number(Max_Archive_Member_Bytes));
        };
        if (archive_entry_size_is_set(e) && archive_entry_size(e) > Max_Archive_Member_Bytes)
            return too_large();
        // The size a header gives is not trusted: reading stops past the bound.
        QByteArray data;
        std::vector<char> buffer(Read_Block_Bytes);
        for (;;) {
            const la_ssize_t n = archive_read_data(a.get(), buffer.data(), buffer.size());
            if (n < 0) return failed();
            if (n == 0) break;
            if (data.size() + n > Max_Archive_Member_Bytes) return too_large();
            data.append(buffer.data(), static_cast<qsizetype>(n));
        }
        contents.members.push_back({m.name, std::move(data)});
    }
    if (contents.members.empty())
        return Make_Error(Archive_Entry::No_Documents, QDir::toNativeSeparators(file));
    return contents;
}

Result<QString> Unarchive_Configuration(const Unarchive_Request& request) {
    Result<Configuration_Archive> contents = Read_Configuration_Archive(request.file);
    if (!contents) return contents.Failure();
    const QString name = request.as_name.isEmpty() ? contents.Value().folder : request.as_name;
    if (Status usable = Name_Usable(name); !usable) return usable.Failure();

    const QString projects = QDir(request.projects_dir).absolutePath();
    if (!QDir().mkpath(projects))
        return Make_Error(Archive_Entry::Not_Made, name, QString::fromLocal8Bit(strerror(errno)));
    const QString target = QDir(projects).filePath(name);
    const bool existed = Exists_Or_Link(target);
    // Only a configuration's folder is replaced; a file or link of that name
    // is left alone.
    const QFileInfo old(target);
    if (existed && (!request.replace || !old.isDir() || old.isSymLink()))
        return Make_Error(Archive_Entry::Exists, name);

    Remove_Left_By_Gone_Processes(projects, Staging_Prefix);
    QByteArray staging_name = QFile::encodeName(
        QDir(projects).filePath(Staging_Prefix + QStringLiteral("%1-XXXXXX").arg(::getpid())));
    // mkdtemp makes the folder for its owner only, as Create_Project does.
    if (!::mkdtemp(staging_name.data()))
        return Make_Error(Archive_Entry::Not_Made, name, QString::fromLocal8Bit(strerror(errno)));
    const QString staging = QFile::decodeName(staging_name);
    const auto drop = [&staging] { QDir(staging).removeRecursively(); };
    if (Status written = Write_Members(staging, contents.Value(), name); !written) {
        drop();
        return written.Failure();
    }

    const QByteArray target_name = QFile::encodeName(target);
    // A new name: taken only while nothing has it (RENAME_NOREPLACE), so that
    // a configuration made meanwhile is never overwritten.
    if (!existed) {
        const int code = Rename_No_Replace(staging, target);
        if (code == 0) return name;
        drop();
        return code == EEXIST
                   ? Make_Error(Archive_Entry::Exists, name)
                   : Make_Error(Archive_Entry::Not_Made, name, QString::fromLocal8Bit(strerror(code)));
    }
    // Replacing: no command may be rewriting the old one meanwhile. The lock
    // is let go as soon as the folders have changed places.
    auto lock = std::make_unique<Lock_File>(Configuration_Lock_Path(target));
    if (const Status taken = lock->Take(request.lock_wait_ms); !taken) {
        drop();
        return Lock_File::Is_Held_Elsewhere(taken.Failure())
                   ? Wrap_Error(Lock_Entry::Configuration_Busy, taken.Failure(),
                                QDir::toNativeSeparators(target))
                   : taken.Failure();
    }
    // The complete new folder and the old one change places in one step, then
    // the old one (now at the staging name) goes.
    if (::renameat2(AT_FDCWD, staging_name.constData(), AT_FDCWD, target_name.constData(), RENAME_EXCHANGE) ==
        0) {
        lock.reset();
        drop();
        return name;
    }
    const int code = errno;
    if (code != EINVAL && code != ENOSYS && code != ENOTSUP) {
        drop();
        return Make_Error(Archive_Entry::Not_Made, name, QString::fromLocal8Bit(strerror(code)));
    }
    // A file system that cannot exchange: the old folder moves aside only now
    // that the new one is complete, and comes back when the new one cannot
    // take its place.
    const QByteArray aside = staging_name + "-old";
    if (::rename(target_name.constData(), aside.constData()) != 0) {
        const int aside_code = errno;
        drop();
        return Make_Error(Archive_Entry::Not_Made, name, QString::fromLocal8Bit(strerror(aside_code)));
    }
    if (::rename(staging_name.constData(), target_name.constData()) != 0) {
        const int place_code = errno;
        ::rename(aside.constData(), target_name.constData());
        drop();
        return Make_Error(Archive_Entry::Not_Made, name, QString::fromLocal8Bit(strerror(place_code)));
    }
    lock.reset();
    QDir(QFile::decodeName(aside)).removeRecursively();
    return name;
}

} // namespace sw
