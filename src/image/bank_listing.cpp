/*
 * Turns a bank image into a readable text listing, and reads bank files from disk. List_Bank picks
 * the decoder by the image's size. A Bank1_Size image gets each general-parameters field at its
 * offset, then a checksum check through Read_Bank_Checksum. A Bank2_Size image gets the LoRaWAN
 * header at 32768, the non-empty CAN frames from offset 0, then the non-empty uplink and downlink
 * slots inside the block. Every field line goes through Field, and Read_Bank_File tests the size
 * on disk, reads with a bound and tests the size of the bytes again.
 */
#include "image/bank_listing.h"
#include "common/read_file.h"
#include "image/image_records.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace sw {

namespace {

using Lines = QStringList;

// Builds "  <offset> <name> <value>": the offset is right-aligned in 5 columns and the name
// left-aligned in 28 (the negative width), so the values line up; for example offset 12 gives
// three spaces, then "12", then the padded name.
QString Field(const QString& name, std::size_t offset, const QString& value) {
    return QStringLiteral("  %1 %2 %3").arg(QStringLiteral("%1").arg(offset), 5).arg(name, -28).arg(value);
}

// Offset of a record's field: where the record starts plus the field's place in it.
qsizetype At(qsizetype record, std::size_t field) {
    return record + static_cast<qsizetype>(field);
}

// Always eight upper-case hex digits, zero-padded, so 0x8000 lists as "0x00008000".
QString Hex32(std::uint32_t v) {
    return QStringLiteral("0x") + QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
}

QString Octets(const QByteArray& image, qsizetype offset) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(Image_U8(image, offset))
        .arg(Image_U8(image, offset + 1))
        .arg(Image_U8(image, offset + 2))
        .arg(Image_U8(image, offset + 3));
}

