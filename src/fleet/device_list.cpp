#include "fleet/device_list.h"
#include "comm_params/lorawan_identity.h"
#include "common/ip_address.h"
#include "common/xml_io.h"
#include "lang/language_table.h"
#include "projects/project_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

namespace sw {

namespace {

namespace Device_List_Entry {
constexpr int Unknown_Column = 11300; // "%1, line %2: unknown column "%3" (the columns are: %4)."
constexpr int No_Name_Column = 11301; // "%1: the header has no column "name"."
constexpr int Column_Twice = 11302;   // "%1, line %2: column "%3" is given twice."
constexpr int Field_Count = 11303;    // "%1, line %2: %3 fields where the header has %4."
constexpr int Open_Quote = 11304;     // "%1, line %2: a quoted field is not closed."
constexpr int No_Rows = 11305;        // "%1: the list has no device rows."
constexpr int Not_Utf8 = 11306;       // "%1 is not UTF-8 text."
constexpr int Name_Empty = 11307;     // "The name is empty."
constexpr int Name_Unsafe = 11308;    // "The name cannot name a configuration: ... %1"
constexpr int Name_Too_Long = 11309;  // "The name takes %1 bytes as a file name; at most %2 may."
constexpr int Name_Exists = 11310;    // "A configuration named "%1" already exists."
constexpr int Name_Twice = 11311;     // "The name is also that of line %1."
constexpr int EUI_Twice = 11312;      // "The DevEUI is also that of line %1."
constexpr int Addr_Twice = 11338;     // "The device address %1 is also that of line %2: ..."
constexpr int EUI_Missing = 11313;    // "The DevEUI is missing: the network-server files need it ..."
constexpr int EUI_Faulty = 11314;     // "The DevEUI "%1" is not 16 hexadecimal digits."
constexpr int Not_Address = 11315;    // "%1 "%2" is not an IPv4 address ..."
} // namespace Device_List_Entry

constexpr std::array<const char*, Device_Column_Count> Column_Names{
    "name",      "dev_eui", "join_eui", "app_key", "dev_addr", "nwk_s_key",
    "app_s_key", "ip",      "mask",     "gateway", "dns"};

std::optional<Device_Column> Column_Named(const QString& header) {
    // The Things Stack's own lists call the JoinEUI app_eui too.
    if (header == QLatin1String("app_eui")) return Device_Column::Join_EUI;
    for (size_t i = 0; i < Column_Names.size(); ++i)
        if (header == QLatin1String(Column_Names[i])) return static_cast<Device_Column>(i);
    return std::nullopt;
}

struct Csv_Record {
    int line = 0;
    QStringList fields;
};

// Splits the text into records at line ends outside quotes; a field in
// double quotes may hold the separator, a line end and "" for a quote.
// False with `open_line` set when a quote is not closed.
bool Split_Records(const QString& text, QChar separator, std::vector<Csv_Record>& records, int& open_line) {
    int line = 1;
    Csv_Record record{1, {}};
    QString field;
    bool quoted = false;
    bool any = false; // the record holds something besides blanks
    const auto end_field = [&] {
        record.fields << field.trimmed();
        if (!field.trimmed().isEmpty()) any = true;
        field.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n') ++line;
                field += c;
            }
            continue;
        }
        if (c == u'"' && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
            any = true;
        } else if (c == separator) {
            end_field();
            any = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            end_field();
            if (any) records.push_back(record);
            ++line;
            record = Csv_Record{line, {}};
            any = false;
        } else {
            field += c;
        }
    }
    if (quoted) {
        open_line = record.line;
        return false;
    }
    end_field();
    if (any) records.push_back(record);
    return true;
}

// The separator the header uses: a semicolon when it holds one outside
// quotes, else a comma.
QChar Header_Separator(const QString& text) {
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"') quoted = !quoted;
        if (quoted) continue;
        if (c == u';') return u';';
        if (c == u'\n' || c == u'\r') break;
    }
    return u',';
}

void Set_Address(std::array<QString, 4>& target, const QString& text) {
    std::array<QString, 4> parts;
    if (Split_IP_Address(text, parts)) target = parts;
}

} // namespace

QString Device_Column_Name(Device_Column column) {
    return QString::fromLatin1(Column_Names[static_cast<size_t>(column)]);
}

