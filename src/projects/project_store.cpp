/*
 * Checks, creates, copies, lists and finds configuration folders under PROJECTS, and turns a
 * Create_Result into the text shown to the user. Copy_Project runs Create_Project, which first
 * runs Check_Project_Name and makes the folder and its bin subfolder for their owner only. It then
 * copies the documents named by Copied_Configuration_Files through Copy_Configuration_Files, and
 * removes the new folder again if that fails. Search_Open_Conf uses the file-local Same_Text for
 * its case-blind match.
 */
#include "projects/project_store.h"
#include "common/atomic_file.h"
#include "common/input_limits.h"
#include "common/read_file.h"
#include "lang/language_table.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace sw {

namespace {

// Only A–Z are folded, so a non-ASCII letter matches only itself: "É" and "é" stay different.
char16_t Ascii_Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// Compares UTF-16 code units pairwise; strings of different length never match, even if they would
// after Unicode case folding.
bool Same_Text(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (Ascii_Lower(a[i].unicode()) != Ascii_Lower(b[i].unicode())) return false;
    return true;
}

} // namespace

QString Refused_Name_Characters() {
    return QStringLiteral("/\\<>:\"|?*");
}

QString Refused_Name_List() {
    QStringList refused;
    for (QChar c : Refused_Name_Characters())
        refused << QString(c);
    return refused.join(u' ');
}

// "." and ".." would name PROJECTS itself or its parent rather than a new folder; control
// characters are refused like the listed characters.
bool Unsafe_Project_Name(const QString& name) {
    if (name == QStringLiteral(".") || name == QStringLiteral("..")) return true;
    const QString refused = Refused_Name_Characters();
    for (QChar c : name) {
        if (refused.contains(c)) return true;
        if (c.category() == QChar::Other_Control) return true;
    }
    return false;
}

// The checks run in this order, so a name of only spaces gives Empty_Name. Otherwise leading and
// trailing spaces stay part of the name. Length is counted in bytes of the local file-name
// encoding: "é" counts 2 under UTF-8.
Create_Result Check_Project_Name(const QString& name) {
    if (name.trimmed().isEmpty()) return Create_Result::Empty_Name;
    if (Unsafe_Project_Name(name)) return Create_Result::Unsafe_Name;
    if (QFile::encodeName(name).size() > Max_Name_Bytes) return Create_Result::Too_Long;
    return Create_Result::Created;
}

Create_Result Create_Project(const QString& projects_dir, const QString& name) {
    if (const Create_Result named = Check_Project_Name(name); named != Create_Result::Created) return named;
    const QDir projects(projects_dir);
    const QString folder = projects.filePath(name);
    // Only an existing folder gives Already_Exists; a plain file of that name makes mkdir fail
    // below, giving Not_Creatable.
    if (QFileInfo(folder).isDir()) return Create_Result::Already_Exists;
    // A configuration holds the LoRaWAN keys: its folders are for their owner
    // only.
    const auto owner_only = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (!QFileInfo(projects_dir).isDir() || !projects.mkdir(name, owner_only))
        return Create_Result::Not_Creatable;
    // The result is ignored: a configuration whose bin folder could not be made is still reported
    // as Created.
    QDir(folder).mkdir(QStringLiteral("bin"), owner_only);
    return Create_Result::Created;
}

const QStringList& Copied_Configuration_Files() {
    static const QStringList names{QStringLiteral("ParGen.xml"), QStringLiteral("LoRaWAN_SetAccess.xml"),
                                   QStringLiteral("CAN_Rec_Frames.xml"),
                                   QStringLiteral("CAN_Send_Frames.xml"), QStringLiteral("CAN.dbc")};
    return names;
}

Status Copy_Configuration_Files(const QString& from_dir, const QString& to_dir) {
    for (const QString& name : Copied_Configuration_Files()) {
        const QString from = QDir(from_dir).filePath(name);
        // Absent documents are skipped. Each copied one is read up to Max_Document_Bytes and
        // written atomically, for its owner only.
        if (!QFileInfo::exists(from)) continue;
        Result<QByteArray> bytes = Read_File_Bounded(from, Max_Document_Bytes);
        if (!bytes) return bytes.To_Status();
        if (Status written =
                Write_File_Atomic(QDir(to_dir).filePath(name), bytes.Value(), File_Access::Owner_Only);
            !written)
            return written;
    }
    return {};
}

// `failure` is set only when copying fails; a refused name or existing folder from Create_Project
// leaves it untouched.
Create_Result Copy_Project(const QString& projects_dir, const QString& from_dir, const QString& name,
                           std::optional<Error>* failure) {
    const Create_Result created = Create_Project(projects_dir, name);
    if (created != Create_Result::Created) return created;
    const QString folder = QDir(projects_dir).filePath(name);
    if (const Status copied = Copy_Configuration_Files(from_dir, folder); !copied) {
        // A half-made copy is no configuration: the folder goes again.
        QDir(folder).removeRecursively();
        if (failure) *failure = copied.Failure();
        return Create_Result::Not_Creatable;
    }
    return Create_Result::Created;
}

QStringList List_Projects(const QString& projects_dir) {
    QStringList names;
    if (projects_dir.isEmpty()) return names;
    // Without QDir::Hidden, folders whose names start with a dot, such as extraction staging
    // folders, are not listed. The order is the iterator's, unsorted.
    QDirIterator it(projects_dir, QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        names << it.fileName();
    }
    return names;
}

// With list {"Abc", "abc"}, the name "abc" gives 1 through the exact match, while "ABC" gives 0,
// the first case-blind match.
int Search_Open_Conf(const QStringList& list, const QString& name) {
    // Where letter case tells folders apart, the one written exactly so is the
    // active one.
    if (const qsizetype exact = list.indexOf(name); exact >= 0) return static_cast<int>(exact);
    for (int i = 0; i < list.size(); ++i)
        if (Same_Text(list[i], name)) return i;
    return -1;
}

// With projects_dir "/w/PROJECTS" and project_dir "/w/PROJECTS/Demo", this gives "Demo"; a path
// outside it gives an empty string.
QString Project_Folder_Name(const QString& projects_dir, const QString& project_dir) {
    if (project_dir.isEmpty()) return {};
    const QString prefix = projects_dir + u'/';
    return project_dir.startsWith(prefix) ? project_dir.mid(prefix.size()) : QString();
}

// `separator` joins the general refusal and the list of refused characters; Not_Creatable and
// Created fall through to the general text.
QString Name_Refusal(Create_Result result, const QString& name, const Language_Table& lang, QChar separator) {
    switch (result) {
    case Create_Result::Empty_Name:
        return lang.Text(Name_Empty_Entry);
    case Create_Result::Already_Exists:
        return lang.Text(Folder_Exists_Entry);
    case Create_Result::Too_Long:
        return lang.Message(Make_Error(Name_Too_Long_Entry, QString::number(Max_Name_Bytes),
                                       QString::number(QFile::encodeName(name).size())));
    case Create_Result::Unsafe_Name:
        return lang.Text(Name_Not_Valid_Entry) + separator +
               lang.Message(Make_Error(Unsafe_Name_Entry, Refused_Name_List()));
    case Create_Result::Not_Creatable:
    case Create_Result::Created:
        break;
    }
    return lang.Text(Name_Not_Valid_Entry);
}

} // namespace sw