// Each byte as two upper-case hex digits, separated by single spaces; a count of 0 gives an empty
// string.
QString Hex_Bytes(const QByteArray& image, qsizetype offset, qsizetype count) {
    QStringList parts;
    for (qsizetype i = 0; i < count; ++i)
        parts << QStringLiteral("%1").arg(Image_U8(image, offset + i), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(u' ');
}

// Linear search, so the first matching pair wins; a code missing from the table still shows its
// number, as "3 (unknown)".
QString Named(std::uint32_t code, std::initializer_list<std::pair<std::uint32_t, const char*>> names) {
    for (const auto& [c, name] : names) {
        if (c == code) return QStringLiteral("%1 (%2)").arg(code).arg(QLatin1String(name));
    }
    return QStringLiteral("%1 (unknown)").arg(code);
}

// Expects an image of Bank1_Size; List_Bank calls it only after that test. The "fixed" lines print
// what is actually stored, so a changed constant shows.
void List_General_Bank(const QByteArray& b, Lines& out) {
    out << QStringLiteral("bank1.bin: general-parameters bank, %1 bytes").arg(b.size());
    out << Field(QStringLiteral("CAN bit rate [bit/s]"), General_Bank_Layout::Can_Bitrate,
                 QString::number(Image_U32(b, General_Bank_Layout::Can_Bitrate)));
    out << Field(QStringLiteral("CAN bit rate (copy) [bit/s]"), General_Bank_Layout::Can_Bitrate_2,
                 QString::number(Image_U32(b, General_Bank_Layout::Can_Bitrate_2)));
    out << Field(QStringLiteral("fixed 9600"), General_Bank_Layout::Fixed_9600,
                 QString::number(Image_U32(b, General_Bank_Layout::Fixed_9600)));
    out << Field(QStringLiteral("IP address"), General_Bank_Layout::Ip, Octets(b, General_Bank_Layout::Ip));
    out << Field(QStringLiteral("subnet mask"), General_Bank_Layout::Mask,
                 Octets(b, General_Bank_Layout::Mask));
    out << Field(QStringLiteral("default gateway"), General_Bank_Layout::Gateway,
                 Octets(b, General_Bank_Layout::Gateway));
    out << Field(QStringLiteral("fixed 10000"), General_Bank_Layout::Fixed_10000,
                 QString::number(Image_U16(b, General_Bank_Layout::Fixed_10000)));
    out << Field(QStringLiteral("fixed 10001"), General_Bank_Layout::Fixed_10001_A,
                 QString::number(Image_U16(b, General_Bank_Layout::Fixed_10001_A)));
    out << Field(QStringLiteral("fixed 10001"), General_Bank_Layout::Fixed_10001_B,
                 QString::number(Image_U16(b, General_Bank_Layout::Fixed_10001_B)));
    out << Field(QStringLiteral("CAN frame entries"), General_Bank_Layout::Can_Entry_Count,
                 QString::number(Image_U32(b, General_Bank_Layout::Can_Entry_Count)));
    out << Field(QStringLiteral("CAN table address"), General_Bank_Layout::Can_Table_Addr,
                 Hex32(Image_U32(b, General_Bank_Layout::Can_Table_Addr)));
    out << Field(QStringLiteral("fixed 19200"), General_Bank_Layout::Fixed_19200,
                 QString::number(Image_U32(b, General_Bank_Layout::Fixed_19200)));
    out << Field(QStringLiteral("fixed 0"), General_Bank_Layout::Fixed_0,
                 QString::number(Image_U8(b, General_Bank_Layout::Fixed_0)));
    out << Field(QStringLiteral("fixed 1"), General_Bank_Layout::Fixed_1,
                 QString::number(Image_U8(b, General_Bank_Layout::Fixed_1)));
    out << Field(QStringLiteral("fixed 8 x 8"), General_Bank_Layout::Eights,
                 Hex_Bytes(b, General_Bank_Layout::Eights, 8));
    out << Field(QStringLiteral("DNS server"), General_Bank_Layout::Dns, Octets(b, General_Bank_Layout::Dns));
    out << Field(QStringLiteral("LoRaWAN block address"), General_Bank_Layout::LoRaWAN_Block_Addr,
                 Hex32(Image_U32(b, General_Bank_Layout::LoRaWAN_Block_Addr)));

    // Read_Bank_Checksum gives a value only for a Bank1_Size image, the same test List_Bank made
    // before calling this, so the optional holds a value here.
    const Bank_Checksum checksum = *Read_Bank_Checksum(b);
    const std::uint32_t sum = checksum.sum;
    const std::uint32_t stored = checksum.stored;
    // A mismatch prints both numbers, stored first and then the sum of the bytes.
    out << Field(QStringLiteral("checksum"), General_Bank_Layout::Checksum,
                 stored == sum ? QStringLiteral("%1 (correct)").arg(stored)
                               : QStringLiteral("%1 (WRONG: the bytes sum to %2)").arg(stored).arg(sum));
}

// The lambdas add h to each layout offset, so fields are read from the block at 32768 while the
// printed offsets stay those within the block.
void List_Header(const QByteArray& b, Lines& out) {
    const qsizetype h = 32768;
    auto u8 = [&](std::size_t o) { return Image_U8(b, h + static_cast<qsizetype>(o)); };
    auto u16 = [&](std::size_t o) { return Image_U16(b, h + static_cast<qsizetype>(o)); };
    auto u32 = [&](std::size_t o) { return Image_U32(b, h + static_cast<qsizetype>(o)); };
    auto bytes = [&](std::size_t o, qsizetype n) { return Hex_Bytes(b, h + static_cast<qsizetype>(o), n); };

    out << QStringLiteral("LoRaWAN header at offset 32768 (offsets within the block)");
    // Codes missing from this table, such as 2, 3 or 4, list as unknown.
    out << Field(QStringLiteral("band"), LoRaWAN_Header_Layout::Band,
                 Named(u8(LoRaWAN_Header_Layout::Band), {{0, "AS923"},
                                                         {1, "AU915"},
                                                         {5, "EU868"},
                                                         {6, "KR920"},
                                                         {7, "IN865"},
                                                         {8, "US915"},
                                                         {9, "US915-HYBRID"}}));
    out << Field(QStringLiteral("network type"), LoRaWAN_Header_Layout::Network,
                 Named(u8(LoRaWAN_Header_Layout::Network), {{0, "private"}, {1, "public"}}));
    out << Field(QStringLiteral("activation"), LoRaWAN_Header_Layout::Activation,
                 Named(u8(LoRaWAN_Header_Layout::Activation), {{0, "ABP"}, {1, "OTAA"}}));
    out << Field(QStringLiteral("data rate"), LoRaWAN_Header_Layout::Data_Rate,
                 QString::number(u8(LoRaWAN_Header_Layout::Data_Rate)));
    out << Field(QStringLiteral("device address"), LoRaWAN_Header_Layout::Device_Address,
                 bytes(LoRaWAN_Header_Layout::Device_Address, 4));
    out << Field(QStringLiteral("JoinEUI"), LoRaWAN_Header_Layout::Join_Eui,
                 bytes(LoRaWAN_Header_Layout::Join_Eui, 8));
    out << Field(QStringLiteral("network session key"), LoRaWAN_Header_Layout::Network_Session_Key,
                 bytes(LoRaWAN_Header_Layout::Network_Session_Key, 16));
    out << Field(QStringLiteral("application session key"), LoRaWAN_Header_Layout::App_Session_Key,
                 bytes(LoRaWAN_Header_Layout::App_Session_Key, 16));
    out << Field(QStringLiteral("application key"), LoRaWAN_Header_Layout::App_Key,
                 bytes(LoRaWAN_Header_Layout::App_Key, 16));
    out << Field(QStringLiteral("adaptive data rate"), LoRaWAN_Header_Layout::Adaptive_Data_Rate,
                 QString::number(u8(LoRaWAN_Header_Layout::Adaptive_Data_Rate)));
    out << Field(QStringLiteral("confirmation"), LoRaWAN_Header_Layout::Confirmed,
                 Named(u8(LoRaWAN_Header_Layout::Confirmed), {{0, "unconfirmed"}, {1, "confirmed"}}));
    out << Field(QStringLiteral("maximum payload size"), LoRaWAN_Header_Layout::Payload_Size,
                 QString::number(u8(LoRaWAN_Header_Layout::Payload_Size)));
    out << Field(QStringLiteral("port mode"), LoRaWAN_Header_Layout::Port_Mode,
                 Named(u8(LoRaWAN_Header_Layout::Port_Mode), {{0, "fixed port"}, {1, "FPort per rule"}}));
    out << Field(QStringLiteral("transmit interval"), LoRaWAN_Header_Layout::Transmit_Interval,
                 QString::number(u32(LoRaWAN_Header_Layout::Transmit_Interval)));
    out << Field(QStringLiteral("uplink table address"), LoRaWAN_Header_Layout::Uplink_Table_Addr,
                 Hex32(u32(LoRaWAN_Header_Layout::Uplink_Table_Addr)));
    out << Field(QStringLiteral("downlink table address"), LoRaWAN_Header_Layout::Downlink_Table_Addr,
                 Hex32(u32(LoRaWAN_Header_Layout::Downlink_Table_Addr)));
    out << Field(QStringLiteral("uplink rules"), LoRaWAN_Header_Layout::Uplink_Count,
                 QString::number(u16(LoRaWAN_Header_Layout::Uplink_Count)));
    out << Field(QStringLiteral("downlink rules"), LoRaWAN_Header_Layout::Downlink_Count,
                 QString::number(u16(LoRaWAN_Header_Layout::Downlink_Count)));
    out << Field(QStringLiteral("frequency sub-band"), LoRaWAN_Header_Layout::Sub_Band,
                 QString::number(u8(LoRaWAN_Header_Layout::Sub_Band)));
}

// 0xFFFF marks an unused byte word and prints as "-"; any other value prints in decimal.
QString Byte_Word(std::uint16_t w) {
    return w == 0xFFFF ? QStringLiteral("-") : QString::number(w);
}

// The frame table starts at offset 0 of the image, with entry i at i * CAN_Frame_Entry::Size.
void List_CAN_Frames(const QByteArray& b, Lines& out) {
    out << QStringLiteral("CAN frames (non-empty entries of 1024)");
    int listed = 0;
    for (qsizetype i = 0; i < static_cast<qsizetype>(CAN_Frame_Capacity); ++i) {
        const qsizetype e = i * static_cast<qsizetype>(CAN_Frame_Entry::Size);
        bool empty = true;
        // An entry counts as empty only when its first 16 bytes are all 0 and the next 16 are all
        // 0xFF. Any other entry is listed, even one with a single changed byte.
        for (qsizetype k = 0; k < 16; ++k)
            empty = empty && Image_U8(b, e + k) == 0;
        for (qsizetype k = 16; k < 32; ++k)
            empty = empty && Image_U8(b, e + k) == 0xFF;
        if (empty) continue;
        ++listed;
        // The extended-ID bit is kept out of the printed ID and told as "29-bit" or "11-bit"
        // instead.
        const std::uint32_t cob = Image_U32(b, At(e, CAN_Frame_Layout::Cob_Id));
        const std::uint8_t flags = Image_U8(b, At(e, CAN_Frame_Layout::Flags));
        QStringList words;
        for (qsizetype k = 0; k < 8; ++k)
            words << Byte_Word(Image_U16(b, At(e, CAN_Frame_Layout::Byte_Words) + 2 * k));
        // Zero flags mean a receive frame. Non-zero flags mean transmit, followed by the names of
        // the set bits joined with '+', for example "transmit OnChange+OnTimer". Set bits outside
        // the three named ones give a bare "transmit".
        QString kind = QStringLiteral("receive");
        if (flags != 0) {
            QStringList on;
            if (flags & CAN_Frame_Layout::Tx_On_Change) on << QStringLiteral("OnChange");
            if (flags & CAN_Frame_Layout::Tx_On_Cmd) on << QStringLiteral("OnCMD");
            if (flags & CAN_Frame_Layout::Tx_On_Timer) on << QStringLiteral("OnTimer");
            kind = QStringLiteral("transmit") + (on.isEmpty() ? QString() : u' ' + on.join(u'+'));
        }
        out << QStringLiteral("  [%1] COB-ID %2 %3, %4 (flags %5), Time %6, TimeOut %7, Dim %8, bytes %9")
                   .arg(i)
                   .arg(Hex32(cob & ~CAN_Frame_Layout::Ext_Id_Bit))
                   .arg((cob & CAN_Frame_Layout::Ext_Id_Bit) ? QStringLiteral("29-bit")
                                                             : QStringLiteral("11-bit"))
                   .arg(kind)
                   .arg(flags)
                   .arg(Image_U32(b, At(e, CAN_Frame_Layout::Time)))
                   .arg(Image_U32(b, At(e, CAN_Frame_Layout::Timeout)))
                   .arg(Image_U8(b, At(e, CAN_Frame_Layout::Dim)))
                   .arg(words.join(u' '));
    }
    // Printed when every entry was skipped as empty.
    if (listed == 0) out << QStringLiteral("  none");
}

// `table` is the absolute offset of slot 0, and slot i starts at table + i * Rule_Slot::Size. A
// slot counts as empty only when all its bytes are zero.
void List_Slots(const QByteArray& b, qsizetype table, bool uplink, Lines& out) {
    out << (uplink ? QStringLiteral("Uplink rules (non-empty slots of 256)")
                   : QStringLiteral("Downlink rules (non-empty slots of 256)"));
    int listed = 0;
    for (qsizetype i = 0; i < static_cast<qsizetype>(Rule_Slot_Capacity); ++i) {
        const qsizetype s = table + i * static_cast<qsizetype>(Rule_Slot::Size);
        bool empty = true;
        for (qsizetype k = 0; k < static_cast<qsizetype>(Rule_Slot::Size); ++k)
            empty = empty && Image_U8(b, s + k) == 0;
        if (empty) continue;
        ++listed;
        QString line = QStringLiteral("  [%1] StartByte %2, NumByte %3, FPort %4")
                           .arg(i)
                           .arg(Image_U16(b, At(s, Rule_Slot_Layout::Start_Byte)))
                           .arg(Image_U16(b, At(s, Rule_Slot_Layout::Num_Byte)))
                           .arg(Image_U8(b, At(s, Rule_Slot_Layout::FPort)));
        // Only uplink slots list the trigger flags and Time; downlink lines stop after FPort.
        if (uplink) {
            const std::uint8_t flags = Image_U8(b, At(s, Rule_Slot_Layout::Flags));
            QStringList on;
            if (flags & Rule_Slot_Layout::On_Change) on << QStringLiteral("OnChange");
            if (flags & Rule_Slot_Layout::On_Cmd) on << QStringLiteral("OnCMD");
            if (flags & Rule_Slot_Layout::On_Timer) on << QStringLiteral("OnTimer");
            // The flag names appear in parentheses only when at least one named bit is set;
            // otherwise just the number is shown.
            line += QStringLiteral(", flags %1%2, Time %3")
                        .arg(flags)
                        .arg(on.isEmpty() ? QString() : QStringLiteral(" (") + on.join(u'+') + u')')
                        .arg(Image_U32(b, At(s, Rule_Slot_Layout::Time)));
        }
        out << line;
    }
    if (listed == 0) out << QStringLiteral("  none");
}

} // namespace