Result<Device_List> Parse_Device_List(const QByteArray& bytes, const QString& file) {
    const QString shown = QDir::toNativeSeparators(file);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return Make_Error(Device_List_Entry::Not_Utf8, shown);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);

    std::vector<Csv_Record> records;
    int open_line = 0;
    if (!Split_Records(text, Header_Separator(text), records, open_line))
        return Make_Error(Device_List_Entry::Open_Quote, shown, QString::number(open_line));
    if (records.empty()) return Make_Error(Device_List_Entry::No_Name_Column, shown);

    Device_List list;
    const Csv_Record& header = records.front();
    std::vector<Device_Column> columns;
    for (const QString& name : header.fields) {
        const std::optional<Device_Column> column = Column_Named(name.toLower());
        if (!column) {
            QStringList known;
            for (const char* n : Column_Names)
                known << QString::fromLatin1(n);
            return Make_Error(Device_List_Entry::Unknown_Column, shown, QString::number(header.line), name,
                              known.join(QStringLiteral(", ")));
        }
        if (list.Has(*column))
            return Make_Error(Device_List_Entry::Column_Twice, shown, QString::number(header.line), name);
        list.has_column[static_cast<size_t>(*column)] = true;
        columns.push_back(*column);
    }
    if (!list.Has(Device_Column::Name)) return Make_Error(Device_List_Entry::No_Name_Column, shown);
    for (size_t r = 1; r < records.size(); ++r) {
        const Csv_Record& record = records[r];
        if (static_cast<size_t>(record.fields.size()) != columns.size())
            return Make_Error(Device_List_Entry::Field_Count, shown, QString::number(record.line),
                              QString::number(record.fields.size()), QString::number(columns.size()));
        Device_Row row;
        row.line = record.line;
        for (size_t c = 0; c < columns.size(); ++c)
            row.cells[static_cast<size_t>(columns[c])] = record.fields[static_cast<qsizetype>(c)];
        list.rows.push_back(std::move(row));
    }
    if (list.rows.empty()) return Make_Error(Device_List_Entry::No_Rows, shown);
    return list;
}

Par_Gen_Values Row_Values(const Device_Row& row, const Par_Gen_Values& template_values) {
    Par_Gen_Values values = template_values;
    const auto take = [&row](Device_Column column, QString& target) {
        if (!row.Cell(column).isEmpty()) target = row.Cell(column);
    };
    take(Device_Column::Join_EUI, values.JoinEUI);
    take(Device_Column::App_Key, values.Application_Key);
    take(Device_Column::Dev_Addr, values.Device_Address);
    take(Device_Column::Nwk_S_Key, values.Network_Session_Key);
    take(Device_Column::App_S_Key, values.Application_Session_Key);
    if (const QString& ip = row.Cell(Device_Column::IP); !ip.isEmpty()) Set_Address(values.IP, ip);
    if (const QString& mask = row.Cell(Device_Column::Mask); !mask.isEmpty()) Set_Address(values.SM, mask);
    if (const QString& gateway = row.Cell(Device_Column::Gateway); !gateway.isEmpty()) {
        Set_Address(values.GAT, gateway);
        values.EN_GAT = true;
    }
    if (const QString& dns = row.Cell(Device_Column::DNS); !dns.isEmpty()) {
        Set_Address(values.DNS, dns);
        values.EN_DNS = true;
    }
    return values;
}

QByteArray Row_Par_Gen_Bytes(const QByteArray& template_bytes, const Device_Row& row) {
    pugi::xml_document doc;
    pugi::xml_node root;
    // As every reader takes the document: its first node, when an element, is the root.
    if (!template_bytes.isEmpty() && Parse_Xml_Document(doc, template_bytes) &&
        doc.first_child().type() == pugi::node_element)
        root = doc.first_child();
    if (!root) {
        doc.reset();
        const QByteArray defaults = Par_Gen_Bytes(Par_Gen_Defaults());
        doc.load_buffer(defaults.constData(), static_cast<size_t>(defaults.size()));
        root = doc.first_child();
    }
    const auto set = [&root](const char* element, const QString& text) {
        pugi::xml_node node = root.child(element);
        if (!node) node = root.append_child(element);
        node.text().set(text.toUtf8().constData());
    };
    const auto set_address = [&set](const char* const(&elements)[4], const QString& text) {
        std::array<QString, 4> parts;
        if (!Split_IP_Address(text, parts)) return;
        for (size_t i = 0; i < 4; ++i)
            set(elements[i], QString::number(parts[i].toInt()));
    };
    namespace S = Par_Gen_Schema;
    const std::pair<Device_Column, const char*> identity[] = {
        {Device_Column::Join_EUI, S::JoinEUI},
        {Device_Column::App_Key, S::Application_Key},
        {Device_Column::Dev_Addr, S::Device_Address},
        {Device_Column::Nwk_S_Key, S::Network_Session_Key},
        {Device_Column::App_S_Key, S::Application_Session_Key}};
    for (const auto& [column, element] : identity)
        if (!row.Cell(column).isEmpty()) set(element, row.Cell(column));
    if (!row.Cell(Device_Column::IP).isEmpty()) set_address(S::IP, row.Cell(Device_Column::IP));
    if (!row.Cell(Device_Column::Mask).isEmpty()) set_address(S::SM, row.Cell(Device_Column::Mask));
    if (!row.Cell(Device_Column::Gateway).isEmpty()) {
        set_address(S::GAT, row.Cell(Device_Column::Gateway));
        set(S::EN_GAT, QStringLiteral("1"));
    }
    if (!row.Cell(Device_Column::DNS).isEmpty()) {
        set_address(S::DNS, row.Cell(Device_Column::DNS));
        set(S::EN_DNS, QStringLiteral("1"));
    }
    return Xml_Raw_Bytes(doc);
}

std::vector<Row_Problem> Check_Device_Rows(const Device_List& list, const Par_Gen_Values& template_values,
                                           const Device_Check_Options& options, const Language_Table& lang) {
    std::vector<Row_Problem> problems;
    QHash<QString, int> name_lines; // the name in lower case
    QHash<QString, int> eui_lines;  // the DevEUI in upper case
    QHash<QString, int> addr_lines; // the DevAddr of an ABP device, in upper case
    // The configurations there are, in lower case: names told
    // apart only by letter case would not be on every file system.
    QSet<QString> existing;
    for (const QString& project : List_Projects(options.projects_dir))
        existing.insert(project.toLower());
    for (const Device_Row& row : list.rows) {
        const QString& name = row.Cell(Device_Column::Name);
        const auto add = [&](const Error& error, bool warning = false) {
            problems.push_back(Row_Problem{row.line, name, lang.Message(error), warning});
        };

        // The name, checked as the New Configuration dialog checks it.
        switch (Check_Project_Name(name)) {
        case Create_Result::Empty_Name:
            add(Make_Error(Device_List_Entry::Name_Empty));
            break;
        case Create_Result::Unsafe_Name:
            add(Make_Error(Device_List_Entry::Name_Unsafe, Refused_Name_List()));
            break;
        case Create_Result::Too_Long:
            add(Make_Error(Device_List_Entry::Name_Too_Long, QString::number(QFile::encodeName(name).size()),
                           QString::number(Max_Name_Bytes)));
            break;
        default: {
            if (const QString folder = QDir(options.projects_dir).filePath(name);
                QFileInfo::exists(folder) || QFileInfo(folder).isSymLink() ||
                existing.contains(name.toLower()))
                add(Make_Error(Device_List_Entry::Name_Exists, name));
            // Folders told apart only by letter case would not be on every file system.
            const QString key = name.toLower();
            if (const auto it = name_lines.constFind(key); it != name_lines.constEnd())
                add(Make_Error(Device_List_Entry::Name_Twice, QString::number(*it)));
            else
                name_lines.insert(key, row.line);
        }
        }

        const QString& eui = row.Cell(Device_Column::Dev_EUI);
        if (eui.isEmpty()) {
            if (options.need_dev_eui) add(Make_Error(Device_List_Entry::EUI_Missing));
        } else if (Identity_Text_Fault(eui, 16) != Identity_Fault::None) {
            add(Make_Error(Device_List_Entry::EUI_Faulty, eui));
        } else if (const auto it = eui_lines.constFind(eui.toUpper()); it != eui_lines.constEnd()) {
            add(Make_Error(Device_List_Entry::EUI_Twice, QString::number(*it)));
        } else {
            eui_lines.insert(eui.toUpper(), row.line);
        }

        for (const Device_Column column :
             {Device_Column::IP, Device_Column::Mask, Device_Column::Gateway, Device_Column::DNS}) {
            const QString& text = row.Cell(column);
            if (!text.isEmpty() && !Normal_IP_Address(text))
                add(Make_Error(Device_List_Entry::Not_Address, Device_Column_Name(column), text));
        }

        // The identity the device gets: the fields its activation method uses,
        // and any other the row gives, as the build's identity warnings see them.
        const Par_Gen_Values values = Row_Values(row, template_values);
        // Activated by personalization, two devices with one address would
        // take each other's frames: a row without its own address keeps the
        // template's.
        if (values.Activation_Method == Activation_ABP && !values.Device_Address.isEmpty()) {
            const QString address = values.Device_Address.toUpper();
            if (const auto it = addr_lines.constFind(address); it != addr_lines.constEnd())
                add(Make_Error(Device_List_Entry::Addr_Twice, values.Device_Address, QString::number(*it)));
            else
                addr_lines.insert(address, row.line);
        }
        std::vector<Identity_Field> fields = Identity_Fields(values);
        const std::pair<Device_Column, Identity_Field> given[] = {
            {Device_Column::Join_EUI, Identity_Field::JoinEUI},
            {Device_Column::App_Key, Identity_Field::Application_Key},
            {Device_Column::Dev_Addr, Identity_Field::Device_Address},
            {Device_Column::Nwk_S_Key, Identity_Field::Network_Session_Key},
            {Device_Column::App_S_Key, Identity_Field::Application_Session_Key}};
        for (const auto& [column, field] : given)
            if (!row.Cell(column).isEmpty() && std::find(fields.begin(), fields.end(), field) == fields.end())
                fields.push_back(field);
        for (const Identity_Field field : fields) {
            const QString& text = Identity_Text(values, field);
            const Identity_Fault fault = Identity_Text_Fault(text, Identity_Digits(field));
            if (fault == Identity_Fault::None) continue;
            problems.push_back(Row_Problem{
                row.line, name,
                Identity_Problem_Text(Identity_Problem{field, fault, static_cast<int>(text.size())}, lang),
                true});
        }
    }
    return problems;
}

} // namespace sw