// Adds up every byte before the checksum field as unsigned 8-bit values into a 32-bit sum, which
// wraps modulo 2^32. It then reads the stored word at the checksum offset. Any size other than
// Bank1_Size gives nothing.
std::optional<Bank_Checksum> Read_Bank_Checksum(const QByteArray& image) {
    if (image.size() != Bank1_Size) return std::nullopt;
    Bank_Checksum checksum;
    for (qsizetype i = 0; i < static_cast<qsizetype>(General_Bank_Layout::Checksum); ++i)
        checksum.sum += Image_U8(image, i);
    checksum.stored = Image_U32(image, General_Bank_Layout::Checksum);
    return checksum;
}

// Only the two exact image sizes are decoded; an image one byte short of either is refused.
Result<QString> List_Bank(const QByteArray& image) {
    Lines out;
    if (image.size() == Bank1_Size) {
        List_General_Bank(image, out);
    } else if (image.size() == Bank2_Size) {
        out << QStringLiteral("bank2.bin: rule-table bank, %1 bytes").arg(image.size());
        List_Header(image, out);
        List_CAN_Frames(image, out);
        // Uplink_Table_Offset and Downlink_Table_Offset count from the start of the LoRaWAN block,
        // the same 32768 that List_Header uses.
        const qsizetype block = 32768;
        List_Slots(image, block + static_cast<qsizetype>(Uplink_Table_Offset), true, out);
        List_Slots(image, block + static_cast<qsizetype>(Downlink_Table_Offset), false, out);
    } else {
        // The error carries the actual size so the message can state it.
        return Make_Error(Not_An_Image_Entry, QString::number(image.size()));
    }
    // The lines are joined with '\n', and one more newline closes the last line.
    return out.join(u'\n') + u'\n';
}

Result<QByteArray> Read_Bank_File(const QString& path) {
    // An ordinary file of another size is refused before anything is read.
    const QFileInfo info(path);
    // Only an ordinary file is checked here. A missing path or anything else goes on to the
    // reader, which reports it.
    if (info.isFile() && info.size() != Bank1_Size && info.size() != Bank2_Size)
        return Make_Error(Not_A_Bank_Entry, QDir::toNativeSeparators(path), QString::number(info.size()));
    // The reader checks again on the open file, which cannot change kind.
    Result<QByteArray> bytes = Read_File_Bounded(path, Bank2_Size);
    if (!bytes) {
        // Only a too-large read is turned into Not_A_Bank_Entry, using the size the reader
        // reported as its second argument. Every other failure is passed on unchanged.
        if (bytes.Failure().entry != Too_Large_Entry) return bytes;
        return Make_Error(Not_A_Bank_Entry, QDir::toNativeSeparators(path), bytes.Failure().args.value(1));
    }
    const qsizetype size = bytes.Value().size();
    // This catches files that are too small or fall between the two sizes, for example 3000 bytes,
    // once the bytes have been read.
    if (size != Bank1_Size && size != Bank2_Size)
        return Make_Error(Not_A_Bank_Entry, QDir::toNativeSeparators(path), QString::number(size));
    return bytes;
}

} // namespace sw
